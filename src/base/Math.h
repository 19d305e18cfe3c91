#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <numbers>
#include <optional>

// Space is left-handed: +x right, +y up, +z forward. Angles are degrees unless a name says radians.
// GLM leaves its types uninitialised: write `Vec3 position{}`, `Quat rotation = NoRotation`, `Mat4 matrix{1}`.
namespace qel {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float DegToRad = Pi / 180;
constexpr float RadToDeg = 180 / Pi;
constexpr float Infinity = std::numeric_limits<float>::infinity();

namespace Axis {
inline const Vec3 Right{1, 0, 0};
inline const Vec3 Up{0, 1, 0};
inline const Vec3 Down{0, -1, 0};
inline const Vec3 Forward{0, 0, 1};
} // namespace Axis

inline const Quat NoRotation{1, 0, 0, 0};

/// The one way from a float to an integer: cuts towards zero, saturates, and takes NaN as 0.
template <std::integral Integer = int, std::floating_point Float>
constexpr Integer ToInt(Float value)
{
    using Limits = std::numeric_limits<Integer>;
    if (value != value)
        return 0;
    if (value <= static_cast<Float>(Limits::min()))
        return Limits::min();
    return value >= static_cast<Float>(Limits::max()) ? Limits::max() : static_cast<Integer>(value);
}

/// Halves go to the even neighbour.
template <std::integral Integer = int>
Integer RoundToInt(std::floating_point auto value)
{
    return ToInt<Integer>(std::nearbyint(value));
}

template <std::integral Integer = int>
Integer FloorToInt(std::floating_point auto value)
{
    return ToInt<Integer>(std::floor(value));
}

template <std::integral Integer = int>
Integer CeilToInt(std::floating_point auto value)
{
    return ToInt<Integer>(std::ceil(value));
}

/// Unlike std::clamp it allows `low` above `high`, as data may have it, and takes NaN as `low`.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> low, std::type_identity_t<T> high)
{
    return !(value >= low) ? low : value > high ? high : value;
}

constexpr float Clamp01(float value)
{
    return Clamp(value, 0, 1);
}

template <class T>
constexpr T LerpUnclamped(T from, std::type_identity_t<T> to, float t)
{
    static_assert(!std::integral<T>);
    return from + (to - from) * t;
}

/// For numbers, vectors and colours; `t` is clamped to 0..1.
template <class T>
constexpr T Lerp(T from, std::type_identity_t<T> to, float t)
{
    return LerpUnclamped(from, to, Clamp01(t));
}

/// Where `value` lies between the two, clamped to 0..1; 0 when they are equal.
float InverseLerp(float from, float to, float value);
/// Eases in and out; `t` is clamped.
float SmoothStep(float from, float to, float t);
/// Wraps into 0..length.
float Repeat(float value, float length);
/// Runs from 0 to `length` and back.
float PingPong(float value, float length);
/// The short way between two angles, -180 to 180.
float DeltaAngle(float from, float to);
float MoveTowards(float from, float to, float maxStep);
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep);

inline bool IsFinite(Vec3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsFinite(Quat q);
bool IsFinite(const Mat4& m);

inline float LengthSquared(Vec3 v)
{
    return glm::dot(v, v);
}

/// The vector without its height.
inline Vec3 Flat(Vec3 v)
{
    return {v.x, 0, v.z};
}

/// A length of 1e-5 or less gives zero.
Vec2 Normalized(Vec2 v);
Vec3 Normalized(Vec3 v);
/// A zero or non-finite quaternion gives no rotation.
Quat Normalized(Quat q);
/// Unsigned; 0 when either is zero.
float AngleBetween(Vec3 a, Vec3 b);
float AngleBetween(Quat a, Quat b);

/// About z, then x, then y. +90 about y takes +x to -z.
Quat Euler(float x, float y, float z);
/// The inverse of Euler, each angle in 0..360.
Vec3 EulerAngles(Quat rotation);
Quat AngleAxis(float degrees, Vec3 axis);
/// Takes +z to `forward`. A zero direction gives no rotation; one along `up` gives the shortest turn.
Quat LookRotation(Vec3 forward, Vec3 up = Axis::Up);
Quat FromToRotation(Vec3 from, Vec3 to);
/// By the short arc; `t` is clamped.
Quat Slerp(Quat from, Quat to, float t);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

/// Scale first, then rotation, then position.
struct Placement {
    Vec3 Position{};
    Quat Rotation = NoRotation;
    Vec3 Scale{1};

    Mat4 ToMatrix() const;
    /// A mirror goes into the x scale, shear is lost, and a flattened matrix still gives a rotation.
    static Placement FromMatrix(const Mat4& matrix);
};

/// Scale, rotation and position of a bone or key matrix of the PC data. Unlike Placement::FromMatrix, a mirrored
/// matrix negates all three scales and keeps the rotation of the matrix with its axes turned round.
Placement ToSqt(const Mat4& matrix);

inline Vec3 TransformPoint(const Mat4& matrix, Vec3 point)
{
    return matrix * Vec4(point, 1);
}

inline Vec3 TransformVector(const Mat4& matrix, Vec3 vector)
{
    return matrix * Vec4(vector, 0);
}

/// A matrix that has no inverse gives the zero matrix.
Mat4 Inverse(const Mat4& matrix);

/// `a - b`, or nothing when the difference does not fit: for counters that come from outside.
inline std::optional<int64_t> CheckedSub(int64_t a, int64_t b)
{
    int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        return std::nullopt;
    return difference;
}

} // namespace qel
