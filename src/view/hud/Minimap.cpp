/*
 * Draws the small map box, whose picture is either a cut-out of the level's map or a camera
 * texture, the map winning when both are set. The player's dot stays where it is while the
 * picture, the blips and the party badges are laid out around it. SetMinimapCenter also drives the
 * large map window, which reads the map and the party markers held here. Dots and badges are made
 * on demand, reused from call to call and hidden when not needed. A tap opens the map window if
 * there is a map; otherwise it switches the box between two sizes, which TickMinimapSize eases
 * between.
 */
#include "view/hud/Minimap.h"

#include "base/RichText.h"
#include "base/Time.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/Mask.h"
#include "engine/widgets/RawImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "view/hud/GameHud.h"
#include "view/hud/MapWindow.h"
#include "view/hud/MinimapMap.h"
#include "view/kit/UiKit.h"

#include <cmath>
#include <fmt/format.h>

namespace qel {
namespace {

// For the camera texture alone; the level's picture is drawn in white, which leaves its colours as
// they are.
const Color CameraTint{0.85f, 0.8f, 0.7f, 0.9f};
const Color BadgeRing{0.06f, 0.08f, 0.06f, 0.95f};
/// Size easing: the share of the way covered in a second is 1 - e^-14.
constexpr float SizeRate = 14;

} // namespace

void Minimap::BuildMinimap(RectTransform& safe)
{
    RectTransform& root = UiKit::Rect("Minimap", safe);
    root.SetAnchors(GameHud::TR, GameHud::TR);
    // With the pivot in the top right corner, the box grows to the left and downwards when its
    // size changes.
    root.SetPivot({1, 1});
    root.SetSizeDelta(GameHud::MinimapSmall);
    root.SetAnchoredPosition({-10, -19});
    // The picture and the blip layer sit under this mask and are cut to its rounded corners. The
    // frame, the player's dot and the expand mark hang on the root and are not cut.
    ImageWidget& mask = UiKit::Image(root, "Mask", UiKit::Rounded(4), UiKit::Hex("15140E"), true);
    UiKit::Fill(mask.Layout(), 1.5f);
    mask.Object().Add<ShapeMask>();
    RectTransform& picture = UiKit::Fill(UiKit::Rect("Map", mask.Layout()));
    auto& image = picture.Object().Add<RawImageWidget>();
    image.SetColor(CameraTint);
    image.SetRaycastTarget(false);
    // Stays off until ApplyMinimapSource has something to show. The build does not call it, so a
    // source has to be set after the build to appear.
    image.SetEnabled(false);
    _picture = image;
    _blips = UiKit::Fill(UiKit::Rect("Blips", mask.Layout()));
    UiKit::Fill(UiKit::Image(root, "Frame", UiKit::RoundedStroke(4, 1.2f), {0.8f, 0.8f, 0.82f, 0.85f}).Layout());
    ImageWidget& me = UiKit::Image(root, "Me", UiKit::Circle(), UiKit::Hex("FFD84A"));
    me.Layout().SetSizeDelta({5, 5});
    GameHud::PcPart(root, "Expand", "PcUi/minimap_full", {0.85f, 0.03f}, {0.98f, 0.21f}, 0.9f);
    // The whole box takes the tap, without a press tint.
    UiKit::Clickable(root, [this] { ToggleMinimapSize(); }).SetTargetGraphic(nullptr);
    _root = root;
}

void Minimap::SetMinimapMap(std::shared_ptr<const MinimapMap> map)
{
    _map = std::move(map);
    ApplyMinimapSource();
    // Without a map UpdateMapWindow returns early and the window would keep its old picture.
    // Closing it also brings the minimap back.
    if (!_map && _hud.Map().IsOpen())
        _hud.Map().SetMapOpen(false);
}

float Minimap::MinimapRange(float fallback) const
{
    return _map ? _map->WorldRange() : fallback;
}

void Minimap::SetMinimapTexture(std::shared_ptr<Texture> texture)
{
    // Kept even while a map is shown, so that dropping the map falls back to it at once.
    _cameraTexture = std::move(texture);
    ApplyMinimapSource();
}

void Minimap::ApplyMinimapSource()
{
    RawImageWidget* image = _picture.Get();
    if (!image)
        return;
    if (_map) {
        // The uv rect follows the player from the next centring on.
        image->SetTexture(_map->Picture);
        image->SetColor(Color::White);
        image->SetEnabled(true);
        return;
    }
    // SetMinimapCenter narrows the uv rect for the map, so it must be opened up again or the
    // camera texture would show only a part of itself.
    image->SetUvRect({0, 0, 1, 1});
    image->SetColor(CameraTint);
    image->SetTexture(_cameraTexture);
    image->SetEnabled(_cameraTexture != nullptr);
}

void Minimap::SetMinimapCenter(Vec3 world, Vec3 forward)
{
    _weatherAnchor = world;
    RawImageWidget* image = _picture.Get();
    if (_map && image) {
        // The square view widened to the widget's shape round the same centre, so the picture is not stretched.
        const Rect view = _map->ViewRect(world.x, world.z);
        // A 120 x 80 widget has an aspect of 1.5: a view starting at 0.4 with a width of 0.2
        // becomes 0.35 and 0.3, still centred on 0.5. A widget without a real height yet counts as
        // square, which avoids a division by zero.
        const Vec2 size = image->Layout().Size();
        const float aspect = size.y > 1 ? size.x / size.y : 1;
        const float width = view.Width * aspect;
        image->SetUvRect({view.X + view.Width / 2 - width / 2, view.Y, width, view.Height});
    }
    // Called with or without a map; the window itself returns early when it is closed or has no
    // map.
    _hud.Map().UpdateMapWindow(world, forward);
}

void Minimap::SetMinimapBlips(std::span<const Blip> blips, float range)
{
    RectTransform* layer = _blips.Get();
    if (!layer)
        return;
    const Vec2 size = layer->Size();
    // Half the layer less a margin of 2. The fixed values serve while the layer has no usable size
    // and match a layer of 120 x 80.
    const float hw = size.x > 4 ? size.x / 2 - 2 : 58;
    const float hh = size.y > 4 ? size.y / 2 - 2 : 38;
    size_t used = 0;
    // Blips beyond the edge are dropped, unlike party members. With a half height of 38 and a
    // range of 50, a blip 25 units away lands 19 from the centre. `range` is a divisor here, so it
    // must be above zero.
    for (const Blip& blip : blips) {
        // One scale on both axes: the map's half height is `range` world units.
        const Vec2 p = blip.Offset / range * hh;
        if (std::abs(p.x) > hw || std::abs(p.y) > hh)
            continue;
        // `used` counts the dots shown so far, so a new one is made only when all existing ones
        // are taken.
        if (used == _dots.size()) {
            ImageWidget& dot = UiKit::Image(*layer, "Blip", UiKit::Circle(), Color::White);
            dot.Layout().SetSizeDelta({4.5f, 4.5f});
            _dots.emplace_back(dot);
        }
        ImageWidget& dot = *_dots[used++];
        dot.Object().SetActive(true);
        dot.SetColor(blip.Tint);
        dot.Layout().SetAnchoredPosition(p);
    }
    for (size_t i = used; i < _dots.size(); ++i)
        _dots[i]->Object().SetActive(false);
}

void Minimap::SetPartyMapMarkers(std::span<const PartyMarker> markers, Vec3 player, float range)
{
    // Stored before any test, because the map window reads this list even when nothing can be
    // drawn here.
    _markers.assign(markers.begin(), markers.end());
    RectTransform* layer = _blips.Get();
    size_t used = 0;
    // If this fails, `used` stays 0 and the loop at the end hides all badges.
    if (range > 0.01f && layer) {
        const Vec2 size = layer->Size();
        // The same vertical scale as for the blips, so both agree on distances. The limits are
        // tighter by 6.5, half of a 13 wide badge, which keeps a badge at the edge whole.
        const float scale = size.y > 4 ? size.y / 2 - 2 : 38;
        const float lx = size.x > 4 ? std::max(size.x / 2 - 8.5f, 4.f) : 51.5f;
        const float ly = std::max(scale - 6.5f, 4.f);
        for (const PartyMarker& marker : _markers) {
            Vec2 p{(marker.World.x - player.x) / range * scale, (marker.World.z - player.z) / range * scale};
            // A member beyond the edge is pulled back along its direction onto it.
            const bool clamped = std::abs(p.x) > lx || std::abs(p.y) > ly;
            // Both axes shrink by one factor, which preserves the direction. With limits of 51.5
            // and 31.5, a point at 103, 20 has ratios 0.5 and 1.575 and ends at 51.5, 10. The
            // floor of 0.001 prevents a division by zero for a member straight along one axis.
            if (clamped)
                p *= std::min(lx / std::max(std::abs(p.x), 0.001f), ly / std::max(std::abs(p.y), 0.001f));
            if (used == _badges.size())
                _badges.push_back(CreatePartyMapBadge(*layer, fmt::format("PartyBlip{}", used), 13, 8.5f));
            const Badge& badge = _badges[used++];
            badge.Root->Object().SetActive(true);
            // The dots share this layer and may have been made later, so each badge is raised
            // above them again.
            badge.Root->Object().SetAsLastSibling();
            badge.Root->SetAnchoredPosition(p);
            const Color tint = marker.Leader ? GameHud::PartyLeaderBadge : GameHud::PartyMemberBadge;
            badge.Disc->SetColor(tint.WithAlpha(clamped ? 0.78f : 1));
            badge.Label->SetText(RichText::Escape(marker.Label));
        }
    }
    for (size_t i = used; i < _badges.size(); ++i)
        _badges[i].Root->Object().SetActive(false);
    // Brings the open map window up to date now instead of at the next centring.
    if (_hud.Map().IsOpen())
        _hud.Map().UpdateMapPartyMarkers();
}

Minimap::Badge Minimap::CreatePartyMapBadge(RectTransform& parent, std::string name, float size, float fontSize)
{
    // Shared with the map window, which passes its own parent and sizes. The label starts empty
    // and the disc has no colour of its own yet; both callers set them on each update.
    RectTransform& root = UiKit::Rect(std::move(name), parent);
    root.SetSizeDelta({size, size});
    auto& disc = root.Object().Add<ImageWidget>();
    disc.SetSprite(UiKit::Circle());
    disc.SetRaycastTarget(false);
    UiKit::Fill(UiKit::Image(root, "Ring", UiKit::Ring(1.4f), BadgeRing).Layout());
    TextLabel& label = UiKit::Label(root, "T", "", fontSize, GameHud::PartyBadgeText, TextAnchor::MiddleCenter, true);
    UiKit::Fill(label.Layout());
    return {root, disc, label};
}

void Minimap::ToggleMinimapSize()
{
    if (_map) {
        _hud.Map().SetMapOpen(true);
        return;
    }
    // Just the target changes; TickMinimapSize does the resizing. The box is raised so that its
    // larger form covers its neighbours.
    _big = !_big;
    if (_big && _root)
        _root->Object().SetAsLastSibling();
}

void Minimap::TickMinimapSize()
{
    RectTransform* root = _root.Get();
    if (!root)
        return;
    const Vec2 target = _big ? GameHud::MinimapBig : GameHud::MinimapSmall;
    const Vec2 current = root->SizeDelta();
    const Vec2 gap = target - current;
    const float distance2 = gap.x * gap.x + gap.y * gap.y;
    if (distance2 < 1e-10f)
        return;
    // Easing by shares never quite arrives, so within 0.05 units (0.0025 is its square) the size
    // snaps to the target. After that the test above ends the work early.
    if (distance2 < 0.0025f) {
        root->SetSizeDelta(target);
        return;
    }
    // The share follows the elapsed time, so the speed does not depend on the frame rate: at 60
    // frames a second about 21% of the remaining gap is closed per frame.
    const float share = std::clamp(1 - std::exp(-SizeRate * Time::UnscaledDelta()), 0.f, 1.f);
    root->SetSizeDelta(current + gap * share);
}

} // namespace qel
