/*
 * Owns the menu's frame and one screen per tab, and decides when the shown screen is built again.
 * OpenTab switches tabs and Show does the building: it saves scroll offsets and typed text, clears
 * the content, lets the screen build and puts the saved state back. Refresh and PresentFrame just
 * raise flags, which FrameStep acts on twice a frame, so several changes can share one rebuild. A
 * rebuild waits while a list is being dragged, but the header and chips do not. Closing hides the
 * root and leaves the built widgets in place.
 */
#include "screens/menu/GameMenu.h"

#include "engine/scene/SceneObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Shadow.h"
#include "engine/widgets/TextLabel.h"
#include "screens/menu/CharacterScreen.h"
#include "screens/menu/EventScreens.h"
#include "screens/menu/GamesScreen.h"
#include "screens/menu/InventoryScreen.h"
#include "screens/menu/ItemBankScreens.h"
#include "screens/menu/LockerScreen.h"
#include "screens/menu/MarketScreens.h"
#include "screens/menu/MenuBinding.h"
#include "screens/menu/MenuParts.h"
#include "screens/menu/PetScreen.h"
#include "screens/menu/QuestsScreen.h"
#include "screens/menu/SettingsScreen.h"
#include "screens/menu/ShopScreen.h"
#include "screens/menu/SkillsScreen.h"
#include "screens/menu/SocialScreens.h"
#include "screens/menu/StatsScreen.h"
#include "screens/menu/TradeScreen.h"
#include "screens/menu/UpgradeScreen.h"
#include "screens/menu/WorldScreens.h"
#include "view/kit/ItemDragSource.h"
#include "view/kit/PcMenuIcons.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>

