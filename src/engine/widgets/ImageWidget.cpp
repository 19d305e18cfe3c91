/*
 * Builds an image widget's triangles as a plain quad, a sliced grid of up to nine quads or a
 * radial fan. Build chooses by type and falls back to a shared white sprite when the widget's own
 * cannot be drawn. The setters only store a value and call TouchLook, which gets the widget's
 * canvas built again, so a new setter that affects the picture needs the same call.
 */
#include "engine/widgets/ImageWidget.h"

namespace qel {
namespace {

/// The middle of the white sprite, where filtering sees only white.
Rect WhiteUv(const Sprite& white)
{
    const Rect uv = white.Slot().Uv;
    // A rectangle of no size: every corner samples the same point, whatever the box measures.
    return {uv.X + uv.Width / 2, uv.Y + uv.Height / 2, 0, 0};
}

} // namespace

const SpritePtr& ImageWidget::WhiteSprite()
{
    // Made on first use and shared. BuildRadial recognises it by its address.
    static const SpritePtr white = Sprite::Create(Image(4, 4, {255, 255, 255, 255}));
    return white;
}

void ImageWidget::SetSprite(SpritePtr sprite)
{
    if (_sprite != sprite) {
        _sprite = std::move(sprite);
        TouchLook(Object());
    }
}

void ImageWidget::SetType(ImageType type)
{
    _type = type;
    TouchLook(Object());
}

void ImageWidget::SetPixelsPerUnitMultiplier(float multiplier)
{
    // The floor keeps the division in BuildSliced away from zero.
    _ppuMultiplier = std::max(multiplier, 0.01f);
    TouchLook(Object());
}

void ImageWidget::SetPreserveAspect(bool on)
{
    _preserveAspect = on;
    TouchLook(Object());
}

void ImageWidget::SetFillAmount(float amount)
{
    // Above 1 the sweep would pass a full turn and draw over itself.
    _fillAmount = Clamp01(amount);
    TouchLook(Object());
}

void ImageWidget::SetFillClockwise(bool clockwise)
{
    _clockwise = clockwise;
    TouchLook(Object());
}

void ImageWidget::SetFillOrigin(FillOrigin origin)
{
    _origin = origin;
    TouchLook(Object());
}

void ImageWidget::Build(UiGeometry& out, float)
{
    Rect box = Layout().LocalRect();
    const Color32 tint = VertexColor();
    // A sprite that is destroyed or has no atlas page is treated as none.
    const Sprite* sprite = _sprite && !_sprite->IsDestroyed() && _sprite->Slot().Page ? _sprite.get() : nullptr;
    if (!sprite) {
        const Sprite& white = *WhiteSprite();
        // With the white sprite only the radial fill differs; a sliced type or a kept aspect has
        // no effect and the box is filled.
        if (_type == ImageType::Filled)
            BuildRadial(out, white, box);
        else
            out.Quad(white.Slot().Page, box, WhiteUv(white), tint);
        return;
    }
    // A sliced type whose sprite has no border goes on to the plain quad below, where the aspect
    // setting applies.
    if (_type == ImageType::Sliced && !sprite->Border().IsZero())
        return BuildSliced(out, *sprite, box);
    if (_type == ImageType::Filled)
        return BuildRadial(out, *sprite, box);
    if (_preserveAspect && sprite->Height() > 0 && box.Height > 0) {
        const float aspect = static_cast<float>(sprite->Width()) / sprite->Height();
        const Vec2 centre = box.Center();
        // The longer side is cut to the sprite's shape. A square sprite in a box of 200 by 100
        // becomes 100 by 100 and, centred again, starts 50 further right.
        if (box.Width / box.Height > aspect)
            box.Width = box.Height * aspect;
        else
            box.Height = box.Width / aspect;
        box.X = centre.x - box.Width / 2;
        box.Y = centre.y - box.Height / 2;
    }
    out.Quad(sprite->Slot().Page, box, sprite->Slot().Uv, tint);
}

void ImageWidget::BuildSliced(UiGeometry& out, const Sprite& sprite, Rect box)
{
    const SpriteBorder& border = sprite.Border();
    // At 100 pixels per unit and a multiplier of 1 a border pixel takes one unit; a multiplier of
    // 2 halves the borders.
    const float unitsPerPixel = 1 / (sprite.PixelsPerUnit() / 100 * _ppuMultiplier);
    Vec2 low{border.Left * unitsPerPixel, border.Bottom * unitsPerPixel};
    Vec2 high{border.Right * unitsPerPixel, border.Top * unitsPerPixel};
    // A box smaller than its borders shrinks them in proportion, so that the corners never overlap.
    for (int axis = 0; axis < 2; ++axis) {
        const float room = axis == 0 ? box.Width : box.Height;
        const float sum = low[axis] + high[axis];
        if (sum > room && sum > 0) {
            // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, which leaves no
            // middle. A negative size counts as 0.
            const float factor = std::max(room, 0.f) / sum;
            low[axis] *= factor;
            high[axis] *= factor;
        }
    }
    const Rect uv = sprite.Slot().Uv;
    const float xs[4] = {box.X, box.X + low.x, box.X + box.Width - high.x, box.X + box.Width};
    const float ys[4] = {box.Y, box.Y + low.y, box.Y + box.Height - high.y, box.Y + box.Height};
    // Texture cuts use the sprite's full borders, not the shrunken ones, so a squeezed corner
    // still shows its whole picture, only smaller.
    const float us[4] = {uv.X, uv.X + border.Left / sprite.Width() * uv.Width,
                         uv.X + uv.Width - border.Right / sprite.Width() * uv.Width, uv.X + uv.Width};
    const float vs[4] = {uv.Y, uv.Y + border.Bottom / sprite.Height() * uv.Height,
                         uv.Y + uv.Height - border.Top / sprite.Height() * uv.Height, uv.Y + uv.Height};
    const Color32 tint = VertexColor();
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // A missing border or a used-up middle gives an empty column or row, which draws
            // nothing.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y])
                continue;
            out.Quad(sprite.Slot().Page, {xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]},
                     {us[x], vs[y], us[x + 1] - us[x], vs[y + 1] - vs[y]}, tint);
        }
    }
}

