/*
 * Shows the level's picture in a clipped view and keeps the marks on it in step with the world.
 * The arrow, the destination and the party badges are children of the picture's rect and are
 * anchored at their uv point, so zoom and pan move them along with the picture. The picture data
 * stays with the minimap and is read from there on use. Zoom, pan and destination calls mostly
 * just store values, and UpdateMapWindow, driven by the minimap's centring, turns them into a
 * layout. That update also leaves behind the sizes AddMapPan needs to limit a drag between two
 * updates.
 */
#include "view/hud/MapWindow.h"

#include "base/Log.h"
#include "base/RichText.h"
#include "base/Time.h"
#include "data/AssetPaths.h"
#include "data/texture/DdsLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/Mask.h"
#include "engine/widgets/RawImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "view/hud/GameHud.h"
#include "view/hud/Minimap.h"
#include "view/hud/MinimapMap.h"
#include "view/kit/UiKit.h"

#include <cmath>
#include <fmt/format.h>
#include <numbers>

namespace qel {
namespace {

const Color MeFallback{0.3f, 0.65f, 0.95f, 1};
/// The view glides back onto the player at this rate, a second.
constexpr float GlideRate = 6;

// One sheet shared by the whole program, returned by reference so that MapIcons can fill it in
// place. It stays null until a load succeeds.
std::shared_ptr<Texture>& IconSheet()
{
    static std::shared_ptr<Texture> sheet;
    return sheet;
}

} // namespace

void MapWindow::BuildMapWindow(RectTransform& safe)
{
    RectTransform& window = UiKit::Panel(safe, "MapWindow", 4, Color{0.02f, 0.02f, 0.02f, 0.96f}, UiKit::GoldLine);
    window.SetAnchors(GameHud::TR, GameHud::TR);
    window.SetPivot({1, 1});
    window.SetSizeDelta({292, 214});
    window.SetAnchoredPosition({-10, -9});
    UiKit::TopBar(window, 6);
    TextLabel& title = UiKit::Label(window, "Title", "Map  ·  tap a spot to walk there", 9, UiKit::TextMain,
                                    TextAnchor::MiddleLeft, true);
    UiKit::Place(title.Layout(), GameHud::TL, 8, 7, 220, 16);

    // Stretched over the window less its margins: 4 at the sides and the bottom, 26 at the top for
    // the title. With the 292 x 214 window that leaves 284 x 184. The mask cuts off a picture
    // larger than this.
    RectTransform& view = UiKit::Rect("View", window);
    view.SetAnchors({0, 0}, {1, 1});
    view.SetOffsetMin({4, 4});
    view.SetOffsetMax({-4, -26});
    view.Object().Add<RectMask>();
    auto& back = view.Object().Add<ImageWidget>();
    back.SetColor({0, 0, 0, 1});
    view.Object().Add<MapDrag>().Init(*this);

    RectTransform& content = UiKit::Rect("Content", view);
    auto& picture = content.Object().Add<RawImageWidget>();
    // The picture and the arrow let the pointer through, so that drags and taps reach MapDrag on
    // the view.
    picture.SetRaycastTarget(false);

    RectTransform& me = UiKit::Rect("Me", content);
    me.SetSizeDelta({22, 22});
    auto& arrow = me.Object().Add<RawImageWidget>();
    arrow.SetRaycastTarget(false);
    std::shared_ptr<Texture> icons = MapIcons();
    // The colour must be chosen before the next line moves `icons` away, or the test would see an
    // empty pointer and pick the fallback.
    arrow.SetColor(icons ? Color::White : MeFallback);
    arrow.SetTexture(std::move(icons));
    arrow.SetUvRect(IconUv(73, 26, 20, 20));

    ImageWidget& dest = UiKit::Image(content, "Dest", UiKit::Circle(), {0.98f, 0.82f, 0.3f, 0.95f});
    dest.Layout().SetSizeDelta({16, 16});
    UiKit::Fill(UiKit::Image(dest.Layout(), "Ring", UiKit::Ring(1.6f), {0.15f, 0.1f, 0.02f, 0.95f}).Layout());
    dest.Object().SetActive(false);

    Button& close = UiKit::CloseButton(window, "Close", 18);
    UiKit::Place(close.Object().GetOrAdd<RectTransform>(), GameHud::TL, 268, 4, 18, 18);
    close.Clicked.Connect([this] { SetMapOpen(false); });

    // Children of the view, not of the content, so they stay put while the picture moves. At 24
    // wide and 28 apart they leave gaps of 4. The handlers capture `this`, so the MapWindow must
    // not move or die before its buttons.
    MapTool(view, "ZoomIn", "+", 6, [this] { ZoomMap(ZoomStep); });
    MapTool(view, "ZoomOut", "–", 34, [this] { ZoomMap(-ZoomStep); });
    MapTool(view, "Center", "◎", 62, [this] {
        _pan = {};
        _lastPanTime = 0;
    });

    // Starts hidden, to agree with `_open`. Until the handles below are set, UpdateMapWindow
    // returns early.
    window.Object().SetActive(false);
    _window = window;
    _view = view;
    _content = content;
    _picture = picture;
    _me = me;
    _dest = dest.Layout();
}

void MapWindow::MapTool(RectTransform& parent, std::string name, std::string glyph, float x,
                        std::function<void()> action)
{
    Button& button = UiKit::MetalButton(parent, std::move(name), std::move(glyph), 12);
    RectTransform& rt = *button.Object().Get<RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({24, 22});
    rt.SetAnchoredPosition({x, 6});
    button.Clicked.Connect(std::move(action));
}

void MapWindow::SetMapOpen(bool open)
{
    // Stored even when no window is built. Closing brings the minimap back, because the two share
    // the same corner.
    _open = open;
    if (RectTransform* window = _window.Get())
        window->Object().SetActive(open);
    if (RectTransform* minimap = _hud.Mini().Root())
        minimap->Object().SetActive(!open);
    if (!open)
        return;
    _pan = {};
    if (RectTransform* window = _window.Get())
        window->Object().SetAsLastSibling();
}

void MapWindow::ZoomMap(float step)
{
    // Just the number changes here; the next UpdateMapWindow resizes the picture. `_pan` is not
    // rescaled: it is the player's distance from the view's centre, so away from the picture's
    // edges the player keeps the same place on screen while zooming. From 1, six steps up reach
    // the maximum and two down the minimum.
    _zoom = std::clamp(_zoom + step, MinZoom, MaxZoom);
}

void MapWindow::UpdateMapWindow(Vec3 world, Vec3 forward)
{
    const std::shared_ptr<const MinimapMap>& map = _hud.Mini().Map();
    RectTransform* content = _content.Get();
    // The content handle stands for the others used below without a test, since BuildMapWindow
    // sets them together.
    if (!_open || !map || !content)
        return;
    RawImageWidget& picture = *_picture;
    if (picture.GetTexture() != map->Picture)
        picture.SetTexture(map->Picture);
    const Vec2 size = Vec2(map->TexW, map->TexH) * _zoom;
    content->SetSizeDelta(size);
    const Vec2 uv = map->WorldToUv(world.x, world.z);
    // Once the hold is over, the pan decays towards zero by a share that depends on the elapsed
    // time, so the glide takes equally long at any frame rate. At 60 frames a second it loses
    // about 9.5% a frame. Unscaled time keeps it going while the game's clock is slowed or
    // stopped.
    if (Time::Unscaled() - _lastPanTime > PanHold)
        _pan += -_pan * std::clamp(1 - std::exp(-GlideRate * Time::UnscaledDelta()), 0.f, 1.f);
    // The player's distance from the picture's centre. A picture 768 wide with the player at u
    // 0.75 gives 192, so with no pan the picture moves by -192 and the player sits in the middle.
    // In a view 284 wide the room is 242: at u 0.9 the offset is 307.2, the move stops at -242 and
    // the player appears 65.2 right of the centre.
    const Vec2 offset = size * (uv - Vec2(0.5f));
    const Vec2 view = _view->Size();
    // Kept for AddMapPan, which may run several times before the next update.
    _playerOffset = offset;
    _pictureSize = size;
    _viewSize = view;
    // A picture smaller than the view stays centred on that axis; a larger one never shows its margin.
    Vec2 position{};
    for (int axis = 0; axis < 2; ++axis) {
        if (size[axis] > view[axis]) {
            const float room = (size[axis] - view[axis]) / 2;
            position[axis] = std::clamp(_pan[axis] - offset[axis], -room, room);
        }
    }
    content->SetAnchoredPosition(position);

    RectTransform& me = *_me;
    me.SetAnchors(uv, uv);
    me.SetAnchoredPosition({});
    // The mark is switched on here and not in SetMapDestination, so a destination set while the
    // window is closed appears with the first update after opening. Its second component is world
    // z.
    if (_destination && _dest) {
        const Vec2 at = map->WorldToUv(_destination->x, _destination->y);
        _dest->SetAnchors(at, at);
        _dest->SetAnchoredPosition({});
        _dest->Object().SetActive(true);
    }
    // The camera's heading replaces the caller's `forward`, which counts only when there is no
    // main camera. Facing +x gives -90 degrees, a quarter turn clockwise. A direction that is
    // almost vertical has no heading, so the arrow then keeps its last turn.
    if (const Camera* camera = Camera::Main())
        forward = camera->Object().Forward();
    // Clockwise on screen by the heading from world +z towards +x.
    if (forward.x * forward.x + forward.z * forward.z > 1e-6f)
        me.SetRotation(-std::atan2(forward.x, forward.z) * 180 / std::numbers::pi_v<float>);
    UpdateMapPartyMarkers();
}

void MapWindow::UpdateMapPartyMarkers()
{
    // Runs at the end of each full map update, and also straight from the minimap when the party
    // changes while the window is open.
    const std::shared_ptr<const MinimapMap>& map = _hud.Mini().Map();
    RectTransform* content = _content.Get();
    if (!map || !content)
        return;
    const std::vector<Minimap::PartyMarker>& markers = _hud.Mini().PartyMarkers();
    for (size_t i = 0; i < markers.size(); ++i) {
        // Badges are made on demand and reused. The three lists grow together, so one index names
        // the root, disc and label of the same badge.
        if (i == _badgeRoots.size()) {
            Minimap::Badge badge = Minimap::CreatePartyMapBadge(*content, fmt::format("MapParty{}", i), 16, 10);
            _badgeRoots.push_back(badge.Root);
            _badgeDiscs.push_back(badge.Disc);
            _badgeLabels.push_back(badge.Label);
        }
        RectTransform& root = *_badgeRoots[i];
        const Vec2 at = map->WorldToUv(markers[i].World.x, markers[i].World.z);
        root.Object().SetActive(true);
        root.SetAnchors(at, at);
        root.SetAnchoredPosition({});
        _badgeDiscs[i]->SetColor(markers[i].Leader ? GameHud::PartyLeaderBadge : GameHud::PartyMemberBadge);
        _badgeLabels[i]->SetText(RichText::Escape(markers[i].Label));
    }
    // Badges left over from a larger party are hidden and kept for later.
    for (size_t i = markers.size(); i < _badgeRoots.size(); ++i)
        _badgeRoots[i]->Object().SetActive(false);
    // The player's arrow above the badges and the destination.
    if (RectTransform* me = _me.Get())
        me->Object().SetAsLastSibling();
}

void MapWindow::SetMapDestination(std::optional<Vec2> worldXz)
{
    // Clearing takes effect at once; a new point waits for the next update, which knows where it
    // lies on the picture.
    _destination = worldXz;
    if (!worldXz && _dest)
        _dest->Object().SetActive(false);
}

void MapWindow::AddMapPan(Vec2 screenDelta)
{
    const Canvas* canvas = _hud.Object().Get<Canvas>();
    // Pointer steps come in window pixels, the pan is in canvas units: at a scale of 2, a drag of
    // 10 pixels pans by 5. A scale of zero or less counts as 1.
    const float scale = canvas ? canvas->ScaleFactor() : 1;
    _pan += screenDelta * (scale > 0 ? 1 / scale : 1.f);
    _lastPanTime = Time::Unscaled();
    if (!_hud.Mini().HasMinimapMap())
        return;
    // The pan itself is limited, not just the drawn position. Otherwise a drag past the edge would
    // pile up, and dragging back would seem dead until the excess was used up. With a player
    // offset of 192 and room of 242 the pan stays within -50..434. An axis without room is
    // skipped, as the update centres it whatever the pan.
    const Vec2 room = (_pictureSize - _viewSize) / 2.f;
    for (int axis = 0; axis < 2; ++axis) {
        if (room[axis] > 0)
            _pan[axis] = std::clamp(_pan[axis], _playerOffset[axis] - room[axis], _playerOffset[axis] + room[axis]);
    }
}

void MapWindow::MapTapped(const PointerEvent& event)
{
    const std::shared_ptr<const MinimapMap>& map = _hud.Mini().Map();
    RectTransform* content = _content.Get();
    if (!map || !content)
        return;
    // The content's rect already carries zoom and pan, so neither needs undoing here.
    const std::optional<Vec2> local = content->ScreenToLocal(event.Position);
    if (!local)
        return;
    const Vec2 size = content->Size();
    if (size.x < 1 || size.y < 1)
        return;
    // Local points count from the picture's centre, hence the half: 192 on a width of 768 gives
    // 0.75. The view also takes taps on the black margin around a small picture; those fall
    // outside 0..1 and are dropped.
    const Vec2 uv = *local / size + Vec2(0.5f);
    if (uv.x < 0 || uv.x > 1 || uv.y < 0 || uv.y > 1)
        return;
    _hud.MapWalkRequested(map->UvToWorld(uv.x, uv.y));
}

std::shared_ptr<Texture> MapWindow::MapIcons()
{
    std::shared_ptr<Texture>& sheet = IconSheet();
    if (sheet)
        return sheet;
    const Path file = AssetPaths::FindFile("ingame_map_icons.dds", {AssetPaths::Textures() / "Gui"});
    if (file.empty())
        return nullptr;
    // A file that cannot be decoded leaves the sheet null. BuildMapWindow asks just once, so its
    // arrow then keeps the fallback colour even if a later call succeeds.
    if (std::optional<TextureImage> image = DdsLoader::Load(file)) {
        sheet = Texture::FromImage(
            image->Pixels,
            {.Name = image->Name, .Mipmaps = false, .Filter = TextureFilter::Bilinear, .Wrap = TextureWrap::Clamp});
    }
    return sheet;
}

Rect MapWindow::IconUv(int x, int y, int w, int h)
{
    // A float, so that the divisions below are not integer ones. The box 73, 26, 20, 20 becomes x
    // 0.5703, y 1 - 46/128 = 0.6406 and sides of 0.15625.
    constexpr float Side = 128;
    return {x / Side, 1 - (y + h) / Side, w / Side, h / Side};
}

} // namespace qel
