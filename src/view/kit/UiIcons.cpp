/*
 * Draws icons from plain geometry and serves them as sprites. An icon is an ordered list of shapes
 * in a unit square with y running down; a shape only answers whether a point lies in it, and one
 * flagged as a cut removes what earlier shapes covered. On the first request the list is sampled
 * at several points per pixel, and the share of hits becomes the alpha of a white picture. That
 * picture is kept, so a destroyed sprite is remade without sampling again. The caches are shared
 * by all calls and hold no lock, so calls belong on one thread.
 */
#include "view/kit/UiIcons.h"

#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace qel {
namespace {

using List = UiIcons::ShapeList;

// Returns the base pointer, so that shapes of different types can go into one list.
template <class S, class... Args>
std::unique_ptr<UiIcons::Shape> Make(Args&&... args)
{
    return std::make_unique<S>(std::forward<Args>(args)...);
}

std::unique_ptr<UiIcons::Shape> Stroke(float ax, float ay, float bx, float by, float w = UiIcons::W)
{
    return Make<UiIcons::Seg>(Vec2(ax, ay), Vec2(bx, by), w);
}

std::unique_ptr<UiIcons::Shape> Band(float x, float y, float r, float w = UiIcons::W)
{
    return Make<UiIcons::RingS>(Vec2(x, y), r, w);
}

// Takes a flat run of x, y pairs, one pair for each corner; the last corner joins back to the
// first.
std::unique_ptr<UiIcons::Shape> Polygon(std::initializer_list<float> xy)
{
    return Make<UiIcons::Poly>(xy);
}

// The fold pushes the shapes in argument order, which matters because later shapes override
// earlier ones. They are moved in one by one, since an initializer list would have to copy the
// unique pointers.
template <class... Shapes>
List ListOf(Shapes&&... shapes)
{
    List list;
    (list.push_back(std::forward<Shapes>(shapes)), ...);
    return list;
}

List BowShapes()
{
    List list;
    for (int k = 0; k < 12; ++k) {
        // Twelve short strokes follow an ellipse from -1.1 to 1.1 radians. The ends come out near
        // (0.465, 0.179) and (0.465, 0.821), where they meet the ends of the straight string drawn
        // below.
        const float t0 = -1.1f + 2.2f * k / 12, t1 = -1.1f + 2.2f * (k + 1) / 12;
        list.push_back(Stroke(0.32f + 0.32f * std::cos(t0), 0.5f + 0.36f * std::sin(t0), 0.32f + 0.32f * std::cos(t1),
                              0.5f + 0.36f * std::sin(t1)));
    }
    list.push_back(Stroke(0.46f, 0.18f, 0.46f, 0.82f, 0.045f));
    list.push_back(Stroke(0.2f, 0.5f, 0.86f, 0.5f));
    list.push_back(Stroke(0.86f, 0.5f, 0.74f, 0.4f));
    list.push_back(Stroke(0.86f, 0.5f, 0.74f, 0.6f));
    return list;
}

List StarShapes()
{
    std::vector<Vec2> points;
    for (int k = 0; k < 10; ++k) {
        // Corners lie 36 degrees apart, alternating between the tips at 0.4 and the notches at
        // 0.17. Starting at -Pi / 2 puts the first tip at (0.5, 0.13), the top, as y runs down.
        // The centre sits at 0.53 because the lower tips reach only about 0.32 below it, which
        // leaves the star spanning roughly 0.13 to 0.85.
        const float a = k * Pi / 5 - Pi / 2;
        const float r = k % 2 == 0 ? 0.4f : 0.17f;
        points.emplace_back(0.5f + r * std::cos(a), 0.53f + r * std::sin(a));
    }
    return ListOf(Make<UiIcons::Poly>(std::move(points)));
}

} // namespace

bool UiIcons::Disc::Contains(Vec2 p) const
{
    const Vec2 d = p - C;
    return glm::dot(d, d) <= R * R;
}

