#include "engine/widgets/Shadow.h"

#include "engine/widgets/Graphic.h"

#include <algorithm>
#include <span>

namespace qel {

void Shadow::SetColor(Color color)
{
    _color = color;
    Graphic::TouchLook(Object());
}

void Shadow::SetDistance(Vec2 distance)
{
    _distance = distance;
    Graphic::TouchLook(Object());
}

void Shadow::SetOutline(bool outline)
{
    _outline = outline;
    Graphic::TouchLook(Object());
}

void Shadow::Apply(UiGeometry& geometry, size_t first) const
{
    std::vector<UiVertex>& vertices = geometry.Vertices;
    std::vector<const void*>& textures = geometry.Textures;
    const size_t count = vertices.size() - first;
    if (count == 0)
        return;
    const std::array<Vec2, 4> outline{_distance, {_distance.x, -_distance.y}, {-_distance.x, _distance.y}, -_distance};
    const std::span<const Vec2> offsets =
        _outline ? std::span<const Vec2>(outline) : std::span<const Vec2>(&_distance, 1);
    // The copies go in front of the shape, one run for each offset, and the shape moves up behind them, in the
    // geometry's own storage: the renderer keeps it between builds, so a steady frame allocates nothing here.
    const size_t triangle = first / 3;
    const size_t triangles = textures.size() - triangle;
    const size_t copies = count * offsets.size();
    vertices.resize(vertices.size() + copies);
    std::move_backward(vertices.begin() + static_cast<ptrdiff_t>(first),
                       vertices.begin() + static_cast<ptrdiff_t>(first + count), vertices.end());
    textures.resize(textures.size() + triangles * offsets.size());
    std::move_backward(textures.begin() + static_cast<ptrdiff_t>(triangle),
                       textures.begin() + static_cast<ptrdiff_t>(triangle + triangles), textures.end());

    // The shadow's colour, with the alpha of each vertex of the shape; runs of the same alpha are the rule.
    Color32 tint = Color{_color.R, _color.G, _color.B, 0}.ToBytes();
    const auto alphaOf = [this](uint8_t own) { return Color{0, 0, 0, _color.A * (own / 255.f)}.ToBytes().A; };
    uint8_t lastOwn = vertices[first + copies].Tint.A;
    tint.A = alphaOf(lastOwn);
    UiVertex* out = vertices.data() + first;
    const UiVertex* const shape = out + copies;
    for (const Vec2 offset : offsets) {
        for (size_t i = 0; i < count; ++i, ++out) {
            *out = shape[i];
            out->Position += offset;
            if (shape[i].Tint.A != lastOwn) {
                lastOwn = shape[i].Tint.A;
                tint.A = alphaOf(lastOwn);
            }
            out->Tint = tint;
        }
    }
    for (size_t k = 0; k < offsets.size(); ++k)
        std::copy_n(textures.begin() + static_cast<ptrdiff_t>(triangle + triangles * offsets.size()), triangles,
                    textures.begin() + static_cast<ptrdiff_t>(triangle + k * triangles));
}

} // namespace qel
