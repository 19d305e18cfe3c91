#include "engine/widgets/Graphic.h"

#include "engine/widgets/Canvas.h"

namespace qel {
namespace {

uint64_t lookStamp = 1;

} // namespace

uint64_t Graphic::LookStamp()
{
    return lookStamp;
}

void Graphic::TouchLook()
{
    ++lookStamp;
}

void Graphic::TouchLook(const SceneObject& where)
{
    if (!Canvas::MarkChanged(where))
        ++lookStamp;
}

Graphic::Graphic(SceneObject& object) : Component(object), _rect(object.GetOrAdd<RectTransform>()) {}

void Graphic::SetColor(Color color)
{
    if (_color != color) {
        _color = color;
        TouchLook(Object());
    }
}

void Graphic::SetTint(Color tint)
{
    if (_tint != tint) {
        _tint = tint;
        TouchLook(Object());
    }
}

void UiGeometry::Triangle(const void* texture, const UiVertex& a, const UiVertex& b, const UiVertex& c)
{
    // One at a time: appending a list goes through the library's general insertion, out of line. Copied first,
    // since a caller may pass vertices of this geometry, which an append can move.
    const UiVertex corners[3] = {a, b, c};
    for (const UiVertex& corner : corners)
        Vertices.push_back(corner);
    Textures.push_back(texture);
}

void UiGeometry::Quad(const void* texture, Rect box, Rect uv, Color32 tint)
{
    const UiVertex ll{box.Min(), uv.Min(), tint};
    const UiVertex ul{{box.X, box.Y + box.Height}, {uv.X, uv.Y + uv.Height}, tint};
    const UiVertex ur{box.Max(), uv.Max(), tint};
    const UiVertex lr{{box.X + box.Width, box.Y}, {uv.X + uv.Width, uv.Y}, tint};
    Triangle(texture, ll, ul, ur);
    Triangle(texture, ll, ur, lr);
}

} // namespace qel
