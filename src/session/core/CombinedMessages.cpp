/*
 * Feeds each part back through the session's dispatcher, which may lead here again; _depth counts
 * how many such calls are open.
 */
#include "session/core/CombinedMessages.h"

#include "base/ScopeExit.h"
#include "session/SessionContext.h"

namespace qel {

CombinedMessages::CombinedMessages(SessionContext& session) : _session(session)
{
    session.Messages.On(this, &CombinedMessages::OnCombine);
}

void CombinedMessages::OnCombine(const CombineMsg& msg)
{
    if (_depth >= MaxNesting)
        return;
    ++_depth;
    // Lowers the count on every way out, also when a handler throws.
    const ScopeExit leave([this] { --_depth; });
    for (const ByteSpan part : msg.Parts)
        _session.Messages.Feed(part);
}

} // namespace qel