namespace qel {

namespace {

/// Every position is given from the parent's top-left corner.
constexpr Vec2 TL{0, 1};
const Color ChipText = UiKit::Hex("C9C0AE");

void AddShadow(TextLabel& label)
{
    auto& shadow = label.Object().Add<Shadow>();
    shadow.SetColor({0, 0, 0, 0.8f});
    shadow.SetDistance({0.7f, -0.7f});
}

} // namespace

GameMenu::GameMenu(SceneObject& object) : Component(object)
{
    // Both steps work off the same flags, so the second one does nothing unless something was
    // raised after the first.
    EachFrame(Phase::Logic, [this] { FrameStep(); });
    // Once more after the session's presenters, which run late in the frame: a screen handed a new model shows
    // it in the same frame.
    EachFrame(Phase::LateWidgets, [this] { FrameStep(); });
}

GameMenu::~GameMenu() = default;

// The order matters: BuildFrame sets the root that Close hides, and Close consults the current
// tab's screen, so it comes after the screens are set. The menu is handed back closed.
GameMenu& GameMenu::Create()
{
    EventSystem::EnsureExists();
    SceneObject& canvasObject = SceneObject::Create("GameMenuCanvas");
    canvasObject.Add<Canvas>().SetSortingOrder(CanvasOrder);
    RectTransform& root = UiKit::Fill(UiKit::Rect("GameMenu", *canvasObject.Get<RectTransform>()));
    GameMenu& menu = root.Object().Add<GameMenu>();
    menu.BuildFrame(root);
    menu.SetScreen(Tab::Settings, std::make_unique<SettingsScreen>(menu));
    menu.SetScreen(Tab::Stats, std::make_unique<StatsScreen>(menu));
    menu.SetScreen(Tab::Character, std::make_unique<CharacterScreen>(menu));
    menu.SetScreen(Tab::Inventory, std::make_unique<InventoryScreen>(menu));
    menu.SetScreen(Tab::Skills, std::make_unique<SkillsScreen>(menu));
    menu.SetScreen(Tab::Trade, std::make_unique<TradeScreen>(menu));
    menu.SetScreen(Tab::Social, std::make_unique<PartyScreen>(menu));
    menu.SetScreen(Tab::Friends, std::make_unique<FriendsScreen>(menu));
    menu.SetScreen(Tab::Club, std::make_unique<ClubScreen>(menu));
    menu.SetScreen(Tab::Quests, std::make_unique<QuestsScreen>(menu));
    menu.SetScreen(Tab::Market, std::make_unique<MarketScreen>(menu));
    menu.SetScreen(Tab::MyShop, std::make_unique<MyShopScreen>(menu));
    menu.SetScreen(Tab::Attendance, std::make_unique<AttendanceScreen>(menu));
    menu.SetScreen(Tab::Vote, std::make_unique<VoteScreen>(menu));
    menu.SetScreen(Tab::Locker, std::make_unique<LockerScreen>(menu));
    menu.SetScreen(Tab::Shop, std::make_unique<ShopScreen>(menu));
    menu.SetScreen(Tab::ItemShop, std::make_unique<ItemShopScreen>(menu));
    menu.SetScreen(Tab::ItemBank, std::make_unique<ItemBankScreen>(menu));
    menu.SetScreen(Tab::Games, std::make_unique<GamesScreen>(menu));
    menu.SetScreen(Tab::Events, std::make_unique<EventsScreen>(menu));
    menu.SetScreen(Tab::Rewards, std::make_unique<RewardsScreen>(menu));
    menu.SetScreen(Tab::Rankings, std::make_unique<RankingsScreen>(menu));
    menu.SetScreen(Tab::Records, std::make_unique<RecordsScreen>(menu));
    menu.SetScreen(Tab::Bosses, std::make_unique<BossesScreen>(menu));
    menu.SetScreen(Tab::Pet, std::make_unique<PetScreen>(menu));
    menu.SetScreen(Tab::Upgrade, std::make_unique<UpgradeScreen>(menu));
    menu.Close();
    return menu;
}

GameMenu& GameMenu::Create(SessionContext& session)
{
    GameMenu& menu = Create();
    // Attached once the screens are in place, so that ViewOf can find them.
    MenuBinding::Attach(session, menu);
    return menu;
}

// Takes ownership; a screen already held for the tab is destroyed, so no reference to it may be
// kept.
void GameMenu::SetScreen(Tab tab, std::unique_ptr<MenuScreen> screen)
{
    _screens[MenuTabs::Index(tab)] = std::move(screen);
}

// Builds the parts that outlive tab changes. Later siblings lie on top: the backdrop goes first,
// then the panel, and inside the panel the catcher goes before the buttons so that it does not
// cover them.
void GameMenu::BuildFrame(RectTransform& root)
{
    _root = &root;
    ImageWidget& dim = UiKit::Image(root, "Dim", nullptr, {0, 0, 0, 0.55f}, true);
    // The negative inset carries the backdrop 400 units past the root on each side.
    UiKit::Fill(dim.Layout(), -400);
    UiKit::Clickable(dim.Layout(), [this] { CloseByUser(); });

    RectTransform& panel = UiKit::Panel(root, "Panel", 4, Color{0.1f, 0.1f, 0.11f, 0.94f}, UiKit::GoldLine);
    UiKit::Place(panel, {0.5f, 0.5f}, (UiKit::Reference.x - PanelSize.x) / 2, (UiKit::Reference.y - PanelSize.y) / 2,
                 PanelSize.x, PanelSize.y);
    // Taps inside the panel never reach the backdrop.
    UiKit::Fill(UiKit::Image(panel, "Catcher", nullptr, Color::Clear, true).Layout());
    UiKit::TopBar(panel, 7);

    _headerName = &UiKit::Label(panel, "Title", "", 15, UiKit::TextMain, TextAnchor::MiddleLeft, true);
    UiKit::Place(_headerName->Layout(), TL, 14, 11, 360, 22);
    AddShadow(*_headerName);
    _headerSub = &UiKit::Label(panel, "Sub", "", 9.5f, UiKit::TextDim, TextAnchor::MiddleRight);
    UiKit::Place(_headerSub->Layout(), TL, 380, 11, 336, 22);
    _headerGoldIcon = &UiKit::Image(panel, "GoldIcon", PcMenuIcons::Get("Gold"), Color::White);
    _headerGoldIcon->SetPreserveAspect(true);
    UiKit::Place(_headerGoldIcon->Layout(), TL, 560, 14, 16, 16);
    // Hidden until RefreshHeader finds the Inventory tab showing; the gold text then starts at
    // 580, just right of the icon's end at 576.
    _headerGoldIcon->Object().SetActive(false);

    Button& close = UiKit::CloseButton(panel, "Close", 28);
    UiKit::PlaceCenter(*close.Object().Get<RectTransform>(), TL, 756, 22, 28, 26);
    close.Clicked.Connect([this] { CloseByUser(); });

    _subTabs = &UiKit::Place(UiKit::Rect("SubTabs", panel), TL, 10, 38, 760, 28);
    UiKit::Place(UiKit::Image(panel, "HeaderLine", nullptr, UiKit::GoldLineFaint).Layout(), TL, 0, 69, 783, 1);
    _content = &UiKit::Place(UiKit::Rect("Content", panel), TL, 1, 70, 781, 318);
}

// Also false before BuildFrame has set the root.
bool GameMenu::IsOpen() const
{
    return _root && _root->Object().IsActiveSelf();
}

// The shown screen may refuse to be left, and then nothing changes at all. Otherwise the root is
// made active first, Opening is sent, and OnOpen runs before Show, so whatever the screen prepares
// there is in its first build.
void GameMenu::OpenTab(Tab tab)
{
    if (tab != _tab)
        if (MenuScreen* shown = ScreenOf(_tab); shown && IsOpen() && !shown->MayLeave())
            return;
    _root->Object().SetActive(true);
    _root->Object().Parent()->SetAsLastSibling();
    Opening(tab);
    // Opened again on the tab it shows, or was closed on, a screen keeps what it has.
    if (MenuScreen* screen = ScreenOf(tab); screen && tab != _tab)
        screen->OnOpen();
    Show(tab);
}

// Rebuilds the content for `tab`. Drawing the same tab again keeps scroll offsets and typed text;
// a change of tab forgets them. It does not ask MayLeave, which is left to OpenTab.
void GameMenu::Show(Tab tab)
{
    // Sent before the flags are cleared, so a Refresh made by a listener is covered by this build.
    // One made during the screen's Build comes after the clearing and leads to another build in a
    // later step.
    Building(tab);
    _pendingRefresh = _pendingHeader = false;
    const bool redraw = _built && tab == _tab;
    if (redraw) {
        // Has to read the old widgets, so it comes before ClearContent. The reset request is good
        // for one build and is cleared below, used or not.
        _scrolls.SaveScrolls(*_content, tab, _resetVerticalScroll);
        _typed.Save(*_content);
    } else {
        _scrolls.Clear();
        _typed.Clear();
    }
    _resetVerticalScroll = false;
    // _tab still names the old screen here; the assignment below must stay after this.
    if (MenuScreen* left = ScreenOf(_tab); _built && tab != _tab && left)
        left->OnHide();
    // Set before the chips and header are drawn, as both read _tab to choose what is current.
    _tab = tab;
    BuildSubTabs(MenuTabs::GroupOf(tab));
    RefreshHeader();
    ClearContent();
    // A tab without a screen is left with empty content.
    if (MenuScreen* screen = ScreenOf(tab))
        screen->Build(*_content);
    // IsListDragged looks for these trackers and not for the lists themselves, so a list without
    // one could be rebuilt under the finger. Inactive lists get one too, as they may be shown
    // later.
    for (ScrollView* list : _content->Object().GetAllInChildren<ScrollView>(Inactive::Include))
        list->Object().GetOrAdd<ScrollDragTracker>();
    _built = true;
    ++_rebuilds;
    if (redraw) {
        _scrolls.RestoreScrolls(*_content, tab);
        _typed.Restore(*_content);
    }
}

void GameMenu::ClearContent()
{
    // Detached at once, so that the new screen's lists are the only ones the scroll memory finds.
    const auto children = _content->Object().Children();
    // Walks a copy of the child list, since detaching a child changes the real one.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        (*it)->SetActive(false);
        (*it)->SetParent(nullptr);
        (*it)->Destroy();
    }
}

