#pragma once

#include "session/View.h"
#include "session/present/MenuPresenter.h"

namespace qel {

class SessionContext;

/// The Bosses tab's model: the boss maps, which one is chosen, and its bosses with their respawn texts.
class BossesMenuPresenter : public MenuPresenter {
public:
    explicit BossesMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::Bosses; }
    View Marked() const override { return View::MenuBosses; }
    void Present(MenuPort& menu) override;

private:
    SessionContext& _session;
};

} // namespace qel
