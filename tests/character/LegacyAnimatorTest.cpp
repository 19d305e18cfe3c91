/*
 * Drives a two-bone skeleton with clips whose key number can be read back as the arm's x position.
 * ApplyAtTicks poses the bones for a given clock, Step advances the clock and any fade, and Play
 * and SetMoving choose the clip. The tests share one animator per fixture, so the calls inside a
 * test build on each other: the clip, clock and fade left by one step are the start of the next.
 */
#include "character/LegacyAnimator.h"
#include "engine/Engine.h"
#include "engine/scene/SceneObject.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

/// One bone, "Arm", whose keys put it at x = the key's number.
class Keys : public testing::Test {
protected:
    // _engine is declared before _animator, so it already exists when the scene objects are
    // created.
    Keys()
    {
        XFileData file;
        file.Bones = {{"Root", -1, Mat4(1)}, {"Arm", 0, Mat4(1)}};
        _skeleton = SkeletonBuilder::Build(file, &SceneObject::Create("model"));
        _animator.Skeleton = _skeleton;
    }

    // Key i puts the arm at base + i, so two clips with different bases can be told apart while
    // they blend.
    static std::shared_ptr<const AnimClip> Clip(std::vector<uint32_t> times, float base = 0)
    {
        // Lower case on purpose: the skeleton's bone is "Arm", and the track must still find it.
        BoneAnim track{.Bone = "arm"};
        for (size_t i = 0; i < times.size(); ++i)
            track.Keys.push_back({.Time = times[i], .Pos = {base + static_cast<float>(i), 0, 0}});
        auto clip = std::make_shared<AnimClip>();
        clip->Main.push_back(track);
        // A track for a bone the skeleton lacks has to be passed over without disturbing the arm.
        clip->Main.push_back({.Bone = "Missing", .Keys = {{}}});
        return clip;
    }

    float ArmX() const { return _skeleton->Bones[1]->LocalPosition().x; }

    Engine _engine{{.Width = 16, .Height = 16}};
    std::shared_ptr<SkeletonBuilder::BuiltSkeleton> _skeleton;
    LegacyAnimator& _animator = SceneObject::Create("character").Add<LegacyAnimator>();
};

TEST_F(Keys, TheLaterKeyHoldsAndEachTrackLoopsOnItsLastKey)
{
    _animator.Clip = Clip({0, 100, 200});
    // Tick 50 already shows the key at 100. 100.7 still shows it, so the fraction is dropped
    // before the search. 200 wraps to 0 and 250 to 50.
    const std::pair<float, float> cases[] = {
        {0, 0}, {50, 1}, {100, 1}, {100.7f, 1}, {150, 2}, {200, 0}, {250, 1}, {400, 0},
    };
    for (const auto& [ticks, x] : cases) {
        _animator.ApplyAtTicks(ticks);
        EXPECT_EQ(ArmX(), x) << ticks;
    }
    // A single key at 0 has no length: it holds whatever the clock.
    _animator.Clip = Clip({0}, 5);
    _animator.ApplyAtTicks(12345);
    EXPECT_EQ(ArmX(), 5);
    // An empty clip leaves the pose alone.
    _animator.Clip = std::make_shared<AnimClip>();
    _animator.ApplyAtTicks(0);
    EXPECT_EQ(ArmX(), 5);
}

TEST_F(Keys, AKeyTurnsAndScalesTheBoneAsWellAsMovingIt)
{
    const Quat turn = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));
    auto clip = std::make_shared<AnimClip>();
    clip->Main.push_back({.Bone = "Arm", .Keys = {{.Time = 0, .Scale = {2, 2, 2}, .Pos = {1, 2, 3}, .Quat = turn}}});
    _animator.Clip = clip;
    _animator.ApplyAtTicks(0);
    const SceneObject& arm = *_skeleton->Bones[1];
    EXPECT_EQ(arm.LocalPosition(), Vec3(1, 2, 3));
    EXPECT_NEAR(glm::dot(arm.LocalRotation(), turn), 1, 1e-6);
    EXPECT_EQ(arm.LocalScale(), Vec3(2, 2, 2));
}

TEST_F(Keys, KeysOutOfOrderAreSearchedAsTheyStand)
{
    const std::vector<AnimKey> keys{{.Time = 0}, {.Time = 300}, {.Time = 100}, {.Time = 400}};
    // The halving search looks at 100 first and goes right, past the earlier 300.
    EXPECT_EQ(LegacyAnimator::FindKey(keys, 200).Time, 400u);
    // Here 100 is late enough, so the search goes left, finds 0 too early and ends on 300. Past
    // the last key, the last one is held.
    EXPECT_EQ(LegacyAnimator::FindKey(keys, 50).Time, 300u);
    EXPECT_EQ(LegacyAnimator::FindKey(keys, 500).Time, 400u);
}

TEST_F(Keys, PlayFadesBetweenDifferentClipsAndRestartsWithoutAFade)
{
    const auto a = Clip({0, 4800}, 0);
    const auto b = Clip({0, 4800}, 10);
    _animator.Play(a, false);
    EXPECT_FALSE(_animator.Blending());
    // Half a second is 2400 ticks, so the clock runs at 4800 ticks a second and these clips last
    // one second.
    _animator.Step(0.5f);
    EXPECT_EQ(_animator.Ticks(), 2400);
    // Asking for the clip that is already playing leaves its clock alone unless a restart is
    // requested.
    _animator.Play(a, false);
    EXPECT_EQ(_animator.Ticks(), 2400);
    _animator.Play(a, true);
    EXPECT_EQ(_animator.Ticks(), 0);
    EXPECT_FALSE(_animator.Blending());

    _animator.Play(b, false);
    EXPECT_TRUE(_animator.Blending());
    _animator.Step(0.075f);
    // Halfway through the fade, between a's key 1 and b's key 11.
    EXPECT_NEAR(ArmX(), 6, 0.01);
    // With the clock stopped the fade still ends.
    _animator.Speed = 0;
    // The fade has now run 0.175 s, past its full length of 0.15 s, while the clock stays at 360
    // ticks and so on b's second key.
    _animator.Step(0.1f);
    EXPECT_FALSE(_animator.Blending());
    EXPECT_EQ(ArmX(), 11);
}

TEST_F(Keys, TheIdleWalkSwitchServesOnlyUndrivenCharacters)
{
    _animator.IdleClip = _animator.Clip = Clip({0, 100});
    // No walk clip is set yet, so moving keeps the idle clip.
    _animator.SetMoving(true);
    EXPECT_EQ(_animator.Clip, _animator.IdleClip);
    _animator.WalkClip = Clip({0, 100}, 3);
    _animator.Driven = true;
    // The call with false in between makes the next call a real change from standing to moving.
    _animator.SetMoving(false);
    _animator.SetMoving(true);
    EXPECT_EQ(_animator.Clip, _animator.IdleClip);
    _animator.Driven = false;
    _animator.SetMoving(false);
    _animator.SetMoving(true);
    EXPECT_EQ(_animator.Clip, _animator.WalkClip);
    EXPECT_TRUE(_animator.Blending());
    // Halfway through the fade, between the idle clip's key 1 and the walk clip's key 4.
    _animator.Step(0.075f);
    EXPECT_NEAR(ArmX(), 2.5, 0.01);
}

} // namespace
} // namespace qel
