#pragma once

#include "session/Wire.h"

namespace qel {

/// The answer to an account request (device check, password, PIN, email, top-up): 1 is success; the code is 0
/// when the message stops before it. The session owns one type of this layout per request.
struct AccountFbMsg {
    static constexpr int32_t Type = 0;
    static constexpr size_t MinSize = 8;

    int32_t Result = 0;

    void Read(ByteReader& r) { Result = r.Size() >= 12 ? r.I32At(8) : 0; }
};

} // namespace qel
