#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

namespace qel {

/// The pet's card, by its bag cell, and the pet's type; the body of every request onto a card.
struct PetCardRef {
    uint16_t CardX = 0;
    uint16_t CardY = 0;
    int32_t PetType = 0;

    void Write(ByteWriter& w) const { w.U16(CardX).U16(CardY).I32(PetType); }
};

/// Feeds the pet whose card is named with the food in the hand.
struct PetReqGiveFoodMsg : PetCardRef {
    static constexpr int32_t Type = NetConstants::PetReqGiveFood;
    static constexpr Channel Link = Channel::Field;
};

/// Gives the pet whose card is named its second skill with the dual-skill card in the hand.
struct PetReqEnableDualSkillMsg : PetCardRef {
    static constexpr int32_t Type = NetConstants::PetReqEnableDualSkill;
    static constexpr Channel Link = Channel::Field;
};

/// The pet's fullness after a meal, and whether it ate.
struct PetReqGiveFoodFbMsg {
    static constexpr int32_t Type = NetConstants::PetReqGiveFoodFb;
    static constexpr size_t MinSize = 24;

    uint32_t PetDbId = 0;
    /// Tenths of a percent.
    int32_t Full = 0;
    /// 0: it ate.
    int32_t Result = 0;

    void Read(ByteReader& r)
    {
        PetDbId = r.U32At(8);
        Full = r.I32At(16);
        Result = r.I32At(20);
    }
};

} // namespace qel
