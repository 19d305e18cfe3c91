/*
 * Drives a piece effect host frame by frame and checks what it puts on a model: grade tints, glow
 * and scrolling layers, blade trails, effects at trace points, back-pack textures and a body aura.
 * A test fills a piece record by hand or builds the practice character, hands the record to the
 * host with the model's trace points and a renderer, then steps the manual clock and reads the
 * host's lists, materials and matrices. Trace points must know a piece before an effect can be
 * placed on it, so the fixtures register pieces first. The engine is shared by the whole program,
 * so tests that start several hosts destroy each one and draw a frame before the next.
 */
#include "fx/PieceFxHost.h"
#include "character/BackpackAlbedoGuard.h"
#include "character/BackpackTextures.h"
#include "character/CharacterAnimator.h"
#include "character/CharacterPreview.h"
#include "character/CharacterRig.h"
#include "character/LegacyAnimator.h"
#include "character/TracePoints.h"
#include "character/VehicleBoardLeveler.h"
#include "character/WornFx.h"
#include "data/character/CpsData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "fx/BlurTrail.h"
#include "fx/CharacterBuild.h"
#include "fx/EffectAssets.h"
#include "platform/Files.h"
#include "testbed/pack/skinfx/SkinFxPack.h"
#include "testbed/support/LogCapture.h"
#include "tests/fx/FxScene.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testbed::PracticeCast;
using testbed::SkinFxPack;

// Fixture for tests on the built practice character: it adds the skin effect files to the data
// root and turns the camera to a standing figure.
class PieceFx : public FxScene {
protected:
    PieceFx()
    {
        // The base constructor has already set the data root and written the plain effects. These
        // files come later, so the asset paths are reset again, just as the base class does after
        // its own writes.
        SkinFxPack::Write(_data.Path());
        AssetPaths::Reset();
        Camera::Main()->Object().SetPosition({0, 11, 30});
        Camera::Main()->Object().LookAt({0, 9, 0});
    }

    struct Actor {
        SceneObject* Root = nullptr;
        CharacterAnimator* States = nullptr;
        PieceFxHost* Host = nullptr;
    };

    /// The practice man with his sword, upgraded to `grade` and carrying its own skin effect; `extra` is added as
    /// one more piece while the character is being built.
    Actor Spawn(int grade, const CpsData* extra = nullptr)
    {
        // The worn set is a fixture member handed to the build by address. Assigning rather than
        // inserting lets a second call in the same test replace the grade of the first.
        _worn.SelfEffects.insert_or_assign(std::string(PracticeCast::Sword), std::string(SkinFxPack::SwordSelf));
        // The upgrade grade is not the look's grade: it goes through GradeEffect first. An upgrade
        // of 9 comes out as look 5, as the log line checked in the plus-nine test shows.
        _worn.Grades.insert_or_assign(std::string(PracticeCast::Sword), WornFx::GradeEffect(grade));
        SceneObject& root = CharacterBuild::Build(PracticeCast::Male, nullptr, {}, {}, std::nullopt, &_worn);
        Actor actor{&root};
        actor.Host = root.GetInChildren<PieceFxHost>();
        // Added while no animator exists yet, so a host must cope with a trail or single whose
        // character has no states to ask. The piece has no renderer and grade 0, so it brings just
        // what its record holds.
        if (extra && actor.Host)
            actor.Host->Add(*extra, *root.GetInChildren<TracePoints>(), nullptr, 0);
        // The animator comes after the build, as it does in the world.
        LegacyAnimator* player = CharacterPreview::SetUpAnimation(root);
        // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in
        // a function that returns an Actor. On failure States stays null, which callers catch by
        // asserting on States and Host before going on.
        EXPECT_TRUE(player);
        if (!player)
            return actor;
        actor.States = &CharacterAnimator::Attach(root, *player, root.Get<CharacterRig>()->Chf);
        // Set before any test calls PlayAttack, so each attack starts from the same choice of
        // weapon and attack and out of the peaceful stance.
        actor.States->WeaponSub = actor.States->AttackSub = 1;
        actor.States->Peace = false;
        return actor;
    }

    /// A sword piece whose set holds the practice blade's trail, sampled during attacks.
    static CpsData TrailedBlade()
    {
        CpsData blade;
        blade.PieceType = 4;
        const Bytes record = SkinFxPack::BladeTrail();
        // The record goes through the real reader, from offset 0 to its full length. Callers
        // assert that one trail came out, since with none there would be nothing to sample.
        EffSkin::ReadRecord(blade.Fx, record, 0, static_cast<int64_t>(record.size()), 4);
        return blade;
    }

    static BlurTrail* Trail(const Actor& actor)
    {
        // The holder is found by its object name, so this breaks if the host names its trails
        // otherwise. Null means that no such object exists or that it carries no trail.
        SceneObject* holder = actor.Root->FindDescendant("PieceBlur");
        return holder ? holder->Get<BlurTrail>() : nullptr;
    }

    WornFx _worn;
    // As a member it is there before a test body runs, so lines logged while the character is
    // being built can be checked afterwards.
    testbed::LogCapture _log;
};

// Needs no scene or engine, because LevelFor and LevelColor are static and work from the grade and
// the time alone.
TEST(GradeLooks, EveryRowOfTheGradeTable)
{
    // Turns channels of 0 to 255 into the 0 to 1 range of Color, so the rows can be written in
    // whole numbers.
    const auto c = [](int r, int g, int b, int a) { return Color{r / 255.f, g / 255.f, b / 255.f, a / 255.f}; };
    const Color none{0, 0, 0, 0};
    struct Row {
        int Grade;
        float Base, Dynamic;
        Color Ambient, Reflect, Glow;
        bool Flow;
    };
    // Grade 15 repeats the values of grade 11: grades past the top row take the top row. From
    // grade 5 up the base and dynamic stay the same and just the colours differ.
    const Row rows[] = {
        {1, 0.3f, 0.7f, c(97, 101, 87, 255), none, none, false},
        {2, 0.5f, 0.8f, c(85, 97, 92, 255), none, none, false},
        {3, 0.8f, 1.0f, c(73, 81, 97, 255), c(120, 130, 204, 255), none, false},
        {4, 0.8f, 0.4f, c(96, 69, 57, 255), c(255, 70, 0, 255), none, true},
        {5, 0.5f, 1.5f, c(77, 63, 42, 255), c(255, 180, 0, 255), none, true},
        {6, 0.5f, 1.5f, c(41, 78, 78, 255), c(0, 128, 128, 255), c(112, 143, 143, 200), true},
        {7, 0.5f, 1.5f, c(41, 41, 78, 255), c(0, 0, 128, 255), c(112, 112, 143, 200), true},
        {8, 0.5f, 1.5f, c(41, 78, 41, 255), c(0, 128, 0, 255), c(112, 143, 112, 200), true},
        {9, 0.5f, 1.5f, c(78, 41, 41, 255), c(128, 0, 0, 255), c(143, 112, 112, 200), true},
        {10, 0.5f, 1.5f, c(78, 41, 78, 255), c(128, 0, 128, 255), c(143, 112, 143, 200), true},
        {11, 0.5f, 1.5f, c(78, 78, 41, 255), c(128, 128, 0, 255), c(143, 143, 112, 200), true},
        {15, 0.5f, 1.5f, c(78, 78, 41, 255), c(128, 128, 0, 255), c(143, 143, 112, 200), true},
    };
    const auto same = [](Color a, Color b) {
        return std::abs(a.R - b.R) < 1e-6f && std::abs(a.G - b.G) < 1e-6f && std::abs(a.B - b.B) < 1e-6f &&
               std::abs(a.A - b.A) < 1e-6f;
    };
    for (const Row& row : rows) {
        const auto look = PieceFxHost::LevelFor(row.Grade);
        // Must be an ASSERT: the lines below dereference the optional. The grade is streamed into
        // each check so that a failure names its row.
        ASSERT_TRUE(look) << row.Grade;
        EXPECT_FLOAT_EQ(look->Base, row.Base) << row.Grade;
        EXPECT_FLOAT_EQ(look->Dynamic, row.Dynamic) << row.Grade;
        EXPECT_TRUE(same(look->Ambient, row.Ambient)) << row.Grade;
        EXPECT_TRUE(same(look->Reflect, row.Reflect)) << row.Grade;
        EXPECT_TRUE(same(look->Glow, row.Glow)) << row.Grade;
        EXPECT_EQ(look->Flow, row.Flow) << row.Grade;
    }
    EXPECT_FALSE(PieceFxHost::LevelFor(0));
    // Grade 5 at the bottom of its breath: the ambient times 0.5, plus the reflect colour times 0.55.
    const Color orange = PieceFxHost::LevelColor(*PieceFxHost::LevelFor(5), 0);
    // In numbers: red is 0.151 + 0.55 = 0.701 and green is 0.124 + 0.388 = 0.512. Neither reaches
    // 1, so this moment tests the sum without saturation.
    EXPECT_NEAR(orange.R, std::min(77 / 255.f * 0.5f, 1.f) + 0.55f, 1e-5f);
    EXPECT_NEAR(orange.G, 63 / 255.f * 0.5f + 180 / 255.f * 0.55f, 1e-5f);
}

