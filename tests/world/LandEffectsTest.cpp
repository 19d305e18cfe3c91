/*
 * Checks how a map's land effects become slots, when those slots play, and how the shared list of
 * gate pad positions is kept. Build makes one host under the map root from the effect records;
 * runtime pads join the same slots through EnsureHost. A periodic distance check creates and
 * removes players around the camera. GatePadPositions is static and shared by all hosts, so a host
 * that dies may empty it only while it belongs to the current map.
 */
#include "world/LandEffects.h"
#include "fx/EffectPlayer.h"
#include "testbed/support/LogCapture.h"
#include "tests/world/ActorScene.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testing::ElementsAre;

WldLandEffect Effect(std::string egp, Vec3 at, float scale = 1)
{
    WldLandEffect effect;
    effect.Egp = std::move(egp);
    // Position, turn and scale are packed into one matrix, so the host has to recover the scale
    // from it.
    effect.World = Placement{.Position = at, .Rotation = Euler(0, 90, 0), .Scale = Vec3(scale)}.ToMatrix();
    return effect;
}

class LandEffectsTest : public ActorScene {
protected:
    // With the eye at the origin, an effect's coordinates give its distance directly.
    LandEffectsTest() { Eye().SetPosition({0, 0, 0}); }

    /// Lets the next distance check run.
    void Check() { _driver.Frames(16); }
};

MATCHER_P(Near, expected, "")
{
    // Positions pass through matrices, so they are compared within 0.001 and not exactly.
    return glm::distance(arg, expected) < 1e-3f;
}

TEST_F(LandEffectsTest, BuildSkipsWaterListsGatePadsAndCountsThem)
{
    SceneObject& root = SceneObject::Create("Map_campus");
    // The offset shows that pads are listed in world space: local x 2 becomes 102.
    root.SetPosition({100, 0, 0});
    testbed::LogCapture log;
    // Of five records the waterfall is dropped and four get slots, even the one without a name. A
    // "gates" folder does not make a pad; the file name has to.
    LandEffects* host = LandEffects::Build({Effect("WaterFall.egp", {}), Effect("practice_hit.egp", {1, 0, 0}),
                                            Effect("fx\\PRACTICE_Gate.egp", {2, 0, 0}),
                                            Effect("gates/practice_hit.egp", {3, 0, 0}), Effect("", {4, 0, 0})},
                                           root);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->Object().Parent(), &root);
    EXPECT_TRUE(log.Has("[MAP] land effects: 4 (1 water skipped, 1 gate pads)"));
    EXPECT_EQ(host->Slots().size(), 4u);
    EXPECT_THAT(LandEffects::GatePadPositions, ElementsAre(Near(Vec3(102, 0, 0))));

    // With water alone the host still exists but has no slots, and the pad from the build before
    // is cleared. Null comes back just for an empty list of records.
    testbed::LogCapture allWater;
    ASSERT_NE(LandEffects::Build({Effect("water1.egp", {}), Effect("WATER2.egp", {})}, root), nullptr);
    EXPECT_TRUE(allWater.Has("[MAP] land effects: 0 (2 water skipped, 0 gate pads)"));
    EXPECT_TRUE(LandEffects::GatePadPositions.empty());
    EXPECT_EQ(LandEffects::Build({}, root), nullptr);
}

TEST_F(LandEffectsTest, GatePadNamesAreJudgedByTheirFilePart)
{
    // Upper and lower case count the same, and both kinds of slash end a folder name.
    for (const char* pad : {"gate.egp", "World_GATE.egp", "a/b\\xGaTe_1.egp"})
        EXPECT_TRUE(LandEffects::IsGatePadEgp(pad)) << pad;
    for (const char* other : {"", "gate/fire.egp", "gates\\fire.egp", "gat.egp"})
        EXPECT_FALSE(LandEffects::IsGatePadEgp(other)) << other;
}

