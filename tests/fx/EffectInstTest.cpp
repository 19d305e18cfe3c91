/*
 * Runs single effect nodes by hand, without a file or a playing effect, and checks the geometry,
 * colours and particles they produce. The fixture copies a record, builds an instance on the copy
 * and initialises it with one shared owner; a test then sets the node's matrix where it matters
 * and calls Draw with an age, a time step and an optional camera. Results are read from the
 * instance's mesh, whose quads keep one corner order that many measurements rely on. Settings
 * changed on the owner or in static switches outlive a single instance, so the tests put them back
 * where later steps depend on them.
 */
#include "fx/BlurInst.h"
#include "fx/EffectAssets.h"
#include "fx/GroundInst.h"
#include "fx/LightningInst.h"
#include "fx/MeshInst.h"
#include "fx/PartInst.h"
#include "fx/PointLightInst.h"
#include "fx/RotInst.h"
#include "fx/SeqInst.h"
#include "platform/Files.h"
#include "testbed/support/LogCapture.h"
#include "tests/fx/FxScene.h"

#include <cmath>
#include <limits>

namespace qel::test {
namespace {

/// An instance of a record, owned by a player of an empty group, outside any file.
class Insts : public FxScene {
protected:
    // Created on first use and then shared by the instances of the test. The scene object holds
    // the player and the fixture keeps a plain pointer, so that object must live as long as the
    // instances. Its name "Eff_test" lets a test leave it out when counting players.
    EffectPlayer& Owner()
    {
        if (!_owner)
            _owner = &SceneObject::Create("Eff_test").Add<EffectPlayer>(std::make_shared<EffectGroup>());
        return *_owner;
    }
    // The record is copied, so a test may go on changing its own record for the next instance
    // without touching earlier ones. The instance refers to the copy, which sits behind a
    // unique_ptr and so keeps its address when the vector grows. Init must run before the first
    // Draw, and the returned reference stays valid until the fixture goes.
    template <class Kind, class Record>
    Kind& Make(const Record& record)
    {
        _records.push_back(std::make_unique<Record>(record));
        auto inst = std::make_unique<Kind>(static_cast<const Record&>(*_records.back()));
        inst->Init(Owner());
        _insts.push_back(std::move(inst));
        return static_cast<Kind&>(*_insts.back());
    }