TEST_F(PieceFx, TheGradeTableBreathesAndSaturates)
{
    EXPECT_FALSE(PieceFxHost::LevelFor(0));
    // Zero and negative grades give no look at all, rather than being raised to the first row.
    EXPECT_FALSE(PieceFxHost::LevelFor(-3));
    const auto top = PieceFxHost::LevelFor(11);
    const auto beyond = PieceFxHost::LevelFor(15);
    ASSERT_TRUE(top && beyond);
    // Compared exactly, without a tolerance, because both grades must take their values from the
    // same row.
    EXPECT_EQ(beyond->Ambient, top->Ambient);
    EXPECT_EQ(beyond->Glow, top->Glow);

    struct Case {
        int Grade;
        float Time;
        Color Expected;
        bool Flow;
    };
    const float a1r = 97 / 255.f;
    // The ambient's factor is base + dynamic x breath, where the breath climbs from 0 to 1 in the
    // first second and falls back in the next. Grade 1 at 1.5 s: 0.3 + 0.7 x 0.5 = 0.65. Grade 5
    // at 0.2 s: 0.5 + 1.5 x 0.2 = 0.8. Grade 11 at 1 s has factor 2, so red is 0.61 + 0.28 + 0.44
    // = 1.33 and is cut to 1, while blue is 0.32 + 0.34 = 0.67.
    const Case cases[] = {
        // Grade 1 breathes from ambient x 0.3 up to ambient x 1.0 and back, without reflect or flow.
        {1, 0, {a1r * 0.3f, 101 / 255.f * 0.3f, 87 / 255.f * 0.3f, 1}, false},
        {1, 1, {a1r, 101 / 255.f, 87 / 255.f, 1}, false},
        {1, 1.5f, {a1r * 0.65f, 101 / 255.f * 0.65f, 87 / 255.f * 0.65f, 1}, false},
        // Grade 5 adds its orange reflect.
        {5, 0, {77 / 255.f * 0.5f + 0.55f, 63 / 255.f * 0.5f + 180 / 255.f * 0.55f, 42 / 255.f * 0.5f, 1}, true},
        {5, 0.2f, {77 / 255.f * 0.8f + 0.55f, 63 / 255.f * 0.8f + 180 / 255.f * 0.55f, 42 / 255.f * 0.8f, 1}, true},
        // The top row's glow lifts every channel; red and green saturate.
        {11, 1, {1, 1, 41 / 255.f * 2 + 112 / 255.f * 200 / 255.f, 1}, true},
    };
    for (const Case& c : cases) {
        const auto look = PieceFxHost::LevelFor(c.Grade);
        ASSERT_TRUE(look) << c.Grade;
        EXPECT_EQ(look->Flow, c.Flow) << c.Grade;
        // The colour is a function of the look and the time passed in, so no frame has to be drawn
        // for these cases.
        const Color got = PieceFxHost::LevelColor(*look, c.Time);
        EXPECT_NEAR(got.R, c.Expected.R, 1e-4f) << c.Grade << " at " << c.Time;
        EXPECT_NEAR(got.G, c.Expected.G, 1e-4f) << c.Grade << " at " << c.Time;
        EXPECT_NEAR(got.B, c.Expected.B, 1e-4f) << c.Grade << " at " << c.Time;
    }
}

TEST_F(PieceFx, AnAllActionTrailDrawsOnlyWhenItsPointsMoveAndEndsAfterItsTime)
{
    SceneObject& up = SceneObject::Create("up");
    SceneObject& down = SceneObject::Create("down");
    up.SetPosition({0, 2, 10});
    down.SetPosition({0, 0, 10});
    EffSkin::Blur record;
    record.Texture = "practice_spark.tga";
    record.Life = 0.2f;
    SceneObject& holder = SceneObject::Create("CharBlur");
    BlurTrail& trail = holder.Add<BlurTrail>();
    // The last argument makes this an all-action trail: it samples without asking whether a
    // character is attacking, and it ends by itself after a fixed time.
    trail.Init(record, &up, &down, true);

    // Points that stand still keep one sample at a time: nothing to draw.
    for (int i = 0; i < 12; ++i) {
        Frame();
        EXPECT_LE(trail.Segments().size(), 1u);
        EXPECT_TRUE(trail.GetMesh()->Vertices().empty());
    }
    up.SetPosition({1, 2, 10});
    down.SetPosition({1, 0, 10});
    Frame();
    // Two samples make one quad: an upper and a lower vertex each, 4 in all, and two triangles of
    // 3 indices, 6 in all.
    ASSERT_EQ(trail.Segments().size(), 2u);
    EXPECT_EQ(trail.GetMesh()->Vertices().size(), 4u);
    EXPECT_EQ(trail.GetMesh()->Triangles(0).size(), 6u);

    // Sweeping, it shows; after 4.5 s it stops sampling, fades and takes its object with it.
    Image swept;
    // The first pass sets the points where they already stand, so the sweep proper is the five
    // steps from x = 1 to x = -1. At 1/30 s a frame they fit within the samples' life of 0.2 s.
    for (int i = 0; i < 6; ++i) {
        up.SetPosition({1.f - i * 0.4f, 2, 10});
        down.SetPosition({1.f - i * 0.4f, 0, 10});
        swept = Frame();
    }
    EXPECT_GT(Lit(swept), 20);
    // The handle empties when the object is destroyed, while the plain references to the holder
    // and the trail would dangle. After the last run nothing but the handle may be asked.
    const Handle<SceneObject> kept = &holder;
    // 19 frames, about 0.63 s, have been drawn so far. This run brings the trail to about 4.1 s,
    // short of its 4.5 s, and the next second to about 5.1 s, which leaves more than half a second
    // for the 0.2 s samples to fade.
    Run(3.5f);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(trail.Stopped());
    Run(1);
    EXPECT_FALSE(kept);

    // However short its life in the file, a trail keeps its samples for 0.02 s.
    EffSkin::Blur brief = record;
    brief.Life = 0.01f;
    BlurTrail& flash = SceneObject::Create("CharBlur").Add<BlurTrail>();
    flash.Init(brief, &up, &down, true);
    // Frames of 0.015 s tell the two limits apart. The previous sample is 0.015 s old, past the
    // file's 0.01 s but within 0.02 s, so it stays; the one before is 0.03 s old and goes. That
    // leaves two samples, hence 4 vertices.
    for (int i = 0; i < 4; ++i) {
        up.SetPosition({i * 0.5f, 2, 10});
        down.SetPosition({i * 0.5f, 0, 10});
        Frame(0.015f);
    }
    EXPECT_EQ(flash.Segments().size(), 2u);
    EXPECT_EQ(flash.GetMesh()->Vertices().size(), 4u);
}

