#pragma once

#include "session/View.h"
#include "session/present/MenuPresenter.h"

namespace qel {

class SessionContext;

/// The Record tab's model: the activity records and the codex with their titles, progress and codex items.
class RecordsMenuPresenter : public MenuPresenter {
public:
    explicit RecordsMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::Records; }
    View Marked() const override { return View::MenuRecords; }
    void Present(MenuPort& menu) override;

private:
    SessionContext& _session;
};

} // namespace qel
