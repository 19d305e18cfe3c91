#pragma once

#include "session/View.h"
#include "session/present/MenuPresenter.h"

#include <string>

namespace qel {

class SessionContext;
struct QuestEntry;
struct QuestText;

/// The Quests tab's model: every quest with its title, its detail text and its rewards, the registration count
/// and which quest the HUD's card tracks.
class QuestsMenuPresenter : public MenuPresenter {
public:
    explicit QuestsMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::Quests; }
    View Marked() const override { return View::MenuQuests; }
    void Present(MenuPort& menu) override;

    /// The detail pane's rich text for `quest`, `text` being its quest file's texts or null.
    static std::string DetailText(const QuestEntry& quest, const QuestText* text);

private:
    SessionContext& _session;
};

} // namespace qel