// A trail that lives long in its file keeps its newest samples only, and its ribbon stays whole.
TEST_F(PieceFx, ALongLivedTrailKeepsItsNewestSamples)
{
    SceneObject& up = SceneObject::Create("up");
    SceneObject& down = SceneObject::Create("down");
    EffSkin::Blur record;
    record.Texture = "practice_spark.tga";
    // So long a life that no sample can age out during the test; what removes samples here is the
    // limit on their number.
    record.Life = 1000;
    BlurTrail& trail = SceneObject::Create("CharBlur").Add<BlurTrail>();
    trail.Init(record, &up, &down, true);
    // Ten moves more than the trail can hold, so the samples of moves 0 to 9 must have been
    // dropped by the end.
    const size_t moves = BlurTrail::MaxSamples + 10;
    for (size_t i = 0; i < moves; ++i) {
        up.SetPosition({i * 0.05f, 2, 10});
        down.SetPosition({i * 0.05f, 0, 10});
        // A very short frame keeps the trail inside its sampling time: a thousand of these frames
        // use 1 s of the 4.5 s after which an all-action trail stops.
        Frame(0.001f);
    }
    ASSERT_EQ(trail.Segments().size(), BlurTrail::MaxSamples);
    // The oldest sample left is that of move 10, at x = 0.5, and the newest that of the last move.
    // So samples leave from the front, and the list runs from old to new.
    EXPECT_FLOAT_EQ(trail.Segments().front().Up.x, 10 * 0.05f);
    EXPECT_FLOAT_EQ(trail.Segments().back().Up.x, (moves - 1) * 0.05f);
    EXPECT_EQ(trail.GetMesh()->Vertices().size(), 2 * BlurTrail::MaxSamples);
    // A ribbon of n samples has n - 1 quads of 6 indices. One fewer would mean that dropping old
    // samples had torn the strip.
    EXPECT_EQ(trail.GetMesh()->Triangles(0).size(), 6 * (BlurTrail::MaxSamples - 1));
}

TEST_F(PieceFx, TheWeaponTrailOfABuiltCharacterShowsOnlyDuringTheSwing)
{
    CpsData blade = TrailedBlade();
    ASSERT_EQ(blade.Fx.Blurs.size(), 1u);
    Actor man = Spawn(0, &blade);
    ASSERT_TRUE(man.States && man.Host);
    BlurTrail* trail = Trail(man);
    ASSERT_TRUE(trail);
    // Idle: the trail was made before the animator existed, and samples nothing.
    Run(1);
    EXPECT_TRUE(trail->Segments().empty());
    EXPECT_TRUE(trail->GetMesh()->Vertices().empty());

    ASSERT_TRUE(man.States->PlayAttack(nullptr));
    // Samples come and go during the swing, so the largest number seen is kept rather than the
    // number at the end.
    size_t most = 0;
    for (int i = 0; i < 30; ++i) {
        const Image frame = Frame();
        most = std::max(most, trail->Segments().size());
        if (i == 18)
            Save(frame, "weapon-trail-mid-swing");
    }
    // Three samples make at least two joined quads, which shows that the blade was followed over
    // several frames and not caught once.
    EXPECT_GE(most, 3u);
    while (man.States->Busy())
        Frame();
    // The attack being over stops new samples, but those already taken still have to live out
    // their time before the lists are empty.
    Run(1);
    EXPECT_TRUE(trail->Segments().empty());
    EXPECT_TRUE(trail->GetMesh()->Vertices().empty());
}

TEST_F(PieceFx, TwoSwingsLeaveTwoStripsThatNoTriangleJoins)
{
    CpsData blade = TrailedBlade();
    ASSERT_EQ(blade.Fx.Blurs.size(), 1u);
    // Long enough a life for the first swing's samples to be there still during the second.
    blade.Fx.Blurs[0].Life = 30;
    Actor man = Spawn(0, &blade);
    ASSERT_TRUE(man.States && man.Host);
    BlurTrail* trail = Trail(man);
    ASSERT_TRUE(trail);
    for (int swing = 0; swing < 2; ++swing) {
        ASSERT_TRUE(man.States->PlayAttack(nullptr));
        while (man.States->Busy())
            Frame();
        // The pause draws frames outside an attack, so the sampling is interrupted and the next
        // swing has to open a new strip.
        Run(0.5f);
    }
    const auto& samples = trail->Segments();
    const auto strips = std::ranges::count_if(samples, [](const BlurTrail::Seg& seg) { return seg.StartsStrip; });
    ASSERT_EQ(strips, 2);
    // Each strip has one quad fewer than it has samples, so two strips lose two. With strips of 5
    // and 7 samples there are 4 + 6 = 10 quads, or 60 indices; a quad bridging the gap would make
    // it 66.
    EXPECT_EQ(trail->GetMesh()->Triangles(0).size(), 6 * (samples.size() - 2));
}

TEST_F(PieceFx, ATipEffectIsShownOnlyWhileAttackingAndGoesWithTheHost)
{
    Actor man = Spawn(0);
    ASSERT_TRUE(man.States && man.Host);
    // No extra piece is passed, so the one single comes from the sword's own skin effect.
    ASSERT_EQ(man.Host->Singles().size(), 1u);
    EffectPlayer* flash = man.Host->Singles().front().Player.Get();
    ASSERT_TRUE(flash);
    Run(0.5f);
    EXPECT_FALSE(flash->Visible);
    // Kept on the blade's tip.
    const Vec3 tip = man.Root->GetInChildren<TracePoints>()->Anchor("IMAGE01")->Position();
    ASSERT_TRUE(flash->RootMatrix);
    // Column 3 of a glm matrix is its translation, here the effect's place in the world.
    EXPECT_LT(glm::distance(Vec3((*flash->RootMatrix)[3]), tip), 0.01f);

    ASSERT_TRUE(man.States->PlayAttack(nullptr));
    Frame();
    EXPECT_TRUE(flash->Visible);
    Run(8);
    // A single that does not repeat outlives its file's length: only the host ends it.
    ASSERT_TRUE(man.Host->Singles().front().Player);
    // Effects are counted among the scene's top-level objects, so they do not go with the
    // character's hierarchy. The host has to end its own, and the frame lets that happen before
    // the count.
    man.Host->Destroy();
    Frame();
    EXPECT_EQ(EffectObjects(), 0u);
}

TEST_F(PieceFx, AnEffectOutsideAttacksGoesAwayDuringThem)
{
    CpsData extra;
    extra.PieceType = 4;
    // The opposite of the sword's flash: with an AniMType of 2 it shows while no attack runs. It
    // needs a placement such as OnePoint, since the host does not show a single that has none.
    EffSkin::Single calm;
    calm.Egp = "practice_buff.egp";
    calm.Trace = "IMAGE01";
    calm.OnePoint = true;
    calm.AniMType = 2;
    extra.Fx.Singles = {calm};
    Actor man = Spawn(0, &extra);
    ASSERT_TRUE(man.States && man.Host);
    // The sword's own single is in the same list, so the added one is looked up by its type rather
    // than by position.
    const auto found = std::ranges::find_if(man.Host->Singles(), [](const auto& s) { return s.S.AniMType == 2; });
    ASSERT_NE(found, man.Host->Singles().end());
    EffectPlayer* player = found->Player.Get();
    ASSERT_TRUE(player);
    Run(0.3f);
    EXPECT_TRUE(player->Visible);
    ASSERT_TRUE(man.States->PlayAttack(nullptr));
    Frame();
    EXPECT_FALSE(player->Visible);
    while (man.States->Busy())
        Frame();
    // One frame more after the attack has ended, so the check does not depend on whether the host
    // or the animator is updated first within a frame.
    Frame();
    EXPECT_TRUE(player->Visible);
}

