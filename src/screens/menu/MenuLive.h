#pragma once

#include "session/LiveSession.h"
#include "session/present/BagMenuView.h"

#include <string_view>

namespace qel {

class GameHud;

/// What a screen reaches outside the menu: the bound session's context and the HUD, each null when absent.
/// Screens read them at build time and again inside their callbacks, since a tap may outlive the session.
struct MenuLive {
    static SessionContext* Session()
    {
        LiveSession* live = LiveSession::Current();
        return live ? &live->Context() : nullptr;
    }
    /// The bound session's player, for the item texts: without one no requirement shows as unmet.
    static const PlayerState* Player()
    {
        const SessionContext* live = Session();
        return live ? &live->State : nullptr;
    }
    static GameHud* Hud();
    /// A system line in the HUD's chat; nothing without a HUD.
    static void Say(std::string_view text);
    /// The bag of `state` as the bound session shows it, for the screens that still draw it themselves.
    static BagMenuModel Bag(const PlayerState& state);
    /// Moves a bag item to (column, row) through the bound session; nothing without one.
    static void MoveInBag(const std::shared_ptr<InvItem>& item, int column, int row);
};

} // namespace qel