    EffectPlayer* _owner = nullptr;
    std::vector<std::unique_ptr<EffBase>> _records;
    // Declared after the records so that it is destroyed before them: the instances refer to the
    // records.
    std::vector<std::unique_ptr<EffectPlayer::Inst>> _insts;
};

TEST_F(Insts, LifeFractionAndSpriteCells)
{
    EffBase r;
    r.Begin = 1;
    r.Life = 0;
    // The instance reads the record by reference, so the later changes to r act on it directly. A
    // life of 0 counts as fully elapsed instead of being divided by.
    EffectPlayer::Inst still(r);
    EXPECT_EQ(still.T(0), 1);
    r.Life = 2;
    // Age 0.5 lies before the begin of 1, so the fraction is held at 0. The end is 1 + 2 = 3 and
    // still counts as alive.
    EXPECT_EQ(still.T(0.5f), 0);
    EXPECT_TRUE(still.Alive(1));
    EXPECT_TRUE(still.Alive(3));
    EXPECT_FALSE(still.Alive(3.01f));

    r.Begin = 0;
    r.Cols = 4;
    r.Rows = 1;
    r.AniTime = 0.1f;
    struct Case {
        float Age;
        bool Loop;
        int Cell;
    };
    // At 0.1 s per cell, 0.35 s is step 3. Step 4 wraps to cell 0 without looping; with looping
    // the cells run 0 1 2 3 2 1 and repeat, so steps 4, 6 and 7 give cells 2, 0 and 1.
    for (const Case c : {Case{0.35f, false, 3}, Case{0.45f, false, 0}, Case{0.45f, true, 2}, Case{0.65f, true, 0},
                         Case{0.75f, true, 1}}) {
        EXPECT_EQ(still.Frame(c.Age, c.Loop), c.Cell) << c.Age << " " << c.Loop;
    }
    r.AniTime = 0;
    // A cell time of 0 must not be divided by; a small positive time takes its place, and 0.011 s
    // lands on cell 2.
    EXPECT_EQ(still.Frame(0.011f, false), 2);
    // Damaged files: sizes that overflow 32 bits and ages that are not numbers give a cell, not a crash.
    r.Cols = r.Rows = 70000;
    // The sheet has 70000 x 70000 = 4.9 billion cells, more than 32 bits hold, and the huge age
    // must not turn into a negative cell either.
    EXPECT_GE(still.Frame(1e30f, false), 0);
    EXPECT_EQ(still.Frame(std::numeric_limits<float>::quiet_NaN(), true), 0);
}

TEST_F(Insts, QuadCellsAndWidenedBounds)
{
    SequenceProp r;
    r.Texture = "practice_spark.tga";
    auto& inst = Make<EffectPlayer::SeqInst>(r);
    inst.Begin();
    inst.Quad({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, Color::White, 0, 1, 1);
    // Corners come as upper left, upper right, lower left, lower right, with v = 1 at the top.
    // Other tests use this order: corner 1 minus corner 0 is the width, corner 0 minus corner 2
    // the height.
    EXPECT_EQ(inst.UV, (std::vector<Vec2>{{0, 1}, {1, 1}, {0, 0}, {1, 0}}));
    EXPECT_EQ(inst.I, (std::vector<uint32_t>{0, 1, 2, 2, 1, 3}));
    inst.Flush();
    EXPECT_NEAR(inst.Renderer->LocalBounds()->Size().x, 24, 1e-4f);

    inst.Begin();
    inst.Quad({0, 0, 0}, {30, 0, 0}, {0, 30, 0}, Color::White, 5, 4, 2);
    // Cell 5 of a 4 x 2 sheet is column 1, row 1 counted from the top, so its upper left corner is
    // u = 1/4 and v = 1 - 1/2.
    EXPECT_EQ(inst.UV[0], Vec2(0.25f, 0.5f));
    inst.Flush();
    EXPECT_NEAR(inst.Renderer->LocalBounds()->Size().x, 30 * std::sqrt(2.f) + 8, 1e-3f);
    // A frame without quads must clear the mesh, or the last drawn shape would stay on screen.
    inst.Begin();
    inst.Flush();
    EXPECT_TRUE(inst.Mesh->Vertices().empty());
}

TEST_F(Insts, ParticlesEmitAtTheirRateWithinTheirCaps)
{
    ParticleProp r;
    r.Life = 100;
    r.PerSecond = 10;
    r.PLife = 50;
    r.SizeStart = 1;
    r.Alpha = testbed::Flat(1);
    auto& slow = Make<EffectPlayer::PartInst>(r);
    // Each frame earns 10/60 of a particle. The fraction is carried over, so 12 frames, or 0.2 s,
    // give 2; rounding per frame would give 0 or 12.
    for (int frame = 1; frame <= 12; ++frame)
        slow.Draw(frame / 60.f, 1.f / 60, nullptr);
    EXPECT_EQ(slow.Parts().size(), 2u);

    r.PerSecond = 100000;
    auto& flood = Make<EffectPlayer::PartInst>(r);
    // The rate asks for about 1667 births a frame, but one Draw adds at most 200 and the node
    // stops at 400, which the third Draw confirms.
    flood.Draw(0.1f, 1.f / 60, nullptr);
    EXPECT_EQ(flood.Parts().size(), 200u);
    flood.Draw(0.2f, 1.f / 60, nullptr);
    flood.Draw(0.3f, 1.f / 60, nullptr);
    EXPECT_EQ(flood.Parts().size(), 400u);
    // dt 0: nothing is born and nothing moves.
    const Vec3 before = flood.Parts()[0].Pos;
    flood.Draw(0.4f, 0, nullptr);
    EXPECT_EQ(flood.Parts().size(), 400u);
    EXPECT_EQ(flood.Parts()[0].Pos, before);

    // An infinite rate must not reach an integer conversion or an endless loop; the cap per Draw
    // still bounds it.
    r.PerSecond = std::numeric_limits<float>::infinity();
    auto& broken = Make<EffectPlayer::PartInst>(r);
    broken.Draw(0.1f, 1.f / 60, nullptr);
    EXPECT_LE(broken.Parts().size(), 200u);

    // With no variation the life would be 0 or 100 s; Spawn holds it between 0.05 and 30 s, so
    // neither a division by zero nor an almost endless particle arises.
    for (const float life : {0.f, 100.f}) {
        r.PLife = life;
        r.PLifeVar = 0;
        auto& lives = Make<EffectPlayer::PartInst>(r);
        const float l = lives.Spawn(false).Life;
        EXPECT_GE(l, 0.05f);
        EXPECT_LE(l, 30.f);
    }
}

TEST_F(Insts, SubEffectsStopAt24)
{
    Put("spark.egp", 0, {testbed::FxNode(SequenceProp{})});
    ParticleProp r;
    r.Flags = ParticleProp::UseNewEff;
    r.SubEffect = "spark.egp";
    auto& inst = Make<EffectPlayer::PartInst>(r);
    // The limit counts starts over the instance's whole life. The 25th request returns null and
    // leaves the count at 24.
    for (int i = 0; i < 24; ++i)
        EXPECT_NE(inst.StartSub(Spot), nullptr);
    EXPECT_EQ(inst.StartSub(Spot), nullptr);
    EXPECT_EQ(inst.SubsStarted(), 24);
}

TEST_F(Insts, MeshScaleAndVisibility)
{
    MeshProp r;
    r.Flags = MeshProp::UseScale;
    r.Size = testbed::Flat(5);
    auto& flat = Make<EffectPlayer::MeshInst>(r);
    // The size curve is multiplied by 0.2: a flat 5 gives scale 1, and the start value of 1 in the
    // next curve gives 0.2.
    EXPECT_NEAR(Placement::FromMatrix(flat.Compute(Mat4(1), 0.5f)).Scale.x, 1, 1e-5f);
    r.Size = {.Rate1 = 0, .Rate2 = 100, .Start = 1, .Mid1 = 1, .Mid2 = 2, .End = 2};
    auto& grows = Make<EffectPlayer::MeshInst>(r);
    EXPECT_NEAR(Placement::FromMatrix(grows.Compute(Mat4(1), 0)).Scale.x, 0.2f, 1e-5f);
    EXPECT_NEAR(Placement::FromMatrix(grows.Compute(Mat4(1), 1)).Scale.x, 1.2f, 1e-5f);

    // A quarter turn a second, about the y axis unless the type asks for x (4) or z (6).
    r.Flags = MeshProp::UseRotate;
    r.RotationAngle = 1.5708f;
    // Types 0 and 5 both turn about y. The angle is a rate in radians, 1.5708 being a quarter
    // turn, so at age 1 the turn takes +x to -z about y, +y to +z about x, and +x to +y about z.
    for (const auto& [type, probe, turned] : {std::tuple{0, Vec3(1, 0, 0), Vec3(0, 0, -1)},
                                              {4, Vec3(0, 1, 0), Vec3(0, 0, 1)},
                                              {5, Vec3(1, 0, 0), Vec3(0, 0, -1)},
                                              {6, Vec3(1, 0, 0), Vec3(0, 1, 0)}}) {
        r.RotationType = type;
        auto& spins = Make<EffectPlayer::MeshInst>(r);
        EXPECT_LT(glm::distance(TransformVector(spins.Compute(Mat4(1), 1), probe), turned), 1e-3f) << type;
    }
}

TEST_F(Insts, MeshesBlendTheirThreeKeysAndPlayCellsUpward)
{
    // Three squares of one vertex count, of half sizes 1, 2 and 3.
    for (const int size : {1, 2, 3}) {
        // The half size is formatted as text because it goes into a text mesh file. Vertex 1 of
        // each file has its x at this half size, so that coordinate alone shows the blend later.
        const std::string half = fmt::format("{}.0", size);
        Files::Write(_data.Path() / "Data" / "effect" / fmt::format("key{}.x", size),
                     AsBytes(fmt::format("xof 0303txt 0032\nMesh k {{ 4; -{0};0.0;0.0;, {0};0.0;0.0;, 0.0;0.0;{0};, "
                                         "0.0;1.0;0.0;; 2; 3;0,1,2;, 3;0,2,3;; }}\n",
                                         half)));
    }
    AssetPaths::Reset();
    MeshProp r;
    r.Flags = MeshProp::UseBlendMesh | MeshProp::UseSequence;
    r.MeshFile = "key1.x";
    r.MeshFile1 = "key2.x";
    r.MeshFile2 = "key3.x";
    r.MorphLoops = 1;
    r.Life = 2;
    r.Cols = 4;
    r.Rows = 2;
    r.AniTime = 0.1f;
    r.Alpha = testbed::Flat(1);
    auto& morph = Make<EffectPlayer::MeshInst>(r);
    ASSERT_TRUE(morph.Renderer);
    const auto& mesh = static_cast<MeshRenderer*>(morph.Renderer)->GetMesh();
    // Mesh 0 at the start, mesh 1 half way, mesh 2 at the end; a quarter of the way weighs 0 and 1 by the cosine.
    const float quarter = std::cos(Pi / 4) + 2 * (1 - std::cos(Pi / 4));
    for (const auto& [age, x] : {std::pair{0.f, 1.f}, {0.5f, quarter}, {1.f, 2.f}, {2.f, 3.f}}) {
        // Compute gives the node's matrix but does not store it, so the test assigns World itself
        // before Draw.
        morph.World = morph.Compute(Mat4(1), age);
        morph.Draw(age, 0.1f, nullptr);
        EXPECT_NEAR(mesh->Vertices()[1].x, x, 1e-4f) << age;
    }
    // Cell 5 of a 4 x 2 sheet at 0.55 s: column 1, row 1 counted upward.
    morph.World = morph.Compute(Mat4(1), 0.55f);
    morph.Draw(0.55f, 0.1f, nullptr);
    const PropertyValue* cells = morph.Renderer->Overrides().Find("_MainTex");
    ASSERT_TRUE(cells);
    // The scale is (1/4, 1/2) and the offset (1/4, 1/2). Rows count upward here, whereas the
    // sprite quads count them from the top, so the same cell number shows a different row.
    EXPECT_EQ(cells->TextureTransform, Vec4(0.25f, 0.5f, 0.25f, 0.5f));
}

TEST_F(Insts, MoveRotateCarriesAndShrinksToTheCentre)
{
    MoveRotateProp r;
    r.Velocity = {100, 0, 0};
    r.Life = 0.5f;
    auto& carry = Make<EffectPlayer::RotInst>(r);
    // Travel stops when the life ends: 100 x 0.5 = 50, although the age is already 2.
    EXPECT_NEAR(carry.Compute(Mat4(1), 2)[3].x, 50, 1e-4f);

    MoveRotateProp home;
    home.Flags = MoveRotateProp::UseGotoCenter;
    home.Life = 2;
    home.Local[3] = {10, 0, 0, 1};
    auto& shrink = Make<EffectPlayer::RotInst>(home);
    // Half of the life has passed, so half of the local offset of 10 is left.
    EXPECT_NEAR(shrink.Compute(Mat4(1), 1)[3].x, 5, 1e-4f);

    // A vertical aim has no horizontal part: the node's x axis points along world +z.
    Owner().MoveRotateWorldPlusX = Vec3(0, 5, 0);
    MoveRotateProp aimed;
    auto& up = Make<EffectPlayer::RotInst>(aimed);
    // The parent is turned by 1 radian about y. The axis must still come out along world +z, so
    // the aim is applied in world space and the parent's turn does not add to it.
    const Vec3 x = up.Compute(glm::rotate(Mat4(1), 1.f, Vec3(0, 1, 0)), 0)[0];
    EXPECT_NEAR(x.z, 1, 1e-4f);
}

TEST_F(Insts, ParticlesLeaveInAConeOfHalfTheirThetaAndRangeInsideTheirCircle)
{
    ParticleProp r;
    r.Theta = 60;
    r.Speed = 1;
    auto& cone = Make<EffectPlayer::PartInst>(r);
    float widest = 0;
    for (int i = 0; i < 500; ++i) {
        const Vec3 v = cone.Spawn(true).Vel;
        // The angle is measured from the vertical. The clamp keeps rounding from pushing the
        // cosine past 1, where acos gives NaN and the maximum would no longer mean anything.
        widest = std::max(widest, std::acos(std::clamp(v.y / glm::length(v), -1.f, 1.f)) * 180 / Pi);
    }
    // Half of 60 degrees, reached closely by 500 draws.
    EXPECT_LE(widest, 30.001f);
    // The lower bound shows that the cone is really filled; without it a spawn straight up would
    // pass as well.
    EXPECT_GT(widest, 28);

    r.Flags = ParticleProp::UseHeightNo;
    auto& flat = Make<EffectPlayer::PartInst>(r);
    // Without height the direction is flattened, although the cone angle is still 60 degrees.
    for (int i = 0; i < 20; ++i)
        EXPECT_NEAR(flat.Spawn(true).Vel.y, 0, 1e-6f);

    // A box of 2 x 10 x 2: with the sphere option every offset outside the circle of radius 1 is halved, the
    // height too, so none lies outside it and some still stand higher than 2.5.
    r.Flags = ParticleProp::UseRange | ParticleProp::UseSphere;
    // Offsets reach 1 in x and z and 5 in height. A corner at distance 1.41 halves to 0.71, inside
    // the circle; its height is then at most 2.5, so a higher particle must be one that was inside
    // from the start and was left alone.
    r.Range = {2, 10, 2};
    auto& ball = Make<EffectPlayer::PartInst>(r);
    float outside = 0, highest = 0;
    for (int i = 0; i < 500; ++i) {
        const Vec3 at = ball.Spawn(true).Pos;
        outside = std::max(outside, at.x * at.x + at.z * at.z);
        highest = std::max(highest, std::abs(at.y));
    }
    EXPECT_LE(outside, 1.0001f);
    EXPECT_GT(highest, 2.5f);
    r.Flags = ParticleProp::UseRange;
    // Without the sphere option the corners stay: x squared plus z squared can reach 2, so some of
    // 500 draws exceed 1.2.
    auto& box = Make<EffectPlayer::PartInst>(r);
    outside = 0;
    for (int i = 0; i < 500; ++i) {
        const Vec3 at = box.Spawn(true).Pos;
        outside = std::max(outside, at.x * at.x + at.z * at.z);
    }
    EXPECT_GT(outside, 1.2f);
}

TEST_F(Insts, AParticleFadesOverTheNodesParticleLifeNotItsOwn)
{
    ParticleProp r;
    r.Texture = "practice_spark.tga";
    r.Life = 1;
    r.PerSecond = 100000;
    r.PLife = 1;
    r.PLifeVar = 0.5f;
    r.SizeStart = 1;
    // 1 - 1.1 u: the alpha form aims 0.1 below its end.
    r.Alpha = {.Rate1 = 0, .Rate2 = 0, .Start = 1, .Mid1 = 1, .Mid2 = 1, .End = 0};
    auto& burst = Make<EffectPlayer::PartInst>(r);
    burst.Draw(0.1f, 0.1f, Camera::Main());
    const float first = burst.Parts().front().Life;
    // The lives must really differ, or equal alphas further down would prove nothing.
    ASSERT_TRUE(std::ranges::any_of(burst.Parts(), [&](const auto& p) { return std::abs(p.Life - first) > 0.2f; }));
    r.PerSecond = 0;
    // The particles aged 0.1 s in the Draw that bore them and age 0.3 s here, which makes 0.4 s.
    // The fraction is taken of the node's particle life of 1 s, so the alpha is 255 x 0.56, about
    // 143.
    burst.Draw(1.5f, 0.3f, Camera::Main());
    ASSERT_FALSE(burst.Mesh->Colors().empty());
    // Every particle is 0.4 s old: the same alpha whatever its own life.
    for (const Color32& c : burst.Mesh->Colors())
        EXPECT_NEAR(c.A, 255 * (1 - 1.1f * 0.4f), 1.5f);
}

TEST_F(Insts, TextureScaledParticlesHangFromTheirCentrePoint)
{
    Camera& camera = *Camera::Main();
    for (const int centre : {0, 1, 2}) {
        ParticleProp r;
        r.Texture = "practice_spark.tga";
        r.Flags = ParticleProp::UseTexScale;
        // The first pair is the width and height factor at birth, the second pair at death. A
        // tenth of the way gives 1 + 0.2 = 1.2 and 2 + 0.2 = 2.2.
        r.TexScale = {1, 2, 3, 4};
        r.CenterPoint = centre;
        r.Life = 1;
        r.PerSecond = 10;
        r.PLife = 1;
        r.SizeStart = r.SizeEnd = 4;
        r.Speed = 0.01f;
        r.Alpha = testbed::Flat(1);
        auto& part = Make<EffectPlayer::PartInst>(r);
        // Ten a second over 0.1 s is exactly one particle, so the four vertices belong to it.
        part.Draw(0.1f, 0.1f, &camera);
        ASSERT_EQ(part.Parts().size(), 1u) << centre;
        ASSERT_EQ(part.Mesh->Vertices().size(), 4u) << centre;
        const Vec3 w = part.Parts()[0].Pos;
        // 0.1 of the particle life: (1.2, 2.2) x 0.25 x size 4.
        const Vec3 right = (part.Mesh->Vertices()[1] - part.Mesh->Vertices()[0]) * 0.5f;
        const Vec3 up = (part.Mesh->Vertices()[0] - part.Mesh->Vertices()[2]) * 0.5f;
        EXPECT_NEAR(glm::length(right), 1.2f, 1e-3f) << centre;
        EXPECT_NEAR(glm::length(up), 2.2f, 1e-3f) << centre;
        const Vec3 top = (part.Mesh->Vertices()[0] + part.Mesh->Vertices()[1]) * 0.5f;
        const Vec3 bottom = (part.Mesh->Vertices()[2] + part.Mesh->Vertices()[3]) * 0.5f;
        const Vec3 mid = (top + bottom) * 0.5f;
        // The position lies on the top edge for 0, on the bottom edge for 2, and in the middle for
        // 1.
        const Vec3 expected = centre == 0 ? top : centre == 2 ? bottom : mid;
        EXPECT_LT(glm::distance(expected, w), 1e-4f) << centre;
    }
}

TEST_F(Insts, ASubEffectStartsWhereItsParticleDiesWhenAskedTo)
{
    // Counts the effect players at the top level of the scene except the fixture's own. Objects
    // already marked as destroyed can still be listed, so they are left out; otherwise a
    // sub-effect that has just ended would be counted.
    const auto players = [this] {
        size_t n = 0;
        for (const SceneObject* object : _engine.GetScene().TopLevel())
            n += object->Get<EffectPlayer>() != nullptr && object->Name() != "Eff_test" && !object->IsDestroyed();
        return n;
    };
    for (const bool atEnd : {false, true}) {
        ParticleProp r;
        r.Texture = "practice_spark.tga";
        r.Flags = ParticleProp::UseNewEff | (atEnd ? EffectPlayer::PartInst::NewEffEnd : 0);
        r.SubEffect = "practice_hit.egp";
        r.Life = 0.1f;
        r.PerSecond = 10;
        r.PLife = 0.3f;
        r.Alpha = testbed::Flat(1);
        r.SizeStart = 1;
        auto& part = Make<EffectPlayer::PartInst>(r);
        // Taken anew on each pass, so players left over from the first pass do not shift the
        // second.
        const size_t before = players();
        part.Draw(0.1f, 0.1f, nullptr);
        // Born this frame: a following sub-effect starts at once, one at the end waits for the death.
        EXPECT_EQ(players(), before + (atEnd ? 0 : 1)) << atEnd;
        // The age is past the node's life of 0.1, so nothing new is born, and 0.3 s more takes the
        // particle beyond its life of 0.3 s. A following sub-effect goes away with its particle,
        // while one asked for at the end appears now.
        part.Draw(0.5f, 0.3f, nullptr);
        EXPECT_TRUE(part.Parts().empty());
        EXPECT_EQ(players(), before + (atEnd ? 1 : 0)) << atEnd;
    }
}

TEST_F(Insts, MeshParticlesLookAlongTheirFlightOrTurnAboutTheVertical)
{
    for (const bool direction : {true, false}) {
        ParticleProp r;
        r.Flags = ParticleProp::UseMesh | (direction ? ParticleProp::UseDirection : 0);
        r.Mesh = "practice_square.x";
        r.Life = 1;
        r.PerSecond = 10;
        r.PLife = 5;
        r.Theta = 90;
        r.Speed = 3;
        r.SizeStart = r.SizeEnd = 5;
        r.Alpha = testbed::Flat(1);
        auto& part = Make<EffectPlayer::PartInst>(r);
        part.Draw(0.1f, 0.1f, nullptr);
        ASSERT_EQ(part.Parts().size(), 1u) << direction;
        // A mesh particle is drawn by a scene object of its own, so its scale and rotation are
        // read from that object and not from the instance's mesh.
        const SceneObject& copy = part.MeshPart(0).Object();
        // Size 5 x 0.2.
        EXPECT_NEAR(copy.LocalScale().x, 1, 1e-5f) << direction;
        const Vec3 flight = glm::normalize(part.Parts()[0].Vel);
        const Vec3 forward = copy.Rotation() * Vec3(0, 0, 1);
        // With the direction option the mesh's +z points along the velocity, so it may tilt; the
        // wide cone of 90 degrees makes a level flight unlikely to hide a mistake.
        if (direction) {
            EXPECT_LT(glm::distance(forward, flight), 1e-4f);
        } else {
            // The spawn's own turn about the vertical: the forward axis stays level.
            EXPECT_NEAR(forward.y, 0, 1e-5f);
            EXPECT_LT(glm::distance(forward, part.Parts()[0].Rot * Vec3(0, 0, 1)), 1e-4f);
        }
    }
}

TEST_F(Insts, GroundAndDecalQuadsSpinByTheirRateInDegrees)
{
    for (const bool decal : {false, true}) {
        // Both kinds go through the same steps, since a decal must build the same quad and spin at
        // the same rate as a ground node.
        GroundProp r;
        r.Texture = "practice_spark.tga";
        r.Flags = GroundProp::UseRotate;
        r.Rotate = 0.5f;
        r.Life = 4;
        r.Size = testbed::Flat(2);
        r.Alpha = testbed::Flat(1);
        r.Decal = decal;
        auto& ground = Make<EffectPlayer::GroundInst>(r);
        ground.Draw(1, 0.1f, nullptr);
        ASSERT_EQ(ground.Mesh->Vertices().size(), 4u) << decal;
        // One second at 0.5: 0.5 x 57.29578 degrees about the up axis, so +x turns towards -z by 0.5 radians.
        const Vec3 right = (ground.Mesh->Vertices()[1] - ground.Mesh->Vertices()[0]) * 0.5f;
        EXPECT_NEAR(std::atan2(-right.z, right.x), 0.5f, 1e-4f) << decal;
        EXPECT_NEAR(right.y, 0, 1e-5f) << decal;
        ground.Draw(3, 0.1f, nullptr);
        const Vec3 later = (ground.Mesh->Vertices()[1] - ground.Mesh->Vertices()[0]) * 0.5f;
        // The turn follows the age and is not added up from Draw to Draw: 3 s x 0.5 = 1.5 radians,
        // although only two Draws were made.
        EXPECT_NEAR(std::atan2(-later.z, later.x), 1.5f, 1e-4f) << decal;
    }
    // Without land effects a decal draws nothing, a ground node still does.
    EffectPlayer::DrawLandFx = false;
    GroundProp plain;
    plain.Texture = "practice_spark.tga";
    plain.Size = testbed::Flat(2);
    plain.Alpha = testbed::Flat(1);
    GroundProp decal = plain;
    decal.Decal = true;
    auto& drawn = Make<EffectPlayer::GroundInst>(plain);
    auto& hidden = Make<EffectPlayer::GroundInst>(decal);
    drawn.Draw(0.5f, 0.1f, nullptr);
    hidden.Draw(0.5f, 0.1f, nullptr);
    // The switch is static and would carry over into later tests, so it is set back as soon as
    // both Draws are done; the checks read the finished meshes.
    EffectPlayer::DrawLandFx = true;
    EXPECT_EQ(drawn.Mesh->Vertices().size(), 4u);
    EXPECT_TRUE(hidden.Mesh->Vertices().empty());
}

TEST_F(Insts, AnUprightSpriteStandsUpAndTurnsToTheCameraAboutTheVertical)
{
    Camera& camera = *Camera::Main();
    // The camera is turned, pitched and rolled, so its right and up axes are both tilted. With a
    // level camera the two kinds of sprite would look the same and the test could not tell them
    // apart.
    camera.Object().SetRotation(Euler(20, 30, 25));
    SequenceProp r;
    r.Texture = "practice_spark.tga";
    r.Flags = SequenceProp::UseBillboardUp;
    r.Size = testbed::Flat(4);
    r.Alpha = testbed::Flat(1);
    auto& sprite = Make<EffectPlayer::SeqInst>(r);
    sprite.Draw(0.5f, 0.1f, &camera);
    ASSERT_EQ(sprite.Mesh->Vertices().size(), 4u);
    const Vec3 right = Normalized(sprite.Mesh->Vertices()[1] - sprite.Mesh->Vertices()[0]);
    const Vec3 up = Normalized(sprite.Mesh->Vertices()[0] - sprite.Mesh->Vertices()[2]);
    EXPECT_NEAR(glm::distance(up, Vec3(0, 1, 0)), 0, 1e-5f);
    // The expected width axis is the camera's right axis with its height removed and its length
    // restored, which leaves a turn about the vertical.
    const Vec3 flat = Normalized(Vec3(camera.Object().Right().x, 0, camera.Object().Right().z));
    EXPECT_NEAR(glm::distance(right, flat), 0, 1e-5f);
    // A camera-facing sprite takes the camera's own, tilted axes instead.
    r.Flags = SequenceProp::UseBillboard;
    auto& facing = Make<EffectPlayer::SeqInst>(r);
    facing.Draw(0.5f, 0.1f, &camera);
    ASSERT_EQ(facing.Mesh->Vertices().size(), 4u);
    EXPECT_NEAR(
        glm::distance(Normalized(facing.Mesh->Vertices()[0] - facing.Mesh->Vertices()[2]), camera.Object().Up()), 0,
        1e-5f);
}

TEST_F(Insts, PointLightDiscShrinksWithHeight)
{
    PointLightProp r;
    r.PowerCurve = testbed::Flat(1);
    r.Range = testbed::Flat(5);
    r.Color = {1, 1, 1, 1};
    // The node's own texture is neither looked for nor changed: the light draws the generated glow.
    r.Texture = "no_such_light.tga";
    testbed::LogCapture log;
    auto& light = Make<EffectPlayer::PointLightInst>(r);
    EXPECT_EQ(light.Renderer->GetMaterial()->MainTexture(), EffectAssets::GlowTexture());
    EXPECT_EQ(light.L.Texture, "no_such_light.tga");
    EXPECT_EQ(log.Count("no_such_light"), 0);
    // At height 3 a light of range 5 meets the ground in a circle of radius sqrt(25 - 9) = 4, so
    // the disc is 8 wide.
    light.World = glm::translate(Mat4(1), {0, 3, 0});
    light.Draw(0.5f, 0.1f, Camera::Main());
    // The first four vertices are the disc on the ground, raised to 0.25 against flicker with the
    // surface; the other four are the glow at the light itself.
    ASSERT_EQ(light.Mesh->Vertices().size(), 8u);
    EXPECT_NEAR(light.Mesh->Vertices()[1].x - light.Mesh->Vertices()[0].x, 8, 1e-4f);
    EXPECT_NEAR(light.Mesh->Vertices()[0].y, 0.25f, 1e-4f);
    EXPECT_NEAR(glm::distance(light.Mesh->Vertices()[4], light.Mesh->Vertices()[5]), 3.5f, 1e-3f);
    EXPECT_NEAR(light.Mesh->Colors()[0].R, std::round(255 * 0.45f / 1.3f), 1);

    // The player's scale, which its root carries into the node's matrix, does not make the light reach farther.
    Owner().Scale = 2;
    // The matrix carries the owner's scale of 2 while the height stays 3. The width must remain 8;
    // a range doubled to 10 would give about 19.
    light.World = glm::scale(glm::translate(Mat4(1), {0, 3, 0}), Vec3(2));
    light.Draw(0.5f, 0.1f, Camera::Main());
    ASSERT_EQ(light.Mesh->Vertices().size(), 8u);
    EXPECT_NEAR(light.Mesh->Vertices()[1].x - light.Mesh->Vertices()[0].x, 8, 1e-4f);
    Owner().Scale = 1;

    // At height 5 the radius is sqrt(25 - 25) = 0, and the glow disappears together with the disc.
    light.World = glm::translate(Mat4(1), {0, 5, 0});
    light.Draw(0.5f, 0.1f, Camera::Main());
    EXPECT_TRUE(light.Mesh->Vertices().empty());
}

TEST_F(Insts, StraightBoltsAndSmoothTrails)
{
    LightningProp r;
    r.Division = 5;
    r.Alpha = testbed::Flat(1);
    auto& bolt = Make<EffectPlayer::LightningInst>(r);
    // The bolt runs from the node at the origin to the owner's position. Five points make four
    // steps of 2 over the length of 8.
    Owner().MoveTo({0, 0, 8});
    Owner().Step(0);
    bolt.World = Mat4(1);
    bolt.Draw(0.5f, 0.1f, nullptr);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(bolt.Path()[i].z, 2.f * i, 1e-4f);
    EXPECT_TRUE(bolt.OuterMesh()->Vertices().empty());
    // The ribbon faces the camera along its whole length: its last point turns its width the way the first does.
    bolt.Draw(0.5f, 0.1f, Camera::Main());
    // Two vertices per point make 10 for five points. The last point has no following segment, so
    // its width needs a direction of its own and is compared with the first.
    ASSERT_EQ(bolt.Mesh->Vertices().size(), 10u);
    EXPECT_LT(glm::distance(bolt.Mesh->Vertices()[8] - bolt.Mesh->Vertices()[9],
                            bolt.Mesh->Vertices()[0] - bolt.Mesh->Vertices()[1]),
              1e-4f);
    EXPECT_GT(glm::length(bolt.Mesh->Vertices()[0] - bolt.Mesh->Vertices()[1]), 0.1f);

    r.Flags = LightningProp::UseOut | LightningProp::UseStart | LightningProp::UseEnd;
    // A bolt count of 0 still draws one outer ribbon: 5 points x 2 vertices.
    r.Bolts = 0;
    auto& outer = Make<EffectPlayer::LightningInst>(r);
    outer.World = Mat4(1);
    outer.Draw(0.5f, 0.1f, nullptr);
    EXPECT_TRUE(outer.Mesh->Vertices().empty());
    ASSERT_EQ(outer.OuterMesh()->Vertices().size(), 10u);

    // Outer bolts scatter every point but the ends they are told to keep.
    for (const uint32_t keep :
         {LightningProp::UseStart | LightningProp::UseEnd, LightningProp::UseStart, LightningProp::UseEnd}) {
        r.Flags = LightningProp::UseOut | keep;
        auto& scattered = Make<EffectPlayer::LightningInst>(r);
        scattered.World = Mat4(1);
        scattered.Draw(0.5f, 0.1f, nullptr);
        const auto& v = scattered.OuterMesh()->Vertices();
        ASSERT_EQ(v.size(), 10u);
        // The middle of a point's two vertices is the centre of the ribbon there, so it can be
        // compared with the path whatever the width.
        const auto onPath = [&](size_t i) {
            return glm::distance((v[2 * i] + v[2 * i + 1]) / 2.f, scattered.Path()[i]) < 1e-4f;
        };
        EXPECT_EQ(onPath(0), (keep & LightningProp::UseStart) != 0) << keep;
        EXPECT_EQ(onPath(4), (keep & LightningProp::UseEnd) != 0) << keep;
        EXPECT_FALSE(onPath(2)) << keep;
    }

    // A wandering path walks at random but is pulled along to its end: every point stays near its place on
    // the straight line.
    LightningProp wander;
    wander.Division = 5;
    wander.Alpha = testbed::Flat(1);
    wander.Flags = LightningProp::UseIn | LightningProp::UseRandomRotate;
    wander.Velocity = 0.1f;
    auto& walk = Make<EffectPlayer::LightningInst>(wander);
    walk.World = Mat4(1);
    float furthest = 0;
    // Several frames are drawn so that a drift building up from one to the next would show. The
    // end is compared exactly, because it is set and not approached.
    for (int frame = 0; frame < 5; ++frame) {
        walk.Draw(0.5f, 0.1f, nullptr);
        for (size_t i = 1; i < 4; ++i) {
            const float off = glm::distance(walk.Path()[i], Vec3(0, 0, 2.f * i));
            EXPECT_LT(off, 0.5f) << i;
            furthest = std::max(furthest, off);
        }
        EXPECT_EQ(walk.Path()[4], Vec3(0, 0, 8));
    }
    // Without this lower bound a path that never leaves the straight line would pass too.
    EXPECT_GT(furthest, 1e-4f);

    BlurProp b;
    auto& trail = Make<EffectPlayer::BlurInst>(b);
    for (int i = 0; i < 4; ++i) {
        // The samples lie on a parabola, so plain straight interpolation cannot be mistaken for no
        // movement between them.
        trail.World = glm::translate(Mat4(1), {float(i), float(i * i), 0});
        trail.Draw(0.05f * i, 0.05f, nullptr);
    }
    std::vector<EffectPlayer::BlurInst::Pt> smooth;
    trail.Smooth(smooth);
    // Four samples have three gaps, each cut into 4 steps, plus the last point: 3 x 4 + 1 = 13.
    // The curve passes through the samples, which therefore sit at indices 0, 4, 8 and 12.
    ASSERT_EQ(smooth.size(), 13u);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(glm::distance(smooth[size_t(i) * 4].Pos, Vec3(i, i * i, 0)), 0, 1e-4f);

    // The trail fades over the last fifth of its node's life: half at 0.9, gone at its end.
    BlurProp fading;
    fading.Life = 1;
    fading.TrailLife = 1;
    fading.AlphaEnd = 1;
    auto& late = Make<EffectPlayer::BlurInst>(fading);
    // The node keeps moving at 10 units a second, so there is a ribbon whose colour can be read at
    // the end of the life, too.
    for (int i = 0; i <= 20; ++i) {
        const float age = 0.05f * static_cast<float>(i);
        late.World = glm::translate(Mat4(1), {age * 10, 0, 0});
        late.Draw(age, 0.05f, nullptr);
        // The first Draw has a single sample and no ribbon yet; from the second on, an empty mesh
        // would make the colour reads below invalid.
        ASSERT_FALSE(i > 0 && late.Mesh->Colors().empty()) << age;
        if (i == 10 || i == 18 || i == 20)
            EXPECT_NEAR(late.Mesh->Colors()[0].A, i == 10 ? 255 : i == 18 ? 127.5f : 0, 1.5f) << age;
    }

    auto& resting = Make<EffectPlayer::BlurInst>(b);
    // The matrix never changes, so no new sample is taken, and one sample alone spans no ribbon.
    for (int i = 0; i < 10; ++i)
        resting.Draw(0.05f * i, 0.05f, nullptr);
    EXPECT_EQ(resting.Samples().size(), 1u);
    EXPECT_TRUE(resting.Mesh->Vertices().empty());
}

TEST_F(Insts, SpritesTurnCapAndScaleWithTheCamera)
{
    SequenceProp r;
    r.Texture = "practice_spark.tga";
    r.Size = testbed::Flat(8);
    r.Alpha = testbed::Flat(1);
    auto& upright = Make<EffectPlayer::SeqInst>(r);
    upright.Draw(0.5f, 0.1f, nullptr);
    ASSERT_EQ(upright.Mesh->Vertices().size(), 4u);
    EXPECT_EQ(upright.Mesh->Vertices()[1] - upright.Mesh->Vertices()[2],
              Vec3(4, 4, 0)); // half side min(90, 0.5 x 4) on the world axes

    r.Flags = SequenceProp::UseTexRotate;
    auto& turned = Make<EffectPlayer::SeqInst>(r);
    turned.Draw(0, 0.1f, nullptr);
    // At angle 0 the corners lie on the axes, h = 4 from the centre: a square turned by 45 degrees.
    EXPECT_NEAR(glm::length(turned.Mesh->Vertices()[0]), 4, 1e-4f);
    // With a length of 4, the absolute x and y add up to 4 only if one of them is 0, so the corner
    // lies on an axis. An unturned square would give about 5.66.
    EXPECT_NEAR(std::abs(turned.Mesh->Vertices()[0].x) + std::abs(turned.Mesh->Vertices()[0].y), 4, 1e-4f);

    r.Flags = 0;
    r.Size = testbed::Flat(100);
    // A size of 100 would give a side of 50, since size 8 gives 4; on a body aura the side is held
    // to 32. The flag belongs to the shared owner and is cleared after the Draw, before the next
    // sprites are measured.
    Owner().BodyAura = true;
    auto& aura = Make<EffectPlayer::SeqInst>(r);
    aura.Draw(0.5f, 0.1f, nullptr);
    EXPECT_NEAR(aura.Mesh->Vertices()[1].x - aura.Mesh->Vertices()[0].x, 32, 1e-4f);
    Owner().BodyAura = false;

    r.Flags = SequenceProp::UseDynamicScale;
    r.Size = testbed::Flat(8);
    auto& dynamic = Make<EffectPlayer::SeqInst>(r);
    // Places the sprite straight ahead of the camera and measures its world width. Twice the
    // distance must give twice the width, so the sprite keeps its size on screen.
    const auto width = [&](float distance) {
        dynamic.World = glm::translate(Mat4(1), Camera::Main()->Object().Position() +
                                                    Camera::Main()->Object().Forward() * distance);
        dynamic.Draw(0.5f, 0.1f, Camera::Main());
        return glm::distance(dynamic.Mesh->Vertices()[0], dynamic.Mesh->Vertices()[1]);
    };
    EXPECT_NEAR(width(20) / width(10), 2, 1e-3f);

    // A flare stands closer to the camera by its shift, on the line between the two.
    r.Flags = SequenceProp::UseBillboard;
    r.FlarePos = 3;
    auto& flare = Make<EffectPlayer::SeqInst>(r);
    flare.World = glm::translate(Mat4(1), Spot);
    flare.Draw(0.5f, 0.1f, Camera::Main());
    const auto& corners = flare.Mesh->Vertices();
    ASSERT_EQ(corners.size(), 4u);
    const Vec3 centre = (corners[0] + corners[3]) / 2.f;
    const Vec3 eye = Camera::Main()->Object().Position();
    // The two distances together fix the point: 3 away from the spot and also 3 nearer to the eye
    // is possible only on the line between them.
    EXPECT_NEAR(glm::distance(centre, Spot), 3, 1e-3f);
    EXPECT_NEAR(glm::distance(eye, centre), glm::distance(eye, Spot) - 3, 1e-3f);
    r.FlarePos = 0;

    r.Texture = "";
    auto& bare = Make<EffectPlayer::SeqInst>(r);
    bare.Draw(0.5f, 0.1f, nullptr);
    EXPECT_TRUE(bare.Mesh->Vertices().empty());
}

TEST_F(Insts, GroundQuadsFloatAboveTheirNodeWithinTheCap)
{
    GroundProp r;
    r.Texture = "practice_ring.tga";
    r.Size = testbed::Flat(400);
    r.Alpha = testbed::Flat(1);
    auto& ring = Make<EffectPlayer::GroundInst>(r);
    ring.World = glm::translate(Mat4(1), {1, 2, 3});
    ring.Draw(0.5f, 0.1f, nullptr);
    ASSERT_EQ(ring.Mesh->Vertices().size(), 4u);
    // Opposite corners average to the centre of the quad, which floats 0.3 above the node's height
    // of 2.
    EXPECT_NEAR((ring.Mesh->Vertices()[0].y + ring.Mesh->Vertices()[3].y) / 2, 2.3f, 1e-4f);
    EXPECT_NEAR(ring.Mesh->Vertices()[1].x - ring.Mesh->Vertices()[0].x, 180, 1e-3f); // each half axis shortened to 90
    r.Alpha = testbed::Flat(0);
    // A fully transparent quad is not built at all, so the mesh stays empty.
    auto& faded = Make<EffectPlayer::GroundInst>(r);
    faded.Draw(0.5f, 0.1f, nullptr);
    EXPECT_TRUE(faded.Mesh->Vertices().empty());
}

TEST_F(Insts, NumbersThatAreNotNumbersDrawNothingAndSayNothing)
{
    testbed::LogCapture log;
    SequenceProp r;
    r.Texture = "practice_spark.tga";
    // Size, alpha and texture are valid, so the velocity alone keeps the sprite from being drawn.
    r.Size = testbed::Flat(8);
    r.Alpha = testbed::Flat(1);
    r.Velocity = {std::numeric_limits<float>::quiet_NaN(), 0, 0};
    auto& sprite = Make<EffectPlayer::SeqInst>(r);
    LightningProp l;
    l.Flags = LightningProp::UseIn | LightningProp::UseOut | LightningProp::UseRandomRotate;
    l.Alpha = testbed::Flat(1);
    l.Velocity = std::numeric_limits<float>::infinity();
    auto& bolt = Make<EffectPlayer::LightningInst>(l);
    // Drawing three times covers values kept from one frame to the next, such as the wandering
    // path, which must not bring a bad number back later.
    for (int i = 0; i < 3; ++i) {
        sprite.Draw(0.5f, 0.1f, nullptr);
        bolt.Draw(0.5f, 0.1f, nullptr);
    }
    EXPECT_TRUE(sprite.Mesh->Vertices().empty());
    EXPECT_TRUE(bolt.Mesh->Vertices().empty());
    EXPECT_TRUE(bolt.OuterMesh()->Vertices().empty());
    // Bad positions have to be dropped before they reach the graphics layer, so no line of its own
    // appears in the log.
    EXPECT_EQ(log.Count("[GFX]"), 0);
}

} // namespace
} // namespace qel::test
