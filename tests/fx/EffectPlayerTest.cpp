/*
 * Checks effects end to end: a test builds a node tree from property structs, stores it with Put()
 * under a file name, starts it with EffectPlayer::Play() or the pool, and looks at what comes out.
 * Drawing tests advance the whole engine with Run() and Frame() and measure the returned image
 * with Lit() and Centre(). Timing tests call Step() on the player itself, so the step sizes decide
 * exactly which moment is examined. The helpers at the top build the sprites, sub-effect carriers
 * and table of kinds that the tests share. The live count of the pool and the switches on
 * EffectPlayer are static, so they reach beyond a single player.
 */
#include "character/SoundFx.h"
#include "engine/physics/BoxCollider.h"
#include "fx/BlurInst.h"
#include "fx/EffectAssets.h"
#include "fx/EffectPlayerPool.h"
#include "fx/MoveTargetInst.h"
#include "fx/PartInst.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"
#include "testbed/support/LogCapture.h"
#include "tests/fx/FxScene.h"

#include <algorithm>
#include <cstdlib>
#include <gmock/gmock.h>

namespace qel::test {

// Pictures are written when QEL_SHOTS names a folder; without it getenv returns null and the call
// does nothing. The extension is appended to the name as given, so "kind_mesh.egp" becomes
// "kind_mesh.egp.png".
void FxScene::Save(const Image& image, std::string_view name)
{
    if (const char* folder = std::getenv("QEL_SHOTS"))
        Files::Write(Path(folder) / (std::string(name) + ".png"), ImageCodec::EncodePng(image));
}

namespace {

using testbed::FxNode;

// The life in seconds is what most callers vary: it decides how long the player runs, and a sprite
// that outlives its parent node keeps the player going after that node has ended.
SequenceProp Sprite(float life = 1)
{
    return Billboard("practice_spark.tga", 4, life);
}

/// A particle node whose particles carry `sub` for their lives.
ParticleProp Carrier(std::string sub, float life, float perSecond, float particleLife)
{
    // The node lives for `life` seconds and gives off `perSecond` particles a second, each living
    // `particleLife`. For example (0.1, 50, 0.5) gives about 5 particles, the last of them gone
    // some 0.6 s after the start.
    ParticleProp p;
    p.Life = life;
    p.PerSecond = perSecond;
    p.PLife = particleLife;
    p.SizeStart = 1;
    p.Alpha = testbed::Flat(1);
    p.Texture = "practice_spark.tga";
    p.Flags = ParticleProp::UseNewEff;
    p.SubEffect = std::move(sub);
    return p;
}

// One row of the table behind the drawing test. Name also becomes part of the effect's file name,
// so two rows must not share one.
struct KindCase {
    const char* Name;
    // A function rather than a finished list, so the nodes are built when the case is run.
    std::function<std::vector<testbed::EgpNode>()> Nodes;
    /// Where the drawing must be, in world space.
    Vec3 Where;
};

// Each row has to suit the same timetable: visible 0.5 s after the start, centred on Where at that
// moment, and over 1.2 s later. For nodes that move, Where is therefore the place reached after
// half a second, not the starting point.
std::vector<KindCase> Kinds()
{
    std::vector<KindCase> cases;
    cases.push_back({"sequence", [] { return std::vector{FxNode(Sprite())}; }, {0, 0, 0}});
    cases.push_back({"ground",
                     [] {
                         GroundProp g;
                         g.Size = testbed::Flat(6);
                         g.Alpha = testbed::Flat(1);
                         g.Texture = "practice_ring.tga";
                         return std::vector{FxNode(g)};
                     },
                     {0, 0.3f, 0}});
    cases.push_back({"decal",
                     [] {
                         GroundProp g;
                         // Differs from the ground case in this flag alone; it is what makes the
                         // node obey EffectPlayer::DrawLandFx.
                         g.Decal = true;
                         g.Size = testbed::Flat(6);
                         g.Alpha = testbed::Flat(1);
                         g.Texture = "practice_ring.tga";
                         return std::vector{FxNode(g)};
                     },
                     {0, 0.3f, 0}});
    cases.push_back({"particle",
                     [] {
                         ParticleProp p;
                         p.PerSecond = 300;
                         // Almost no speed: within its life of 0.5 s a particle drifts about 0.005
                         // units, so the cloud stays centred on the node.
                         p.Speed = 0.01f;
                         p.SizeStart = p.SizeEnd = 4;
                         p.PLife = 0.5f;
                         p.Alpha = testbed::Flat(1);
                         p.Texture = "practice_spark.tga";
                         return std::vector{FxNode(p)};
                     },
                     {0, 0, 0}});
    cases.push_back({"mesh particle",
                     [] {
                         ParticleProp p;
                         p.Flags = ParticleProp::UseMesh;
                         p.Mesh = "practice_square.x";
                         p.PerSecond = 60;
                         p.Speed = 0.01f;
                         p.SizeStart = p.SizeEnd = 12;
                         p.PLife = 0.5f;
                         p.Alpha = testbed::Flat(1);
                         return std::vector{FxNode(p)};
                     },
                     {0, 0, 0}});
    cases.push_back({"mesh",
                     [] {
                         MeshProp m;
                         m.Flags = MeshProp::UseScale;
                         m.MeshFile = "practice_square.x";
                         m.Size = testbed::Flat(10);
                         m.Alpha = testbed::Flat(1);
                         return std::vector{FxNode(m)};
                     },
                     {0, 0, 0}});
    cases.push_back({"blur",
                     [] {
                         MoveRotateProp spin;
                         spin.Velocity = {4, 0, 0};
                         BlurProp b;
                         // The parent carries the node along x at 4 units a second. Starting at
                         // -2, it stands at -2 + 4 * 0.5 = 0 when the picture is taken, which
                         // keeps the trail near the expected centre.
                         b.Local[3] = {-2, 0, 0, 1};
                         b.LengthStart = b.LengthEnd = 0.5f;
                         b.AlphaEnd = 1;
                         b.TrailLife = 1;
                         b.Texture = "practice_spark.tga";
                         return std::vector{FxNode(spin, {FxNode(b)})};
                     },
                     {0, 0, 0}});
    cases.push_back({"lightning",
                     [] {
                         LightningProp l;
                         // The bolt spans the player's position and this point 4 units above it,
                         // so its middle is expected at height 2.
                         l.Local[3] = {0, 4, 0, 1};
                         l.Flags = LightningProp::UseIn;
                         l.WidthIn = 0.4f;
                         l.Alpha = testbed::Flat(1);
                         l.Texture = l.TextureOut = "practice_ring.tga";
                         return std::vector{FxNode(l)};
                     },
                     {0, 2, 0}});
    cases.push_back({"move-rotate",
                     [] {
                         MoveRotateProp r;
                         // 6 units a second for 0.5 s puts the child sprite at x = 3, the place
                         // expected below. The node's life ends at that same moment.
                         r.Velocity = {6, 0, 0};
                         r.Life = 0.5f;
                         SequenceProp s = Sprite();
                         // Smaller than the default of 4.
                         s.Size = testbed::Flat(2);
                         return std::vector{FxNode(r, {FxNode(s)})};
                     },
                     {3, 0, 0}});
    cases.push_back({"move-target",
                     [] {
                         MoveTargetProp m;
                         m.Flags = MoveTargetProp::UseDirect;
                         // With UseDirect the node moves by its velocity and needs no target: 4 *
                         // 0.5 = 2 units up when the picture is taken.
                         m.Velocity = {0, 4, 0};
                         SequenceProp s = Sprite();
                         s.Size = testbed::Flat(2);
                         return std::vector{FxNode(m, {FxNode(s)})};
                     },
                     {0, 2, 0}});
    cases.push_back({"point-light",
                     [] {
                         PointLightProp l;
                         l.Local[3] = {0, 1, 0, 1};
                         l.PowerCurve = testbed::Flat(2);
                         l.Range = testbed::Flat(5);
                         l.Color = {1, 1, 1, 1};
                         return std::vector{FxNode(l)};
                     },
                     {0, 0.25f, 0}});
    return cases;
}

// Every kind that draws, played from an enciphered file, lights the screen where it stands while it lives and
// leaves neither pixels nor objects behind when its run is over.
TEST_F(FxScene, EveryKindDrawsWhereItStandsAndLeavesNothing)
{
    for (const KindCase& kind : Kinds()) {
        SCOPED_TRACE(kind.Name);
        std::string file = std::string("kind_") + kind.Name + ".egp";
        // "mesh particle" holds a space, so its file becomes "kind_mesh_particle.egp".
        std::replace(file.begin(), file.end(), ' ', '_');
        Put(file, 0, kind.Nodes());
        // Counted anew for each kind, so that something left over is blamed on the kind that left
        // it. The empty frame checked next makes sure that the light measured later comes from
        // this player.
        const size_t objectsBefore = _engine.GetScene().ObjectCount();
        EXPECT_EQ(Lit(Frame()), 0);

        EffectPlayer* player = EffectPlayer::Play({.File = file, .Pos = Spot});
        ASSERT_NE(player, nullptr);
        const Image shown = Run(0.5f);
        Save(shown, file);
        EXPECT_GT(Lit(shown), 20);
        const Vec2 centre = Centre(shown);
        // The world position is projected to the screen and compared with the centre of the lit
        // pixels. The 12 pixels of tolerance leave room for shapes that are not symmetrical about
        // their node.
        const Vec2 expected = OnScreen(Spot + kind.Where);
        EXPECT_NEAR(centre.x, expected.x, 12);
        EXPECT_NEAR(centre.y, expected.y, 12);

        Run(1.2f);
        EXPECT_EQ(Lit(Frame()), 0);
        // Dark pixels alone would not prove the end of the run: a player that draws nothing could
        // still be in the scene, so the objects are counted as well.
        EXPECT_EQ(EffectObjects(), 0u);
        EXPECT_EQ(_engine.GetScene().ObjectCount(), objectsBefore);
    }
}

// Decals and point lights share one switch, while a plain ground ring is drawn whatever it says.
// The ring and the decal are the same prop but for the Decal flag, so a difference on screen can
// come from nothing else.
TEST_F(FxScene, LandEffectsOffHideDecalsAndLightsButNotGroundRings)
{
    GroundProp g;
    g.Size = testbed::Flat(6);
    g.Alpha = testbed::Flat(1);
    g.Texture = "practice_ring.tga";
    GroundProp decal = g;
    decal.Decal = true;
    PointLightProp light;
    light.PowerCurve = testbed::Flat(2);
    light.Range = testbed::Flat(5);
    Put("ring.egp", 0, {FxNode(g)});
    Put("land.egp", 0, {FxNode(decal), FxNode(light)});
    // The switch is static, so it holds for both players started below.
    EffectPlayer::DrawLandFx = false;
    EffectPlayer::Play({.File = "land.egp", .Pos = Spot});
    EXPECT_EQ(Lit(Run(0.2f)), 0);
    EffectPlayer::Play({.File = "ring.egp", .Pos = Spot});
    EXPECT_GT(Lit(Run(0.2f)), 20);
}

// The query looks down from the point and gives the main texture of the first thing it meets that
// is not on the ignored layer.
TEST_F(FxScene, GroundTextureIsWhatLiesUnderAPoint)
{
    SceneObject& floor = SceneObject::Create("floor");
    floor.Add<BoxCollider>(Vec3(10, 1, 10));
    SequenceProp r;
    r.Texture = "practice_ring.tga";
    auto material = EffectAssets::Material(r);
    floor.Add<MeshRenderer>(testbed::Square(), std::vector{material});
    SceneObject& ghost = SceneObject::Create("ghost");
    ghost.SetLayer(EffectPlayer::IgnoreRaycastLayer);
    // The ghost hangs between the query point at height 5 and the floor at 0. If its layer were
    // not skipped it would be hit first, and having no renderer it could not supply the floor's
    // texture.
    ghost.SetPosition({0, 2, 0});
    ghost.Add<BoxCollider>(Vec3(10, 1, 10));
    EXPECT_EQ(EffectPlayer::GroundTexture({0, 5, 0}), material->MainTexture());
    // At x = 20 the point is beyond the edge of the floor; with nothing below, the answer is null.
    EXPECT_EQ(EffectPlayer::GroundTexture({20, 5, 0}), nullptr);
}

// Plays the practice files rather than files built here. The player stands 4 units left of Spot
// and the target 4 units right, so effects that fly have 8 units to cross within the view.
TEST_F(FxScene, PracticeEffectsPlay)
{
    SceneObject& target = SceneObject::Create("target");
    target.SetPosition(Spot + Vec3(4, 0, 0));
    for (const char* file : {"practice_hit.egp", "practice_projectile.egp", "practice_buff.egp", "practice_gate.egp",
                             "practice_death.egp"}) {
        SCOPED_TRACE(file);
        EffectPlayer* player =
            EffectPlayer::Play({.File = file, .Pos = Spot + Vec3(-4, 0, 0), .Target = &target, .MaxDuration = 60});
        ASSERT_NE(player, nullptr);
        const Image shown = Run(0.25f);
        Save(shown, file);
        EXPECT_GT(Lit(shown), 20);
        // The cap of 60 s may let an effect run on, so it is ended by hand. One frame passes for
        // the destruction to take effect before the next is checked for darkness.
        player->Object().Destroy();
        Frame();
        EXPECT_EQ(Lit(Frame()), 0);
    }
}

// A duration comes from the node that ends last, with a lower bound and a cap. A sprite of 0.1 s
// still gets 0.2 s, and one of 10 s is cut to 6 unless the request raises MaxDuration.
TEST_F(FxScene, DurationsFollowTheLongestNodeAndTheCap)
{
    Put("short.egp", 0, {FxNode(Sprite(0.1f))});
    Put("long.egp", 0, {FxNode(Sprite(10))});
    EXPECT_FLOAT_EQ(EffectPlayer::Play({.File = "short.egp"})->Duration(), 0.2f);
    EXPECT_FLOAT_EQ(EffectPlayer::Play({.File = "long.egp"})->Duration(), 6);
    // A particle node's last particles outlive it by their longest life.
    ParticleProp sparks = Carrier("", 1, 10, 0.5f);
    // The variation counts in full: 1 s of node life + 0.5 s of particle life + 0.2 s of variation
    // = 1.7 s.
    sparks.PLifeVar = 0.2f;
    Put("sparks.egp", 0, {FxNode(sparks)});
    EXPECT_FLOAT_EQ(EffectPlayer::Play({.File = "sparks.egp"})->Duration(), 1.7f);

    SceneObject& body = SceneObject::Create("body");
    // Both players use the same file and the same cap; following an object is what makes the first
    // one loop.
    EffectPlayer* follows = EffectPlayer::Play({.File = "long.egp", .Follow = &body, .MaxDuration = 60});
    EffectPlayer* alone = EffectPlayer::Play({.File = "long.egp", .MaxDuration = 60});
    EXPECT_TRUE(follows->IsLooping());
    EXPECT_FALSE(alone->IsLooping());
    EXPECT_FLOAT_EQ(alone->Duration(), 10);
    EXPECT_EQ(EffectPlayer::Play({.File = "missing.egp"}), nullptr);
}

// An effect that does not fly still reports an arrival, late in its run. The 1 s sprite arrives at
// 0.85 s. The 0.1 s sprite runs for 0.2 s and arrives at 0.2, not at 0.85 * 0.2 = 0.17.
TEST_F(FxScene, ArrivedFiresLateWithoutFlight)
{
    Put("one.egp", 0, {FxNode(Sprite(1))});
    Put("short.egp", 0, {FxNode(Sprite(0.1f))});
    for (const auto& [file, when] : {std::pair{"one.egp", 0.85f}, std::pair{"short.egp", 0.2f}}) {
        EffectPlayer* player = EffectPlayer::Play({.File = file});
        int fired = 0;
        float at = 0;
        // Counts the calls and notes the player's age at the last one, so both a repeated and a
        // mistimed arrival show up.
        player->Arrived = [&] { ++fired, at = player->Age(); };
        // Steps of 5 ms: the arrival comes within one of them.
        for (int i = 0; i < 200; ++i)
            player->Step(0.005f);
        EXPECT_EQ(fired, 1);
        // The callback can come up to one step after the due time, so the tolerance is one step of
        // 0.005 s and a little for rounding.
        EXPECT_NEAR(at, when, 0.0051f);
    }
}

// A projectile arrives exactly once: when it reaches its target, and also when the target is gone on the way,
// in which case it stays where it was and arrives late in its run.
TEST_F(FxScene, ProjectileArrivesOnceAlsoWhenItsTargetVanishes)
{
    SceneObject& target = SceneObject::Create("target");
    target.SetPosition({320, 0, 0});
    EffectPlayer* flying = EffectPlayer::Play({.File = "practice_projectile.egp", .Target = &target});
    ASSERT_NE(flying, nullptr);
    // 320 units in 2 s, a speed of 160 units a second. The run must last beyond the flight, or the
    // player could end before it arrives.
    EXPECT_FLOAT_EQ(flying->Travel(), 2);
    EXPECT_GE(flying->Duration(), 2.05f);
    int fired = 0;
    flying->Arrived = [&] { ++fired; };
    // 78 steps of 0.025 s make 1.95 s, just short of the 2 s flight. The step of 0.075 s that
    // follows leads to 2.025 s and crosses the moment of arrival.
    for (int i = 0; i < 78; ++i)
        flying->Step(0.025f);
    EXPECT_EQ(fired, 0);
    flying->Step(0.075f);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(flying->RootPosition().x, 320, 1e-3f);
    // Another half second shows that staying at the target does not report the arrival again.
    for (int i = 0; i < 20; ++i)
        flying->Step(0.025f);
    EXPECT_EQ(fired, 1);

    SceneObject& runner = SceneObject::Create("runner");
    runner.SetPosition({320, 0, 0});
    EffectPlayer* lost = EffectPlayer::Play({.File = "practice_projectile.egp", .Target = &runner});
    int lostFired = 0;
    lost->Arrived = [&] { ++lostFired; };
    // Half a second, a quarter of the flight, so the target disappears while the projectile is
    // well under way.
    for (int i = 0; i < 20; ++i)
        lost->Step(0.025f);
    runner.Destroy();
    Frame();
    // Read after the frame, because that frame may move the player too; from here on the position
    // must not change.
    const Vec3 stopped = lost->RootPosition();
    // Up to 5 s of steps, ended early once the player is marked as destroyed. The arrival has to
    // come before that, since the run would otherwise end without telling its caller.
    for (int i = 0; i < 200 && !lost->Object().IsDestroyed(); ++i)
        lost->Step(0.025f);
    EXPECT_EQ(lostFired, 1);
    EXPECT_EQ(lost->RootPosition(), stopped);
}

// Here the node does the homing and the player itself stays put, which is why Travel() is not
// positive although a target is given.
TEST_F(FxScene, AMoveTargetNodeHomesOverItsLifeAndStartsItsAfterEffectWhereItEnds)
{
    MoveTargetProp homing;
    homing.Flags = MoveTargetProp::UseTarget | MoveTargetProp::UseAfterEffect;
    homing.AfterEffect = "practice_hit.egp";
    homing.Life = 1;
    // The child sprite lives 2 s and the node 1 s, so the player is still running after the node
    // has reached its end. The later steps depend on that.
    Put("homing.egp", 0, {FxNode(homing, {FxNode(Sprite(2))})});
    SceneObject& target = SceneObject::Create("Target");
    target.SetPosition({20, 0, 0});
    EffectPlayer* player =
        EffectPlayer::Play({.File = "homing.egp", .Target = &target, .TargetOffset = {0, 2, 0}, .MaxDuration = 6});
    ASSERT_TRUE(player);
    EXPECT_LE(player->Travel(), 0);
    // The cast gives null if the first instance is of another kind, which the assertion below
    // catches before the pointer is used.
    const auto* node = dynamic_cast<const EffectPlayer::MoveTargetInst*>(player->Instances().front().get());
    ASSERT_TRUE(node);
    player->Step(0);
    player->Step(0.5f);
    // Half of its life: half way from where it started to the target and its offset.
    EXPECT_LT(glm::distance(Vec3(node->World[3]), Vec3(10, 1, 0)), 1e-4f);
    // After-effects are found as top-level objects named "Eff_" and the file name, so they are
    // players of their own and not children of the homing one.
    const auto afterEffects = [this] {
        std::vector<const EffectPlayer*> found;
        for (const SceneObject* object : _engine.GetScene().TopLevel())
            if (const auto* after = object->Get<EffectPlayer>(); after && object->Name() == "Eff_practice_hit.egp")
                found.push_back(after);
        return found;
    };
    EXPECT_TRUE(afterEffects().empty());
    // The age is now 1.1 s, past the node's life of 1 s. The node stops on the target plus its
    // offset, (20, 0, 0) + (0, 2, 0), instead of running on beyond it.
    player->Step(0.6f);
    EXPECT_LT(glm::distance(Vec3(node->World[3]), Vec3(20, 2, 0)), 1e-4f);
    ASSERT_EQ(afterEffects().size(), 1u);
    EXPECT_LT(glm::distance(afterEffects()[0]->RootPosition(), Vec3(20, 2, 0)), 1e-4f);
    // Once only, however long the node stays at its end.
    player->Step(0.3f);
    EXPECT_EQ(afterEffects().size(), 1u);
}

// Some requests stay in place whatever else they ask for: the contact slash ignores ForceFly, and
// an effect that follows an object ignores its target. The hit effect is the counterexample, as
// ForceFly with a target does make it fly.
TEST_F(FxScene, SlashesAndFollowsDoNotFly)
{
    SceneObject& target = SceneObject::Create("target");
    target.SetPosition({100, 0, 0});
    SceneObject& body = SceneObject::Create("body");
    Put("FCB112.egp", 0x6000, {FxNode(Sprite())});
    EXPECT_EQ(EffectPlayer::Play({.File = "FCB112.egp", .Target = &target, .ForceFly = true})->Travel(), 0);
    EXPECT_EQ(EffectPlayer::Play({.File = "practice_projectile.egp", .Follow = &body, .Target = &target})->Travel(), 0);
    EXPECT_GT(EffectPlayer::Play({.File = "practice_hit.egp", .Target = &target, .ForceFly = true})->Travel(), 0);
    // Neither the folder nor the case of the letters matters when the name is compared.
    EXPECT_TRUE(EffectPlayer::IsContactMeleeSlashEgp("effect/fcb112.EGP"));
    EXPECT_FALSE(EffectPlayer::IsFlagNoneSlashEgp("skill_shock.egp"));
    EXPECT_FALSE(EffectPlayer::IsFlagNoneSlashEgp(""));
}

// An effect needs aiming along +x if it travels that way fast enough or reaches far enough along
// x. Travel is judged against a speed: 50 passes the limit of 40, while a node with the default
// velocity does not.
TEST_F(FxScene, PlusXTravelAimsSlashesAlongTheFacing)
{
    MoveRotateProp travel;
    travel.Velocity = {50, 0, 0};
    Put("slash.egp", 0, {FxNode(travel, {FxNode(Sprite())})});
    Put("slow.egp", 0, {FxNode(MoveRotateProp{}, {FxNode(Sprite())})});
    EXPECT_TRUE(EffectPlayer::HasMoveRotatePlusXTravel("slash.egp", 40));
    EXPECT_TRUE(EffectPlayer::IsFlagNoneSlashEgp("slash.egp"));
    EXPECT_TRUE(EffectPlayer::NeedsPlusXAim("slash.egp"));
    EXPECT_FALSE(EffectPlayer::NeedsPlusXAim("slow.egp"));
    // This test stores no file of that name before asking.
    EXPECT_TRUE(EffectPlayer::NeedsPlusXAim("KJH.egp"));
    // So does a group with a node standing 4 or more units from its parent along x.
    for (const auto& [x, aims] : {std::pair{3.9f, false}, {4.f, true}, {-4.f, true}}) {
        SequenceProp reach = Sprite();
        reach.Local[3].x = x;
        const std::string file = fmt::format("reach_{}.egp", x);
        Put(file, 0, {FxNode(reach)});
        EXPECT_EQ(EffectPlayer::NeedsPlusXAim(file), aims) << x;
    }

    // Facing +z: the slash travels along world +z, not along its own x axis.
    EffectPlayer* player = EffectPlayer::Play({.File = "slash.egp", .Rot = AngleAxis(-90, {0, 1, 0})});
    ASSERT_TRUE(player->MoveRotateWorldPlusX.has_value());
    player->Step(0.5f);
    const Vec3 moved = player->Instances()[0]->World[3];
    // Turning (1, 0, 0) by -90 degrees about y gives (0, 0, 1). The dot product measures the way
    // made in that direction: 50 units a second for 0.5 s is 25.
    const Vec3 facing = AngleAxis(-90, {0, 1, 0}) * Vec3(1, 0, 0);
    EXPECT_NEAR(glm::dot(moved, facing), 25, 0.01f);
}

// Opacity follows AlphaScale directly, while the colour is dimmed less: at 0.4 white keeps 0.61 of
// its brightness. BodyAura dims both further even at full scale, to 0.532 and 0.28, and goes with
// a cap of 16 on the quad size.
TEST_F(FxScene, SoftAuraDimsColourAndOpacity)
{
    Put("one.egp", 0, {FxNode(Sprite())});
    EffectPlayer& player = *EffectPlayer::Play({.File = "one.egp"});
    player.AlphaScale = 0.4f;
    const Color dim = player.SoftAura(Color::White);
    EXPECT_NEAR(dim.R, 0.61f, 1e-5f);
    EXPECT_NEAR(dim.A, 0.4f, 1e-5f);
    player.AlphaScale = 1;
    player.BodyAura = true;
    EXPECT_NEAR(player.SoftAura(Color::White).R, 0.532f, 1e-5f);
    EXPECT_NEAR(player.SoftAura(Color::White).A, 0.28f, 1e-5f);
    EXPECT_FLOAT_EQ(player.QuadCap(), 16);
}

TEST_F(FxScene, HiddenPlayersDrawNothingUntilShownAgain)
{
    // A life of 2 s is far more than the 0.3 s played here, so darkness in the middle comes from
    // Visible and not from the end of the effect.
    Put("one.egp", 0, {FxNode(Sprite(2))});
    EffectPlayer& player = *EffectPlayer::Play({.File = "one.egp", .Pos = Spot});
    EXPECT_GT(Lit(Run(0.1f)), 20);
    player.Visible = false;
    EXPECT_EQ(Lit(Run(0.1f)), 0);
    player.Visible = true;
    EXPECT_GT(Lit(Run(0.1f)), 20);
}

// The sound waits in a list until a step makes it due, and is taken off when it has been handled.
// The file's flag makes the player loop without an object to follow.
TEST_F(FxScene, NeverDieSoundsPlayOnceAndMoveToIgnoresFollowers)
{
    testbed::EgpNode node = FxNode(Sprite(0.3f));
    node.Sound = "whoosh.wav";
    Put("loop.egp", 0x10000, {node});
    EffectPlayer& player = *EffectPlayer::Play({.File = "loop.egp"});
    EXPECT_TRUE(player.IsLooping());
    ASSERT_EQ(player.PendingSounds().size(), 1u);
    player.Step(0.1f);
    EXPECT_TRUE(player.PendingSounds().empty());
    // Two more seconds, several times the sprite's 0.3 s, and the player must still be there.
    for (int i = 0; i < 20; ++i)
        player.Step(0.1f);
    EXPECT_FALSE(player.Object().IsDestroyed());

    SceneObject& body = SceneObject::Create("body");
    EffectPlayer& follower = *EffectPlayer::Play({.File = "loop.egp", .Follow = &body});
    follower.MoveTo({5, 5, 5});
    follower.Step(0.01f);
    // The follower keeps the position of its body at the origin; MoveTo() does not pull it away.
    EXPECT_EQ(follower.RootPosition(), Vec3(0));
}

// A group that names itself as its particles' sub-effect stops after a few generations, and no generation loops
// although the file lives for ever: only the first player, which has an owner, is left.
TEST_F(FxScene, SelfNestingSubEffectsStopAtTheDepthLimitAndNeverLoop)
{
    Put("nest.egp", 0x10000, {FxNode(Carrier("nest.egp", 0.1f, 50, 0.5f))});
    testbed::LogCapture log;
    EffectPlayer::Play({.File = "nest.egp", .Pos = Spot});
    int deepest = 0;
    // 160 frames of 0.05 s are 8 s, long enough for all nested generations to run out. Players are
    // looked up again in each frame because they come and go meanwhile.
    for (int i = 0; i < 160; ++i) {
        Frame(0.05f);
        for (EffectPlayer* sub : _engine.GetScene().FindAll<EffectPlayer>()) {
            deepest = std::max(deepest, sub->Depth());
            if (sub->Depth() > 0)
                EXPECT_FALSE(sub->IsLooping());
        }
    }
    EXPECT_EQ(deepest, EffectPlayer::MaxDepth);
    EXPECT_EQ(EffectObjects(), 1u);
    // Said once for the tree, not for every particle of the deepest generation.
    EXPECT_EQ(log.Count("[EFF] nest.egp nests deeper than 2 effects; not played"), 1);
}

// Every particle node may start its own sub-effects; a group of many such nodes still starts no more than one
// effect's share in all, counted over every generation, and says so once.
TEST_F(FxScene, AGroupOfManyParticleNodesStartsAFixedNumberOfSubEffectsInAll)
{
    // The leaves and the particles carrying them outlive the 0.8 s played in all, so counting the
    // living players also counts the started ones.
    Put("leaf.egp", 0, {FxNode(Sprite(2))});
    // Eight nodes of 24 sub-effects each would start 192.
    Put("burst.egp", 0, std::vector<testbed::EgpNode>(8, FxNode(Carrier("leaf.egp", 0.2f, 400, 1))));
    testbed::LogCapture log;
    EffectPlayer::Play({.File = "burst.egp", .Pos = Spot});
    Run(0.5f, 0.05f);
    // The group itself and its share: 1 + 96 players, although the nodes ask for twice that share.
    EXPECT_EQ(_engine.GetScene().FindAll<EffectPlayer>().size(), 1u + EffectPlayer::MaxStartedEffects);
    EXPECT_EQ(log.Count("[EFF] leaf.egp not played: the effects above it have started 96 already"), 1);

    // Another effect of the same file has a share of its own.
    EffectPlayer::Play({.File = "burst.egp", .Pos = Spot});
    Run(0.3f, 0.05f);
    // Two groups with a full share each, 2 + 2 * 96 = 194. The first group's effects are still
    // alive, so a share common to both would leave the total lower.
    EXPECT_EQ(_engine.GetScene().FindAll<EffectPlayer>().size(), 2u + 2 * EffectPlayer::MaxStartedEffects);
}

// A looping player cut short by its cap restarts its clock while its trail is alive: the trail starts again
// instead of keeping samples from the future that never expire.
TEST_F(FxScene, TrailStartsAgainWhenALoopRestartsItsClock)
{
    MoveRotateProp spin;
    spin.Life = 10;
    spin.Velocity = {5, 0, 0};
    BlurProp b;
    b.Life = 10;
    b.TrailLife = 0.3f;
    b.Texture = "practice_spark.tga";
    Put("trail.egp", 0x10000, {FxNode(spin, {FxNode(b)})});
    EffectPlayer& player = *EffectPlayer::Play({.File = "trail.egp", .MaxDuration = 1});
    // Instances list a parent before its child, so the spin is at 0 and the trail at 1. A cast to
    // a reference throws if the kind is another.
    auto& blur = dynamic_cast<EffectPlayer::BlurInst&>(*player.Instances()[1]);
    for (int i = 0; i < 30; ++i)
        player.Step(1.f / 30);
    const size_t before = blur.Samples().size();
    EXPECT_GT(before, 2u);
    // 30 steps bring the player to its cap of 1 s, and 15 more to about 0.5 s on the restarted
    // clock. An age below 0.6 proves the restart, as it would be 1.5 otherwise.
    for (int i = 0; i < 15; ++i)
        player.Step(1.f / 30);
    EXPECT_LT(player.Age(), 0.6f);
    EXPECT_GT(blur.Samples().size(), 2u);
    // A sample born at 0.9 s on the old clock would look younger than new at age 0.5 and would not
    // reach its 0.3 s of life in time. No sample may therefore be dated after the present age.
    for (const auto& sample : blur.Samples())
        EXPECT_LE(sample.Born, player.Age() + 1e-4f);
}

// Bursts stop at 36 counted players; a request with a target still plays; ended players make room again, and so
// does a scene reload that takes every player with it.
TEST_F(FxScene, BurstStopsAt36AndRecoversAlsoAfterAReload)
{
    SceneObject& target = SceneObject::Create("target");
    target.SetPosition({50, 0, 0});
    // The count belongs to the class and not to this scene, so the numbers below hold only if it
    // starts at 0.
    ASSERT_EQ(EffectPlayerPool::Live(), 0);
    std::vector<EffectPlayer*> burst;
    for (int i = 0; i < 50; ++i)
        if (EffectPlayer* player = EffectPlayerPool::Play({.File = "practice_hit.egp", .Pos = Spot}))
            burst.push_back(player);
    EXPECT_EQ(burst.size(), 36u);
    EXPECT_EQ(EffectPlayerPool::Live(), 36);
    EXPECT_NE(EffectPlayerPool::Play({.File = "practice_hit.egp", .Target = &target}), nullptr);
    // ForceFly passes the cap as a target does, and both players are counted: 36 + 2 = 38.
    EXPECT_NE(EffectPlayerPool::Play({.File = "practice_hit.egp", .ForceFly = true}), nullptr);
    EXPECT_EQ(EffectPlayerPool::Live(), 38);
    EXPECT_EQ(EffectPlayerPool::Play({.File = "missing.egp", .ForceFly = true}), nullptr);
    // A request that fails to start a player must not take up a place in the count.
    EXPECT_EQ(EffectPlayerPool::Live(), 38);

    Run(1.5f);
    EXPECT_EQ(EffectPlayerPool::Live(), 0);
    EXPECT_NE(EffectPlayerPool::Play({.File = "practice_hit.egp"}), nullptr);

    // The hit effect started just above still counts, so 35 of these 40 requests fill the pool up
    // to 36.
    for (int i = 0; i < 40; ++i)
        EffectPlayerPool::Play({.File = "practice_buff.egp", .Pos = Spot});
    EXPECT_EQ(EffectPlayerPool::Live(), 36);
    _engine.GetScene().Reload();
    Frame();
    EXPECT_EQ(EffectPlayerPool::Live(), 0);
    EXPECT_NE(EffectPlayerPool::Play({.File = "practice_hit.egp"}), nullptr);
    // Clearing the scene brings the count down at once, with no frame in between.
    _engine.GetScene().Clear();
    EXPECT_EQ(EffectPlayerPool::Live(), 0);
    // A destruction told once too often leaves the count at 0, so the cap still holds at 36.
    EffectPlayerPool::NotifyDestroyed();
    EXPECT_EQ(EffectPlayerPool::Live(), 0);
}

// A skin-mesh node shows a whole character while it lives, and takes it away with the player; one that cannot be
// built is reported once however long it lives.
TEST_F(FxScene, SkinMeshNodesShowACharacterOrSayOnceWhyNot)
{
    SkinMeshProp golem;
    golem.Life = 1;
    golem.MeshFile = std::string(testbed::PracticeCast::Golem);
    golem.Rotation = {0, 1, 0};
    golem.RotationAngle = 90;
    Put("golem.egp", 0, {FxNode(golem)});
    EffectPlayer* player = EffectPlayer::Play({.File = "golem.egp", .Pos = Spot});
    ASSERT_NE(player, nullptr);
    // Shrinks the whole character to three tenths of its size.
    player->Scale = 0.3f;
    const Image shown = Run(0.5f);
    Save(shown, "kind_skin_mesh.egp");
    EXPECT_GT(Lit(shown), 20);
    // It turns about its axis by its angle in degrees a second.
    ASSERT_EQ(player->Object().Children().size(), 1u);
    const Quat turned = player->Object().Children()[0]->Rotation();
    const Quat expected = AngleAxis(90 * player->Age(), {0, 1, 0});
    // Multiplying by the inverse leaves the difference between the two turns, whose angle is 0
    // when they agree. At an age of about 0.5 s the expected turn is 90 * 0.5 = 45 degrees.
    EXPECT_LT(glm::angle(turned * glm::inverse(expected)), 0.01f) << player->Age();
    Run(1);
    EXPECT_EQ(Lit(Frame()), 0);
    EXPECT_EQ(EffectObjects(), 0u);

    SkinMeshProp broken;
    broken.MeshFile = "nobody.chf";
    Put("nobody.egp", 0, {FxNode(broken)});
    testbed::LogCapture log;
    EffectPlayer::Play({.File = "nobody.egp", .Pos = Spot});
    Run(0.5f);
    // The text is matched up to the colon, which leaves the reason after it open. The half second
    // covers many frames, so a message repeated in each would be counted many times.
    EXPECT_EQ(log.Count("[EFF] skin mesh nobody.chf: "), 1);
}

TEST_F(FxScene, DueSoundsPlayWhereTheEffectIs)
{
    testbed::EgpNode node = FxNode(Sprite(0.3f));
    node.Sound = std::string(testbed::PracticeCast::HitSound);
    Put("loud.egp", 0, {node});
    // The number of sources is static and may include earlier sounds, so the test looks for a rise
    // and not for a fixed number.
    const int before = SoundFx::SourceCount();
    EffectPlayer::Play({.File = "loud.egp", .Pos = Spot});
    Frame();
    EXPECT_GT(SoundFx::SourceCount(), before);
}

} // namespace
} // namespace qel::test
