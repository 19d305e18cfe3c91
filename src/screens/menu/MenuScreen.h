#pragma once

namespace qel {

class RectTransform;

/// One screen of the menu. It is built from the current state into the content area each time it is shown
/// and thrown away on the next show, so what must survive a rebuild (selection, page, category) lives in
/// the screen object, which the menu keeps for its whole life.
class MenuScreen {
public:
    virtual ~MenuScreen() = default;

    /// Builds the screen into the empty content area (781 x 318 layout units, origin at the top left).
    virtual void Build(RectTransform& content) = 0;
    /// The menu opens on this screen from another one, from outside or from a chip: the place for a request to the
    /// server. Opened again while it is the current tab (shown, or the one the menu was closed on), it is not told.
    virtual void OnOpen() {}
    /// The menu closes while this screen is shown: the place to end what belongs to it.
    virtual void OnClose() {}
    /// Another tab is shown in its place: the place to let go of what only its page used.
    virtual void OnHide() {}
    /// False keeps the menu on this screen (another tab or a close is refused); the screen tells the player why.
    virtual bool MayLeave() { return true; }
    /// Whether the screen's chip is offered in its group's row now.
    virtual bool ChipVisible() const { return true; }
};

} // namespace qel
