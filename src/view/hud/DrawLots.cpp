/*
 * Builds and runs the prize wheel window: eight slots around a turning hand, spin buttons with
 * prices, a pity bar, a prize list and a result box. ShowDrawLots builds the widgets on first use,
 * and RefreshDrawLots fills them from the player state. Clicks only call the stored callbacks; a
 * draw starts when BeginDrawLotsSpin receives the won slots and names. From there _spin holds the
 * plan and the angle, and UpdateDrawLotsSpin must be called repeatedly to advance it until the
 * last landing reports through Finished. With the skip box ticked, the plan is completed at once
 * and shown in a result box instead.
 */
#include "view/hud/DrawLots.h"

#include "base/Math.h"
#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "base/Text.h"
#include "base/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "engine/widgets/Toggle.h"
#include "gamedata/ItemInfo.h"
#include "model/PlayerState.h"
#include "platform/Preferences.h"
#include "view/hud/HudLayout.h"
#include "view/kit/IconAtlas.h"

#include <fmt/format.h>

namespace qel {
namespace {

/// The n-th EP draw of the day costs this much, and every later one the last.
constexpr std::array<int64_t, 5> EpLadder{5, 10, 20, 30, 50};
constexpr float BoxW = 372, BoxH = 428;
// Measured from the box's top left corner, y downwards. Its x is half of BoxW, and BuildDrawLots
// relies on that when it anchors the hand to the middle of the top edge; moving the hub sideways
// means changing that anchor too.
constexpr Vec2 Hub{186, 168};
constexpr float SlotRadius = 90;

void At(RectTransform& rt, float x, float y, float w, float h)
{
    UiKit::Place(rt, HudLayout::TL, x, y, w, h);
}

void Around(RectTransform& rt, float cx, float cy, float w, float h)
{
    UiKit::PlaceCenter(rt, HudLayout::TL, cx, cy, w, h);
}

/// Sum of the prices of draws 0 .. n - 1.
int64_t EpBefore(int64_t n)
{
    // The loop covers at most the table, and the draws beyond it are added by one multiplication.
    // For n = 7 that is 115 for the five table entries plus 2 * 50, so 215. A negative n gives 0.
    int64_t sum = 0;
    const auto ladder = static_cast<int64_t>(EpLadder.size());
    for (int64_t i = 0; i < std::min(n, ladder); ++i)
        sum += EpLadder[static_cast<size_t>(i)];
    return n > ladder ? sum + (n - ladder) * EpLadder.back() : sum;
}

// Labels read markup, so a prize name has to be escaped before it is joined to other text. Escape
// it once, at the point where it enters a label text; SetResult and Finished take text that has
// already been through here.
std::string Plain(std::string_view text)
{
    return RichText::Escape(text);
}

// A prize that carries both an item and gold counts as an item prize.
bool IsGoldPrize(const DrawLotsPrize& prize)
{
    return prize.Gold != 0 && prize.ItemId == 0;
}

// The caption prefers the prize's own label, then the name of its item, then the word "Item".
// LotsCaption takes a trailing count off, because the callers show the quantity separately and it
// would otherwise appear twice.
std::string PrizeCaption(const DrawLotsPrize& prize)
{
    if (IsGoldPrize(prize))
        return DrawLots::LotsCaption(prize.Label, "Gold");
    const ItemInfo* face = prize.Face();
    return DrawLots::LotsCaption(!IsBlank(prize.Label) ? std::string(prize.Label) : face ? face->Name() : "", "Item");
}

TextLabel& PanelLabel(RectTransform& panel, std::string text, float size)
{
    TextLabel& label = UiKit::Label(panel, "T", std::move(text), size, Color::White, TextAnchor::MiddleCenter, true);
    UiKit::Fill(label.Layout());
    return label;
}

} // namespace

DrawLots::DrawLots(RectTransform& hudRoot, std::function<void(std::string_view)> addSystem,
                   std::function<void()> hideActions)
    : _hudRoot(hudRoot), _addSystem(std::move(addSystem)), _hideActions(std::move(hideActions))
{
}

// An index outside the table, a negative one included, gets the last price, 50.
int64_t DrawLots::EpPrice(int64_t n)
{
    return n >= 0 && n < static_cast<int64_t>(EpLadder.size()) ? EpLadder[static_cast<size_t>(n)] : EpLadder.back();
}

int64_t DrawLots::EpCost(int64_t from, int64_t count)
{
    // The server's draw count is a signed 32-bit number: in closed form a huge one costs no loop, and 64 bits
    // keep its sum whole.
    from = std::max<int64_t>(from, 0);
    count = std::max<int64_t>(count, 0);
    // The cost of a run is the difference of two sums from the start of the ladder. With three
    // draws made, five more cost EpBefore(8) - EpBefore(3) = 265 - 35 = 230, which is 30 + 4 * 50.
    return EpBefore(from + count) - EpBefore(from);
}

// The discount of a bulk price against the same number of single draws, rounded to whole percent:
// 45 against 50 gives 10. The result is held within 1 to 40, so equal prices would still give 1;
// ask only when the bulk price is lower. `singles` must not be zero.
int DrawLots::SavePercent(int64_t bulk, int64_t singles)
{
    return Clamp(RoundToInt<int>((1 - static_cast<double>(bulk) / static_cast<double>(singles)) * 100), 1, 40);
}

// Removes a trailing count such as " x10" from a prize label, in either letter case: "Potion x10"
// becomes "Potion". A blank label is replaced by the fallback first.
std::string DrawLots::LotsCaption(std::string_view raw, std::string_view fallback)
{
    std::string text(IsBlank(raw) ? fallback : Trim(raw));
    const std::string lower = ToLower(text);
    const size_t p = lower.rfind(" x");
    // The text is left alone when there is no " x", when nothing stands before it, or when more
    // than four characters follow it. The position was found in the lower-case copy and is used on
    // the original, so both must have the same length.
    if (p == std::string::npos || p == 0 || p + 6 < text.size())
        return text;
    const std::string_view digits = std::string_view(text).substr(p + 2);
    // "Box xl" keeps its ending, because what follows the " x" has to be digits only.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return text;
    return std::string(TrimEnd(std::string_view(text).substr(0, p)));
}

// Amounts below 100 million are written out with grouping, larger ones are shortened: 99,999,999
// stays in full, 250,000,000 is counted in millions with one decimal, and from 1,000,000,000 on
// billions and then trillions take two. A negative amount shows as "0".
std::string DrawLots::FormatHudGold(int64_t amount)
{
    if (amount < 0)
        return "0";
    const auto shortened = [&](double unit, int decimals, const char* suffix) {
        return FormatShort(static_cast<double>(amount) / unit, decimals) + suffix;
    };
    if (amount > 999'999'999'999)
        return shortened(1e12, 2, "T");
    if (amount > 999'999'999)
        return shortened(1e9, 2, "B");
    if (amount < 100'000'000)
        return FormatGrouped(amount);
    return shortened(1e6, 1, "M");
}

// The first match wins, so the order of the tests matters: a name containing both "Wing" and
// "Costume" gets the wing colour. These are plain substring tests, and slot 0 is gold whatever it
// holds.
Color DrawLots::LotsFrameColor(int slot, std::string_view name)
{
    if (slot == 0)
        return UiKit::Gold;
    if (ContainsIgnoreCase(name, "Wing"))
        return {0.72f, 0.45f, 0.95f, 0.95f};
    if (ContainsIgnoreCase(name, "Costume") || ContainsIgnoreCase(name, "Hover"))
        return {0.4f, 0.65f, 0.95f, 0.95f};
    if (ContainsIgnoreCase(name, "Med"))
        return {0.55f, 0.55f, 0.58f, 0.9f};
    if (ContainsIgnoreCase(name, "Food") || ContainsIgnoreCase(name, "Pet"))
        return {0.78f, 0.55f, 0.3f, 0.95f};
    return UiKit::GoldLineFaint;
}

bool DrawLots::Shown() const
{
    return _lotsPanel && _lotsPanel->Object().IsActiveSelf();
}

bool DrawLots::LotsSkipOn() const
{
    const Toggle* toggle = _lotsSkipToggle.Get();
    return toggle && toggle->IsOn();
}

// Reads the answer from the ring widgets themselves, not from the spin state, and gives -1 when no
// ring is lit or the slots have not been built.
int DrawLots::RingedSlot() const
{
    for (size_t i = 0; i < _slots.size(); ++i)
        if (const ImageWidget* ring = _slots[i].Sel.Get(); ring && ring->Object().IsActiveSelf())
            return static_cast<int>(i);
    return -1;
}

// Creates the whole window once, hidden, and stores handles to the parts that change later. The
// texts and prices set here are placeholders until RefreshDrawLots runs.
void DrawLots::BuildDrawLots()
{
    RectTransform& panel = UiKit::Fill(UiKit::Rect("DrawLots", *_hudRoot));
    panel.Object().SetActive(false);
    _lotsPanel = panel;
    ImageWidget& shade = UiKit::Image(panel, "Shade", nullptr, {0.02f, 0.03f, 0.06f, 0.72f}, true);
    UiKit::Fill(shade.Layout(), -1000);
    // A press on the shade closes the window, but not during a spin; the close button follows the
    // same rule. HideDrawLots itself makes no such check.
    UiKit::Clickable(shade.Layout(), [this] {
        if (!DrawLotsSpinning())
            HideDrawLots();
    }).SetTargetGraphic(nullptr);

    RectTransform& box = UiKit::Panel(panel, "Box", 10, Color{0.05f, 0.06f, 0.1f, 0.96f}, UiKit::Gold);
    UiKit::PlaceCenter(box, {0.5f, 0.5f}, UiKit::Reference.x / 2, UiKit::Reference.y / 2, BoxW, BoxH);
    // The box takes clicks without acting on them, so that a press inside the window does not
    // reach the shade behind it and close it.
    UiKit::Clickable(box).SetTargetGraphic(nullptr);
    _lotsBox = box;

    At(UiKit::Image(box, "FrameIn", UiKit::RoundedStroke(6, 1.2f), {0.72f, 0.58f, 0.28f, 0.55f}).Layout(), 4, 4, 364,
       420);
    Button& rates = UiKit::MetalButton(box, "Rates", "Rates", 7.5f);
    At(*rates.Object().Get<RectTransform>(), 8, 6, 48, 18);
    rates.Clicked.Connect([this] { ToggleLotsRates(); });
    At(UiKit::Label(box, "WingL", "❮❮", 11, UiKit::Gold, TextAnchor::MiddleRight, true).Layout(), 56, 4, 36, 20);
    At(UiKit::Label(box, "Title", "DRAW LOTS", 15, UiKit::Gold, TextAnchor::MiddleCenter, true, UiKit::Serif())
           .Layout(),
       92, 2, 188, 22);
    At(UiKit::Label(box, "WingR", "❯❯", 11, UiKit::Gold, TextAnchor::MiddleLeft, true).Layout(), 280, 4, 36, 20);
    Button& close = UiKit::CloseButton(box, "Close", 20);
    Around(*close.Object().Get<RectTransform>(), 358, 14, 20, 20);
    close.Clicked.Connect([this] {
        if (!DrawLotsSpinning())
            HideDrawLots();
    });

    _lotsDaily = UiKit::MakeBar(box, "Daily",
                                {.Fill = {0.35f, 0.55f, 0.95f, 1}, .Back = {0.08f, 0.12f, 0.22f, 0.95f}, .Radius = 3});
    At(*_lotsDaily.Root, 48, 24, 276, 10);
    _lotsDailyRoot = *_lotsDaily.Root;
    _lotsDailyLbl = UiKit::Label(box, "DailyT", "Daily EP Earned: 0 / 50 (Resets Daily)", 6.5f, UiKit::TextMain,
                                 TextAnchor::MiddleCenter, true);
    At(_lotsDailyLbl->Layout(), 48, 22, 276, 14);
    // Left of the grand prize's banner (from x 151), which would otherwise cover the middle of the line.
    _lotsInfo = UiKit::Label(box, "Info", "", 6.5f, UiKit::TextDim, TextAnchor::MiddleLeft);
    At(_lotsInfo->Layout(), 12, 34, 136, 10);

    Around(UiKit::Image(box, "OrbitOut", UiKit::Ring(1.4f), {0.95f, 0.78f, 0.32f, 0.55f}).Layout(), Hub.x, Hub.y, 208,
           208);
    Around(UiKit::Image(box, "OrbitMid", UiKit::Ring(1.1f), {0.75f, 0.62f, 0.28f, 0.4f}).Layout(), Hub.x, Hub.y, 186,
           186);
    Around(UiKit::Image(box, "OrbitIn", UiKit::Ring(1), {0.45f, 0.5f, 0.62f, 0.35f}).Layout(), Hub.x, Hub.y, 103.5f,
           103.5f);
    Around(UiKit::Image(box, "HubGlow", UiKit::RadialDisc("lotsHub", {1, 0.85f, 0.4f, 0.35f}, {1, 0.7f, 0.2f, 0}),
                        Color::White)
               .Layout(),
           Hub.x, Hub.y, 90, 90);
    for (int i = 0; i < DrawLotsSpin::Slots; ++i)
        BuildSlot(box, i);

    // The hand turns about the hub, pointing up at angle 0.
    RectTransform& hub = UiKit::Rect("Hub", box);
    hub.SetAnchors({0.5f, 1}, {0.5f, 1});
    hub.SetSizeDelta({0, 0});
    hub.SetAnchoredPosition({0, -Hub.y});
    RectTransform& hand = UiKit::Rect("Hand", hub);
    hand.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The pivot is at the lower end of the hand, which lies on the hub, so a rotation swings the
    // tip around the wheel instead of turning the hand about its own middle.
    hand.SetPivot({0.5f, 0});
    hand.SetSizeDelta({4, 62});
    hand.SetAnchoredPosition({});
    UiKit::Fill(UiKit::Image(hand, "Bar", UiKit::Rounded(2), UiKit::Gold).Layout());
    RectTransform& tip = UiKit::Image(hand, "Tip", UiKit::Circle(), UiKit::Gold).Layout();
    tip.SetAnchors({0.5f, 1}, {0.5f, 1});
    tip.SetSizeDelta({10, 10});
    tip.SetAnchoredPosition({});
    _lotsHand = hand;

    RectTransform& spin = UiKit::Rect("Spin", box);
    Around(spin, Hub.x, Hub.y, 58, 58);
    RectTransform& aura =
        UiKit::Image(spin, "Aura", UiKit::RadialDisc("lotsSpinAura", {1, 0.9f, 0.5f, 0.55f}, {1, 0.7f, 0.2f, 0}),
                     Color::White)
            .Layout();
    aura.SetSizeDelta({78, 78});
    ImageWidget& disc = UiKit::Image(
        spin, "Disc", UiKit::RadialDisc("lotsSpin", UiKit::Hex("FFE08A"), UiKit::Hex("C88820")), Color::White, true);
    UiKit::Fill(disc.Layout());
    UiKit::Fill(UiKit::Image(spin, "Ring", UiKit::Ring(1.8f), UiKit::Gold).Layout());
    UiKit::Fill(UiKit::Label(spin, "T", "SPIN", 13, UiKit::Hex("2B1E07"), TextAnchor::MiddleCenter, true).Layout());
    Button& spinButton = spin.Object().Add<Button>();
    spinButton.SetTargetGraphic(&disc);
    // The round button in the middle asks for a single draw, just like the "SPIN ×1" button below.
    // The callback is looked up at the moment of the click, so callbacks passed to a later
    // ShowDrawLots take effect without rebuilding the buttons.
    spinButton.Clicked.Connect([this] {
        if (!DrawLotsSpinning() && _callbacks.Spin)
            _callbacks.Spin(1);
    });
    _lotsSpinBtn = spinButton;

    _lotsPityLabel = UiKit::Label(box, "PityT", "", 7.5f, UiKit::Gold, TextAnchor::MiddleCenter, true);
    At(_lotsPityLabel->Layout(), 16, 284, 340, 12);
    _lotsPity = UiKit::MakeBar(box, "Pity", {.Fill = UiKit::Gold, .Back = {0.18f, 0.14f, 0.06f, 0.95f}, .Radius = 3});
    At(*_lotsPity.Root, 28, 298, 300, 8);
    _lotsPityRoot = *_lotsPity.Root;
    ImageWidget& pityIcon = UiKit::Image(box, "PityIcon", UiKit::Circle(), UiKit::Gold);
    pityIcon.SetPreserveAspect(true);
    Around(pityIcon.Layout(), 346, 302, 16, 16);
    _lotsPityIcon = pityIcon;
    _lotsPityHint = UiKit::Label(box, "PityH", "", 6, UiKit::TextDim, TextAnchor::MiddleCenter, true);
    At(_lotsPityHint->Layout(), 16, 308, 340, 11);

    BuildButtons(box);

    _lotsResult = UiKit::Label(box, "Result", "", 9, UiKit::Gold, TextAnchor::MiddleCenter, true);
    At(_lotsResult->Layout(), 12, 406, 348, 14);
    RectTransform& pool = UiKit::Panel(box, "RatesBox", 8, Color{0.05f, 0.05f, 0.08f, 0.98f}, UiKit::Gold);
    At(pool, 16, 52, 340, 210);
    // The prize list lies over the wheel and takes the clicks on its area, so they do not reach
    // the spin button under it.
    UiKit::Clickable(pool).SetTargetGraphic(nullptr);
    pool.Object().SetActive(false);
    _lotsRatesBox = pool;
    // This has to come last, because it turns the hand and goes through the slot rings created
    // above.
    SetLotsHand(0);
}

// Slot 0 is the grand prize at the top, and the others follow clockwise in steps of 45 degrees.
// Slot 2 stands at 90 degrees: its centre is (186 + 90, 168) = (276, 168), and with a size of 48 x
// 44 its top left corner is (252, 146).
void DrawLots::BuildSlot(RectTransform& box, int i)
{
    const bool grand = i == 0;
    const float a = static_cast<float>(i) * 45 * DegToRad;
    const float w = grand ? 66 : 48, h = grand ? 56 : 44;
    const float x = Hub.x + SlotRadius * std::sin(a) - w / 2;
    const float y = Hub.y - SlotRadius * std::cos(a) - h / 2;
    SlotUi& ui = _slots[static_cast<size_t>(i)];

    const float sw = grand ? 3 : 2, sh = grand ? 60 : 64;
    RectTransform& spoke =
        UiKit::Image(box, fmt::format("Spoke{}", i), nullptr, Color{0.95f, 0.78f, 0.32f, grand ? 0.65f : 0.32f})
            .Layout();
    At(spoke, Hub.x - sw / 2, Hub.y - sh / 2, sw, sh);
    // Rotations count counter-clockwise in degrees while the slots run clockwise, hence the minus.
    // SetLotsHand negates its angle for the same reason.
    spoke.SetRotation(-static_cast<float>(i) * 45);
    if (grand) {
        At(UiKit::Image(box, "GGlow", UiKit::Rounded(8), {1, 0.82f, 0.25f, 0.22f}).Layout(), x - 5, y - 12, 76, 72);
        RectTransform& banner = UiKit::Panel(box, "GBanner", 4, UiKit::TanFill, UiKit::Gold);
        At(banner, x - 2, y - 11, 70, 11);
        UiKit::Fill(
            UiKit::Label(banner, "BT", "GRAND PRIZE", 6, Color::White, TextAnchor::MiddleCenter, true).Layout());
    }
    RectTransform& slot = UiKit::Panel(box, fmt::format("Slot{}", i), 6, Color{0.04f, 0.04f, 0.06f, 0.92f},
                                       grand ? UiKit::Gold : UiKit::GoldLineFaint);
    At(slot, x, y, w, h);
    // The panel's border is a child named "Line". If there is none, ui.Frame stays empty and
    // RefreshDrawLots leaves the frame colour alone.
    if (SceneObject* line = slot.Object().FindChild("Line"))
        ui.Frame = line->Get<ImageWidget>();
    ImageWidget& sel = UiKit::Image(slot, "Sel", UiKit::RoundedStroke(6, grand ? 2.6f : 2), UiKit::Gold);
    UiKit::Fill(sel.Layout());
    sel.Object().SetActive(false);
    ui.Sel = sel;
    ImageWidget& icon = UiKit::Image(slot, "Icon", nullptr, Color::White);
    icon.SetPreserveAspect(true);
    Around(icon.Layout(), w / 2, grand ? 16 : 13, grand ? 24 : 18, grand ? 24 : 18);
    ui.Icon = icon;
    TextLabel& amount = UiKit::Label(slot, "A", "", 6, UiKit::Gold, TextAnchor::MiddleRight, true);
    At(amount.Layout(), w - 24, 2, 20, 10);
    ui.Amount = amount;
    TextLabel& name = UiKit::Label(slot, "N", "", grand ? 6.2f : 5.6f, UiKit::TextMain, TextAnchor::UpperCenter, true);
    name.SetWrap(true);
    name.SetTruncate(true);
    At(name.Layout(), 2, grand ? 32 : 26, grand ? 62 : 44, grand ? 22 : 16);
    ui.Name = name;
}

void DrawLots::BuildButtons(RectTransform& box)
{
    // Builds one of the two currency buttons and stores its label, fill and button in the handles
    // passed in. A click only reports the kind, 0 for EP and 1 for gold; the highlight moves when
    // RefreshDrawLots sees the new kind in the player state.
    const auto kindPanel = [&](const char* name, float x, Color fill, Color line, const char* text, int kind,
                               Handle<TextLabel>& label, Handle<ImageWidget>& fillImage, Handle<Button>& button) {
        RectTransform& panel = UiKit::Panel(box, name, 6, fill, line);
        At(panel, x, 322, 164, 24);
        label = PanelLabel(panel, text, 8.5f);
        if (SceneObject* f = panel.Object().FindChild("Fill"))
            fillImage = f->Get<ImageWidget>();
        button = UiKit::Clickable(panel, [this, kind] {
            if (!DrawLotsSpinning() && _callbacks.Kind)
                _callbacks.Kind(kind);
        });
    };
    kindPanel("EP", 12, {0.12f, 0.2f, 0.36f, 0.96f}, UiKit::Blue, "EP: —", 0, _lotsEpLbl, _lotsEpFill, _lotsEpBtn);
    kindPanel("Gold", 184, {0.28f, 0.22f, 0.1f, 0.96f}, UiKit::Gold, "GOLD: —", 1, _lotsGoldLbl, _lotsGoldFill,
              _lotsGoldBtn);

    Toggle& skip = UiKit::Checkbox(box, "Skip", "Skip draw lots", Preferences::Shared().GetInt(SkipKey) == 1);
    At(*skip.Object().Get<RectTransform>(), 14, 350, 160, 16);
    // The choice is written to the preferences on each change and read back as the initial state
    // when the window is built.
    skip.Changed.Connect([](bool on) {
        Preferences::Shared().SetInt(SkipKey, on ? 1 : 0);
        Preferences::Shared().Save();
    });
    _lotsSkipToggle = skip;

    // Three equal buttons with margins of 12 and gaps of 8 fill the box width: (372 - 2 * 12 - 2 *
    // 8) / 3 = 110.67. The second therefore starts at 130.67 and the third at 249.33, ending at
    // 360. A change to BoxW means working these numbers out again.
    const float w = 110.666664f;
    const auto spinLabel = [](TextLabel& label) {
        label.SetWrap(true);
        label.SetLineSpacing(0.85f);
    };
    // Makes the click handler for a number of draws. `count` is captured by value, since the
    // handler outlives this call.
    const auto onSpin = [this](int count) {
        return [this, count] {
            if (!DrawLotsSpinning() && _callbacks.Spin)
                _callbacks.Spin(count);
        };
    };

    RectTransform& x1 = UiKit::Rect("X1", box);
    At(x1, 12, 368, w, 36);
    ImageWidget& x1Face = UiKit::ButtonFace(x1, false);
    TextLabel& x1Text = UiKit::Label(x1, "Text", "SPIN ×1", 9, Color::White, TextAnchor::MiddleCenter, true);
    UiKit::Fill(x1Text.Layout());
    spinLabel(x1Text);
    Button& x1Button = x1.Object().Add<Button>();
    x1Button.SetTargetGraphic(&x1Face);
    x1Button.Clicked.Connect(onSpin(1));
    _lotsX1Btn = x1Button;
    _lotsX1Lbl = x1Text;

    TextLabel* x5Text = nullptr;
    Button& x5 = UiKit::GoldButton(box, "X5", "SPIN ×5", 9, &x5Text);
    At(*x5.Object().Get<RectTransform>(), 130.66666f, 368, w, 36);
    spinLabel(*x5Text);
    x5.Clicked.Connect(onSpin(5));
    _lotsX5Btn = x5;
    _lotsX5Lbl = *x5Text;

    RectTransform& save5 = UiKit::Panel(box, "Save5", 3, UiKit::Red, UiKit::Hex("FF8A80"));
    // The badge ends at 241.33, flush with the right edge of the button it sits on, and rises 8
    // units above its top. The other badge is aligned with its own button in the same way, at 360.
    At(save5, 195.33331f, 360, 46, 12);
    _lotsSave5 = PanelLabel(save5, "SAVE", 6);
    _lotsSave5Box = save5;

    RectTransform& x10 = UiKit::Rect("X10", box);
    At(x10, 249.33333f, 368, w, 36);
    At(UiKit::Image(x10, "Glow", UiKit::Rounded(6), {1, 0.85f, 0.35f, 0.35f}).Layout(), -4, -4, 118.666664f, 44);
    ImageWidget& x10Face = UiKit::ButtonFace(x10, true);
    TextLabel& x10Text = UiKit::Label(x10, "Text", "SPIN ×10", 9.5f, Color::White, TextAnchor::MiddleCenter, true);
    UiKit::Fill(x10Text.Layout());
    spinLabel(x10Text);
    Button& x10Button = x10.Object().Add<Button>();
    x10Button.SetTargetGraphic(&x10Face);
    x10Button.Clicked.Connect(onSpin(10));
    _lotsX10Btn = x10Button;
    _lotsX10Lbl = x10Text;

    RectTransform& save10 = UiKit::Panel(box, "Save10", 3, UiKit::Red, UiKit::Hex("FF8A80"));
    At(save10, 302, 360, 58, 12);
    _lotsSave10 = PanelLabel(save10, "BEST VALUE", 5.5f);
    _lotsSave10Box = save10;
}

// Opens the window, or brings an open one up to date and to the front.
void DrawLots::ShowDrawLots(const PlayerState& state, Callbacks callbacks)
{
    if (_hideActions)
        _hideActions();
    // A window that was closed opens without the last result, while one that is already open keeps
    // it. This must come before RefreshDrawLots, which empties the result line only when no win is
    // remembered.
    if (!Shown() || _spin.Won().empty())
        _spin.ClearResult();
    _callbacks = std::move(callbacks);
    if (!_lotsPanel)
        BuildDrawLots();
    if (!_lotsPanel)
        return;
    RefreshDrawLots(state);
    _lotsPanel->Object().SetActive(true);
    _lotsPanel->Object().SetAsLastSibling();
}

// The window is only switched off and is used again at the next opening, but the result box is
// destroyed with each closing.
void DrawLots::HideDrawLots()
{
    HideLotsResultModal();
    if (RectTransform* panel = _lotsPanel.Get())
        panel->Object().SetActive(false);
}

// Writes the player state into the widgets and does nothing before the window has been built. It
// can run during a spin: the currency buttons, the skip box and the spin buttons then stay locked,
// and the result line is left as it is.
void DrawLots::RefreshDrawLots(const PlayerState& state)
{
    if (!_lotsBox)
        return;
    _lotsKind = state.DrawLotsKind;
    const bool gold = _lotsKind == 1;
    const bool spinning = DrawLotsSpinning();
    // A negative count is taken as no draws, so that the draw number starts at 1 and the prices at
    // the bottom of the ladder.
    const int64_t made = std::max<int64_t>(state.DrawLotsSpinCount, 0);
    _lotsInfo->SetText(fmt::format("{}{}", gold ? "Gold draw  ·  spin #" : "EP draw  ·  spin #", made + 1));

    const int64_t spent = EpCost(0, made);
    // The bar stops at full, while the label beside it goes on showing the whole sum: three draws
    // give 35, four give 65.
    _lotsDaily.Set(std::min(static_cast<float>(spent) / DailyEp, 1.f));
    _lotsDailyLbl->SetText(fmt::format("Daily EP Earned: {} / {} (Resets Daily)", spent, DailyEp));

    // A negative balance shows as a dash. The dot after the amount marks the currency in use.
    _lotsEpLbl->SetText(
        fmt::format("EP: {}{}", state.PremiumPoints < 0 ? "—" : FormatGrouped(state.PremiumPoints), gold ? "" : "  ●"));
    _lotsGoldLbl->SetText(fmt::format("GOLD: {}{}", FormatHudGold(state.Money), gold ? "  ●" : ""));
    _lotsEpFill->SetColor(gold ? Color{0.1f, 0.16f, 0.28f, 0.85f} : Color{0.18f, 0.32f, 0.55f, 0.98f});
    _lotsGoldFill->SetColor(gold ? Color{0.42f, 0.32f, 0.12f, 0.98f} : Color{0.22f, 0.18f, 0.08f, 0.85f});
    for (Button* button : {_lotsEpBtn.Get(), _lotsGoldBtn.Get()})
        if (button)
            button->SetInteractable(!spinning);
    if (Toggle* skip = _lotsSkipToggle.Get())
        skip->SetInteractable(!spinning);

    // Kept as a copy because the prize list is filled later, in ToggleLotsRates, when no player
    // state is at hand.
    _prizes = state.DrawLotsPrizes;
    SpritePtr grandIcon;
    for (size_t i = 0; i < _slots.size(); ++i) {
        SlotUi& ui = _slots[i];
        // A slot without a prize keeps the dash, with no amount and no icon.
        std::string name = "—", amount;
        SpritePtr icon;
        bool goldPrize = false;
        if (i < _prizes.size()) {
            const DrawLotsPrize& prize = _prizes[i];
            name = PrizeCaption(prize);
            if (IsGoldPrize(prize)) {
                goldPrize = true;
                amount = FormatGrouped(prize.Gold);
            } else {
                amount = prize.Qty < 2 ? "" : fmt::format("x{}", prize.Qty);
                icon = IconAtlas::ForItem(prize.Face());
            }
        }
        // The grand slot has its amount joined to the name and its corner label emptied. Its icon
        // is remembered for the pity bar below.
        if (i == 0) {
            grandIcon = icon;
            if (!amount.empty())
                name += " " + amount;
            amount.clear();
        }
        if (TextLabel* label = ui.Name.Get())
            label->SetText(Plain(name));
        if (TextLabel* label = ui.Amount.Get())
            label->SetText(amount);
        if (ImageWidget* image = ui.Icon.Get()) {
            // An item prize shows its icon in its own colours, gold shows a plain gold disc, and a
            // slot with neither has its icon switched off.
            image->SetSprite(icon ? icon : goldPrize ? UiKit::Circle() : nullptr);
            image->SetColor(icon ? Color::White : UiKit::Gold);
            image->Object().SetActive(icon || goldPrize);
        }
        if (ImageWidget* frame = ui.Frame.Get())
            frame->SetColor(LotsFrameColor(static_cast<int>(i), name));
        // The rings go dark on each refresh. SetLotsHand lights one again at the next turn or
        // landing.
        if (ImageWidget* ring = ui.Sel.Get())
            ring->Object().SetActive(false);
    }
    if (ImageWidget* pityIcon = _lotsPityIcon.Get()) {
        pityIcon->SetSprite(grandIcon ? grandIcon : UiKit::Circle());
        pityIcon->SetColor(grandIcon ? Color::White : UiKit::Gold);
    }

    const int64_t need = state.DrawLotsPityNeed, pity = state.DrawLotsPity;
    // The pity parts belong to the EP draw only. Requiring a positive `need` also keeps the
    // division below from dividing by zero.
    const bool pityShown = !gold && need > 0;
    for (SceneObject* part :
         {&_lotsPityRoot->Object(), &_lotsPityLabel->Object(), &_lotsPityHint->Object(), &_lotsPityIcon->Object()})
        part->SetActive(pityShown);
    if (pityShown) {
        _lotsPity.Set(static_cast<float>(pity) / static_cast<float>(need));
        _lotsPityLabel->SetText(pity + 1 < need ? fmt::format("GUARANTEED IN {} SPINS  ({} / {})", need, pity, need)
                                                : fmt::format("GUARANTEED THIS SPIN  ({} / {})", pity, need));
        _lotsPityHint->SetText(fmt::format("Any spin can win the necklace. {} without one = guaranteed.", need));
    }

    SetLotsSpinButtons(state.DrawLotsCanSpin && !spinning);
    // Gold draws have a flat price, multiplied in 64 bits. EP draws climb the ladder from the
    // number already made: after three draws, one costs 30, five cost 230 and ten cost 480.
    const auto price = [&](int64_t n) { return gold ? n * static_cast<int64_t>(state.DrawLotsCost) : EpCost(made, n); };
    const int64_t c1 = price(1), c5 = price(5), c10 = price(10);
    const char* unit = gold ? "Gold" : "EP";
    _lotsX1Lbl->SetText(fmt::format("SPIN ×1\n{} {}", FormatGrouped(c1), unit));
    _lotsX5Lbl->SetText(fmt::format("SPIN ×5\n{} {}", FormatGrouped(c5), unit));
    _lotsX10Lbl->SetText(fmt::format("SPIN ×10\n{} {}", FormatGrouped(c10), unit));
    const bool save5 = c5 < 5 * c1;
    _lotsSave5Box->Object().SetActive(save5);
    if (save5)
        _lotsSave5->SetText(fmt::format("SAVE {}%", SavePercent(c5, 5 * c1)));
    _lotsSave10->SetText(c10 >= 10 * c1 ? std::string("BEST VALUE")
                                        : fmt::format("BEST · SAVE {}%", SavePercent(c10, 10 * c1)));
    // The last win stays readable through refreshes until the spin state is cleared.
    if (!spinning && _spin.Won().empty())
        SetResult("");
}

// Opens or closes the prize list, except during a spin. The rows are made anew at each opening
// from the prizes of the last refresh, so a list that is already open does not follow later
// refreshes.
void DrawLots::ToggleLotsRates()
{
    RectTransform* box = _lotsRatesBox.Get();
    if (DrawLotsSpinning() || !box)
        return;
    const bool open = !box->Object().IsActiveSelf();
    box->Object().SetActive(open);
    if (!open)
        return;
    // Clears the rows of the previous opening but spares the panel's own background parts, known
    // by their names. The loop runs over a copy of the child list, since destroying children may
    // change the list itself.
    for (SceneObject* child : std::vector(box->Object().Children()))
        if (child->Name() != "Fill" && child->Name() != "Line" && child->Name() != "Shine")
            child->Destroy();
    const float w = 340;
    At(UiKit::Label(*box, "RT", "Prize pool", 11, UiKit::Gold, TextAnchor::MiddleLeft, true, UiKit::Serif()).Layout(),
       12, 8, 200, 18);
    Button& close = UiKit::CloseButton(*box, "RX", 18);
    Around(*close.Object().Get<RectTransform>(), w - 14, 14, 18, 18);
    Handle<RectTransform> self = *box;
    close.Clicked.Connect([self] {
        if (RectTransform* rates = self.Get())
            rates->Object().SetActive(false);
    });
    for (size_t i = 0; i < _slots.size(); ++i) {
        std::string text = "—";
        if (i < _prizes.size()) {
            const DrawLotsPrize& prize = _prizes[i];
            text = PrizeCaption(prize);
            if (IsGoldPrize(prize))
                text += "  " + FormatGrouped(prize.Gold);
            else if (prize.Qty >= 2)
                text += fmt::format("  ×{}", prize.Qty);
        }
        TextLabel& row = UiKit::Label(*box, fmt::format("R{}", i), (i == 0 ? "★ " : "· ") + Plain(text), 8.5f,
                                      i == 0 ? UiKit::Gold : UiKit::TextMain, TextAnchor::MiddleLeft, true);
        // Rows are 20 apart: the first starts at 32, and the eighth at 172 ends at 190, inside the
        // panel's height of 210.
        At(row.Layout(), 14, 32 + 20 * static_cast<float>(i), w - 28, 18);
    }
}

void DrawLots::SetLotsSpinButtons(bool on)
{
    for (Button* button : {_lotsSpinBtn.Get(), _lotsX1Btn.Get(), _lotsX5Btn.Get(), _lotsX10Btn.Get()})
        if (button)
            button->SetInteractable(on);
}

void DrawLots::SetResult(std::string_view text)
{
    if (TextLabel* label = _lotsResult.Get())
        label->SetText(std::string(text));
}

// Takes the angle in radians, clockwise from the top, and passes it to the hand in degrees. During
// a spin the ring follows the slot under the hand; at rest it is lit only if that slot is the
// winning one, so an idle wheel does not look like a win.
void DrawLots::SetLotsHand(float angle)
{
    // The angle goes into _spin first, so that it is kept even when the hand widget is missing.
    _spin.SetAngle(angle);
    if (RectTransform* hand = _lotsHand.Get())
        hand->SetRotation(-angle / DegToRad);
    const int s = DrawLotsSpin::SlotAt(angle);
    for (size_t i = 0; i < _slots.size(); ++i)
        if (ImageWidget* ring = _slots[i].Sel.Get()) {
            const bool on = static_cast<int>(i) == s && (DrawLotsSpinning() || s == _spin.Win());
            // The active flag is written only when it changes, because this runs at every turn of
            // the hand.
            if (ring->Object().IsActiveSelf() != on)
                ring->Object().SetActive(on);
        }
}

// Starts the show for draws whose outcome is already known: `slots` and `won` are turned into a
// plan, and an empty plan does nothing. The window is built if needed but not opened, so a draw
// can run while it is hidden.
void DrawLots::BeginDrawLotsSpin(std::span<const int> slots, std::span<const std::string> won)
{
    if (!_lotsPanel)
        BuildDrawLots();
    std::vector<DrawLotsSpin::Draw> plan = DrawLotsSpin::MakePlan(slots, won);
    if (plan.empty())
        return;
    // Skipping hands the plan to _spin before the results are shown, because FinishLotsSkipResults
    // reads the angle and the plan back from there.
    if (LotsSkipOn()) {
        _spin.Skip(std::move(plan));
        FinishLotsSkipResults();
        return;
    }
    _spin.Begin(std::move(plan));
    SetResult(_spin.Several() ? fmt::format("Spinning…   ({}/{})", 1, _spin.Plan().size()) : "Spinning…");
    SetLotsSpinButtons(false);
}

// Moves the spin on by one frame and acts on the step it reports. A run of several draws passes
// through Started and Landed for the later and earlier ones, and ends with Finished.
void DrawLots::UpdateDrawLotsSpin()
{
    if (!DrawLotsSpinning())
        return;
    const size_t n = _spin.Plan().size();
    switch (_spin.Update(Time::UnscaledDelta())) {
    case DrawLotsSpin::Step::Idle:
        return;
    case DrawLotsSpin::Step::Started:
        SetResult(fmt::format("Spinning…   ({}/{})", _spin.Index() + 1, n));
        SetLotsSpinButtons(false);
        return;
    case DrawLotsSpin::Step::Turned:
        // A hidden window saves the work of turning the hand, but the spin itself goes on; Landed
        // sets the hand to its final place in either case.
        if (Shown())
            SetLotsHand(_spin.Angle());
        return;
    case DrawLotsSpin::Step::Landed:
        Landed(false);
        return;
    case DrawLotsSpin::Step::Finished:
        Landed(true);
        return;
    }
}

// Shows the win of the draw that has just ended. Only the last one unlocks the spin buttons and
// reports to the outside, so a run of five makes one report, which names the fifth prize.
void DrawLots::Landed(bool last)
{
    SetLotsHand(_spin.Angle());
    const std::string won = Plain(_spin.Won());
    SetResult(_spin.Several() ? fmt::format("You won: {}   ({}/{})", won, _spin.Index() + 1, _spin.Plan().size())
                              : "You won: " + won);
    if (!last)
        return;
    SetLotsSpinButtons(true);
    Finished("You won: " + won);
}

// Reports the end of a whole draw. The line goes to the system messages only when the window is
// not showing, as the result line would then go unseen; the Done callback runs in both cases,
// after the widgets have been updated.
void DrawLots::Finished(std::string_view line)
{
    if (!Shown() && _addSystem)
        _addSystem(line);
    if (_callbacks.Done)
        _callbacks.Done();
}

// Ends a skipped draw in one go: the hand jumps to its final angle, the result box lists the
// prizes, and the report names all of them joined by commas.
void DrawLots::FinishLotsSkipResults()
{
    SetLotsSpinButtons(true);
    SetLotsHand(_spin.Angle());
    const auto& plan = _spin.Plan();
    SetResult(plan.size() == 1 ? "You won: " + Plain(plan[0].Name) : fmt::format("You won {} prizes", plan.size()));
    ShowLotsResultModal(plan);
    std::string names;
    for (const DrawLotsSpin::Draw& draw : plan)
        names += (names.empty() ? "" : ", ") + Plain(draw.Name);
    Finished("You won: " + names);
}

// Builds the box that lists what a skipped draw has won. An earlier box is removed first, so there
// is at most one at a time.
void DrawLots::ShowLotsResultModal(std::span<const DrawLotsSpin::Draw> draws)
{
    RectTransform* box = _lotsBox.Get();
    if (draws.empty() || !box)
        return;
    HideLotsResultModal();
    // Each prize once, in the order first won, with its count.
    std::vector<std::pair<std::string, int>> counts;
    for (const DrawLotsSpin::Draw& draw : draws) {
        // Both branches yield a temporary string, and binding it to the reference keeps it alive
        // to the end of this pass. A draw without a name is listed as "a prize".
        const std::string& name = draw.Name.empty() ? std::string("a prize") : draw.Name;
        auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == name; });
        if (found == counts.end())
            counts.emplace_back(name, 1);
        else
            ++found->second;
    }
    std::string body;
    for (const auto& [name, count] : counts)
        body += fmt::format("{}· {}{}", body.empty() ? "" : "\n", Plain(name),
                            count > 1 ? fmt::format("  ×{}", count) : std::string());

