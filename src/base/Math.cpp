/*
 * Supplies the float, vector, rotation and matrix arithmetic behind the declarations in the
 * header. Degenerate input mostly ends in a plain value instead of NaN, because directions pass
 * through Normalized, which gives zero, and rotations through its quaternion form, which gives
 * NoRotation. LookRotation falls back on FromToRotation, and the matrix decompositions end in
 * LookRotation, so the zero results chosen lower down decide what those return. Nothing here keeps
 * state.
 */
#include "base/Math.h"

namespace qel {
namespace {

constexpr float TinyLength = 1e-5f;

template <class Vector>
Vector NormalizedOrZero(Vector v)
{
    const float length = glm::length(v);
    return length > TinyLength && std::isfinite(length) ? v / length : Vector(0);
}

Vec3 AnyPerpendicular(Vec3 unit)
{
    // The reference axis must not be nearly parallel to the input, or the cross product would
    // vanish. Below 0.9 the product with Forward is at least about 0.43 long.
    return Normalized(glm::cross(unit, std::abs(unit.z) < 0.9f ? Axis::Forward : Axis::Right));
}

} // namespace

float InverseLerp(float from, float to, float value)
{
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

float SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3 - 2 * t));
}

float Repeat(float value, float length)
{
    // Flooring makes negative values wrap upwards: -30 over 360 gives 330. A zero length produces
    // NaN, which Clamp turns into 0.
    return Clamp(value - std::floor(value / length) * length, 0, length);
}

float PingPong(float value, float length)
{
    return length - std::abs(Repeat(value, 2 * length) - length);
}

float DeltaAngle(float from, float to)
{
    // From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it wraps to 340 and
    // becomes -20.
    const float delta = Repeat(to - from, 360);
    return delta > 180 ? delta - 360 : delta;
}

float MoveTowards(float from, float to, float maxStep)
{
    return std::abs(to - from) <= maxStep ? to : from + std::copysign(1.f, to - from) * maxStep;
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep)
{
    const float distance = glm::distance(from, to);
    // The test for zero matters when maxStep is negative: equal points would otherwise be divided
    // by a zero distance.
    return distance == 0 || distance <= maxStep ? to : from + (to - from) / distance * maxStep;
}

bool IsFinite(Quat q)
{
    return IsFinite(Vec3(q.x, q.y, q.z)) && std::isfinite(q.w);
}

bool IsFinite(const Mat4& m)
{
    // Zero times anything that is not finite is NaN.
    const Vec4 probe = m[0] * 0.f + m[1] * 0.f + m[2] * 0.f + m[3] * 0.f;
    return probe.x + probe.y + probe.z + probe.w == 0;
}

Vec2 Normalized(Vec2 v)
{
    return NormalizedOrZero(v);
}

Vec3 Normalized(Vec3 v)
{
    return NormalizedOrZero(v);
}

Quat Normalized(Quat q)
{
    const float length = glm::length(q);
    return length > TinyLength && std::isfinite(length) ? q / length : NoRotation;
}

float AngleBetween(Vec3 a, Vec3 b)
{
    // Both arguments grow with the lengths of a and b, so neither has to be normalized. Adding 0.f
    // turns a dot product of -0 into +0; with -0 a zero vector could give 180 instead of 0.
    return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b) + 0.f) * RadToDeg;
}

float AngleBetween(Quat a, Quat b)
{
    const Quat turn = glm::conjugate(a) * b;
    // A quaternion and its negative are the same turn, so the sign of w is dropped and the result
    // stays within 0 to 180.
    return 2 * std::atan2(glm::length(Vec3(turn.x, turn.y, turn.z)), std::abs(turn.w)) * RadToDeg;
}

Quat Euler(float x, float y, float z)
{
    return AngleAxis(y, Axis::Up) * AngleAxis(x, Axis::Right) * AngleAxis(z, Axis::Forward);
}