TEST_F(PieceFx, PlusNineGearFlowsOnARunningCharacterWithoutFlicker)
{
    Actor man = Spawn(9);
    ASSERT_TRUE(man.States && man.Host);
    const auto& layers = man.Host->Layers();
    // A layer made from the grade look has Level set and a scrolling one has MultiTex set. Grade
    // look 5 flows, so this gear has one of each.
    const auto level = std::ranges::find_if(layers, [](const auto& l) { return l.Level.has_value(); });
    const auto flow = std::ranges::find_if(layers, [](const auto& l) { return l.MultiTex.has_value(); });
    ASSERT_NE(level, layers.end());
    ASSERT_NE(flow, layers.end());
    EXPECT_TRUE(_log.Has("[PIECEFX] grade=5 level=True neon=False multitex=0 softBack=False on"));

    // Nothing moves the character in this test, so the running state is forced on the animator.
    man.States->MovingOverride = true;
    Run(0.5f);
    Color last = level->Materials.front()->GetColor("_Color");
    Vec2 lastOffset = flow->Materials.front()->GetTextureOffset("_Tex1");
    for (int i = 0; i < 45; ++i) {
        const Image frame = Frame();
        if (i == 20)
            Save(frame, "plus-nine-running");
        // The breath moves by small steps (no jump from frame to frame), and the light flows on.
        const Color now = level->Materials.front()->GetColor("_Color");
        // Green swings by 63/255 x 1.5 = 0.37 in a second, about 0.012 a frame, so 0.1 lets the
        // breath pass but catches a jump. Red would be a poorer witness, since it saturates near
        // the top of the breath.
        EXPECT_LT(std::abs(now.G - last.G), 0.1f);
        const Vec2 offset = flow->Materials.front()->GetTextureOffset("_Tex1");
        // Strictly greater on each frame: a standstill or a restart of the flow would fail. The
        // two seconds of this test move it by about 0.06, too little to reach a whole turn of the
        // texture.
        EXPECT_GT(offset.x, lastOffset.x);
        last = now;
        lastOffset = offset;
        // Both layers are drawn over the blade on every frame.
        EXPECT_TRUE(level->Renderer->IsLive());
        EXPECT_TRUE(flow->Renderer->IsLive());
    }
}

/// A model with one rigid piece turned on its side, trace points IMAGE01 and IMAGE02 at two of its corners.
class HostSingles : public FxScene {
protected:
    // The blade is both shifted and turned, so its trace points' matrices carry a rotation. A
    // placement that leaves out the matrix or multiplies in another order then ends up visibly
    // elsewhere.
    HostSingles() : _model(SceneObject::Create("Model")), _traces(_model.Add<TracePoints>())
    {
        SceneObject& blade = SceneObject::Create("blade", &_model);
        blade.SetPosition({3, 1, 2});
        blade.SetRotation(Euler(0, 0, 90));
        _blade = &blade.Add<MeshRenderer>(Primitives::MeshOf(PrimitiveKind::Sphere));
        _cps.PieceType = 4;
        _cps.Traces = {{.Name = "IMAGE01", .VertexIndex = 0},
                       {.Name = "IMAGE02", .VertexIndex = 5},
                       {.Name = "IMAGE09", .VertexIndex = 212}};
        // Files the points under piece type 4 with the renderer whose vertices they name. Pose is
        // later asked with the same type.
        _traces.Add(_cps, _blade);
    }

    static EffSkin::Single Single(std::string egp = "practice_buff.egp")
    {
        EffSkin::Single single;
        single.Egp = std::move(egp);
        single.Trace = "IMAGE01";
        single.TraceBack = "IMAGE02";
        // No depth offset, so expected places can be taken straight from the trace points. A test
        // that wants an offset sets its own.
        single.DepthUp = single.DepthDown = 0;
        return single;
    }
    /// The host's one single, started from `single`.
    EffectPlayer* Start(const EffSkin::Single& single)
    {
        // Works on a copy, so the fixture's record stays free of effects for the next call. Each
        // call adds another host to the model and points _host at it, so a caller starting several
        // destroys the previous one first. Null means the host kept no single.
        CpsData cps = _cps;
        cps.Fx.Singles = {single};
        _host = &_model.Add<PieceFxHost>();
        _host->Add(cps, _traces, _blade, 0);
        return _host->Singles().empty() ? nullptr : _host->Singles().front().Player.Get();
    }

    // Must stay declared before _traces: members are initialized in the order of declaration, and
    // the trace points are a component added to this object.
    SceneObject& _model;
    TracePoints& _traces;
    Renderer* _blade = nullptr;
    CpsData _cps;
    PieceFxHost* _host = nullptr;
};

TEST_F(HostSingles, AHostMakesNoMoreGroupsAndTrailsThanItsLimits)
{
    CpsData cps = _cps;
    // A hundred of each, all valid and placeable, so that what holds the numbers down is the
    // host's limits and not records it would refuse anyway.
    cps.Fx.Singles.assign(100, Single());
    EffSkin::Blur blur;
    blur.Texture = "practice_spark.tga";
    blur.TraceUp = "IMAGE01";
    blur.TraceDown = "IMAGE02";
    cps.Fx.Blurs.assign(100, blur);
    _host = &_model.Add<PieceFxHost>();
    _host->Add(cps, _traces, _blade, 0);
    EXPECT_EQ(_host->Singles().size(), PieceFxHost::MaxSingles);
    const auto trails =
        std::ranges::count_if(_model.Children(), [](const SceneObject* child) { return child->Name() == "PieceBlur"; });
    EXPECT_EQ(static_cast<size_t>(trails), PieceFxHost::MaxBlurs);
    // Counts the effect objects in the scene too: singles past the limit must not be created at
    // all, not merely be missing from the list.
    EXPECT_EQ(EffectObjects(), PieceFxHost::MaxSingles);
}

TEST_F(HostSingles, EachPlacementTurnsAQuarterAboutTheUpAxisInItsOwnOrder)
{
    Vec3 p{}, n{};
    Mat4 m(1);
    ASSERT_TRUE(_traces.Pose("IMAGE01", 4, p, n, m));
    const Mat4 r90 = glm::mat4_cast(Euler(0, 90, 0));
    // One unit along z makes the order of the last two factors visible. Turned first (r90 x
    // local), the offset points along x, (1, 0, 0); applied first (local x r90), it stays (0, 0,
    // 1).
    const Mat4 local = glm::translate(Mat4(1), Vec3(0, 0, 1));
    struct Case {
        std::string_view Name;
        uint32_t Flags;
        Mat4 Expected;
    };
    const Mat4 t = glm::translate(Mat4(1), p);
    // One point takes the position alone and ignores the point's rotation, while the others
    // multiply it in. Bit 31 chooses between the two orders of a matrix2 placement.
    const Case cases[] = {
        {"one point", 1u << 4, t * r90},
        {"matrix", 1u << 6, t * m * r90},
        {"matrix2 new", 1u << 15 | 1u << 31, t * m * r90 * local},
        {"matrix2 old", 1u << 15, t * m * local * r90},
    };
    for (const Case& c : cases) {
        EffSkin::Single single = Single();
        // The shift binds tighter than the &, so this tests bit 4; the result, zero or not,
        // becomes the bool.
        single.OnePoint = c.Flags & 1u << 4;
        single.Matrix = c.Flags & 1u << 6;
        single.Matrix2 = c.Flags & 1u << 15;
        single.NewMatrix = c.Flags & 1u << 31;
        // Set in all four cases, though two of the expected matrices do not contain it. So the
        // test also shows that the one point and matrix placements ignore it.
        single.EffLocal = local;
        EffectPlayer* player = Start(single);
        ASSERT_TRUE(player && player->RootMatrix) << c.Name;
        for (int column = 0; column < 4; ++column)
            EXPECT_LT(glm::distance((*player->RootMatrix)[column], c.Expected[column]), 1e-4f) << c.Name << column;
        // The next round adds its host to the same model, so the old one is ended first and given
        // a frame to go.
        _host->Destroy();
        Frame();
    }
    // With none of the placements the single is not shown.
    EffSkin::Single none = Single();
    none.OnePoint = false;
    EXPECT_FALSE(Start(none));
}

