#pragma once

#include "base/Bytes.h"

namespace qel {

class SessionContext;

/// Unpacks the game's combined message: several whole messages back to back, each fed on its own, so that a
/// bad one costs only itself.
class CombinedMessages {
public:
    /// Where the first embedded message starts.
    static constexpr size_t DataStart = 12;
    /// How many combined messages may lie one inside the other; deeper ones are dropped.
    static constexpr int MaxNesting = 4;

    explicit CombinedMessages(SessionContext& session);

private:
    void OnCombine(ByteSpan message);

    SessionContext& _session;
    int _depth = 0;
};

} // namespace qel
