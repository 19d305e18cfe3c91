#pragma once

#include "base/Bytes.h"

#include <array>
#include <string>
#include <vector>

namespace qel::testbed {

/// The agent server's burst when a character joins the world: the join message with the character structure as
/// the server keeps it in memory, one message per bag item, one per item waiting in the item bank, the learned
/// skills and the worn list. Written from
/// the server's own layout, not the client's offsets.
struct JoinBurst {
    struct BagItem {
        uint16_t X = 0, Y = 0;
        uint32_t Id = 0;
        uint16_t Count = 1;
        uint8_t DamageGrade = 0, DefenseGrade = 0;
    };
    /// An item bought elsewhere, waiting in the item bank under its purchase key.
    struct Charged {
        std::string Key;
        uint32_t Id = 0;
    };
    struct Skill {
        uint16_t Main = 0, Sub = 0, Level = 1;
    };
    struct Worn {
        uint32_t Id = 0xFFFFFFFF;
        uint32_t Disguise = 0;
        uint8_t Grade = 0;
    };

    uint32_t GaeaId = 7001;
    uint16_t MapMid = 2, MapSid = 0;
    std::array<float, 3> Position{100, 5, -40};
    /// Bytes of the structure's variable front part; moves every later field, and by its alignment the money.
    size_t Lead = 0;
    std::string Name;
    uint16_t InvenLines = 1;
    uint32_t ClassFlags = 1u << 3;
    uint16_t School = 1, Hair = 2, HairColor = 3, Face = 4;
    int32_t Bright = -5, LivingPoints = 77;
    uint16_t Level = 42;
    int64_t Money = 123456789;
    uint32_t ClubId = 0;
    std::array<uint16_t, 6> Stats{10, 11, 12, 13, 14, 15};
    uint16_t StatPoints = 3;
    int64_t ExpNow = 1000, ExpMax = 5000;
    uint32_t SkillPoints = 9;
    uint16_t HpNow = 3240, HpMax = 3500, MpNow = 980, MpMax = 1200, SpNow = 40, SpMax = 100;
    std::array<uint32_t, 40> SkillQuick{};
    /// Item ids; 0 for an empty slot.
    std::array<uint32_t, 6> ActionQuick{};
    std::vector<BagItem> Bag;
    std::vector<Charged> ItemBank;
    std::vector<Skill> Skills;
    std::array<Worn, 21> Wear{};

    Bytes JoinMessage() const;
    Bytes ItemMessage(const BagItem& item) const;
    static Bytes ChargedMessage(const Charged& item);
    Bytes SkillsMessage() const;
    /// 21 records of 74 bytes.
    Bytes WornMessage() const;
    /// Every message of the burst, in the server's order.
    std::vector<Bytes> Messages() const;
};

} // namespace qel::testbed