// Between two trace points a single runs from the first at its speed from the moment it starts, or swings
// between the two with the clock.
TEST_F(HostSingles, TwoPointSinglesRunFromTheirStartOrSwing)
{
    Vec3 a{}, b{}, n{};
    Mat4 m(1);
    ASSERT_TRUE(_traces.Pose("IMAGE01", 4, a, n, m));
    ASSERT_TRUE(_traces.Pose("IMAGE09", 4, b, n, m));
    ASSERT_GT(glm::distance(a, b), 0.5f);
    const auto at = [](const EffectPlayer* player) { return Vec3((*player->RootMatrix)[3]); };
    // Moves the clock on before anything starts. A runner that measured from the clock's zero
    // instead of its own start would then not begin at the first point.
    Run(1);

    // Sets exactly one of the two movements. The speed is a share of the way per second for a
    // runner and the factor on the clock inside the sine for a swinger.
    const auto between = [&](bool swings, float speed) {
        EffSkin::Single single = Single();
        single.TraceBack = "IMAGE09";
        single.TwoPoint = true;
        (swings ? single.RepeatMove : single.AutoMove) = true;
        single.RepeatSpeed = speed;
        return Start(single);
    };
    EffectPlayer* runner = between(false, 0.5f);
    ASSERT_TRUE(runner && runner->RootMatrix);
    EXPECT_LT(glm::distance(at(runner), a), 1e-4f);
    Run(1);
    // One second at 0.5 is half the way. Run adds up float steps and may draw a frame more or
    // less, worth 0.5/30 = 0.017 of the way, so the tolerance is wider than at the start.
    EXPECT_LT(glm::distance(at(runner), a + 0.5f * (b - a)), 0.03f);
    _host->Destroy();
    Frame();

    EffectPlayer* swinger = between(true, 2);
    ASSERT_TRUE(swinger && swinger->RootMatrix);
    for (int i = 0; i < 8; ++i) {
        Frame(0.1f);
        // The sine is brought from -1..1 to 0..1: at sine 0 the effect is midway, at 1 it is on
        // the second point. It depends on the game clock and not on the start, so the clock is
        // read after the frame has been drawn.
        const float u = (std::sin(Time::Game() * 2) + 1) / 2;
        EXPECT_LT(glm::distance(at(swinger), a + u * (b - a)), 1e-3f) << i;
    }
}

TEST_F(HostSingles, ARepeatingSingleStartsAgainAfterItsCoolTimeOnceItsRunHasEnded)
{
    EffSkin::Single single = Single("practice_hit.egp");
    single.Repeat = true;
    single.CoolTime = 3;
    // Kept as a handle, which empties when the player is destroyed; a plain pointer could not tell
    // an ended run from a living one.
    const Handle<EffectPlayer> first = Start(single);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->IsLooping());
    // Two seconds are enough for the hit to finish but less than the cool time of 3 s. The next
    // 1.2 s bring the total to 3.2 s, past it.
    Run(2);
    // The hit's run is over and nothing replaces it before the cool time.
    EXPECT_FALSE(first);
    EXPECT_FALSE(_host->Singles().front().Player);
    Run(1.2f);
    // A new run, not the old one kept: the first is still gone (a new player may reuse its address).
    EXPECT_FALSE(first);
    EXPECT_TRUE(_host->Singles().front().Player);
}

// However short its cool time, a repeating single has a few runs alive at once, and starts anew as they end.
TEST_F(HostSingles, AShortCoolTimeKeepsAFewRunsAlive)
{
    EffSkin::Single single = Single();
    single.Repeat = true;
    // Far shorter than a frame of 1/30 s, so a new run is due on every frame and just the limit on
    // living runs holds it back.
    single.CoolTime = 0.001f;
    ASSERT_TRUE(Start(single));
    // Counts the players in the whole scene. That equals this single's runs because the test
    // starts no other effect.
    const auto runs = [&] { return _engine.GetScene().FindAll<EffectPlayer>().size(); };
    size_t most = 0;
    for (int i = 0; i < 60; ++i) {
        Frame();
        most = std::max(most, runs());
    }
    // Equality checks both sides: the limit is reached within these two seconds, and it is not
    // exceeded on any frame.
    EXPECT_EQ(most, PieceFxHost::MaxRunsPerSingle);
    const Handle<EffectPlayer> current = _host->Singles().front().Player;
    // Long enough for the run held in the handle to end. The single must then have a newer one,
    // still within the limit.
    Run(8);
    EXPECT_FALSE(current);
    EXPECT_TRUE(_host->Singles().front().Player);
    EXPECT_LE(runs(), PieceFxHost::MaxRunsPerSingle);
}

TEST_F(HostSingles, BoardBoostersFollowTheirTipAndSomeAreLeftOut)
{
    const EffSkin::Single plain = Single();
    EffSkin::Single hover = plain;
    hover.Egp = "board_HOVER_eff2.egp";
    EffSkin::Single twoAtFirst = plain;
    twoAtFirst.TwoPoint = true;
    // Two points alone do not exclude a booster: the same record is refused at IMAGE01 and kept at
    // IMAGE05.
    EffSkin::Single twoElsewhere = twoAtFirst;
    twoElsewhere.Trace = "IMAGE05";
    EXPECT_TRUE(PieceFxHost::KeepVehicleBoosterSingle(plain));
    EXPECT_FALSE(PieceFxHost::KeepVehicleBoosterSingle(hover));
    EXPECT_FALSE(PieceFxHost::KeepVehicleBoosterSingle(twoAtFirst));
    EXPECT_TRUE(PieceFxHost::KeepVehicleBoosterSingle(twoElsewhere));

    SceneObject& board = SceneObject::Create("board", &_model);
    auto& renderer = board.Add<MeshRenderer>(Primitives::MeshOf(PrimitiveKind::Sphere));
    auto& leveler = board.Add<VehicleBoardLeveler>();
    CpsData cps;
    cps.PieceType = 9;
    // On the board, piece type 9, IMAGE11 belongs to the left tip and IMAGE03 to the right one, as
    // the Follow checks below show.
    cps.Traces = {{.Name = "IMAGE11", .VertexIndex = 0}, {.Name = "IMAGE03", .VertexIndex = 1}};
    _traces.Add(cps, &renderer);
    EffSkin::Single left = plain;
    left.Trace = "IMAGE11";
    EffSkin::Single right = plain;
    right.Trace = "IMAGE03";
    right.DepthUp = 0.3f;
    // The hover effect is passed in as well. Two singles remain, so Add itself applies the booster
    // rule and the caller need not filter.
    cps.Fx.Singles = {left, right, hover};
    PieceFxHost& host = _model.Add<PieceFxHost>();
    host.Add(cps, _traces, &renderer, 0);
    ASSERT_EQ(host.Singles().size(), 2u);
    EXPECT_EQ(host.Singles()[0].Player->Follow(), leveler.TipL());
    EXPECT_EQ(host.Singles()[1].Player->Follow(), leveler.TipR());

    // When a tip is lost the booster stays on the board: behind its thruster point, at least 0.05 back along
    // the exhaust.
    leveler.TipL()->Destroy();
    leveler.TipR()->Destroy();
    // Two frames give the destroyed tips time to go and the host time to see the loss and place
    // the boosters itself.
    Frame();
    Frame();
    // The left booster has a depth of 0, which is raised to the minimum of 0.05; the right one's
    // 0.3 is above it and is used as it is.
    for (const auto& [index, onLeft, depth] : {std::tuple{0, true, 0.05f}, {1, false, 0.3f}}) {
        const EffectPlayer* booster = host.Singles()[static_cast<size_t>(index)].Player.Get();
        ASSERT_TRUE(booster && booster->RootMatrix && !booster->Follow()) << index;
        const Vec3 expected = leveler.ThrusterWorld(onLeft) - leveler.ExhaustNormalWorld() * depth;
        EXPECT_LT(glm::distance(Vec3((*booster->RootMatrix)[3]), expected), 1e-4f) << index;
    }
}

/// Two rigid pieces side by side under one parent, each with a neon glow.
class Layers : public PieceFx {
protected:
    // The initializers rely on _model being declared before _traces, because the second is added
    // to the first.
    Layers() : _model(SceneObject::Create("Model")), _traces(_model.Add<TracePoints>()) {}

    Renderer& Piece(std::string name)
    {
        SceneObject& object = SceneObject::Create(std::move(name), &_model);
        // Each piece gets its own clone of the material, so a test that changes a colour or binds
        // a texture does not alter the shared one or another piece.
        return object.Add<MeshRenderer>(Primitives::MeshOf(PrimitiveKind::Sphere),
                                        std::vector{EffectAssets::Material(EffBase{}, "practice_ring.tga")->Clone()});
    }
    /// Red, lightened toward white by 0.4 of its source colour, staying on.
    static EffSkin::Ambient LightenedRed()
    {
        EffSkin::Ambient red;
        red.Color = {1, 0, 0, 1};
        red.SrcColor = 0.4f;
        red.Flag = 1;
        return red;
    }
    static CpsData Neon(int pieceType)
    {
        // One neon glow with one layer in use, on a piece with one material, gives one host layer.
        // The tests count on that.
        CpsData cps;
        cps.PieceType = pieceType;
        EffSkin::Glow glow;
        glow.IsNeon = true;
        glow.Layers.push_back({.Use = true, .Power = 1, .Texture = std::string(SkinFxPack::GlowTexture)});
        cps.Fx.Glows.push_back(glow);
        return cps;
    }

