#include "engine/widgets/Shadow.h"

#include "engine/widgets/Graphic.h"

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
    const size_t count = geometry.Vertices.size() - first;
    if (count == 0)
        return;
    const std::array<Vec2, 4> outline{_distance, {_distance.x, -_distance.y}, {-_distance.x, _distance.y}, -_distance};
    const std::span<const Vec2> offsets =
        _outline ? std::span<const Vec2>(outline) : std::span<const Vec2>(&_distance, 1);
    std::vector<UiVertex> copies;
    std::vector<const void*> textures;
    copies.reserve(count * offsets.size());
    for (const Vec2 offset : offsets) {
        for (size_t i = first; i < geometry.Vertices.size(); ++i) {
            UiVertex vertex = geometry.Vertices[i];
            const Color own = Color::From(vertex.Tint);
            vertex.Position += offset;
            vertex.Tint = Color{_color.R, _color.G, _color.B, _color.A * own.A}.ToBytes();
            copies.push_back(vertex);
        }
        textures.insert(textures.end(), geometry.Textures.begin() + static_cast<ptrdiff_t>(first / 3),
                        geometry.Textures.end());
    }
    geometry.Vertices.insert(geometry.Vertices.begin() + static_cast<ptrdiff_t>(first), copies.begin(), copies.end());
    geometry.Textures.insert(geometry.Textures.begin() + static_cast<ptrdiff_t>(first / 3), textures.begin(),
                             textures.end());
}

} // namespace qel
