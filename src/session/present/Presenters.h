#pragma once

#include <memory>
#include <vector>

namespace qel {

class Presenter;
class SessionContext;

/// Every presenter of the session, in the order they draw. Only they and the HUD binding reach the HUD's
/// widgets; topics change state and mark what changed.
class Presenters {
public:
    explicit Presenters(SessionContext& session);
    ~Presenters();

    /// Once a frame, after the tick. Until the HUD exists the marks wait for it.
    void Present();

private:
    SessionContext& _session;
    std::vector<std::unique_ptr<Presenter>> _presenters;
};

} // namespace qel