    SceneObject& _model;
    TracePoints& _traces;
};

TEST_F(Layers, ABackPackStripsOnlyItsOwnLayersAndTheHostTakesTheRestWithIt)
{
    PieceFxHost& host = _model.Add<PieceFxHost>();
    Renderer& top = Piece("top");
    Renderer& pack = Piece("pack");
    host.Add(Neon(1), _traces, &top, 0);
    // Layers are listed in the order of the Add calls, so index 0 is the top's and index 1 the
    // pack's.
    host.Add(Neon(2), _traces, &pack, 0);
    ASSERT_EQ(host.Layers().size(), 2u);
    EXPECT_EQ(host.Layers()[0].Materials.front()->Name(), "neon_practice_glow.tga");

    // The same piece, now worn as a back-pack: its layer goes, its neighbour's stays.
    host.Add(Neon(11), _traces, &pack, 0);
    // The record passed for the back-pack has a neon glow too, yet the count falls to one: the old
    // layer is stripped and no new one is made.
    ASSERT_EQ(host.Layers().size(), 1u);
    EXPECT_EQ(host.Layers()[0].Piece.Get(), &top);
    EXPECT_TRUE(top.Object().FindChild("PieceLayer"));
    EXPECT_FALSE(pack.Object().FindChild("PieceLayer"));

    host.Destroy();
    // The layer object is a child of the piece, not of the host, so destroying the host must take
    // it away explicitly. The piece itself stays.
    Frame();
    EXPECT_FALSE(top.Object().FindChild("PieceLayer"));
}

TEST_F(Layers, AHostDrawsNoMoreLayersThanItsLimit)
{
    CpsData cps = Neon(1);
    EffSkin::TexDiff texDiff;
    texDiff.Layers = {{.Use = true, .Power = 1, .EffTex = std::string(SkinFxPack::GlowTexture)}};
    // Two hundred usable records on one piece, so the limit has to hold within a single Add call.
    cps.Fx.TexDiffs.assign(200, texDiff);
    PieceFxHost& host = _model.Add<PieceFxHost>();
    host.Add(cps, _traces, &Piece("top"), 0);
    EXPECT_EQ(host.Layers().size(), PieceFxHost::MaxLayers);
}

TEST_F(Layers, GradeLooksBrightenByStepsStandInForANeonAndFlowFromGradeFour)
{
    EffSkin::Glow plain;
    plain.Layers.push_back({.Use = true, .Power = 1, .Texture = std::string(SkinFxPack::GlowTexture)});
    // Grades 3 and 4 share a power of 1.35, so the step up in brightness does not come with every
    // grade; grade 4 differs from 3 by its flow.
    for (const auto& [grade, power] : {std::pair{2, 1.1f}, {3, 1.35f}, {4, 1.35f}, {5, 1.6f}}) {
        CpsData cps;
        cps.PieceType = 1;
        cps.Fx.Glows = {plain};
        PieceFxHost& host = _model.Add<PieceFxHost>();
        host.Add(cps, _traces, &Piece("top"), grade);
        const auto level = std::ranges::find_if(host.Layers(), [](const auto& l) { return l.Level.has_value(); });
        ASSERT_NE(level, host.Layers().end()) << grade;
        EXPECT_FLOAT_EQ(level->Materials.front()->GetFloat("_Power"), power) << grade;
        const auto flow = std::ranges::find_if(host.Layers(), [](const auto& l) { return l.MultiTex.has_value(); });
        // The comparison on both sides checks presence and absence at once: grades 2 and 3 must
        // have no flow layer, 4 and 5 must have one.
        ASSERT_EQ(flow != host.Layers().end(), grade >= 4) << grade;
        if (flow != host.Layers().end()) {
            // The flow scrolls at (0.6, 0.9) a second in twentieths of the texture.
            const Vec2 before = flow->Materials.front()->GetTextureOffset("_Tex1");
            Frame(0.1f);
            const Vec2 moved = flow->Materials.front()->GetTextureOffset("_Tex1") - before;
            // In 0.1 s that is 0.003 across and 0.0045 up.
            EXPECT_NEAR(moved.x, 0.1f * 0.6f * 0.05f, 1e-6f);
            EXPECT_NEAR(moved.y, 0.1f * 0.9f * 0.05f, 1e-6f);
        }
        host.Destroy();
        Frame();
    }

    // Without a glow of its own, a graded piece takes its look from its neon glow, which it also keeps.
    PieceFxHost& host = _model.Add<PieceFxHost>();
    host.Add(Neon(1), _traces, &Piece("top"), 3);
    // The neon comes first, without a level, and the grade look second. So the neon is drawn as it
    // is and also lends its texture to the look.
    ASSERT_EQ(host.Layers().size(), 2u);
    EXPECT_FALSE(host.Layers()[0].Level);
    ASSERT_TRUE(host.Layers()[1].Level);
    EXPECT_EQ(host.Layers()[1].Materials.front()->Name(), "level_practice_glow.tga");
}

TEST_F(Layers, MultiTextureLayersMapTheirBlendDimWhiteAndTakeTheirSecondTextureAndMask)
{
    struct Case {
        int Blend;
        float Src, Dst, Cutoff;
    };
    // Blend 1 and 2 have mappings of their own, and 2 also sets a cutoff. The unlisted value 7
    // ends up with the same factors as 0.
    for (const Case c : {Case{1, 0, 3, 0}, Case{2, 1, 0, 0.5f}, Case{0, 3, 1, 0}, Case{7, 3, 1, 0}}) {
        CpsData cps;
        cps.PieceType = 1;
        EffSkin::MultiTex record;
        record.Flag = 1u << 12 | 1u << 8;
        record.Blend = c.Blend;
        record.TexNum = 2;
        record.Tex1 = "practice_ring.tga";
        record.Tex2 = "practice_spark.tga";
        record.Mask = "practice_smoke.tga";
        record.Diffuse1 = {0.95f, 0.95f, 1, 1};
        record.Diffuse2 = {1, 1, 1, 1};
        record.UV1 = {2, 3};
        record.Speed1 = {0.5f, 0.25f};
        cps.Fx.MultiTexs = {record};
        PieceFxHost& host = _model.Add<PieceFxHost>();
        host.Add(cps, _traces, &Piece("top"), 0);
        ASSERT_EQ(host.Layers().size(), 1u) << c.Blend;
        // Owned by the host's layer, so the reference must not be used once the host has been
        // destroyed at the end of the round.
        const Material& material = *host.Layers()[0].Materials.front();
        EXPECT_EQ(material.Name(), "multitex_practice_ring.tga");
        EXPECT_FLOAT_EQ(material.GetFloat("_SrcBlend"), c.Src) << c.Blend;
        EXPECT_FLOAT_EQ(material.GetFloat("_DstBlend"), c.Dst) << c.Blend;
        EXPECT_FLOAT_EQ(material.GetFloat("_Cutoff"), c.Cutoff) << c.Blend;
        // A white record is dimmed.
        EXPECT_NEAR(material.GetColor("_Color1").R, 0.95f * 0.28f, 1e-5f);
        EXPECT_NEAR(material.GetColor("_Color1").A, 0.55f, 1e-5f);
        EXPECT_NEAR(material.GetColor("_Color2").B, 0.4675f, 1e-5f);
        EXPECT_EQ(material.GetTexture("_Tex2"), EffectAssets::Texture("practice_spark.tga", true));
        EXPECT_EQ(material.GetTexture("_Mask"), EffectAssets::Texture("practice_smoke.tga", true));
        EXPECT_EQ(material.GetTextureScale("_Tex1"), Vec2(2, 3));
        // It scrolls at its speed, in units of its tiling.
        Frame(0.2f);
        // Speed x time x tiling: 0.5 x 0.2 x 2 = 0.2 across and 0.25 x 0.2 x 3 = 0.15 up.
        EXPECT_LT(glm::distance(material.GetTextureOffset("_Tex1"), Vec2(0.1f * 2, 0.05f * 3)), 1e-5f);
        host.Destroy();
        Frame();
    }

    // One texture: no second colour; none: no layer.
    CpsData cps;
    EffSkin::MultiTex one;
    one.Flag = 1u << 12;
    one.TexNum = 1;
    // A second texture is named although the number is 1, and the other record names a first one
    // although its number is 0. The number decides what is used, not the names.
    one.Tex1 = one.Tex2 = "practice_ring.tga";
    one.Diffuse1 = {0.5f, 0.5f, 0.5f, 1};
    EffSkin::MultiTex none = one;
    none.TexNum = 0;
    cps.Fx.MultiTexs = {one, none};
    PieceFxHost& host = _model.Add<PieceFxHost>();
    host.Add(cps, _traces, &Piece("top"), 0);
    ASSERT_EQ(host.Layers().size(), 1u);
    const Material& material = *host.Layers()[0].Materials.front();
    EXPECT_EQ(material.GetColor("_Color2"), (Color{0, 0, 0, 0}));
    EXPECT_FALSE(material.GetTexture("_Tex2"));
    // Mid grey keeps its value: the dimming applies to white records and not to every colour.
    EXPECT_FLOAT_EQ(material.GetColor("_Color1").R, 0.5f);
}

