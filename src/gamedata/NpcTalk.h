#pragma once

#include "base/Bytes.h"
#include "platform/Folders.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

/// An NPC's dialogue file: its service flags and a graph of dialogues, each with cases (an NPC text shown when
/// its condition holds) that offer answers (the player's choices and their actions).
struct NpcTalk {
    static constexpr uint32_t None = 0xFFFFFFFF;
    static constexpr std::string_view Kind2021 = "6884_DKR_QGOU_G2";
    static constexpr int64_t MinimumSize = 140;

    /// What the player must meet, read as the file stores it; NpcTalkConditions judges it.
    struct Condition {
        uint32_t SignLevel = 0;
        uint16_t Level = 0;
        /// Bit per class index; 0 admits every class.
        uint32_t ClassMask = 0;
        /// 0 to 2; another value admits every school.
        uint16_t School = 0;
        uint32_t SignElemental = 0;
        int32_t Elemental = 0;
        uint32_t SignActionPoint = 0;
        int32_t ActionPoint = 0;
        uint32_t Money = 0;
        uint32_t PartyNum = 0;
        /// The quest that must be in progress; None for none.
        uint32_t QuestNid = None;
        uint32_t QuestStep = 0;
        std::vector<uint32_t> CompleteQuests;
        std::vector<uint32_t> HaveItems;
        struct SkillNeed {
            uint32_t Id = 0;
            uint16_t Level = 0;
        };
        std::vector<SkillNeed> Skills;
        std::vector<uint32_t> DisQuests;
        std::vector<uint32_t> DisSkills;
        /// How many buffs the condition asks for; the client cannot judge them.
        uint32_t Buffs = 0;
        uint32_t Vip = 0;
        uint32_t Reborn = 0;
    };

    struct Answer {
        uint32_t Id = 0;
        /// Numbers every answer of the file: dialogues by ascending id, their cases and answers in order.
        uint32_t GlobId = 0;
        std::string Text;
        int32_t Action = 0;
        uint32_t ActionNo = 0;
        uint32_t Param1 = None;
        uint32_t Param2 = None;
        std::unique_ptr<Condition> Cond;
        std::array<uint32_t, 5> NeedItems{};
        std::array<uint32_t, 5> ResultItems{};
        std::array<uint32_t, 5> QuestStart{};
        std::string BusFile;
    };

    struct Case {
        std::string Text;
        /// Null: the case always holds.
        std::unique_ptr<Condition> Cond;
        /// By ascending Id.
        std::vector<Answer> Answers;
    };

    struct Dialogue {
        uint32_t Id = 0;
        std::vector<Case> Cases;
    };

    bool Market = false;
    bool BusStation = false;
    bool Storage = false;
    std::map<uint32_t, Dialogue> Dialogues;

    /// Dialogue 1 when present, else the lowest id, else null: where the conversation opens.
    const Dialogue* Root() const;

    /// Decodes a whole file, trying the build variants; a variant counts only when it reads the body to its last
    /// byte. Throws InvalidData with the messages of the file's layout.
    static NpcTalk Load(ByteSpan file);
    /// Reads a body of a dialogue-file version (0x209 or 0x210); throws InvalidData.
    static NpcTalk Parse(ByteSpan body, uint16_t version, int64_t& position);

    /// A dialogue file of `folder`, read once and kept, broken or missing ones as null (a broken one logged once).
    static std::shared_ptr<const NpcTalk> Find(std::string_view name, const Path& folder);
};

} // namespace qel
