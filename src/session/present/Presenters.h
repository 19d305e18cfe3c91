#pragma once

#include <memory>
#include <vector>

namespace qel {

class MenuPresenters;
class Presenter;
class SessionContext;

/// Every presenter of the session, in the order they draw: the HUD's parts, then the menu's screens. Only they and
/// the bindings reach the widgets; topics change state and mark what changed.
class Presenters {
public:
    explicit Presenters(SessionContext& session);
    ~Presenters();

    /// Once a frame, after the tick. Until the HUD exists the marks wait for it, and what is shown only as it
    /// happens is dropped.
    void Present();

private:
    SessionContext& _session;
    std::vector<std::unique_ptr<Presenter>> _presenters;
    /// Provided to the topics' context, where the menu's binding finds it.
    std::unique_ptr<MenuPresenters> _menus;
};

} // namespace qel