// An open screen may refuse, which leaves the menu open. Closing is sent even if the menu was
// closed already, whereas OnClose goes to a screen that was showing. The content stays under the
// hidden root, so opening the same tab again counts as a redraw and can still save its typed text.
void GameMenu::Close()
{
    if (MenuScreen* shown = ScreenOf(_tab); shown && IsOpen()) {
        if (!shown->MayLeave())
            return;
        shown->OnClose();
    }
    Closing(_tab);
    _resetVerticalScroll = false;
    _pendingRefresh = false;
    _scrolls.Clear();
    _root->Object().SetActive(false);
}

// Used by the backdrop and the close button. During a trade it sends a signal instead of closing,
// and the menu stays open unless a listener closes it.
void GameMenu::CloseByUser()
{
    if (_frame.Trading)
        CloseDuringTrade();
    else
        Close();
}

// Just raises a flag, so a button's callback can ask for a rebuild without its own button being
// destroyed while it runs. A closed menu needs no flag, because opening it builds anyway.
void GameMenu::Refresh()
{
    if (IsOpen())
        _pendingRefresh = true;
}

// Screens that are a MenuScreenView are handed their models and ask for a rebuild themselves; the
// others are rebuilt here.
void GameMenu::StateChanged()
{
    if (!dynamic_cast<const MenuScreenView*>(ScreenOf(_tab)))
        Refresh();
}

