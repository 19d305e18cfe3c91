#pragma once

#include "model/MenuTab.h"
#include "session/MenuPort.h"

namespace qel {

/// What the Settings tab takes from a session: the stored options are the device's own, so only whether the
/// account and session rows reach a live session.
struct SettingsMenuModel {
    /// Whether the account rows, character select and leaving reach a session; a model without one offers
    /// character select dimmed, and Exit ends the app.
    bool Live = false;
};

/// The Settings screen, as its presenter hands it the model. Its account and session taps leave as signals of
/// the screen, which the menu's binding asks about and takes to the topics.
class SettingsMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::Settings;

    virtual void Present(SettingsMenuModel model) = 0;
};

} // namespace qel
