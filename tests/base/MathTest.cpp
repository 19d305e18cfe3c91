/*
 * Fixes the conventions that the maths code keeps: the axes, the order of turns, how matrices are
 * split, how floats become integers, and how boxes behave. Angles are in degrees. Many cases are
 * edge cases, such as zero vectors, flat matrices and NaN, where a plain formula would divide by
 * zero or give an undefined result. Rotations are compared by the angle between them or by where
 * they take an axis, because a quaternion and its negative are the same turn.
 */
#include "base/Math.h"
#include "base/Geometry.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

// Compares each component with a small tolerance, since results that pass through sines and roots
// are seldom exact.
void ExpectNear(Vec3 actual, Vec3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(Space, IsLeftHandedWithYUp)
{
    // A positive turn about y takes right to -z and forward to +x, so it turns the view to the
    // right.
    ExpectNear(Euler(0, 90, 0) * Axis::Right, {0, 0, -1});
    ExpectNear(Euler(0, 90, 0) * Axis::Forward, {1, 0, 0});
    ExpectNear(Euler(90, 0, 0) * Axis::Forward, {0, -1, 0}); // Pitching forward looks down.
    ExpectNear(Euler(0, 0, 90) * Axis::Right, {0, 1, 0});
    ExpectNear(glm::cross(Axis::Right, Axis::Up), Axis::Forward);
}

TEST(Space, EulerTurnsAboutZThenXThenY)
{
    // The rightmost factor acts first: 10 about z, then 20 about x, then 30 about y.
    const Quat composed = AngleAxis(30, Axis::Up) * AngleAxis(20, Axis::Right) * AngleAxis(10, Axis::Forward);
    const Quat euler = Euler(20, 30, 10);
    EXPECT_NEAR(AngleBetween(composed, euler), 0, 1e-3f);
    ExpectNear(EulerAngles(euler), {20, 30, 10});
    // The angles come back between 0 and 360, so -10 is given as 350 and -90 as 270.
    ExpectNear(EulerAngles(Euler(-10, -90, 0)), {350, 270, 0});
}

TEST(Space, EulerAnglesSurviveLookingStraightUp)
{
    // Looking straight up, the turns about y and z have the same effect, so only their combination
    // can be recovered. The angles must still be finite and give the same direction.
    const Vec3 angles = EulerAngles(Euler(-90, 40, 0));
    EXPECT_TRUE(IsFinite(angles));
    ExpectNear(Euler(angles.x, angles.y, angles.z) * Axis::Forward, {0, 1, 0});
    ExpectNear(angles, {270, 40, 0}); // the turn about the line of sight goes to y, none to z
}

TEST(Space, LookRotationTakesForwardToTheDirection)
{
    ExpectNear(LookRotation({1, 0, 0}) * Axis::Forward, {1, 0, 0});
    ExpectNear(LookRotation({1, 0, 0}) * Axis::Up, {0, 1, 0});
    ExpectNear(LookRotation({0, 0, -1}) * Axis::Forward, {0, 0, -1});
    ExpectNear(LookRotation({0, 5, 0}) * Axis::Forward, {0, 1, 0}); // Along "up" itself.
    EXPECT_EQ(LookRotation({0, 0, 0}), NoRotation);
}

TEST(Space, SlerpTakesTheShortArc)
{
    const Quat from = Euler(0, 10, 0);
    const Quat to = -Euler(0, 350, 0); // The same turn, written the long way round.
    // Halfway between 10 and 350 degrees is 0, across the 20 degrees between them, and not 180 by
    // the other way.
    ExpectNear(EulerAngles(Slerp(from, to, 0.5f)), {0, 0, 0});
}

TEST(Space, TinyVectorsNormaliseToZero)
{
    // A length of 1e-5 still counts as zero, while twice that is scaled up to 1.
    EXPECT_EQ(Normalized(Vec3(1e-5f, 0, 0)), Vec3(0));
    EXPECT_EQ(Normalized(Vec3(2e-5f, 0, 0)), Vec3(1, 0, 0));
    EXPECT_EQ(Normalized(Quat(0, 0, 0, 0)), NoRotation);
}

TEST(Space, DecomposingAStrangeMatrixGivesNoNaN)
{
    const Mat4 mirrored = glm::scale(Mat4(1), Vec3(-1, 2, 3));
    // A mirror along one axis stays in the scale of that axis, and the rotation is left as none.
    const Placement fromMirror = Placement::FromMatrix(mirrored);
    ExpectNear(fromMirror.Scale, {-1, 2, 3});
    EXPECT_NEAR(AngleBetween(fromMirror.Rotation, NoRotation), 0, 1e-3f);

    Mat4 sheared(1);
    // The first index is the column, so this adds half of y to x. Such a slant cannot be put into
    // position, rotation and scale.
    sheared[1][0] = 0.5f;
    const Mat4 flattened = glm::scale(Mat4(1), Vec3(1, 0, 1));
    for (const Mat4& matrix : {sheared, flattened, Mat4(0)}) {
        const Placement placement = Placement::FromMatrix(matrix);
        // These matrices have no exact split, or no single one, so only finite numbers are asked
        // for.
        EXPECT_TRUE(IsFinite(placement.Position) && IsFinite(placement.Rotation) && IsFinite(placement.Scale));
    }
}

TEST(Space, BoneMatricesSplitIntoScaleRotationAndPosition)
{
    const Mat4 turned = Placement{.Position = {1, 2, 3}, .Rotation = Euler(0, 30, 0), .Scale = {2, 2, 2}}.ToMatrix();
    const Placement plain = ToSqt(turned);
    ExpectNear(plain.Scale, {2, 2, 2});
    ExpectNear(plain.Position, {1, 2, 3});
    EXPECT_NEAR(AngleBetween(plain.Rotation, Euler(0, 30, 0)), 0, 1e-3f);

    // A mirror turns every axis round: all three scales go negative and the rotation is that of -M.
    const Mat4 mirrored = glm::scale(turned, Vec3(-1, -1, -1));
    const Placement split = ToSqt(mirrored);
    ExpectNear(split.Scale, {-2, -2, -2});
    EXPECT_NEAR(AngleBetween(split.Rotation, Euler(0, 30, 0)), 0, 1e-3f);
    // The parts must also work together: put back into a matrix, they take a point to the same
    // place as before.
    ExpectNear(TransformPoint(split.ToMatrix(), {1, 0, 0}), TransformPoint(mirrored, {1, 0, 0}));

    // A key that squashes one axis flat mirrors nothing: its scales stay positive and its turn stays.
    const Placement flat = ToSqt(glm::scale(turned, Vec3(1, 0, 1)));
    // The determinant of this matrix is 0 and not negative, so it must not count as a mirror.
    ExpectNear(flat.Scale, {2, 0, 2});
    EXPECT_NEAR(AngleBetween(flat.Rotation, Euler(0, 30, 0)), 0, 1e-3f);
}

TEST(Space, PlacementRoundTripsThroughItsMatrix)
{
    const Placement placement{.Position = {1, 2, 3}, .Rotation = Euler(10, 20, 30), .Scale = {2, 3, 4}};
    const Placement back = Placement::FromMatrix(placement.ToMatrix());
    ExpectNear(back.Position, placement.Position);
    ExpectNear(back.Scale, placement.Scale);
    EXPECT_NEAR(AngleBetween(back.Rotation, placement.Rotation), 0, 1e-3f);
    // The scale acts first, then the rotation, then the position: (1, 0, 0) becomes (2, 0, 0), is
    // turned, and is then moved.
    ExpectNear(TransformPoint(placement.ToMatrix(), {1, 0, 0}),
               placement.Position + placement.Rotation * Vec3(2, 0, 0));
}

TEST(Numbers, FloatsBecomeIntegersThroughOneSaturatingDoor)
{
    // Fractions are cut towards zero. Values out of range stop at the type's limit and NaN gives
    // 0, where a plain C++ cast would be undefined.
    EXPECT_EQ(ToInt(2.9f), 2);
    EXPECT_EQ(ToInt(-2.9f), -2);
    EXPECT_EQ(ToInt(1e20f), INT32_MAX);
    EXPECT_EQ(ToInt(-1e20f), INT32_MIN);
    EXPECT_EQ(ToInt(std::nanf("")), 0);
    // 300 stops at 255 and does not wrap round to 44.
    EXPECT_EQ(ToInt<uint8_t>(300.0), 255);
    EXPECT_EQ(ToInt<uint8_t>(-3.0), 0);
    EXPECT_EQ(RoundToInt(2.5f), 2); // Halves go to the even neighbour.
    EXPECT_EQ(RoundToInt(3.5f), 4);
    EXPECT_EQ(RoundToInt(-2.5f), -2);
}

TEST(Numbers, ClampToleratesReversedBoundsAndNaN)
{
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_EQ(Clamp(std::nanf(""), 1, 2), 1);
    EXPECT_EQ(Clamp(5.f, 3, 1), 1); // Data may give the bounds reversed: the high one is tried last.
    // 0 is below the low bound and gives 3 at once; the high bound 1 is not applied to that
    // result.
    EXPECT_EQ(Clamp(0.f, 3, 1), 3);
    // The result is the shorter way round with its sign: from 350 up through 0 to 10 is 20, and
    // back again is -20.
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Repeat(-1, 360), 359);
}

