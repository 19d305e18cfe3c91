/*
 * Shows short-lived numbers and words on the HUD over points of the world. Show builds the widgets
 * of one popup, trying a row of digit sprites first and a text label otherwise, and records it in
 * _popups with its birth time. UpdatePopups has to run regularly after that, since it moves,
 * scales and fades the live entries through PlacePopup and destroys the expired ones. Entries stay
 * ordered oldest first, and their widgets are held through handles that can turn empty, so they
 * are checked before use.
 */
#include "view/hud/DamagePopups.h"

#include "base/Log.h"
#include "base/Random.h"
#include "base/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Shadow.h"
#include "engine/widgets/TextLabel.h"
#include "view/hud/HudProjector.h"
#include "view/hud/PcDamageDisplay.h"
#include "view/kit/UiKit.h"

#include <algorithm>

namespace qel {

namespace {

// A critical hit that has to fall back to text is worth one line in the log, once.
bool loggedCritArtFallback = false;

void Centre(RectTransform& rt, Vec2 size, Vec2 offset = {})
{
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(offset);
}

} // namespace

// Signs, separators and letters are dropped: "-1,250" gives "1250", and "MISS" gives an empty
// string, which sends the popup to the text label.
std::string DamagePopups::ExtractDigits(std::string_view text)
{
    std::string digits;
    for (const char c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits;
}

void DamagePopups::StyleDamageShadow(Graphic& graphic, bool critical)
{
    Shadow& outline = graphic.Object().Add<Shadow>();
    outline.SetOutline(true);
    outline.SetColor(Color::Black.WithAlpha(critical ? 0.95f : 0.85f));
    outline.SetDistance(critical ? Vec2{1.6f, -1.6f} : Vec2{1.2f, -1.2f});
    Shadow& drop = graphic.Object().Add<Shadow>();
    drop.SetColor(Color::Black.WithAlpha(critical ? 0.75f : 0.65f));
    drop.SetDistance(critical ? Vec2{2.8f, -2.8f} : Vec2{2.2f, -2.2f});
}

ImageWidget& DamagePopups::PlaceDamageSprite(RectTransform& root, std::string name, SpritePtr sprite, float width,
                                             float height, float x)
{
    ImageWidget& image = UiKit::Image(root, std::move(name), std::move(sprite), Color::White);
    RectTransform& rt = image.Layout();
    // Left-middle on the row, so that pieces of any height share one centre line.
    rt.SetAnchors({0, 0.5f}, {0, 0.5f});
    rt.SetPivot({0, 0.5f});
    rt.SetSizeDelta({width, height});
    rt.SetAnchoredPosition({x, 0});
    return image;
}

// All sprites are fetched before the first widget is made, so a false return leaves `root` empty
// and Show can put its label there. The result is false for a text without digits, for a missing
// digit sprite, and for a critical hit whose "critical" sprite is missing.
bool DamagePopups::TryBuildDamageArt(RectTransform& root, std::string_view text, bool critical, bool incoming)
{
    const std::string digits = ExtractDigits(text);
    if (digits.empty())
        return false;
    std::vector<SpritePtr> sprites;
    for (const char c : digits) {
        SpritePtr sprite = incoming ? PcDamageDisplay::BlueDigit(c - '0') : PcDamageDisplay::RedDigit(c - '0');
        if (!sprite)
            return false;
        sprites.push_back(std::move(sprite));
    }
    float scale = 0.4f;
    SpritePtr crit;
    if (critical) {
        crit = PcDamageDisplay::Critical();
        if (!crit)
            return false;
        scale = 0.5f;
    }

    std::vector<ImageWidget*> pieces;
    float x = 0, height = 0;
    // Places one sprite with its left edge at the current x and returns the full width, leaving it
    // to the caller to decide how far x advances.
    const auto piece = [&](std::string name, SpritePtr sprite, Vec2 size) -> float {
        ImageWidget& image = PlaceDamageSprite(root, std::move(name), std::move(sprite), size.x, size.y, x);
        StyleDamageShadow(image, critical);
        pieces.push_back(&image);
        height = std::max(height, size.y);
        return size.x;
    };
    if (crit)
        x += piece("Crit", crit, PcDamageDisplay::CriticalSize() * scale);
    // Digits advance by 92% of their width and so overlap a little: with digits 20 wide, the
    // second starts at 18.4.
    for (size_t i = 0; i < digits.size(); ++i)
        x += 0.92f * piece("D" + std::to_string(i), sprites[i], PcDamageDisplay::RedDigitSize(digits[i] - '0') * scale);

    root.SetSizeDelta({x, height});
    for (ImageWidget* image : pieces)
        image->Layout().SetAnchoredPosition(image->Layout().AnchoredPosition() - Vec2{x / 2, 0});
    return true;
}

void DamagePopups::Show(Vec3 world, std::string text, Color color, float size, bool critical, float lift)
{
    RectTransform* hud = _root.Get();
    if (!hud)
        return;
    if (critical && text.ends_with('!'))
        text.pop_back();

    RectTransform& root = UiKit::Rect("DmgPop", *hud);
    root.SetAnchors({0, 0}, {0, 0});
    root.SetPivot({0.5f, 0.5f});
    CanvasGroup& fade = root.Object().Add<CanvasGroup>();
    // A popup must not catch clicks meant for the HUD or the world beneath it.
    fade.SetBlocksRaycasts(false);
    fade.SetInteractable(false);

    // The first character picks the look: "250" gets red digits, "-250" blue ones without the
    // minus, and "+40" skips the art and stays a label with its sign.
    const bool art = !text.starts_with('+') && TryBuildDamageArt(root, text, critical, text.starts_with('-'));
    if (!art) {
        if (critical && !loggedCritArtFallback) {
            loggedCritArtFallback = true;
            const auto loaded = PcDamageDisplay::LoadedPath();
            Log::Warning("[DMGDISP] digit art unavailable — text fallback. sheet={}",
                         loaded ? loaded->string() : std::string("null"));
        }
        TextLabel& label =
            UiKit::Label(root, "Damage", text, size, color, TextAnchor::MiddleCenter, true, UiKit::Combat());
        Centre(label.Layout(), {260, 44});
        StyleDamageShadow(label, critical);
        if (critical) {
            // The word is about half the size of the number but never below 11: size 30 gives
            // 14.4, size 20 would give 9.6 and gets 11.
            TextLabel& word = UiKit::Label(root, "CritWord", "CRITICAL", std::max(0.48f * size, 11.f), color,
                                           TextAnchor::MiddleCenter, true, UiKit::Combat());
            Centre(word.Layout(), {260, 28}, {0, 22});
            StyleDamageShadow(word, true);
        }
        root.SetSizeDelta({260, 70});
    }

    // Each call adds one entry and makes room first, so the size cannot pass MaxPopups and an
    // equality test is enough. New entries go to the back, which makes the front the oldest.
    if (_popups.size() == MaxPopups) {
        if (RectTransform* oldest = _popups.front().Root.Get())
            oldest->Object().Destroy();
        _popups.erase(_popups.begin());
    }
    _popups.push_back({root, fade, world, Time::Unscaled(), Random::Shared().Range(-MaxDrift, MaxDrift), lift});
    PlacePopup(_popups.back());
}

void DamagePopups::PlacePopup(Popup& popup) const
{
    RectTransform* root = popup.Root.Get();
    if (!root)
        return;
    // t runs from 0 at birth to 1 at Life seconds.
    const float t = (Time::Unscaled() - popup.Born) / Life;
    if (!_projector.Place(*root, popup.World, {popup.Drift * t, popup.Lift + Rise * t}))
        return;
    // The scale shrinks from 1.6 to 1 over the first 15% of the life: at t = 0.075 it is 1.3.
    const float scale = t < PopPhase ? StartScale - (StartScale - 1) * std::clamp(t / PopPhase, 0.f, 1.f) : 1.f;
    root->SetScale({scale, scale});
    // The unclamped value starts at 2.2, so the popup stays opaque until t is about 0.55 and then
    // fades: t = 0.8 gives 0.44, t = 1 gives 0.
    if (CanvasGroup* fade = popup.Fade.Get())
        fade->SetAlpha(std::clamp(FadeFactor - FadeFactor * t, 0.f, 1.f));
}

void DamagePopups::UpdatePopups()
{
    const float now = Time::Unscaled();
    // Walking backwards keeps the indices still to be visited valid when an entry is erased. After
    // the erase `popup` no longer refers to this entry, hence the `continue`.
    for (size_t i = _popups.size(); i-- > 0;) {
        Popup& popup = _popups[i];
        RectTransform* root = popup.Root.Get();
        if (!root || now - popup.Born > Life) {
            if (root)
                root->Object().Destroy();
            _popups.erase(_popups.begin() + static_cast<ptrdiff_t>(i));
            continue;
        }
        PlacePopup(popup);
    }
}

} // namespace qel
