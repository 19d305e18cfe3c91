#pragma once

#include "base/Math.h"

#include <optional>

namespace qel {

struct Ray {
    Vec3 Origin{};
    /// Of length 1.
    Vec3 Direction = Axis::Forward;

    Vec3 PointAt(float distance) const { return Origin + Direction * distance; }
};

/// A box along the axes. The default is empty and grows round whatever is added.
struct Bounds {
    Vec3 Min{Infinity};
    Vec3 Max{-Infinity};

    static Bounds Around(Vec3 center, Vec3 size) { return {center - size / 2.f, center + size / 2.f}; }

    bool IsEmpty() const { return !(Min.x <= Max.x); }
    Vec3 Center() const { return IsEmpty() ? Vec3(0) : (Min + Max) / 2.f; }
    Vec3 Size() const { return IsEmpty() ? Vec3(0) : Max - Min; }
    Vec3 Extents() const { return Size() / 2.f; }

    void Add(Vec3 point) { Add(Bounds{point, point}); }
    void Add(const Bounds& other)
    {
        Min = glm::min(Min, other.Min);
        Max = glm::max(Max, other.Max);
    }

    bool Contains(Vec3 point) const { return glm::max(Min, point) == glm::min(Max, point); }
    /// The box round this one after a transformation.
    Bounds Transformed(const Mat4& matrix) const;
    /// How far along the ray the box begins; 0 from inside.
    std::optional<float> Intersect(const Ray& ray) const;
};

/// A rectangle by its smallest corner and its size.
struct Rect {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;

    static Rect Between(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    Vec2 Min() const { return {X, Y}; }
    Vec2 Max() const { return {X + Width, Y + Height}; }
    Vec2 Size() const { return {Width, Height}; }
    Vec2 Center() const { return Min() + Size() / 2.f; }
    bool Contains(Vec2 p) const { return p.x >= X && p.x < X + Width && p.y >= Y && p.y < Y + Height; }
    /// What both cover; of size zero when they do not meet.
    Rect Intersection(const Rect& other) const;

    bool operator==(const Rect&) const = default;
};

} // namespace qel