TEST(Bounds, GrowRoundWhatIsAddedAndMeetRays)
{
    Bounds bounds;
    EXPECT_TRUE(bounds.IsEmpty());
    bounds.Add(Vec3(1, 1, 1));
    bounds.Add(Vec3(-1, -1, -1));
    EXPECT_EQ(bounds.Size(), Vec3(2));
    // A point on a face, here at z = -1, counts as inside.
    EXPECT_TRUE(bounds.Contains({0.5f, 0, -1}));
    // The ray starts at z = -5 and meets the near face at z = -1, so the distance is 4. The next
    // ray passes at y = 3, above the top at 1, and the last starts inside, which gives 0.
    EXPECT_FLOAT_EQ(bounds.Intersect({.Origin = {0, 0, -5}, .Direction = Axis::Forward}).value(), 4);
    EXPECT_FALSE(bounds.Intersect({.Origin = {0, 3, -5}, .Direction = Axis::Forward}));
    EXPECT_FLOAT_EQ(bounds.Intersect({.Origin = {0, 0, 0}, .Direction = Axis::Up}).value(), 0);
    const Bounds moved = bounds.Transformed(Placement{.Position = {10, 0, 0}, .Rotation = Euler(0, 45, 0)}.ToMatrix());
    // The result is a new box along the axes around the turned one. A square of side 2 turned by
    // 45 degrees is as wide as its diagonal, about 2.83.
    EXPECT_NEAR(moved.Size().x, 2 * std::sqrt(2.f), 1e-4f);
    EXPECT_NEAR(moved.Center().x, 10, 1e-5f);
}

} // namespace
} // namespace qel