Vec3 EulerAngles(Quat rotation)
{
    const glm::mat3 m = glm::mat3_cast(Normalized(rotation));
    // The third column is (sin y cos x, -sin x, cos y cos x), so this is the cosine of x. Near
    // zero it leaves nothing to read y from in that column.
    const float level = std::hypot(m[2].x, m[2].z);
    const float x = std::atan2(-m[2].y, level);
    // Looking straight up or down, y and z turn about the same line; y takes it all.
    const bool vertical = level < 1e-4f;
    const float y = vertical ? std::atan2(-m[0].z, m[0].x) : std::atan2(m[2].x, m[2].z);
    const float z = vertical ? 0 : std::atan2(m[0].y, m[1].y);
    const auto degrees = [](float radians) { return std::fmod(radians * RadToDeg + 360, 360.f); };
    return {degrees(x), degrees(y), degrees(z)};
}

Quat AngleAxis(float degrees, Vec3 axis)
{
    axis = Normalized(axis);
    return axis == Vec3(0) ? NoRotation : glm::angleAxis(degrees * DegToRad, axis);
}

Quat LookRotation(Vec3 forward, Vec3 up)
{
    const Vec3 z = Normalized(forward);
    // This is zero when either direction is zero or both lie on one line. With a zero z,
    // FromToRotation then yields no rotation.
    const Vec3 x = Normalized(glm::cross(Normalized(up), z));
    if (x == Vec3(0))
        return FromToRotation(Axis::Forward, z);
    return Normalized(glm::quat_cast(glm::mat3(x, glm::cross(z, x), z)));
}

Quat FromToRotation(Vec3 from, Vec3 to)
{
    from = Normalized(from);
    to = Normalized(to);
    const float cosine = glm::dot(from, to);
    // For opposite directions both 1 + cosine and the cross product approach zero and name no
    // axis, so a half turn about some perpendicular is used.
    if (cosine < -0.999999f)
        return AngleAxis(180, AnyPerpendicular(from));
    return Normalized(Quat(1 + cosine, glm::cross(from, to)));
}

Quat Slerp(Quat from, Quat to, float t)
{
    return Normalized(glm::slerp(Normalized(from), Normalized(to), Clamp01(t)));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees)
{
    const float angle = AngleBetween(from, to);
    // A negative limit gives a negative fraction, which Slerp clamps to 0, so the result stays at
    // the start.
    return angle <= maxDegrees ? to : Slerp(from, to, maxDegrees / angle);
}

Mat4 Placement::ToMatrix() const
{
    const glm::mat3 axes = glm::mat3_cast(Rotation);
    return {Vec4(axes[0] * Scale.x, 0), Vec4(axes[1] * Scale.y, 0), Vec4(axes[2] * Scale.z, 0), Vec4(Position, 1)};
}

Placement Placement::FromMatrix(const Mat4& matrix)
{
    glm::mat3 axes(matrix);
    Vec3 scale(glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2]));
    // The sign must change before the division below, which then turns the x axis round and leaves
    // a proper rotation.
    if (glm::determinant(axes) < 0)
        scale.x = -scale.x;
    for (int i = 0; i < 3; ++i)
        axes[i] = scale[i] == 0 ? Vec3(0) : axes[i] / scale[i];

    // One flattened axis follows from the other two.
    const Vec3 forward = scale.z == 0 ? glm::cross(axes[0], axes[1]) : axes[2];
    const Vec3 up = scale.y == 0 ? glm::cross(axes[2], axes[0]) : axes[1];
    return {.Position = matrix[3], .Rotation = LookRotation(forward, up), .Scale = scale};
}

Placement ToSqt(const Mat4& matrix)
{
    const Vec3 lengths{glm::length(Vec3(matrix[0])), glm::length(Vec3(matrix[1])), glm::length(Vec3(matrix[2]))};
    if (glm::determinant(glm::mat3(matrix)) >= 0)
        return {.Position = matrix[3], .Rotation = Placement::FromMatrix(matrix).Rotation, .Scale = lengths};
    // Negating three columns changes the sign of the determinant, so FromMatrix sees no mirror.
    // The negative lengths returned below cancel the negation.
    Mat4 flipped = matrix;
    for (int column = 0; column < 3; ++column)
        flipped[column] = -flipped[column];
    return {.Position = matrix[3], .Rotation = Placement::FromMatrix(flipped).Rotation, .Scale = -lengths};
}

Mat4 Inverse(const Mat4& matrix)
{
    const Mat4 inverse = glm::inverse(matrix);
    return IsFinite(inverse) ? inverse : Mat4(0);
}

} // namespace qel
