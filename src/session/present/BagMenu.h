#pragma once

#include "session/present/BagMenuView.h"

namespace qel {

class SessionContext;
struct PlayerState;

/// The bag's model, shared by the presenters of every screen that draws the bag.
struct BagMenu {
    /// The bag of `state`; without a session nothing is hidden or queued and the first ten rows are open.
    static BagMenuModel Of(const PlayerState& state, const SessionContext* live);
};

} // namespace qel
