#include "session/core/CombinedMessages.h"

#include "base/ByteReader.h"
#include "base/ScopeExit.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"

#include <algorithm>

namespace qel {

CombinedMessages::CombinedMessages(SessionContext& session) : _session(session)
{
    session.Messages.On(NetConstants::GctrlCombine, this, &CombinedMessages::OnCombine);
}

void CombinedMessages::OnCombine(ByteSpan message)
{
    if (message.size() < DataStart || _depth >= MaxNesting)
        return;
    ++_depth;
    const ScopeExit leave([this] { --_depth; });
    const size_t count = ByteReader(message.subspan(8, 2)).U16();
    const size_t end = DataStart + std::min(count, message.size() - DataStart);
    // A size that cannot be a message, or one that runs past the count, ends the unpacking: what follows
    // cannot be found again.
    for (size_t at = DataStart; at + 8 <= end;) {
        const size_t size = ByteReader(message.subspan(at, 4)).U32();
        if (size < 8 || size > end - at)
            break;
        _session.Messages.Feed(message.subspan(at, size));
        at += size;
    }
}

} // namespace qel