// R runs along the middle of the band, with half of Width on either side, so the outer edge lies
// beyond R.
bool UiIcons::RingS::Contains(Vec2 p) const
{
    const float d = glm::length(p - C);
    return d >= R - Width / 2 && d <= R + Width / 2;
}

bool UiIcons::Seg::Contains(Vec2 p) const
{
    const Vec2 ab = B - A;
    // Finds the nearest point of the segment by projecting p onto it. The clamp to 0..1 stops at
    // the end points, which gives strokes round ends and lets strokes that share an end join
    // without a notch. The tiny floor avoids dividing by zero when A equals B; the segment then
    // acts as a disc.
    const float t = Clamp01(glm::dot(p - A, ab) / std::max(glm::dot(ab, ab), 1e-6f));
    const Vec2 d = A + ab * t - p;
    return glm::dot(d, d) <= (Width / 2) * (Width / 2);
}

// An odd value left at the end has no partner and is dropped.
UiIcons::Poly::Poly(std::initializer_list<float> xy)
{
    const auto* values = xy.begin();
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
        V.emplace_back(values[i], values[i + 1]);
}

bool UiIcons::Poly::Contains(Vec2 p) const
{
    bool inside = false;
    // Counts the edges crossed to the right of p; an odd number means inside. The two strict
    // comparisons must differ, so a corner shared by two edges is not counted twice and level
    // edges are passed over before the division by their zero height. With no corners the loop
    // does not run and the answer is false.
    for (size_t i = 0, j = V.size() - 1; i < V.size(); j = i++) {
        if ((p.y < V[j].y) != (p.y < V[i].y) && p.x < V[i].x + (p.y - V[i].y) * (V[j].x - V[i].x) / (V[j].y - V[i].y))
            inside = !inside;
    }
    return inside;
}

bool UiIcons::Box::Contains(Vec2 p) const
{
    // The left and top edges belong to the box and the right and bottom ones do not, so boxes set
    // side by side do not share points.
    if (!(p.x >= X && p.x < X + Width && p.y >= Y && p.y < Y + Height))
        return false;
    if (Radius <= 0)
        return true;
    // How far p lies past the centre of the nearest corner's arc; only when both are positive is p
    // in a corner. For the box 0.28, 0.44, 0.46 x 0.38 with radius 0.14, the point (0.29, 0.45)
    // gives 0.13 for both, and 0.0338 exceeds 0.0196, so it is outside.
    const float qx = std::abs(p.x - (X + Width / 2)) + Radius - Width / 2;
    const float qy = std::abs(p.y - (Y + Height / 2)) + Radius - Height / 2;
    return qx <= 0 || qy <= 0 || qx * qx + qy * qy <= Radius * Radius;
}

// The stroke lies wholly within the given rectangle. The inner radius shrinks by the stroke to
// keep the line even around corners, and stops at 0: radius 0.06 with stroke 0.075 gives a hole
// with square corners.
UiIcons::BoxStroke::BoxStroke(float x, float y, float w, float h, float radius, float stroke)
    : Outer(x, y, w, h, radius),
      Inner(x + stroke, y + stroke, w - 2 * stroke, h - 2 * stroke, std::max(radius - stroke, 0.f))
{
}

bool UiIcons::BoxStroke::Contains(Vec2 p) const
{
    return Outer.Contains(p) && !Inner.Contains(p);
}