void ImageWidget::BuildRadial(UiGeometry& out, const Sprite& sprite, Rect box)
{
    if (_fillAmount <= 0 || box.Width <= 0 || box.Height <= 0)
        return;
    const Rect uv = &sprite == WhiteSprite().get() ? WhiteUv(sprite) : sprite.Slot().Uv;
    const Color32 tint = VertexColor();
    // Angles are taken in the box's own proportions, as if it were square, so that an eighth reaches a corner.
    const auto vertex = [&](Vec2 unit) {
        // `unit` runs from -0.5 to 0.5 about the centre; the same fraction places the corner in
        // the box and in the texture.
        const Vec2 t = unit + Vec2(0.5f);
        return UiVertex{box.Min() + t * box.Size(), uv.Min() + t * uv.Size(), tint};
    };
    const auto edge = [](float radians) {
        const Vec2 d{std::cos(radians), std::sin(radians)};
        // Stretches the direction until its larger part is 0.5, which lands on the square's edge:
        // 45 degrees gives (0.5, 0.5).
        return d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
    };
    // Indexed by the origin's numeric value, so the enum's order must match: down, right, up,
    // left.
    constexpr float OriginAngles[] = {-Pi / 2, 0, Pi / 2, Pi};
    const float start = OriginAngles[static_cast<int>(_origin)];
    const float sweep = (_clockwise ? -1.f : 1.f) * _fillAmount * 2 * Pi;
    // Break the sweep at the box's corners, where its edge bends, and nowhere else.
    std::array<float, 8> cuts{};
    // The start, up to four corners and the end make six cuts at most, within the eight places.
    size_t count = 0;
    cuts[count++] = 0;
    const float cornerAngles[] = {Pi / 4, 3 * Pi / 4, -3 * Pi / 4, -Pi / 4};
    for (const float corner : cornerAngles) {
        // How far the corner lies from the start in the direction of the sweep, wrapped into one
        // turn. Starting from the top, clockwise, the corner at Pi / 4 lies Pi / 4 along; a
        // quarter fill is thus cut at 0, Pi / 4 and Pi / 2, giving two triangles.
        float along = (corner - start) * (_clockwise ? -1.f : 1.f);
        along = Repeat(along, 2 * Pi);
        if (along > 0 && along < std::abs(sweep))
            cuts[count++] = along;
    }
    cuts[count++] = std::abs(sweep);
    // The corners are listed in a fixed order, not that of the sweep, and the loop below needs
    // neighbours side by side.
    std::sort(cuts.begin(), cuts.begin() + static_cast<ptrdiff_t>(count));
    const float direction = _clockwise ? -1.f : 1.f;
    for (size_t i = 0; i + 1 < count; ++i) {
        // Cuts that nearly coincide would give a triangle without area.
        if (cuts[i + 1] - cuts[i] <= 1e-6f)
            continue;
        const Vec2 a = edge(start + direction * cuts[i]);
        const Vec2 b = edge(start + direction * cuts[i + 1]);
        out.Triangle(sprite.Slot().Page, vertex({}), vertex(a), vertex(b));
    }
}

} // namespace qel