void GameMenu::PresentFrame(MenuFrameModel model)
{
    // The gauges change in every blow of a fight: a frame that looks the same is not drawn again.
    if (model == _frame)
        return;
    // Kept while the menu is closed as well, since opening it draws the header and chips from the
    // last frame.
    _frame = std::move(model);
    _pendingHeader = IsOpen();
}

// Relies on Create having put an UpgradeScreen on this tab: the cast is unchecked, and another
// type or an empty tab would be undefined behaviour.
UpgradeScreen& GameMenu::Upgrade() const
{
    return static_cast<UpgradeScreen&>(*ScreenOf(Tab::Upgrade));
}

void GameMenu::NotifyGrindGearDestroyed()
{
    Upgrade().GearDestroyed();
}

void GameMenu::NotifyProtectCharge(int charges)
{
    Upgrade().ProtectCharge(charges);
}

void GameMenu::RebindUpgradeStone(const std::shared_ptr<InvItem>& stone)
{
    Upgrade().RebindStone(stone);
}

void GameMenu::RebindUpgradeProtect(const std::shared_ptr<InvItem>& necklace)
{
    Upgrade().RebindProtect(necklace);
}

// Passes on the request alone; which card was used is not part of the signal.
void GameMenu::OpenRandomize(const std::shared_ptr<InvItem>& /*card*/)
{
    RandomizeAsked();
}

// Null when the tab has no screen or its screen does not take models this way, so callers must
// check.
MenuScreenView* GameMenu::ViewOf(MenuTab tab)
{
    return dynamic_cast<MenuScreenView*>(ScreenOf(MenuTabs::From(tab)));
}

// A drag that an item cell passes on to its list does not count, so it does not hold back a
// rebuild.
bool GameMenu::ScrollDragTracker::Dragging() const
{
    const ScrollView* list = Object().Get<ScrollView>();
    if (!list || !list->IsDragging())
        return false;
    bool byCell = false;
    if (RectTransform* rows = list->Content())
        rows->Object().ForEachInChildren<ItemDragSource>(
            [&](const ItemDragSource& cell) { byCell |= cell.IsScrollingList(); });
    return !byCell;
}

bool GameMenu::IsListDragged() const
{
    bool dragged = false;
    _content->Object().ForEachInChildren<ScrollDragTracker>(
        [&](const ScrollDragTracker& list) { dragged |= list.Dragging(); });
    return dragged;
}

// Show clears both flags, so a rebuild is not followed by a second drawing of the header. While a
// list is dragged the refresh flag stays up and is tried again at the next step, and the header,
// which lies outside the content, is still brought up to date.
void GameMenu::FrameStep()
{
    if (_pendingRefresh && IsOpen() && !IsListDragged())
        Show(_tab);
    if (_pendingHeader && IsOpen()) {
        BuildSubTabs(MenuTabs::GroupOf(_tab));
        RefreshHeader();
    }
    _pendingHeader = false;
}

