#pragma once

#include "base/Handle.h"
#include "engine/scene/Component.h"
#include "session/SessionContext.h"

#include <utility>

namespace qel {

/// A callback for a HUD box or window that does nothing once the session is gone: a HUD the session did not
/// make keeps its boxes open after the session ends, and their buttons must not reach the dead topics.
template <class F>
auto WhileAlive(const SessionContext& session, F run)
{
    return [life = Handle<Component>(session.Owner()), run = std::move(run)](auto&&... args) {
        if (life)
            run(std::forward<decltype(args)>(args)...);
    };
}

} // namespace qel
