/*
 * Builds the HUD's round mode buttons and keeps their look in step with the state behind them. The
 * Build methods create the widgets and keep handles to them, and DockMapSideButtons, called after
 * them, moves the run, stance and PK buttons beside the minimap. Taps go to the HUD's events; run
 * and PK first change the flag held on the HUD, while the stance changes only through SetStance.
 * The setters bear missing widgets, so they may come before the buttons exist. TickLootButton
 * places the loot button anew each frame.
 */
#include "view/hud/ModeButtons.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "view/hud/GameHud.h"
#include "view/kit/PcMenuIcons.h"
#include "view/kit/UiKit.h"

#include <algorithm>

namespace qel {
namespace {

const Color AttackIcon = UiKit::Hex("FFB0A0");
const Color PeaceOffIcon = UiKit::Hex("C9C0AE");
const Color PkBarredRing{0.35f, 0.35f, 0.38f, 0.55f};
// Fully transparent until SetRide raises the alpha to 0.4.
const Color RideGlow{0.4f, 0.85f, 1, 0};
/// The loot button's centre stays this far inside every edge, and floats this far right of and above the drop.
constexpr float LootMargin = 28;
constexpr float LootRise = 22;
/// Above the drop's origin, in world units.
constexpr float LootHeight = 4;

/// A 32-unit round mode button on the bottom centre: a tappable disc and a ring.
RectTransform& ModeButton(RectTransform& safe, std::string name, float cx, Color disc, Color ring,
                          ImageWidget*& ringImage)
{
    // Buttons made here share one row and size and differ in `cx`; at 320, 354 and 388 the 32-unit
    // discs stand 2 units apart.
    RectTransform& button = UiKit::PlaceCenter(UiKit::Rect(std::move(name), safe), GameHud::BC, cx, 410, 32, 32);
    UiKit::Fill(UiKit::Image(button, "Disc", UiKit::Circle(), disc, true).Layout());
    ringImage = &UiKit::Image(button, "Ring", UiKit::Ring(1.4f), ring);
    UiKit::Fill(ringImage->Layout());
    return button;
}

void Dock(RectTransform* button, RectTransform& side, Vec2 offset)
{
    if (!button)
        return;
    button->Object().SetParent(&side.Object());
    // Read before the anchors change and written back after them, so that the button keeps its
    // size under the new parent.
    const Vec2 size = button->SizeDelta();
    button->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    button->SetPivot({0.5f, 0.5f});
    button->SetSizeDelta(size);
    button->SetAnchoredPosition(offset);
}

} // namespace

void ModeButtons::BuildRideAndLoot(RectTransform& safe, RectTransform& hudRoot)
{
    RectTransform& ride = UiKit::PlaceCenter(UiKit::Rect("Ride", safe), GameHud::BR, 746, 302, 38, 38);
    ImageWidget& glow = UiKit::Image(ride, "Glow", UiKit::Circle(), RideGlow);
    UiKit::Fill(glow.Layout(), -5);
    UiKit::Fill(UiKit::Image(ride, "Disc", UiKit::RadialDisc("ride", UiKit::Hex("8EC8F0"), UiKit::Hex("2F6A99")),
                             Color::White, true)
                    .Layout());
    UiKit::Fill(UiKit::Image(ride, "Ring", UiKit::Ring(1.2f), {0.7f, 0.9f, 1, 0.5f}).Layout());
    UiKit::Fill(UiKit::Label(ride, "Text", "RIDE", 8.5f, Color::White, TextAnchor::MiddleCenter, true).Layout());
    UiKit::Clickable(ride, [&hud = _hud] { hud.RidePressed(); });
    // Hidden until SetRideAvailable reports a vehicle.
    ride.Object().SetActive(false);
    _rideButton = ride;
    _rideGlow = glow;

    RectTransform& loot = UiKit::Rect("Loot", hudRoot);
    // Anchored to the bottom-left corner of the full-screen box, so that TickLootButton can use a
    // screen point as the position directly.
    loot.SetAnchors({0, 0}, {0, 0});
    loot.SetPivot({0.5f, 0.5f});
    loot.SetSizeDelta({36, 36});
    UiKit::Fill(UiKit::Image(loot, "Disc", UiKit::RadialDisc("loot", UiKit::Hex("F7DE96"), UiKit::Hex("C9962F")),
                             Color::White, true)
                    .Layout());
    UiKit::Fill(UiKit::Image(loot, "Ring", UiKit::Ring(1.2f), {1, 0.95f, 0.7f, 0.7f}).Layout());
    UiKit::Icon(loot, "Hand", UiIcon::Hand, UiKit::Hex("3A2A0A"), 20);
    UiKit::Clickable(loot, [&hud = _hud] { hud.LootPressed(); });
    loot.Object().SetActive(false);
    _lootRect = loot;
}

void ModeButtons::BuildRunButton(RectTransform& safe)
{
    ImageWidget* ring = nullptr;
    RectTransform& run = ModeButton(safe, "Run", 320, {0.1f, 0.16f, 0.22f, 0.75f}, UiKit::Blue, ring);
    // Both pictures are required because ToggleRun swaps between them. If either is missing, the
    // plain arrow is used and _runIcon stays empty, so a toggle then changes only the ring.
    if (PcMenuIcons::Get("Run") && PcMenuIcons::Get("Walk")) {
        ImageWidget& icon = UiKit::Image(run, "PcRun", PcMenuIcons::Get(_hud.RunOn ? "Run" : "Walk"), Color::White);
        icon.SetPreserveAspect(true);
        icon.Layout().SetSizeDelta({24, 24});
        _runIcon = icon;
    } else {
        UiKit::Icon(run, "Icon", UiIcon::Arrow, UiKit::Hex("BFE0FF"), 18);
    }
    UiKit::Clickable(run, [this] { ToggleRun(); });
    _runBtn = run;
    _runRing = ring;
}

void ModeButtons::BuildStanceButton(RectTransform& safe)
{
    ImageWidget* ring = nullptr;
    RectTransform& stance = ModeButton(safe, "Stance", 354, {0.16f, 0.1f, 0.1f, 0.75f}, UiKit::TextDim, ring);
    _stanceIcon = UiKit::Icon(stance, "Icon", UiIcon::Shield, UiKit::TextDim, 18);
    UiKit::Clickable(stance, [&hud = _hud] { hud.StancePressed(); });
    _stanceBtn = stance;
    _stanceRing = ring;
}

void ModeButtons::BuildPkButton(RectTransform& safe)
{
    ImageWidget* ring = nullptr;
    RectTransform& pk = ModeButton(safe, "Pk", 388, {0.18f, 0.08f, 0.08f, 0.75f}, UiKit::TextDim, ring);
    _pkIcon = UiKit::Icon(pk, "Icon", UiIcon::Pk, UiKit::TextDim, 16);
    UiKit::Clickable(pk, [this] { TogglePk(); });
    _pkBtn = pk;
    _pkRing = ring;
    // Must follow the handles above: RefreshPkVisual returns early without _pkBtn, and the ring
    // and icon would keep their building colours.
    RefreshPkVisual();
}

void ModeButtons::DockMapSideButtons(RectTransform* minimap, RectTransform* bag, RectTransform* party)
{
    if (!minimap)
        return;
    // Stands 6 units left of the minimap, centred on it, and moves with it when it grows.
    RectTransform& side = UiKit::Rect("MapSide", *minimap);
    side.SetAnchors({0, 0.5f}, {0, 0.5f});
    side.SetPivot({1, 0.5f});
    side.SetSizeDelta({76, 76});
    side.SetAnchoredPosition({-6, 0});
    // Offsets are from the centre of the 76-unit box. At 19 either way, two 32-unit buttons have 6
    // units between them and 3 to the box's edge. The party button at -61 is centred beyond the
    // left edge at -38, but as a child of the box it still follows.
    Dock(bag, side, {19, 19});
    Dock(_runBtn.Get(), side, {-19, 19});
    Dock(_stanceBtn.Get(), side, {-19, -19});
    Dock(_pkBtn.Get(), side, {19, -19});
    Dock(party, side, {-61, 19});
}

void ModeButtons::ToggleRun()
{
    _hud.RunOn = !_hud.RunOn;
    if (ImageWidget* icon = _runIcon.Get())
        icon->SetSprite(PcMenuIcons::Get(_hud.RunOn ? "Run" : "Walk"));
    if (ImageWidget* ring = _runRing.Get())
        ring->SetColor(_hud.RunOn ? UiKit::Blue : UiKit::TextDim);
    // Raised last, when the flag, icon and ring already show the new state.
    _hud.RunToggled(_hud.RunOn);
}

void ModeButtons::SetStance(bool attack)
{
    // Stored before the button check, so StanceAttack answers correctly even when no button was
    // built.
    _stanceAttack = attack;
    if (!_stanceBtn)
        return;
    if (ImageWidget* ring = _stanceRing.Get())
        ring->SetColor(attack ? UiKit::Red : UiKit::TextDim);
    if (ImageWidget* icon = _stanceIcon.Get()) {
        icon->SetSprite(UiIcons::Get(attack ? UiIcon::Sword : UiIcon::Shield));
        icon->SetColor(attack ? AttackIcon : UiKit::TextDim);
    }
}

void ModeButtons::TogglePk()
{
    // The session reads PkOn and explains a refusal, so a tap while barred is still told.
    if (_pkAllowed) {
        _hud.PkOn = !_hud.PkOn;
        RefreshPkVisual();
    }
    // Raised in both cases; while barred, PkOn is unchanged.
    _hud.PkToggled();
}

void ModeButtons::RefreshPkVisual()
{
    if (!_pkBtn)
        return;
    ImageWidget* ring = _pkRing.Get();
    ImageWidget* icon = _pkIcon.Get();
    if (icon)
        icon->SetSprite(UiIcons::Get(UiIcon::Pk));
    const bool on = _hud.PkOn;
    // Being barred outranks being on, here and for the icon below, so a barred switch looks the
    // same whatever PkOn holds.
    if (ring)
        ring->SetColor(!_pkAllowed ? PkBarredRing : on ? UiKit::Red : UiKit::TextDim);
    if (icon)
        icon->SetColor(!_pkAllowed ? UiKit::TextDim : on ? AttackIcon : PeaceOffIcon);
}

void ModeButtons::SetPkAllowed(bool allowed)
{
    _pkAllowed = allowed;
    if (!allowed && _hud.PkOn) {
        // Cleared before the event, so that a listener reading PkOn sees it off. Forbidding again
        // while it is off raises nothing, and allowing it later does not turn it back on.
        _hud.PkOn = false;
        _hud.PkToggled();
    }
    RefreshPkVisual();
}

void ModeButtons::SetPkOn(bool on)
{
    // A request to turn on while barred is dropped, not remembered for when PK becomes allowed.
    _hud.PkOn = on && _pkAllowed;
    RefreshPkVisual();
}

void ModeButtons::SetRideAvailable(bool hasVehicle)
{
    if (RectTransform* ride = _rideButton.Get())
        ride->Object().SetActive(hasVehicle);
}

void ModeButtons::SetRide(bool on)
{
    if (ImageWidget* glow = _rideGlow.Get())
        glow->SetColor(RideGlow.WithAlpha(on ? 0.4f : 0));
}

void ModeButtons::SetLootTarget(SceneObject* target)
{
    // A new target is only stored here. TickLootButton shows the button once it has a position for
    // it, so it does not flash up at the last drop's place.
    _lootTarget = target;
    RectTransform* loot = _lootRect.Get();
    if (!target && loot && loot->Object().IsActiveSelf())
        loot->Object().SetActive(false);
}

void ModeButtons::TickLootButton()
{
    RectTransform* loot = _lootRect.Get();
    if (!loot)
        return;
    SceneObject* target = _lootTarget.Get();
    // No target, a destroyed one and a point that cannot be projected all end as an empty value,
    // which hides the button below.
    const std::optional<Vec2> at =
        target ? _hud.Projector().Project(target->Position() + Vec3(0, LootHeight, 0), {LootMargin, LootRise})
               : std::nullopt;
    if (!at) {
        if (loot->Object().IsActiveSelf())
            loot->Object().SetActive(false);
        return;
    }
    const Vec2 size = _hud.Object().Get<RectTransform>()->Size();
    // On a box 800 units wide x stays within 28 to 772. The inner max matters when the box is
    // narrower than two margins: at 40 the upper bound would be 12, below the lower one, which
    // std::clamp does not permit, so it becomes 28.
    loot->SetAnchoredPosition({std::clamp(at->x, LootMargin, std::max(LootMargin, size.x - LootMargin)),
                               std::clamp(at->y, LootMargin, std::max(LootMargin, size.y - LootMargin))});
    // Shown only after it has been moved, so it first appears in the right place.
    if (!loot->Object().IsActiveSelf())
        loot->Object().SetActive(true);
}

} // namespace qel