// Builds a fresh list on each call. Within an icon the order is part of the drawing: a cut must
// follow what it hollows out, and whatever should show inside the hollow must follow the cut.
UiIcons::ShapeList UiIcons::Shapes(UiIcon icon)
{
    using B = UiIcons::Box;
    using BS = UiIcons::BoxStroke;
    using D = UiIcons::Disc;
    switch (icon) {
    case UiIcon::Sword:
        return ListOf(Stroke(0.5f, 0.12f, 0.5f, 0.72f), Stroke(0.33f, 0.36f, 0.67f, 0.36f),
                      Polygon({0.4f, 0.72f, 0.6f, 0.72f, 0.5f, 0.9f}));
    // The second half mirrors the first with x replaced by 1 - x, so a change to one sword needs
    // the same change in the other.
    case UiIcon::CrossedSwords:
        return ListOf(Polygon({0.306f, 0.626f, 0.73f, 0.21f, 0.87f, 0.13f, 0.79f, 0.27f, 0.374f, 0.694f}),
                      Stroke(0.21f, 0.57f, 0.43f, 0.79f, 0.069f), Stroke(0.32f, 0.68f, 0.18f, 0.82f, 0.0525f),
                      Make<D>(Vec2(0.16f, 0.84f), 0.052f),
                      Polygon({0.694f, 0.626f, 0.27f, 0.21f, 0.13f, 0.13f, 0.21f, 0.27f, 0.626f, 0.694f}),
                      Stroke(0.79f, 0.57f, 0.57f, 0.79f, 0.069f), Stroke(0.68f, 0.68f, 0.82f, 0.82f, 0.0525f),
                      Make<D>(Vec2(0.84f, 0.84f), 0.052f));
    case UiIcon::Fist:
        return ListOf(Band(0.4f, 0.45f, 0.19f), Band(0.6f, 0.56f, 0.19f));
    case UiIcon::Bow:
        return BowShapes();
    case UiIcon::Staff:
        return ListOf(Band(0.5f, 0.22f, 0.1f), Stroke(0.5f, 0.33f, 0.5f, 0.88f));
    case UiIcon::Flame:
        return ListOf(Polygon({0.5f,  0.1f,  0.62f, 0.3f,  0.74f, 0.5f, 0.74f, 0.66f, 0.66f, 0.82f, 0.5f,  0.9f,
                               0.34f, 0.82f, 0.26f, 0.66f, 0.28f, 0.5f, 0.38f, 0.36f, 0.42f, 0.5f,  0.46f, 0.3f}),
                      Cut(Polygon({0.5f, 0.55f, 0.58f, 0.68f, 0.56f, 0.8f, 0.5f, 0.83f, 0.44f, 0.8f, 0.42f, 0.68f})));
    case UiIcon::Shield:
        return ListOf(Polygon({0.5f, 0.1f, 0.82f, 0.22f, 0.8f, 0.5f, 0.68f, 0.74f, 0.5f, 0.9f, 0.32f, 0.74f, 0.2f, 0.5f,
                               0.18f, 0.22f}),
                      Cut(Polygon({0.5f, 0.19f, 0.74f, 0.28f, 0.72f, 0.5f, 0.62f, 0.69f, 0.5f, 0.8f, 0.38f, 0.69f,
                                   0.28f, 0.5f, 0.26f, 0.28f})));
    case UiIcon::Plus:
        return ListOf(Make<B>(0.42f, 0.16f, 0.16f, 0.68f, 0.03f), Make<B>(0.16f, 0.42f, 0.68f, 0.16f, 0.03f));
    case UiIcon::Bolt:
        return ListOf(Polygon({0.58f, 0.08f, 0.22f, 0.56f, 0.46f, 0.56f, 0.38f, 0.92f, 0.78f, 0.42f, 0.54f, 0.42f}));
    case UiIcon::Ring:
        return ListOf(Band(0.5f, 0.5f, 0.28f));
    case UiIcon::Star:
        return StarShapes();
    // Body, hollow, then filling: the last polygon covers the lower part of the hollow again, from
    // 0.6 to 0.8, and would vanish if it came before the cut.
    case UiIcon::Flask:
        return ListOf(Polygon({0.4f, 0.12f, 0.6f, 0.12f, 0.6f, 0.38f, 0.82f, 0.82f, 0.78f, 0.88f, 0.22f, 0.88f, 0.18f,
                               0.82f, 0.4f, 0.38f}),
                      Cut(Polygon({0.47f, 0.18f, 0.53f, 0.18f, 0.53f, 0.42f, 0.72f, 0.8f, 0.28f, 0.8f, 0.47f, 0.42f})),
                      Polygon({0.36f, 0.6f, 0.64f, 0.6f, 0.72f, 0.8f, 0.28f, 0.8f}));
    case UiIcon::Square:
        return ListOf(Make<BS>(0.24f, 0.24f, 0.52f, 0.52f, 0.06f, 0.075f));
    case UiIcon::Diamond:
        return ListOf(Polygon({0.5f, 0.14f, 0.86f, 0.5f, 0.5f, 0.86f, 0.14f, 0.5f}));
    case UiIcon::Arrow:
        return ListOf(Stroke(0.2f, 0.5f, 0.78f, 0.5f), Stroke(0.78f, 0.5f, 0.56f, 0.3f),
                      Stroke(0.78f, 0.5f, 0.56f, 0.7f));
    case UiIcon::ArrowUpRight:
        return ListOf(Stroke(0.24f, 0.76f, 0.74f, 0.26f), Stroke(0.74f, 0.26f, 0.42f, 0.26f),
                      Stroke(0.74f, 0.26f, 0.74f, 0.58f));
    case UiIcon::ChevronDown:
        return ListOf(Stroke(0.22f, 0.36f, 0.5f, 0.64f, 0.105f), Stroke(0.5f, 0.64f, 0.78f, 0.36f, 0.105f));
    case UiIcon::Mail:
        return ListOf(Make<BS>(0.16f, 0.26f, 0.68f, 0.48f, 0.05f, 0.06f), Stroke(0.18f, 0.3f, 0.5f, 0.54f, 0.06f),
                      Stroke(0.82f, 0.3f, 0.5f, 0.54f, 0.06f));
    case UiIcon::Bag:
        return ListOf(Make<BS>(0.2f, 0.32f, 0.6f, 0.5f, 0.06f, 0.06f),
                      Make<BS>(0.36f, 0.18f, 0.28f, 0.2f, 0.05f, 0.06f));
    case UiIcon::Menu:
        return ListOf(Stroke(0.24f, 0.32f, 0.76f, 0.32f), Stroke(0.24f, 0.5f, 0.76f, 0.5f),
                      Stroke(0.24f, 0.68f, 0.76f, 0.68f));
    case UiIcon::Person:
        return ListOf(Band(0.5f, 0.36f, 0.14f), Stroke(0.26f, 0.8f, 0.32f, 0.64f), Stroke(0.32f, 0.64f, 0.68f, 0.64f),
                      Stroke(0.68f, 0.64f, 0.74f, 0.8f));
    case UiIcon::Clock:
        return ListOf(Band(0.5f, 0.5f, 0.32f), Stroke(0.5f, 0.5f, 0.5f, 0.3f), Stroke(0.5f, 0.5f, 0.64f, 0.58f));
    case UiIcon::Scroll:
        return ListOf(Make<BS>(0.24f, 0.18f, 0.52f, 0.64f, 0.06f, 0.06f), Stroke(0.34f, 0.38f, 0.66f, 0.38f, 0.0525f),
                      Stroke(0.34f, 0.52f, 0.66f, 0.52f, 0.0525f));
    case UiIcon::Close:
        return ListOf(Stroke(0.28f, 0.28f, 0.72f, 0.72f), Stroke(0.72f, 0.28f, 0.28f, 0.72f));
    case UiIcon::Back:
        return ListOf(Stroke(0.6f, 0.26f, 0.36f, 0.5f), Stroke(0.36f, 0.5f, 0.6f, 0.74f));
    case UiIcon::Check:
        return ListOf(Stroke(0.22f, 0.52f, 0.42f, 0.72f, 0.12f), Stroke(0.42f, 0.72f, 0.8f, 0.3f, 0.12f));
    case UiIcon::Server:
        return ListOf(Make<BS>(0.22f, 0.24f, 0.56f, 0.22f, 0.07f, 0.06f),
                      Make<BS>(0.22f, 0.54f, 0.56f, 0.22f, 0.07f, 0.06f), Stroke(0.34f, 0.35f, 0.66f, 0.35f, 0.045f),
                      Stroke(0.34f, 0.65f, 0.66f, 0.65f, 0.045f));
    case UiIcon::ChevronRight:
        return ListOf(Stroke(0.38f, 0.24f, 0.64f, 0.5f, 0.105f), Stroke(0.64f, 0.5f, 0.38f, 0.76f, 0.105f));
    case UiIcon::Hand:
        return ListOf(Make<B>(0.28f, 0.44f, 0.46f, 0.38f, 0.14f), Stroke(0.28f, 0.62f, 0.16f, 0.46f, 0.11f),
                      Stroke(0.34f, 0.48f, 0.34f, 0.2f, 0.1f), Stroke(0.46f, 0.46f, 0.46f, 0.16f, 0.1f),
                      Stroke(0.58f, 0.46f, 0.58f, 0.19f, 0.1f), Stroke(0.69f, 0.5f, 0.69f, 0.28f, 0.09f));
    // The lower box overlaps the disc between 0.6 and 0.68, so its two slits come after both; cut
    // any earlier, they would be painted over.
    case UiIcon::Pk:
        return ListOf(Make<D>(Vec2(0.5f, 0.38f), 0.3f), Cut(Make<D>(Vec2(0.37f, 0.36f), 0.075f)),
                      Cut(Make<D>(Vec2(0.63f, 0.36f), 0.075f)), Cut(Polygon({0.5f, 0.44f, 0.43f, 0.56f, 0.57f, 0.56f})),
                      Make<B>(0.32f, 0.6f, 0.36f, 0.24f, 0.05f), Cut(Make<B>(0.4f, 0.66f, 0.05f, 0.14f)),
                      Cut(Make<B>(0.55f, 0.66f, 0.05f, 0.14f)));
    }
    // Reached only by a value that no case above names.
    throw std::out_of_range("icon");
}

