/*
 * Builds the two hold menus and the quick buttons and routes their taps to the HUD. State that
 * changes later, such as party membership or the question-item effect, is stored first and then
 * drawn by one method per widget group, SetPartyButton and RefreshQBox. Both test their handles,
 * so calls before BuildHoldMenus store values without touching a widget. The build ends by running
 * both, which brings the fresh widgets in line with the stored state.
 */
#include "view/hud/MenuButtons.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/Mask.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "view/hud/GameHud.h"
#include "view/hud/InfoFrames.h"
#include "view/kit/PcMenuIcons.h"
#include "view/kit/UiKit.h"

#include <cmath>

namespace qel {
namespace {

const Color QBoxPlain{0.43f, 0.4f, 0.28f, 0.97f};
/// Both menus hang their items in one column under MENU, the first this far down, each next one a step lower.
constexpr float ColumnX = 929, FirstItemY = 196, ItemStep = 34;

} // namespace

// Listed in the order the items hang below the button. The count is part of the type and stands in
// the header too, so both must change with the list; too high a count would leave default items at
// the end.
const std::array<HoldMenuButton::Item, 7> MenuButtons::HoldWindowItems{{
    {"Skills", UiIcon::Bolt, MenuTab::Skills, {}},
    {"Item Bank", UiIcon::Diamond, MenuTab::ItemBank, {}},
    {"Quests", UiIcon::Scroll, MenuTab::Quests, {}},
    {"Social", UiIcon::Mail, MenuTab::Social, {}},
    {"Shop", UiIcon::Star, MenuTab::ItemShop, {}},
    {"World", UiIcon::Flask, MenuTab::Rankings, {}},
    {"Settings", UiIcon::Menu, MenuTab::Settings, {}},
}};

// The last field is the action text handed to the callback in BuildHoldMenu. "questtracker" is
// matched there by its exact text, so the two places must change together.
const std::array<HoldMenuButton::Item, 5> MenuButtons::HoldExtraItems{{
    {"News", UiIcon::Diamond, MenuTab::Character, "news"},
    {"Auto", UiIcon::Bolt, MenuTab::Character, "auto"},
    {"Mail", UiIcon::Mail, MenuTab::Character, "mail"},
    {"Quest", UiIcon::Scroll, MenuTab::Character, "questtracker"},
    {"Lots", UiIcon::Star, MenuTab::Character, "lots"},
}};

void MenuButtons::BuildHoldMenus(RectTransform& safe)
{
    _menu = BuildHoldMenu(safe, "hold", 929, 120, "MENU", UiIcon::Menu, true, HoldWindowItems);
    _more = BuildHoldMenu(safe, "more", 889, 120, "MORE", UiIcon::Plus, false, HoldExtraItems);
    BuildQuickButtons(safe);
}

HoldMenuButton& MenuButtons::BuildHoldMenu(RectTransform& safe, std::string_view id, float x, float y,
                                           std::string_view caption, UiIcon icon, bool primary,
                                           std::span<const HoldMenuButton::Item> items)
{
    // The id goes into the object names, so it must differ between menus for the names to stay
    // distinct.
    RectTransform& button = UiKit::PlaceCenter(UiKit::Rect("Menu_" + std::string(id), safe), GameHud::TR, x, y, 34, 34);
    auto& disc = button.Object().Add<ImageWidget>();
    disc.SetSprite(UiKit::Circle());
    disc.SetColor(primary ? Color{0.43f, 0.4f, 0.28f, 0.97f} : Color{0.3f, 0.3f, 0.31f, 0.97f});
    UiKit::Fill(UiKit::Image(button, "Ring", UiKit::Ring(1.2f), primary ? UiKit::TanLine : UiKit::MetalLine).Layout());
    UiKit::Icon(button, "Icon", icon, Color::White, 14);
    // The caption hangs on `safe` beside the button, not inside it. Its centre is 23 lower: half
    // the button (17) plus half the caption (4.5) leaves a gap of 1.5.
    TextLabel& label = UiKit::Label(safe, "MenuCap_" + std::string(id), std::string(caption), 6, UiKit::Hex("C9C0AE"),
                                    TextAnchor::MiddleCenter, true);
    UiKit::PlaceCenter(label.Layout(), GameHud::TR, x, y + 23, 32, 9);
    HoldMenuButton& menu = button.Object().Add<HoldMenuButton>();
    // Item positions are given relative to the button with y pointing up, hence the minus signs.
    // MENU at 929, 120 gets an offset of 0, -76 and MORE at 889 gets 40, -76, so both open into
    // the same column. The callbacks capture the HUD and not `this`, so it is the HUD that must
    // outlive the menu. `items` is a view of the static arrays, which last as long as the program.
    menu.Init(
        button, items, ColumnX - x, -(FirstItemY - y), -ItemStep,
        [&hud = _hud](MenuTab tab) { hud.WindowRequested(tab); },
        [&hud = _hud](std::string_view action) {
            if (action == "questtracker")
                hud.Info().ToggleQuestTracker();
            else
                hud.MenuPressed(std::string(action));
        });
    return menu;
}

RectTransform& MenuButtons::RoundButton(RectTransform& safe, std::string_view id, float x, float y, Color disc,
                                        ImageWidget*& discImage, Vec2 anchor)
{
    // Makes the bare disc only. The caller adds the picture, the ring and the click handler.
    RectTransform& root = UiKit::PlaceCenter(UiKit::Rect("Quick_" + std::string(id), safe), anchor, x, y, 34, 34);
    auto& image = root.Object().Add<ImageWidget>();
    image.SetSprite(UiKit::Circle());
    image.SetColor(disc);
    discImage = &image;
    return root;
}

void MenuButtons::BuildQuickButtons(RectTransform& safe)
{
    ImageWidget* disc = nullptr;
    RectTransform& bag = RoundButton(safe, "bag", 354, 372, {0.3f, 0.3f, 0.31f, 0.97f}, disc, GameHud::BC);
    // The square picture is cut to a circle by a mask that is not drawn itself; its inset of 2.5
    // leaves a rim of the disc visible. Without the picture a plain icon takes its place.
    if (SpritePtr picture = PcMenuIcons::Get("Inventory")) {
        ImageWidget& mask = UiKit::Image(bag, "Mask", UiKit::Circle(), Color::White);
        UiKit::Fill(mask.Layout(), 2.5f);
        mask.Object().Add<ShapeMask>().SetShowsGraphic(false);
        UiKit::Fill(UiKit::Image(mask.Layout(), "Icon", std::move(picture), Color::White).Layout());
    } else {
        UiKit::Icon(bag, "Icon", UiIcon::Bag, Color::White, 15);
    }
    // Added after the picture so that the ring is drawn over its edge.
    UiKit::Fill(UiKit::Image(bag, "Ring", UiKit::Ring(1.3f), UiKit::MetalLine).Layout());
    UiKit::Clickable(bag, [&hud = _hud] { hud.WindowRequested(MenuTab::Inventory); });
    _bagBtn = bag;

    // Its centre is 46 from the bag's; with both 34 wide, 12 stay free between them.
    RectTransform& party = RoundButton(safe, "party", 308, 372, {0.22f, 0.28f, 0.18f, 0.97f}, disc, GameHud::BC);
    UiKit::Fill(UiKit::Image(party, "Ring", UiKit::Ring(1.2f), UiKit::GoldLine).Layout());
    UiKit::Fill(UiKit::Label(party, "P", "PT", 11, UiKit::Gold, TextAnchor::MiddleCenter, true).Layout());
    UiKit::Clickable(party, [&hud = _hud] { hud.WindowRequested(MenuTab::Social); });
    _partyBtn = party;

    RectTransform& qbox = UiKit::PlaceCenter(UiKit::Rect("Quick_qbox", safe), GameHud::TR, 849, 120, 35, 35);
    auto& icon = qbox.Object().Add<ImageWidget>();
    icon.SetPreserveAspect(true);
    TextLabel& letter = UiKit::Label(qbox, "Letter", "Q", 17, Color::White, TextAnchor::MiddleCenter, true);
    UiKit::Fill(letter.Layout());
    // Comes after the letter, so it lies above whichever of picture or letter is shown.
    // RefreshQBox decides whether it appears.
    ImageWidget& lock = UiKit::Image(qbox, "Lock", nullptr, Color::White);
    UiKit::Fill(lock.Layout());
    lock.SetPreserveAspect(true);
    lock.Object().SetActive(false);
    UiKit::Clickable(qbox, [&hud = _hud] { hud.QBoxPressed(); });
    _qIcon = icon;
    _qFallback = letter;
    _qLockImg = lock;

    // A sibling of the box, not a child, standing just beside it: the box is 35 wide around 849
    // and the gauge 5 wide around 827, which leaves a gap of 2.
    RectTransform& gauge = UiKit::PlaceCenter(UiKit::Rect("Quick_qbox_gauge", safe), GameHud::TR, 827, 120, 5, 35);
    auto& back = gauge.Object().Add<ImageWidget>();
    back.SetColor({0.05f, 0.05f, 0.05f, 0.9f});
    back.SetRaycastTarget(false);
    // Fills from the bottom: its top anchor is the share left.
    ImageWidget& fill = UiKit::Image(gauge, "Fill", nullptr, {0.55f, 0.85f, 0.2f, 1});
    UiKit::Fill(fill.Layout());
    _qGauge = gauge;
    _qGaugeFill = fill.Layout();

    // Starts outside a party whatever was set before the build, so membership has to be reported
    // after it. A stored cover flag, lock and effect are kept.
    SetPartyButton(false);
    RefreshQBox();
}

void MenuButtons::SetPartyButton(bool on)
{
    // Membership and cover are kept apart, so that uncovering the button brings it back only for a
    // player who is still in a party.
    _inParty = on;
    if (RectTransform* party = _partyBtn.Get())
        party->Object().SetActive(_inParty && !_partyCovered);
}

void MenuButtons::SetPartyButtonCovered(bool covered)
{
    _partyCovered = covered;
    SetPartyButton(_inParty);
}

void MenuButtons::SetQBoxLocked(bool locked)
{
    _qLocked = locked;
    RefreshQBox();
}

void MenuButtons::SetQBoxEffect(int type, float fraction)
{
    fraction = std::clamp(fraction, 0.f, 1.f);
    // The comparison is with the last share drawn, not the last one passed, so small steps add up
    // instead of getting lost: after 0.500, a call with 0.498 is skipped and one with 0.495 is
    // drawn. A new type is drawn whatever the share.
    if (type == _qType && std::abs(fraction - _qFrac) < 0.004f)
        return;
    _qType = type;
    _qFrac = fraction;
    RefreshQBox();
}

void MenuButtons::RefreshQBox()
{
    // The icon's handle stands for the whole box: without it nothing has been built yet.
    ImageWidget* icon = _qIcon.Get();
    if (!icon)
        return;
    // Tries the effect's own picture first, for example "QBoxType3" for type 3, then the general
    // one. If both are absent, the letter shows.
    SpritePtr sprite = _qType != 0 ? PcMenuIcons::Get("QBoxType" + std::to_string(_qType)) : nullptr;
    if (!sprite)
        sprite = PcMenuIcons::Get("QBox");
    // Without a picture the box is a plain square under the letter.
    icon->SetColor(sprite ? Color::White : QBoxPlain);
    // The letter and the colour above depend on `sprite`, so both must be settled before it is
    // moved into the icon.
    if (TextLabel* letter = _qFallback.Get())
        letter->Object().SetActive(!sprite);
    icon->SetSprite(std::move(sprite));
    if (ImageWidget* lock = _qLockImg.Get()) {
        // The lock needs its picture to appear; without one it stays hidden, though QBoxLocked
        // still reports the state.
        SpritePtr lockSprite = _qLocked ? PcMenuIcons::Get("QBoxLock") : nullptr;
        lock->Object().SetActive(lockSprite != nullptr);
        lock->SetSprite(std::move(lockSprite));
    }
    if (RectTransform* gauge = _qGauge.Get())
        gauge->Object().SetActive(_qType != 0);
    // A share of 0.25 puts the top anchor at a quarter of the height, 8.75 of the gauge's 35.
    if (RectTransform* fill = _qGaugeFill.Get())
        fill->SetAnchorMax({1, _qFrac});
}

} // namespace qel