TEST_F(LandEffectsTest, PlaysOnlyWithinReachOfTheCameraAndStartsOverWhenARunEnds)
{
    SceneObject& root = SceneObject::Create("Map_campus");
    // 499 is within reach and exactly 500 is not, so the limit itself is excluded.
    LandEffects& host = *LandEffects::Build(
        {Effect("practice_hit.egp", {499, 0, 0}, 2), Effect("practice_hit.egp", {0, 0, 500})}, root);
    Check();
    EffectPlayer* near = host.Slots()[0].Player.Get();
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(host.Slots()[1].Player.Get(), nullptr); // exactly 500 away
    EXPECT_EQ(near->Object().Parent(), &host.Object());
    EXPECT_FLOAT_EQ(near->Scale, 2);
    EXPECT_FALSE(near->IsLooping());

    // The hit's run is short: it ends, and the next check starts it again.
    _driver.Frames(120);
    // The slot is read again because near may point to a player that has ended.
    EXPECT_NE(host.Slots()[0].Player.Get(), nullptr);

    // From x -10 the effects are 509 and about 500.1 away, so both are out of reach.
    Eye().SetPosition({-10, 0, 0});
    Check();
    EXPECT_EQ(host.Slots()[0].Player.Get(), nullptr);
    EXPECT_EQ(host.Object().Children().size(), 0u);
}

TEST_F(LandEffectsTest, RuntimePadsLoopAndClearingThemKeepsTheMapsOwnPads)
{
    SceneObject& root = SceneObject::Create("Map_campus");
    LandEffects::Build({Effect("practice_gate.egp", {5, 0, 0})}, root);
    LandEffects& host = LandEffects::EnsureHost();
    EXPECT_EQ(host.Object().Parent(), &root);

    // Scale 0 is raised to 0.01. The second call gets a slot but no place in the pad list, as its
    // name is no gate's; the third has no name and gets neither. That leaves 1 + 2 = 3 slots.
    host.AddRuntimeGatePad("practice_gate.egp", {0, 0, 7}, NoRotation, 0);
    host.AddRuntimeGatePad("practice_hit.egp", {0, 0, 8}, NoRotation, 1);
    host.AddRuntimeGatePad("", {0, 0, 9}, NoRotation, 1);
    EXPECT_EQ(host.Slots().size(), 3u);
    EXPECT_EQ(host.Slots()[1].Def.Name, "buggy");
    EXPECT_THAT(LandEffects::GatePadPositions, ElementsAre(Near(Vec3(5, 0, 0)), Near(Vec3(0, 0, 7))));
    Check();
    EffectPlayer* pad = host.Slots()[1].Player.Get();
    ASSERT_NE(pad, nullptr);
    EXPECT_FLOAT_EQ(pad->Scale, 0.01f);
    EXPECT_TRUE(pad->IsLooping());

    host.ClearRuntimePads();
    EXPECT_EQ(host.Slots().size(), 1u);
    // Read before another frame runs, while the destroyed object can still be asked.
    EXPECT_TRUE(pad->Object().IsDestroyed());
    EXPECT_THAT(LandEffects::GatePadPositions, ElementsAre(Near(Vec3(5, 0, 0))));
}

TEST_F(LandEffectsTest, OnlyTheCurrentMapsHostEmptiesThePadList)
{
    SceneObject& old = SceneObject::Create("Map_campus");
    LandEffects::Build({Effect("practice_gate.egp", {1, 0, 0})}, old);
    // A map change within one frame: the new map fills the list, the old one dies at the frame's end.
    SceneObject& next = SceneObject::Create("Map_meadow");
    LandEffects::Build({Effect("practice_gate.egp", {2, 0, 0})}, next);
    // The old host goes after the new list is filled; if it emptied the list regardless, the new
    // map would lose its pads.
    old.Destroy();
    _driver.Frames();
    EXPECT_THAT(LandEffects::GatePadPositions, ElementsAre(Near(Vec3(2, 0, 0))));

    next.Destroy();
    _driver.Frames();
    EXPECT_TRUE(LandEffects::GatePadPositions.empty());

    // Without a map root the host stands at the top of the scene.
    EXPECT_EQ(LandEffects::EnsureHost().Object().Parent(), nullptr);
}

} // namespace
} // namespace qel::test