// The last shape that holds the point decides. In the flask, (0.5, 0.7) is set by the body,
// cleared by the hollow and set again by the filling, so it ends inside. An empty list gives
// false.
bool UiIcons::Inside(const ShapeList& shapes, Vec2 p)
{
    bool inside = false;
    for (const auto& shape : shapes) {
        // A shape that cannot change the answer is not asked.
        if (shape->Cut ? inside && shape->Contains(p) : !inside && shape->Contains(p))
            inside = !shape->Cut;
    }
    return inside;
}

// The reference points into the static cache, so it outlives the call, but the sprite behind it is
// replaced when a destroyed one is remade.
const SpritePtr& UiIcons::Get(UiIcon icon)
{
    static std::array<SpritePtr, Count> cache;
    // A reload destroys the sprites but not what they show: the shapes are fixed, so each is drawn once.
    static std::array<std::optional<Image>, Count> drawn;
    const auto index = static_cast<size_t>(icon);
    // Checked before the value is used as an index into either array.
    if (index >= cache.size())
        throw std::out_of_range("icon");
    SpritePtr& cached = cache[index];
    if (cached && !cached->IsDestroyed())
        return cached;
    std::optional<Image>& pixels = drawn[index];
    if (!pixels) {
        const ShapeList shapes = Shapes(icon);
        pixels.emplace(Size, Size);
        for (int py = 0; py < Size; ++py) {
            for (int px = 0; px < Size; ++px) {
                // Counts hits from 0 to SS * SS, which scale to an alpha of 0 to 255, so partly
                // covered pixels get soft edges.
                int count = 0;
                for (int sy = 0; sy < SS; ++sy) {
                    for (int sx = 0; sx < SS; ++sx) {
                        // Samples sit in the middle of their sub-cells, hence the 0.5, so they
                        // spread evenly over the pixel; dividing by Size brings them into the
                        // shapes' unit square.
                        const Vec2 p{(px + (sx + 0.5f) / SS) / Size, (py + (sy + 0.5f) / SS) / Size};
                        count += Inside(shapes, p) ? 1 : 0;
                    }
                }
                // Shapes count rows from the top, textures from the bottom.
                pixels->At(px, Size - 1 - py) = {255, 255, 255, static_cast<uint8_t>(count * 255 / (SS * SS))};
            }
        }
    }
    // The sprite takes a copy, which leaves the drawn pixels here for the next remake.
    cached = Sprite::Create(Image(*pixels));
    return cached;
}

} // namespace qel