// Governs the chips alone: a tab with no chip, such as Market, can still be opened through
// OpenTab. A tab without a screen counts as visible.
bool GameMenu::ChipVisible(Tab tab) const
{
    switch (tab) {
    case Tab::Trade:
        return _frame.Trading;
    case Tab::MyShop:
        // A permit's listing can only be opened from here while it has a title.
        return _frame.MyShop;
    case Tab::Market:
        return false;
    case Tab::Shop:
        // Told by the frame, which follows every change: the shop screen's own model is as old as its last build.
        return _frame.Shop;
    default:
        if (const MenuScreen* screen = ScreenOf(tab))
            return screen->ChipVisible();
        return true;
    }
}

void GameMenu::BuildSubTabs(int group)
{
    _subTabs->Object().DestroyChildren();
    std::vector<Tab> tabs(MenuTabs::Groups[group].begin(), MenuTabs::Groups[group].end());
    // Items are listed for an own shop on the Inventory screen, so its chip stands in that row too.
    if (group == MenuTabs::GroupOf(Tab::Inventory))
        tabs.push_back(Tab::MyShop);
    // Counted before drawing, because a lone chip would offer nothing to switch to; the row is
    // then left empty.
    const auto visible = std::ranges::count_if(tabs, [this](Tab t) { return ChipVisible(t); });
    if (visible <= 1)
        return;
    float x = 0;
    for (const Tab tab : tabs) {
        if (!ChipVisible(tab))
            continue;
        const std::string_view title = MenuTabs::NameOf(tab);
        // Titles of up to 8 letters get the minimum, as 8 x 7.2 + 26 is 83.6; one of 10 letters
        // gets 98. The next chip starts 8 units further on.
        const float width = std::max(84.f, static_cast<float>(title.size()) * 7.2f + 26);
        const bool current = tab == _tab;
        RectTransform& chip =
            UiKit::Panel(*_subTabs, fmt::format("Sub{}", MenuTabs::Ids[MenuTabs::Index(tab)]), 4,
                         current ? UiKit::TanFill : UiKit::ChipFill, current ? UiKit::TanLine : UiKit::GoldLineFaint);
        UiKit::Place(chip, TL, x, 0, width, 28);
        TextLabel& label = UiKit::Label(chip, "Label", std::string(title), 10, current ? UiKit::TextMain : ChipText,
                                        TextAnchor::MiddleCenter, current);
        UiKit::Fill(label.Layout());
        UiKit::Clickable(chip, [this, tab] { OpenTab(tab); });
        x += width + 8;
    }
}

// Sets alignment and position again on each call, since the Inventory tab moves the right-hand
// text next to the gold icon and the next tab must undo that.
void GameMenu::RefreshHeader()
{
    _headerName->SetText(std::string(MenuTabs::NameOf(_tab)));
    _headerGoldIcon->Object().SetActive(_tab == Tab::Inventory);
    RectTransform& sub = _headerSub->Layout();
    if (_tab == Tab::Inventory) {
        _headerSub->SetAlignment(TextAnchor::MiddleLeft);
        UiKit::Place(sub, TL, 580, 11, 160, 22);
        _headerSub->SetText(_frame.Gold);
        return;
    }
    _headerSub->SetAlignment(TextAnchor::MiddleRight);
    // Both placements end at 716, short of the close button; Skills merely starts further right.
    if (_tab == Tab::Skills)
        UiKit::Place(sub, TL, 520, 11, 196, 22);
    else
        UiKit::Place(sub, TL, 380, 11, 336, 22);
    switch (_tab) {
    case Tab::Trade:
        _headerSub->SetText(_frame.Trade);
        break;
    case Tab::Skills:
        _headerSub->SetText(_frame.SkillPoints);
        break;
    case Tab::Character:
        _headerSub->SetText(_frame.Character);
        break;
    default:
        _headerSub->SetText(_frame.Progress);
        break;
    }
}

} // namespace qel
