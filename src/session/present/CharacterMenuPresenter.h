#pragma once

#include "session/View.h"
#include "session/present/MenuPresenter.h"

namespace qel {

class SessionContext;

/// The Character tab's model: the worn gear by cell and the bag.
class CharacterMenuPresenter : public BagScreenPresenter {
public:
    explicit CharacterMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::Character; }
    View Marked() const override { return View::MenuCharacter; }
    void Present(MenuPort& menu) override;

private:
    SessionContext& _session;
};

} // namespace qel
