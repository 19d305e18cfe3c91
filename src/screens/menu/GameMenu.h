#pragma once

#include "base/Signal.h"
#include "engine/scene/Component.h"
#include "screens/menu/MenuScreen.h"
#include "screens/menu/MenuTabs.h"
#include "screens/menu/ScrollMemory.h"
#include "screens/menu/TypedFields.h"
#include "session/MenuPort.h"

#include <array>
#include <memory>

namespace qel {

class ImageWidget;
class RectTransform;
class SessionContext;
class TextLabel;
class UpgradeScreen;
struct PlayerState;

/// The full-screen tabbed menu of the live session, on its own canvas above the HUD. The HUD's buttons, the
/// session's NPC services and the menu's own chips open it on a screen; the session marks it stale after
/// every change that a screen shows, and the menu rebuilds the shown screen at most once a frame, never
/// while the player drags one of its lists. Main thread only.
class GameMenu : public Component, public MenuPort {
public:
    using Tab = MenuTabs::Tab;

    /// Put on every list a screen builds: tells whether the list is dragged by a finger that started on the
    /// list itself. A drag that starts on an item cell belongs to the cell, which only hands its vertical
    /// moves on to the list, so it holds no refresh back: the rebuild ends that gesture without a callback.
    class ScrollDragTracker : public Component {
    public:
        explicit ScrollDragTracker(SceneObject& object) : Component(object) {}
        bool Dragging() const;
    };

    static constexpr int CanvasOrder = 30;
    /// The panel in layout units, centred on the screen.
    static constexpr Vec2 PanelSize{783, 396};

    GameMenu(SceneObject& object, PlayerState& state);
    ~GameMenu() override;

    /// Builds the canvas and the frame, bound to `state`, and leaves the menu closed.
    static GameMenu& Create(PlayerState& state);
    /// The same over the session's state, with the menu's binding to the session.
    static GameMenu& Create(SessionContext& session);

    /// Gives `tab` its screen; a tab without one shows an empty content area.
    void SetScreen(Tab tab, std::unique_ptr<MenuScreen> screen);
    MenuScreen* ScreenOf(Tab tab) const { return _screens[MenuTabs::Index(tab)].get(); }

    // MenuPort
    void Open(MenuTab tab) override { OpenTab(MenuTabs::From(tab)); }
    void Close() override;
    bool IsOpen() const override;
    MenuTab CurrentTab() const override { return static_cast<MenuTab>(_tab); }
    /// Marks the shown screen stale; the frame step rebuilds it once, after any list drag has ended.
    void Refresh() override;
    void StateChanged() override;
    // The Upgrade screen's slots follow the session's refine.
    void NotifyGrindGearDestroyed() override;
    void NotifyProtectCharge(int charges) override;
    void RebindUpgradeStone(const std::shared_ptr<InvItem>& stone) override;
    void RebindUpgradeProtect(const std::shared_ptr<InvItem>& necklace) override;
    /// There is no randomizer screen: the card only says so.
    void OpenRandomize(const std::shared_ptr<InvItem>& card) override;
    MenuScreenView* ViewOf(MenuTab tab) override;

    /// Opens the menu on `tab`, unless the shown screen refuses to be left.
    void OpenTab(Tab tab);
    /// Rebuilds the screen of `tab` without activating the menu or asking its screen's open request. A screen
    /// that changes its page or filter calls ResetVerticalScroll first, so that its lists start at the top.
    void Show(Tab tab);
    void ResetVerticalScroll() { _resetVerticalScroll = true; }
    /// What the backdrop and the close button call: during a trade it asks first, since closing cancels it.
    void CloseByUser();
    Tab ShownTab() const { return _tab; }

    /// Whether `tab` gets a chip in its group's row now.
    bool ChipVisible(Tab tab) const;
    /// Screens built since creation; refreshes that collapse into one rebuild count once.
    int Rebuilds() const { return _rebuilds; }
    /// Whether one of the shown screen's lists is under a finger that started on the list.
    bool IsListDragged() const;
    RectTransform& Content() const { return *_content; }
    /// The bag page shown, shared by the Inventory screen and the bag panel beside other screens.
    int& BagPage() { return _bagPage; }
    PlayerState& State() const { return _state; }

    /// Raised right before a screen is built, so that its model is that of the moment.
    Signal<Tab> Building;

private:
    void BuildFrame(RectTransform& root);
    void BuildSubTabs(int group);
    void RefreshHeader();
    /// Whether the shown screen is drawn from a model rather than built from the session.
    bool ShowsModel() const;
    void ClearContent();
    void FrameStep();
    UpgradeScreen& Upgrade() const;

    PlayerState& _state;
    RectTransform* _root = nullptr;
    RectTransform* _content = nullptr;
    RectTransform* _subTabs = nullptr;
    TextLabel* _headerName = nullptr;
    TextLabel* _headerSub = nullptr;
    ImageWidget* _headerGoldIcon = nullptr;
    Tab _tab = Tab::Character;
    std::array<std::unique_ptr<MenuScreen>, MenuTabs::Count> _screens;
    ScrollMemory _scrolls;
    TypedFields _typed;
    bool _resetVerticalScroll = false;
    bool _pendingRefresh = false;
    /// The header and the chips wait to be drawn again over a screen drawn from a model.
    bool _pendingHeader = false;
    bool _built = false;
    int _rebuilds = 0;
    int _bagPage = 0;
};

} // namespace qel
