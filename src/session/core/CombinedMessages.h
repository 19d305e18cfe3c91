#pragma once

#include "base/Bytes.h"
#include "net/NetConstants.h"
#include "session/Wire.h"

#include <algorithm>
#include <vector>

namespace qel {

class SessionContext;

/// 3019: several whole messages back to back, behind a count of the bytes they take. A size that cannot be a
/// message, or one that runs past the count, ends the list: what follows cannot be found again.
struct CombineMsg {
    static constexpr int32_t Type = NetConstants::GctrlCombine;
    /// Where the first embedded message starts.
    static constexpr size_t DataStart = 12;
    static constexpr size_t MinSize = DataStart;

    /// Each embedded message, within the combined one's bytes.
    std::vector<ByteSpan> Parts;

    void Read(ByteReader& r)
    {
        const ByteSpan message = r.All();
        const size_t count = r.U16At(8);
        const size_t end = DataStart + std::min(count, message.size() - DataStart);
        for (size_t at = DataStart; at + 8 <= end;) {
            const size_t size = r.U32At(static_cast<int64_t>(at));
            if (size < 8 || size > end - at)
                break;
            Parts.push_back(message.subspan(at, size));
            at += size;
        }
    }
};

/// Unpacks the game's combined message: each embedded message is fed on its own, so that a bad one costs only
/// itself.
class CombinedMessages {
public:
    /// Where the first embedded message starts.
    static constexpr size_t DataStart = CombineMsg::DataStart;
    /// How many combined messages may lie one inside the other; deeper ones are dropped.
    static constexpr int MaxNesting = 4;

    explicit CombinedMessages(SessionContext& session);

private:
    void OnCombine(const CombineMsg& msg);

    SessionContext& _session;
    int _depth = 0;
};

} // namespace qel
