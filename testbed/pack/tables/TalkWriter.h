#pragma once

#include "base/ByteWriter.h"
#include "testbed/pack/PackKeys.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qel::testbed {

/// Builds NPC dialogue files for tests, laid out from the format's description alone.
struct TalkCondition {
    uint16_t Version = 18;
    uint32_t SignLevel = 0;
    uint16_t Level = 0;
    uint32_t ClassMask = 0;
    uint16_t School = 3;
    uint32_t SignElemental = 0;
    int32_t Elemental = 0;
    uint32_t Money = 0;
    uint32_t PartyNum = 0;
    uint32_t QuestNid = 0xFFFFFFFF;
    uint32_t QuestStep = 0;
    std::vector<uint32_t> CompleteQuests;
    std::vector<uint32_t> HaveItems;
    std::vector<std::pair<uint32_t, uint16_t>> Skills;
    std::vector<uint32_t> DisQuests;
    uint32_t Buffs = 0;
    uint32_t Vip = 0;
};

struct TalkAnswer {
    uint16_t Version = 513;
    uint32_t Id = 0;
    std::string Text;
    int32_t Action = 0;
    uint32_t ActionNo = 0;
    uint32_t Param1 = 0xFFFFFFFF;
    uint32_t Param2 = 0xFFFFFFFF;
    uint32_t FirstResult = 0xFFFFFFFF;
    /// The quests an answer of action 3 starts; 0 for none.
    std::array<uint32_t, 5> QuestStart{};
    std::string BusFile;
};

struct TalkCase {
    std::string Text;
    std::optional<TalkCondition> Condition;
    std::vector<TalkAnswer> Answers;
};

struct TalkDialogue {
    uint32_t Id = 0;
    std::vector<TalkCase> Cases;
};

ByteWriter& WriteCondition(ByteWriter& out, const TalkCondition& c);
/// The body of a dialogue file of version 0x209 or 0x210.
Bytes TalkBody(uint16_t version, const std::vector<TalkDialogue>& dialogues, bool storage = false, bool market = false,
               bool bus = false);
/// The whole file, its body stored through `table`.
Bytes TalkFile(uint16_t version, ByteSpan body, const PackKeys::Table* table);

} // namespace qel::testbed
