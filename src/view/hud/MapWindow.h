#pragma once

#include "base/Geometry.h"
#include "base/Handle.h"
#include "engine/scene/Component.h"
#include "engine/widgets/PointerHandlers.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class GameHud;
class ImageWidget;
class RawImageWidget;
class RectTransform;
class Texture;

/// The level's picture in a window over the minimap's corner: zoomed and dragged by the player, with the player's
/// arrow turned to the camera's heading, the party's badges and the walk destination. A tap on the picture asks
/// to walk there (GameHud::MapWalkRequested, world x and z). Opened by the minimap's tap while the level has a
/// picture; refreshed from the minimap's centring while open.
class MapWindow {
public:
    static constexpr float MinZoom = 0.5f, MaxZoom = 2.5f, ZoomStep = 0.25f;
    /// Unscaled seconds after the last drag before the view glides back onto the player.
    static constexpr float PanHold = 2.5f;

    explicit MapWindow(GameHud& hud) : _hud(hud) {}

    void BuildMapWindow(RectTransform& safe);

    /// Hides the minimap, and what is docked on it, while open; every opening starts on the player.
    void SetMapOpen(bool open);
    bool IsOpen() const { return _open; }
    /// Zoom by `step`, kept within MinZoom..MaxZoom.
    void ZoomMap(float step);
    float Zoom() const { return _zoom; }
    Vec2 Pan() const { return _pan; }
    void UpdateMapWindow(Vec3 world, Vec3 forward);
    void UpdateMapPartyMarkers();
    /// The mark of where the player walks to; none hides it at once.
    void SetMapDestination(std::optional<Vec2> worldXz);
    /// A drag's step in window pixels; the picture follows the finger and stops at its edges.
    void AddMapPan(Vec2 screenDelta);
    /// A tap on the view at a window point: asks to walk to the world point under it, if it is on the picture.
    void MapTapped(const PointerEvent& event);

    /// The map icon sheet, loaded on first use; a miss is tried again on the next call.
    static std::shared_ptr<Texture> MapIcons();
    /// A pixel box of the 128 x 128 icon sheet, from its top left, as a uv rect from the bottom left.
    static Rect IconUv(int x, int y, int w, int h);
    /// A small metal button `name` showing `glyph`, its bottom-left corner at (x, 6) of the parent's.
    static void MapTool(RectTransform& parent, std::string name, std::string glyph, float x,
                        std::function<void()> action);

private:
    GameHud& _hud;
    Handle<RectTransform> _window, _view, _content, _me, _dest;
    Handle<RawImageWidget> _picture;
    std::vector<Handle<RectTransform>> _badgeRoots;
    std::vector<Handle<ImageWidget>> _badgeDiscs;
    std::vector<Handle<class TextLabel>> _badgeLabels;
    bool _open = false;
    float _zoom = 1;
    Vec2 _pan{};
    float _lastPanTime = 0;
    Vec2 _playerOffset{}, _pictureSize{}, _viewSize{};
    std::optional<Vec2> _destination;
};

/// Hands drags and taps on the map view to the map window.
class MapDrag : public Component, public PressHandler, public DragHandler {
public:
    explicit MapDrag(SceneObject& object) : Component(object) {}

    void Init(MapWindow& window) { _window = &window; }

    void OnDrag(const PointerEvent& event) override
    {
        if (_window)
            _window->AddMapPan(event.Delta);
    }
    void OnClick(const PointerEvent& event) override
    {
        if (_window)
            _window->MapTapped(event);
    }
    bool AnswersPointer() const override { return true; }

private:
    MapWindow* _window = nullptr;
};

} // namespace qel
