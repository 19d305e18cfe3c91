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

} // namespace qel
