#pragma once

#include "model/MenuTab.h"

#include <memory>

namespace qel {

class MenuFrameView;
struct InvItem;

/// A menu screen as the session's presenters reach it. A screen that shows the session's state implements the
/// view of its tab (a `...MenuView` of `session/present/`), and its presenter hands it plain models.
class MenuScreenView {
public:
    virtual ~MenuScreenView() = default;
};

/// What the session asks of the full-screen menu, which stands above it. The menu implements it and hands itself
/// to the session when it is made.
class MenuPort {
public:
    virtual ~MenuPort() = default;

    virtual void Open(MenuTab tab) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual MenuTab CurrentTab() const = 0;
    /// Marks the open screen as stale; the menu rebuilds it at most once a frame, and not during a drag.
    /// Nothing when the menu is closed.
    virtual void Refresh() = 0;
    /// A menu view was marked: a screen built whole from the session is rebuilt as on Refresh, while one drawn from
    /// a model waits for its model. Nothing when the menu is closed.
    virtual void StateChanged() { Refresh(); }

    // The Upgrade tab's slots follow a refine: the stone and the necklace come back to the bag in new entries, and
    // the gear may be gone. A menu without that tab ignores them.
    virtual void NotifyGrindGearDestroyed() {}
    virtual void NotifyProtectCharge(int /*charges*/) {}
    virtual void RebindUpgradeStone(const std::shared_ptr<InvItem>& /*stone*/) {}
    virtual void RebindUpgradeProtect(const std::shared_ptr<InvItem>& /*necklace*/) {}
    /// The option randomizer screen, opened by its card.
    virtual void OpenRandomize(const std::shared_ptr<InvItem>& /*card*/) {}

    /// The menu's own frame (its header and chips) as presenters reach it; null where it takes no models.
    virtual MenuFrameView* FrameView() { return nullptr; }
    /// The screen of `tab` as presenters reach it; null where the menu has none that takes models.
    virtual MenuScreenView* ViewOf(MenuTab /*tab*/) { return nullptr; }
    /// The screen that takes the models of view V, whose `Tab` names its tab; null where there is none.
    template <class V>
    V* ScreenView()
    {
        return dynamic_cast<V*>(ViewOf(V::Tab));
    }
};

} // namespace qel
