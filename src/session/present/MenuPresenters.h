#pragma once

#include "model/MenuTab.h"

#include <memory>
#include <vector>

namespace qel {

class MenuPort;
class MenuFramePresenter;
class MenuPresenter;
class SessionContext;
class ViewMarks;

/// The presenters of the menu's screens. The session's presenters run them once a frame with the frame's marks;
/// the menu's binding asks for one screen's model right before the menu builds it.
class MenuPresenters {
public:
    explicit MenuPresenters(SessionContext& session);
    ~MenuPresenters();

    /// The screen on show gets its model when its view is marked, and the frame when any menu view is; nothing
    /// while the menu is shut. The other screens get theirs when they are built.
    void Present(const ViewMarks& changed);
    /// The screen of `tab` and the frame around it get their models now; nothing without a menu, and no screen's
    /// model without a presenter for it.
    void PresentScreen(MenuTab tab);

private:
    static void PresentSafely(MenuPresenter& presenter, MenuPort& menu);

    SessionContext& _session;
    std::unique_ptr<MenuFramePresenter> _frame;
    std::vector<std::unique_ptr<MenuPresenter>> _presenters;
};

} // namespace qel
