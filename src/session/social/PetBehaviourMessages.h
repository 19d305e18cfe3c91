#pragma once

#include "base/Math.h"
#include "net/NetConstants.h"
#include "session/Wire.h"

#include <algorithm>
#include <vector>

namespace qel {

/// One loot the pet may fetch.
struct PetDropEntry {
    /// 3 an item, 4 money.
    int32_t Kind = 0;
    uint32_t GlobId = 0;
    Vec3 Pos{};
};

/// 4163 and 4165: the loot the pet's pickup skill A or B may fetch, granted by the server.
template <int32_t MessageType>
struct PetDropsFbMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 614;
    static constexpr int MaxEntries = 30;
    static constexpr int64_t EntryBytes = 20;

    /// At most 30, in message order.
    std::vector<PetDropEntry> Entries;
    /// 0 is success.
    int32_t Result = 0;

    void Read(ByteReader& r)
    {
        const int count = std::min<int>(MaxEntries, r.U16At(8));
        for (int i = 0; i < count; ++i) {
            const int64_t at = 10 + EntryBytes * i;
            Entries.push_back({.Kind = r.I32At(at), .GlobId = r.U32At(at + 4), .Pos = r.V3At(at + 8)});
        }
        Result = r.I32At(610);
    }
};
using PetGetRightOfItemAFbMsg = PetDropsFbMsg<NetConstants::PetGetRightOfItemAFb>;
using PetGetRightOfItemBFbMsg = PetDropsFbMsg<NetConstants::PetGetRightOfItemBFb>;

/// 4062: the own pet walks or runs from where it stands, to follow or to pick up.
struct PetReqGotoMsg {
    static constexpr int32_t Type = NetConstants::PetReqGoto;
    static constexpr Channel Link = Channel::Field;
    static constexpr uint32_t Always = 0x01, Run = 0x10, Pickup = 0x40;

    uint32_t Guid = 0;
    Vec3 From{};
    Vec3 To{};
    bool Running = false;
    bool PickingUp = false;

    void Write(ByteWriter& w) const
    {
        w.U32(Guid).F32(From.x).F32(From.y).F32(From.z).F32(To.x).F32(To.y).F32(To.z);
        w.U32(Always | (Running ? Run : 0) | (PickingUp ? Pickup : 0));
    }
};

/// 4063: the own pet stops where it stands.
struct PetReqStopMsg {
    static constexpr int32_t Type = NetConstants::PetReqStop;
    static constexpr Channel Link = Channel::Field;

    uint32_t Guid = 0;
    Vec3 At{};

    void Write(ByteWriter& w) const { w.U32(Guid).U32(4).F32(At.x).F32(At.y).F32(At.z).U8(0); }
};

/// 4162 for skill A, 4164 for skill B: asks which loot near the pet its pickup skill may fetch.
template <int32_t MessageType>
struct PetGetRightOfItemMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr Channel Link = Channel::Field;

    uint32_t Guid = 0;
    int32_t Kind = 0;

    void Write(ByteWriter& w) const { w.U32(Guid).I32(Kind); }
};
using PetGetRightOfItemAMsg = PetGetRightOfItemMsg<NetConstants::PetGetRightOfItemA>;
using PetGetRightOfItemBMsg = PetGetRightOfItemMsg<NetConstants::PetGetRightOfItemB>;

} // namespace qel
