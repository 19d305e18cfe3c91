#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"
#include "session/items/HoldMessages.h"

namespace qel {

/// A skill onto a skill quick slot.
struct ReqSkillQSetMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqSkillQSet;
    static constexpr Channel Link = Channel::Field;

    uint16_t Slot = 0;
    uint32_t SkillId = 0;

    void Write(ByteWriter& w) const { w.U16(Slot).U32(SkillId); }
};

/// A skill quick slot emptied.
struct ReqSkillQResetMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqSkillQReset;
    static constexpr Channel Link = Channel::Field;

    uint16_t Slot = 0;

    void Write(ByteWriter& w) const { w.U16(Slot); }
};

/// What a skill quick slot now holds.
struct ReqSkillQFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqSkillQFb;
    static constexpr size_t MinSize = 14;

    uint16_t Slot = 0;
    uint32_t SkillId = 0;

    void Read(ByteReader& r)
    {
        Slot = r.U16At(8);
        SkillId = r.U32At(10);
    }
};

/// The item held on the cursor onto an action quick slot.
struct ReqActionQSetMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqActionQSet;
    static constexpr Channel Link = Channel::Field;

    uint16_t Slot = 0;

    void Write(ByteWriter& w) const { w.U16(Slot).U16(1); }
};

/// An action quick slot emptied.
struct ReqActionQResetMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqActionQReset;
    static constexpr Channel Link = Channel::Field;

    uint16_t Slot = 0;

    void Write(ByteWriter& w) const { w.U16(Slot); }
};

/// What an action quick slot now holds: an item id when the flag is set, else nothing.
struct ReqActionQFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqActionQFb;
    static constexpr size_t MinSize = 18;

    uint16_t Slot = 0;
    uint16_t Filled = 0;
    uint32_t ItemId = 0;

    void Read(ByteReader& r)
    {
        Slot = r.U16At(8);
        Filled = r.U16At(10);
        ItemId = r.U32At(14);
    }
};

} // namespace qel
