#pragma once

#include "base/Bytes.h"

#include <vector>

namespace qel::testbed {

/// One skin-effect record: its header, its data block and the lists that follow in its tail.
Bytes SkinRecord(uint32_t type, uint32_t version, const Bytes& data, const Bytes& tail = {});

struct SkinSlot {
    bool Used = true;
    int32_t Piece = 0;
    std::vector<Bytes> Records;
};

/// A skin-effect file of slots, each record preceded by its size.
Bytes WriteEffSkin(const std::vector<SkinSlot>& slots);

/// A piece's own skin-effect file.
Bytes WriteEffSkinSelf(int32_t piece, const std::vector<Bytes>& records);

} // namespace qel::testbed
