#pragma once

#include "model/MenuTab.h"

#include <memory>
#include <vector>

namespace qel {

class MenuPort;
class MenuPresenter;
class SessionContext;
class ViewMarks;

/// The presenters of the menu's screens. The session's presenters run them once a frame with the frame's marks;
/// the menu's binding asks for one screen's model right before the menu builds it.
class MenuPresenters {
public:
    explicit MenuPresenters(SessionContext& session);
    ~MenuPresenters();

    /// The screen on show gets its model when its view is marked; nothing while the menu is shut. The others get
    /// theirs when they are built.
    void Present(const ViewMarks& changed);
    /// The screen of `tab` gets its model now; nothing without a menu or a presenter for it.
    void PresentScreen(MenuTab tab);

private:
    static void PresentSafely(MenuPresenter& presenter, MenuPort& menu);

    SessionContext& _session;
    std::vector<std::unique_ptr<MenuPresenter>> _presenters;
};

} // namespace qel
