#pragma once

#include "engine/widgets/Sprite.h"

#include <memory>
#include <vector>

namespace qel {

/// The interface's icons, in this order.
enum class UiIcon {
    Sword,
    CrossedSwords,
    Fist,
    Bow,
    Staff,
    Flame,
    Shield,
    Plus,
    Bolt,
    Ring,
    Star,
    Flask,
    Square,
    Diamond,
    Arrow,
    ArrowUpRight,
    ChevronDown,
    Mail,
    Bag,
    Menu,
    Person,
    Clock,
    Scroll,
    Close,
    Back,
    Check,
    Server,
    ChevronRight,
    Hand,
    Pk,
};

/// Draws the icons from shapes in a unit square (x right, y down) into white 96 x 96 sprites whose alpha is
/// the coverage of 3 x 3 samples a pixel; widgets tint them. Each is drawn once and kept for the process.
class UiIcons {
public:
    static constexpr int Size = 96;
    static constexpr int SS = 3;
    /// The usual stroke width, in the unit square.
    static constexpr float W = 0.075f;
    static constexpr int Count = 30;

    /// Throws std::out_of_range naming "icon" for a value outside the enumeration.
    static const SpritePtr& Get(UiIcon icon);

    /// One shape of an icon. A cut shape erases what the shapes before it painted.
    struct Shape {
        bool Cut = false;
        virtual ~Shape() = default;
        virtual bool Contains(Vec2 p) const = 0;
    };
    struct Disc : Shape {
        Vec2 C;
        float R;
        Disc(Vec2 c, float r) : C(c), R(r) {}
        bool Contains(Vec2 p) const override;
    };
    struct RingS : Shape {
        Vec2 C;
        float R, Width;
        RingS(Vec2 c, float r, float w) : C(c), R(r), Width(w) {}
        bool Contains(Vec2 p) const override;
    };
    /// A capsule from A to B.
    struct Seg : Shape {
        Vec2 A, B;
        float Width;
        Seg(Vec2 a, Vec2 b, float w) : A(a), B(b), Width(w) {}
        bool Contains(Vec2 p) const override;
    };
    /// Filled by the even-odd rule.
    struct Poly : Shape {
        std::vector<Vec2> V;
        explicit Poly(std::initializer_list<float> xy);
        explicit Poly(std::vector<Vec2> vertices) : V(std::move(vertices)) {}
        bool Contains(Vec2 p) const override;
    };
    /// Includes its left and top edges, not its right and bottom ones.
    struct Box : Shape {
        float X, Y, Width, Height, Radius;
        Box(float x, float y, float w, float h, float radius = 0) : X(x), Y(y), Width(w), Height(h), Radius(radius) {}
        bool Contains(Vec2 p) const override;
    };
    struct BoxStroke : Shape {
        Box Outer, Inner;
        BoxStroke(float x, float y, float w, float h, float radius, float stroke);
        bool Contains(Vec2 p) const override;
    };

    using ShapeList = std::vector<std::unique_ptr<Shape>>;

    /// Marks a shape as cut and gives it back.
    template <class S>
    static std::unique_ptr<S> Cut(std::unique_ptr<S> shape)
    {
        shape->Cut = true;
        return shape;
    }

private:
    /// A new list on every call; throws std::out_of_range naming "icon" for a value outside the enumeration.
    static ShapeList Shapes(UiIcon icon);
    static bool Inside(const ShapeList& shapes, Vec2 p);
};

} // namespace qel