    // The height grows by 16 for each draw, repeated prizes included, within fixed limits: one
    // draw gives 136 and is raised to 150, five give 200, and ten reach the maximum of 280.
    const float h = Clamp(16 * static_cast<float>(draws.size()) + 120, 150.f, 280.f);
    RectTransform& result = UiKit::Panel(*box, "SkipResult", 8, Color{0.05f, 0.06f, 0.1f, 0.98f}, UiKit::Gold);
    Around(result, BoxW / 2, 0.48f * BoxH, BoxW - 40, h);
    UiKit::Clickable(result).SetTargetGraphic(nullptr);
    _lotsResultModal = result;
    At(UiKit::Label(result, "RT", "YOU WON", 13, UiKit::Gold, TextAnchor::MiddleCenter, true, UiKit::Serif()).Layout(),
       12, 8, BoxW - 64, 20);
    Button& close = UiKit::CloseButton(result, "RX", 18);
    Around(*close.Object().Get<RectTransform>(), BoxW - 40 - 14, 14, 18, 18);
    close.Clicked.Connect([this] { HideLotsResultModal(); });
    TextLabel& text = UiKit::Label(result, "Body", body, 9.5f, UiKit::TextMain, TextAnchor::UpperLeft, true);
    text.SetWrap(true);
    text.SetTruncate(true);
    At(text.Layout(), 16, 32, BoxW - 72, h - 78);
    _lotsResultBody = text;
    Button& ok = UiKit::GoldButton(result, "OK", "OK", 11);
    At(*ok.Object().Get<RectTransform>(), (BoxW - 40) / 2 - 48, h - 36, 96, 28);
    ok.Clicked.Connect([this] { HideLotsResultModal(); });
    result.Object().SetAsLastSibling();
}

// Can be called with no box open. The handle is emptied right after the destroy call, so nothing
// can reach the old box through it.
void DrawLots::HideLotsResultModal()
{
    if (RectTransform* result = _lotsResultModal.Get())
        result->Object().Destroy();
    _lotsResultModal = {};
}

} // namespace qel
