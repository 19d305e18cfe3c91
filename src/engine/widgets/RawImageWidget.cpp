/*
 * Draws one quad over the widget's local box, and the setters report a changed look.
 */
#include "engine/widgets/RawImageWidget.h"

#include "engine/render/Texture.h"
#include "engine/widgets/ImageWidget.h"

namespace qel {

void RawImageWidget::SetTexture(std::shared_ptr<Texture> texture)
{
    _texture = std::move(texture);
    TouchLook(Object());
}

void RawImageWidget::SetUvRect(const Rect& uv)
{
    _uv = uv;
    TouchLook(Object());
}

void RawImageWidget::Build(UiGeometry& out, float)
{
    const Rect box = Layout().LocalRect();
    if (_texture) {
        out.Quad(_texture.get(), box, _uv, VertexColor());
        return;
    }
    const Sprite& white = *ImageWidget::WhiteSprite();
    // A UV rectangle of no size gives all four corners the same point inside the sprite, away from
    // its neighbours on the page.
    const Vec2 middle = white.Slot().Uv.Center();
    out.Quad(white.Slot().Page, box, {middle.x, middle.y, 0, 0}, VertexColor());
}

} // namespace qel