TEST_F(Layers, ATextureDifferencePulsesAtItsSpeedAndAnAmbientTintsThePiece)
{
    CpsData cps;
    cps.PieceType = 1;
    EffSkin::TexDiff pulse;
    pulse.Pulse = true;
    pulse.Speed = 2;
    pulse.Intensity = 2;
    pulse.Layers = {{.Use = true, .Power = 0.5f, .EffTex = std::string(SkinFxPack::GlowTexture)}};
    cps.Fx.TexDiffs = {pulse};
    cps.Fx.Ambients = {LightenedRed()};
    Renderer& top = Piece("top");
    PieceFxHost& host = _model.Add<PieceFxHost>();
    host.Add(cps, _traces, &top, 0);
    ASSERT_EQ(host.Layers().size(), 1u);
    // A reference into the host's list, so each later frame's changes show through it. It holds as
    // long as no layer is added or removed.
    const auto& layer = host.Layers()[0];
    EXPECT_FLOAT_EQ(layer.Materials.front()->GetFloat("_Power"), 4);
    Frame(0.1f);
    // From dark at -pi, at twice its speed (the first random speed is 1): 0.2 on, weighed by the row's power.
    EXPECT_NEAR(layer.Time, -Pi + 0.2f, 1e-4f);
    // At -pi the cosine is -1 and the brightness 0. After 0.2 it is (1 - 0.980) / 2 = 0.01, times
    // the power of 0.5 about 0.005.
    EXPECT_NEAR(layer.Materials.front()->GetColor("_Color").R, 0.5f * (std::cos(-Pi + 0.2f) + 1) / 2, 1e-4f);
    // Past full brightness it turns down at a new speed of one to six times its own, and wraps to -pi past pi.
    for (int i = 0; i < 100 && layer.Up; ++i)
        Frame(0.1f);
    ASSERT_FALSE(layer.Up);
    EXPECT_GE(layer.RandSpeed, 1);
    EXPECT_LE(layer.RandSpeed, 6);
    // The way down is pi again, at 2 to 12 a second. The slowest takes 1.6 s, about 32 frames of
    // 0.05 s.
    for (int i = 0; i < 200 && !layer.Up; ++i)
        Frame(0.05f);
    ASSERT_TRUE(layer.Up);
    EXPECT_LE(layer.Time, 0);
    EXPECT_GE(layer.RandSpeed, 1);
    // Each turn draws its speed anew.
    std::vector<float> speeds{layer.RandSpeed};
    // Collects five more turns. At the slowest speed they take about 7.9 s, and 800 frames of 0.02
    // s give 16 s.
    for (int i = 0; i < 800 && speeds.size() < 6; ++i) {
        const bool up = layer.Up;
        Frame(0.02f);
        if (layer.Up != up)
            speeds.push_back(layer.RandSpeed);
    }
    ASSERT_EQ(speeds.size(), 6u);
    for (const float speed : speeds) {
        EXPECT_GE(speed, 1);
        EXPECT_LE(speed, 6);
    }
    // Guards against one speed being drawn and then reused: six separate draws between 1 and 6
    // will hardly ever lie within 0.01 of each other.
    EXPECT_GT(std::ranges::max(speeds) - std::ranges::min(speeds), 0.01f);
    // Lightened toward white by its source colour: red becomes (1, 0.4, 0.4).
    const auto tint = top.Overrides().GetColor("_Color");
    ASSERT_TRUE(tint);
    EXPECT_NEAR(tint->G, 0.4f, 1e-5f);
    EXPECT_NEAR(tint->B, 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(tint->R, 1);
}

// An ambient tints a piece of its own colour once: that colour times the lightened ambient, its alpha kept.
TEST_F(Layers, AnAmbientTintMultipliesThePiecesOwnColour)
{
    CpsData cps;
    cps.PieceType = 1;
    cps.Fx.Ambients = {LightenedRed()};
    Renderer& grey = Piece("grey");
    grey.GetMaterial()->SetColor("_BaseColor", {0.5f, 0.5f, 0.5f, 0.8f});
    _model.Add<PieceFxHost>().Add(cps, _traces, &grey, 0);
    // Exactly one override: the tint goes to _BaseColor, which this material has, and is not
    // written a second time under another colour name.
    ASSERT_EQ(grey.Overrides().All().size(), 1u);
    const auto tint = grey.Overrides().GetColor("_BaseColor");
    ASSERT_TRUE(tint);
    EXPECT_NEAR(tint->R, 0.5f, 1e-5f);
    // 0.5 x 0.4 = 0.2, while red stays at 0.5 x 1. The tint is an override on the renderer, so the
    // material's own colour remains the factor to multiply.
    EXPECT_NEAR(tint->G, 0.2f, 1e-5f);
    EXPECT_NEAR(tint->B, 0.2f, 1e-5f);
    EXPECT_NEAR(tint->A, 0.8f, 1e-5f);
}

TEST_F(Layers, BackPackTexturesBindAsAlbedoByRowAndByTheirPieceName)
{
    const Path item = _data.Path() / "Textures" / "Item";
    Files::Write(item / "bag_red.tga", testbed::SolidTga(4, {200, 0, 0, 255}, false));
    // TGA bytes under a .png name. The checks below compare texture names, not pixels.
    Files::Write(item / "backpack_07.png", testbed::SolidTga(4, {0, 0, 200, 255}, false));
    // The files were written after the fixture's own reset, so the asset paths are reset once more
    // before anything looks for them.
    AssetPaths::Reset();
    // Two materials make it visible whether a texture is bound to one of them by its row or to
    // all.
    const auto twoMaterials = [&](std::string name) -> Renderer& {
        Renderer& piece = Piece(std::move(name));
        auto base = EffectAssets::Material(EffBase{}, "practice_ring.tga");
        piece.SetMaterials({base->Clone(), base->Clone()});
        return piece;
    };

    // A back-pack piece's texture difference: row 0 binds material 0; row 1, not in use, leaves material 1.
    Renderer& pack = twoMaterials("pack");
    const auto before = pack.Materials()[1]->MainTexture();
    CpsData cps;
    cps.PieceType = 11;
    EffSkin::TexDiff rows;
    rows.Layers = {{.Use = true, .EffTex = "bag_red.tga"}, {.Use = false, .EffTex = "bag_red.tga"}};
    cps.Fx.TexDiffs = {rows};
    PieceFxHost& host = _model.Add<PieceFxHost>();
    host.Add(cps, _traces, &pack, 0);
    // On a back-pack the texture difference is taken as the piece's own texture, so it adds no
    // layer on top.
    EXPECT_TRUE(host.Layers().empty());
    EXPECT_EQ(pack.Materials()[0]->MainTexture()->Name(), "bag_red");
    EXPECT_EQ(pack.Materials()[1]->MainTexture(), before);

    // A timed effect whose texture difference names a back-pack binds every material, from row 0 when its own
    // row is not in use.
    Renderer& coat = twoMaterials("coat");
    CpsData coatCps;
    coatCps.PieceType = 3;
    // AddSkin gets no renderer. It has to find the coat through the trace points by its piece
    // type, 3, so the piece must be registered first.
    _traces.Add(coatCps, &coat);
    EffSkin timed;
    EffSkin::TexDiff named;
    named.Piece = 3;
    named.Layers = {{.Use = true, .EffTex = "backpack_07.png"}, {.Use = false, .EffTex = "bag_red.tga"}};
    timed.TexDiffs = {named};
    host.AddSkin(&timed, &_traces);
    EXPECT_EQ(coat.Materials()[0]->MainTexture()->Name(), "backpack_07");
    // Row 1 names the red bag but is not in use, so the second material falls back on row 0
    // instead of keeping its old texture.
    EXPECT_EQ(coat.Materials()[1]->MainTexture()->Name(), "backpack_07");
    EXPECT_TRUE(host.Layers().empty());

    // A back-pack renderer whose set binds nothing falls back on a texture named after its piece.
    Renderer& bag = twoMaterials("m_backpack_07.x");
    // The record holds nothing but the type. The texture name comes from the object's name,
    // without its prefix and extension: m_backpack_07.x leads to backpack_07.
    host.Add(CpsData{.PieceType = 11}, _traces, &bag, 0);
    EXPECT_EQ(bag.Materials()[0]->MainTexture()->Name(), "backpack_07");
    EXPECT_FALSE(_log.Has("[PIECEFX] backpack albedo bind failed on m_backpack_07.x"));

    // Nothing to bind: said once, the materials kept.
    Renderer& bare = twoMaterials("w_backpack_99.x");
    const auto bareBefore = bare.Materials()[0]->MainTexture();
    host.Add(CpsData{.PieceType = 11}, _traces, &bare, 0);
    EXPECT_EQ(bare.Materials()[0]->MainTexture(), bareBefore);
    // The piece has two materials, yet the failure is logged once for the piece and not once for
    // each material.
    EXPECT_EQ(_log.Count("[PIECEFX] backpack albedo bind failed on w_backpack_99.x"), 1);

    // A set without a texture difference binds its multi-texture's first texture.
    Renderer& wings = twoMaterials("wings");
    CpsData wingsCps;
    wingsCps.PieceType = 11;
    EffSkin::MultiTex scroll;
    scroll.Tex1 = "bag_red.tga";
    wingsCps.Fx.MultiTexs = {scroll};
    host.Add(wingsCps, _traces, &wings, 0);
    EXPECT_EQ(wings.Materials()[0]->MainTexture()->Name(), "bag_red");
    EXPECT_EQ(wings.Materials()[1]->MainTexture()->Name(), "bag_red");
    EXPECT_TRUE(host.Layers().empty());

    // A bag whose own texture is missing wears the default back-pack texture, not the forced one.
    Files::Write(item / std::string(BackpackTextures::DefaultTexture), testbed::SolidTga(4, {0, 200, 0, 255}, false));
    // Both files exist from here on, so the check below shows a choice between them and not just
    // the one that could be found.
    Files::Write(item / std::string(BackpackTextures::ForcedTexture), testbed::SolidTga(4, {9, 9, 9, 255}, false));
    AssetPaths::Reset();
    Renderer& plainBag = twoMaterials("w_backpack_98.x");
    host.Add(CpsData{.PieceType = 11}, _traces, &plainBag, 0);
    EXPECT_EQ(plainBag.Materials()[0]->MainTexture()->Name(), FileStem(BackpackTextures::DefaultTexture));

    // A renderer is a back-pack's when an object above it is named like one.
    SceneObject& wingsParent = SceneObject::Create("m_backpack_05", &_model);
    // The strap's own name says nothing; the match comes from its parent. The wings were added as
    // a back-pack piece earlier but have no such name above them, so the check goes by names and
    // not by piece type.
    SceneObject& strap = SceneObject::Create("strap", &wingsParent);
    auto& strapRenderer = strap.Add<MeshRenderer>(Primitives::MeshOf(PrimitiveKind::Sphere));
    EXPECT_TRUE(PieceFxHost::IsBackpackRenderer(&strapRenderer));
    EXPECT_FALSE(PieceFxHost::IsBackpackRenderer(&wings));
    PieceFxHost& other = _model.Add<PieceFxHost>();
    // Piece type 3 is not a back-pack's, but the renderer hangs under one, and that is enough for
    // the neon to be left out.
    other.Add(Neon(3), _traces, &strapRenderer, 0);
    EXPECT_TRUE(other.Layers().empty());
}

TEST_F(Layers, ASkinnedNeighbourKeepsItsLayersBesideAGuardedBackPack)
{
    PieceFxHost& host = _model.Add<PieceFxHost>();
    SceneObject& topObject = SceneObject::Create("top", &_model);
    auto& top = topObject.Add<SkinnedMeshRenderer>();
    top.SetMesh(Primitives::MeshOf(PrimitiveKind::Sphere)->Clone("top_mesh"));
    top.SetMaterials({EffectAssets::Material(EffBase{}, "practice_ring.tga")->Clone()});
    host.Add(Neon(1), _traces, &top, 0);
    ASSERT_EQ(host.Layers().size(), 1u);
    // A skinned piece's layer hangs beside it, under the same parent.
    EXPECT_EQ(host.Layers()[0].Renderer->Object().Parent(), &_model);

    Renderer& pack = Piece("w_backpack_07.x");
    host.Add(Neon(11), _traces, &pack, 0);
    // The guard is a component on the back-pack's object and goes on working in later frames, so
    // the half second that follows gives it the chance to touch the neighbour's layer.
    EXPECT_TRUE(pack.Object().Get<BackpackAlbedoGuard>());
    Run(0.5f);
    ASSERT_EQ(host.Layers().size(), 1u);
    EXPECT_TRUE(host.Layers()[0].Renderer);
}

TEST_F(Layers, AlbedoBindingGoesThroughTheTextureCache)
{
    const auto material = EffectAssets::Material(EffBase{}, "practice_ring.tga")->Clone();
    EXPECT_FALSE(PieceFxHost::BindAlbedo(material.get(), ""));
    EXPECT_FALSE(PieceFxHost::BindAlbedo(nullptr, SkinFxPack::GlowTexture));
    EXPECT_FALSE(PieceFxHost::BindAlbedo(material.get(), "no_such_backpack.png"));
    ASSERT_TRUE(PieceFxHost::BindAlbedo(material.get(), SkinFxPack::GlowTexture));
    const auto first = material->MainTexture();
    const auto other = EffectAssets::Material(EffBase{}, "practice_spark.tga")->Clone();
    // Found by its stem with another extension, and decoded once.
    ASSERT_TRUE(PieceFxHost::BindAlbedo(other.get(), "practice_glow.dds"));
    // Compares the texture objects themselves: the second material shares the first one's texture
    // instead of holding an equal copy.
    EXPECT_EQ(other->MainTexture(), first);
    // Binding also leaves the main colour white, so the texture shows untinted.
    EXPECT_EQ(material->MainColor(), Color::White);
}

TEST_F(Layers, OnlyTheSecondAuraRemainsAndAnEmptyNameRemovesIt)
{
    SceneObject& root = SceneObject::Create("Root");
    // Gives the model a parent, so that the check below can tell following the root from following
    // the object that carries the host.
    _model.SetParent(&root);
    PieceFxHost& host = _model.Add<PieceFxHost>();
    host.SetAura("practice_buff.egp");
    EffectPlayer* first = host.Aura();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Follow(), &root);
    EXPECT_TRUE(first->BodyAura);
    // The same name again still has to leave a single aura. The old player may be gone after the
    // next frame, so its pointer is not used any more.
    host.SetAura("practice_buff.egp");
    Frame();
    EXPECT_EQ(EffectObjects(), 1u);
    host.SetAura("");
    // Removal shows after a frame: the host then has no aura and the scene no effect object.
    Frame();
    EXPECT_FALSE(host.Aura());
    EXPECT_EQ(EffectObjects(), 0u);
}

} // namespace
} // namespace qel::test
