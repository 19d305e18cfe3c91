#pragma once

#include "base/Color.h"
#include "engine/widgets/RectTransform.h"

#include <vector>

namespace qel {

/// A corner of a widget's triangles, in its own units until the canvas moves it to window pixels.
struct UiVertex {
    Vec2 Position{};
    Vec2 Uv{};
    Color32 Tint;
};

/// Triangles, three vertices each, with the texture of each triangle. Texture keys are atlas pages or, for
/// raw images, the image's own texture.
struct UiGeometry {
    std::vector<UiVertex> Vertices;
    std::vector<const void*> Textures;

    void Clear()
    {
        Vertices.clear();
        Textures.clear();
    }
    void Triangle(const void* texture, const UiVertex& a, const UiVertex& b, const UiVertex& c);
    /// Corners lower left, upper left, upper right, lower right; `uv` likewise.
    void Quad(const void* texture, Rect box, Rect uv, Color32 tint);
};

/// Anything that a widget draws and that taps can hit: images, raw images, text. One that comes, goes or is switched
/// on or off needs no mark of its own: its object's revision rises, and with it its canvases'.
class Graphic : public Component {
public:
    explicit Graphic(SceneObject& object);

    Color GetColor() const { return _color; }
    void SetColor(Color color);
    /// Whether taps hit it, by its rectangle whatever its alpha.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }
    /// A second tint over the colour, for buttons' states.
    Color Tint() const { return _tint; }
    void SetTint(Color tint);

    RectTransform& Layout() const { return _rect; }

    /// Adds its triangles in its own units. `pixelsPerUnit` is what the canvas gives a unit on screen, so that
    /// text is rasterised at its shown size.
    virtual void Build(UiGeometry& out, float pixelsPerUnit) = 0;

    /// Rises with every change of a look that no one canvas holds, so that drawing knows to build all again.
    static uint64_t LookStamp();
    static void TouchLook();
    /// A change of the look of what lies at `where`: only its canvas is built again.
    static void TouchLook(const SceneObject& where);

protected:
    /// The colour after the tint, as bytes.
    Color32 VertexColor() const { return (_color * _tint).ToBytes(); }

private:
    RectTransform& _rect;
    Color _color = Color::White;
    Color _tint = Color::White;
    bool _raycastTarget = true;
};

} // namespace qel
