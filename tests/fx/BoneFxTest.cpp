/*
 * Checks bone-bound effects at two levels: the line emitter and the path particles alone, then the
 * host that makes both for a model. The first group builds records by hand, calls the emitters
 * directly and reads the particle system back, so time moves only by the steps passed in. The
 * second group puts the records in a CpsData, gives that to a PieceFxHost and runs frames, because
 * a record may have to wait there for its bones. Which bones and which rig exist when a frame runs
 * decides whether a record waits, is built or is dropped.
 */
#include "character/CharacterRig.h"
#include "character/TracePoints.h"
#include "data/character/CpsData.h"
#include "fx/Line2BoneEmitter.h"
#include "fx/PathParticles.h"
#include "fx/PieceFxHost.h"
#include "tests/fx/FxScene.h"

#include <gmock/gmock.h>

#include <limits>

namespace qel::test {
namespace {

class BoneFx : public FxScene {
protected:
    // OnBones is left at its default here; a test that wants its points tied to named bones sets
    // it on the returned record.
    static EffSkin::PathFx Path(std::vector<EffSkin::PathPoint> points)
    {
        EffSkin::PathFx record;
        record.Texture = "practice_spark.tga";
        record.Points = std::move(points);
        return record;
    }
    static float Alpha(const Particle& p) { return p.StartColor.A; }

    // Path points and bone names are resolved against _space, while _parent is what a made emitter
    // hangs under, so a test can scale or fill the one without touching the other.
    SceneObject& _space = SceneObject::Create("Piece");
    SceneObject& _parent = SceneObject::Create("Host");
};

TEST_F(BoneFx, AnEmitterSpansItsTwoBonesAndASoftPlaybackThinsIt)
{
    SceneObject& a = SceneObject::Create("a");
    SceneObject& b = SceneObject::Create("b");
    a.SetPosition({1, 2, 3});
    b.SetPosition({1, 2, 6});
    EffSkin::Line2Bone record;
    record.SizeMin = 0;
    ParticleSystem& ps = Line2BoneEmitter::Create(record, _parent);
    EXPECT_EQ(ps.Object().Name(), "Line2Bone");
    EXPECT_EQ(ps.Object().Parent(), &_parent);
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_EQ(ps.Shape, EmitterShape::Box);
    Line2BoneEmitter::PlaceLine2Bone(&ps, &a, &b);
    // The bones lie 3 apart along z, from 3 to 6: the box is 3 long, its middle is at z = 4.5 and
    // its forward points from a to b.
    EXPECT_EQ(ps.BoxSize, Vec3(0.5f, 0.5f, 3));
    EXPECT_LT(glm::distance(ps.Object().Position(), Vec3(1, 2, 4.5f)), 1e-5f);
    EXPECT_LT(glm::distance(ps.Object().Forward(), Vec3(0, 0, 1)), 1e-5f);

    // Bones at one place: the shortest box, and the turn stays as it was.
    ps.Object().SetRotation(Euler(0, 90, 0));
    Line2BoneEmitter::PlaceLine2Bone(&ps, &a, &a);
    EXPECT_EQ(ps.BoxSize, Vec3(0.5f, 0.5f, 0.1f));
    EXPECT_LT(glm::distance(ps.Object().Forward(), Vec3(1, 0, 0)), 1e-5f);
    // With one end null the call only has to return; nothing below depends on where it leaves the
    // emitter.
    Line2BoneEmitter::PlaceLine2Bone(&ps, &a, nullptr);

    Line2BoneEmitter::SoftLine2Bone(&ps, 0.05f, 0.4f);
    // The record sets no rate, so 70 is the unthinned one, and an alpha of 0.4 leaves 0.61 of it,
    // 42.7. The alpha itself goes unchanged into the colour's upper end.
    EXPECT_NEAR(ps.RateOverTime, 70 * 0.61f, 1e-3f);
    EXPECT_NEAR(ps.StartColor.Min.R, 0.55f, 1e-5f);
    EXPECT_NEAR(ps.StartColor.Max.A, 0.4f, 1e-5f);
    // A size of 0 is 0.1 at least, and 0.05 at least once scaled.
    EXPECT_FLOAT_EQ(ps.StartSize.Min, 0.05f);
    // The scale passed in is 0.05, but the upper size is expected at 2 x 0.12 = 0.24, so a very
    // small scale is not applied as it stands.
    EXPECT_FLOAT_EQ(ps.StartSize.Max, 2 * 0.12f);
    const float rate = ps.RateOverTime;
    // An alpha of 0.99 already counts as full strength: the call leaves the rate as the soft one
    // set it, and does not thin it a second time.
    Line2BoneEmitter::SoftLine2Bone(&ps, 1, 0.99f);
    EXPECT_EQ(ps.RateOverTime, rate);
}

TEST_F(BoneFx, APathBlendsBetweenItsPointsByTheirPlaces)
{
    PathParticles* path =
        PathParticles::Create(Path({{"", {0, 0, 0}, 0}, {"", {10, 0, 0}, 0.5f}, {"", {30, 0, 0}, 1}}), _space, _parent);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->Object().Name(), "PiecePath");
    path->Step(0);
    // Places outside 0 to 1 hold the end points. Between points the blend runs within the pair:
    // 0.75 is half way from 0.5 to 1, so x = 10 + 0.5 x 20 = 20.
    const std::pair<float, float> cases[] = {{-1, 0}, {0, 0}, {0.25f, 5}, {0.5f, 10}, {0.75f, 20}, {1, 30}, {1.2f, 30}};
    for (const auto& [t, x] : cases)
        EXPECT_NEAR(path->PathAt(t).x, x, 1e-4f) << t;
    // Points on bones follow the bones; a bone the piece lacks makes nothing.
    SceneObject& bone = SceneObject::Create("R_Hand", &_space);
    bone.SetLocalPosition({0, 5, 0});
    PathParticles* onBone = PathParticles::Create(
        [] {
            // The name differs in case from the bone's and must still find it. The point is an
            // offset from the bone, (0, 5, 0) + (1, 0, 0), and a lone point answers for any place
            // on the path.
            auto r = Path({{"r_hand", {1, 0, 0}, 0}});
            r.OnBones = true;
            return r;
        }(),
        _space, _parent);
    ASSERT_TRUE(onBone);
    onBone->Step(0);
    EXPECT_LT(glm::distance(onBone->PathAt(0.5f), Vec3(1, 5, 0)), 1e-5f);
    auto missing = Path({{"L_Hand", {}, 0}});
    missing.OnBones = true;
    EXPECT_FALSE(PathParticles::Create(missing, _space, _parent));
    EXPECT_FALSE(PathParticles::Create(Path({}), _space, _parent));
}

TEST_F(BoneFx, ParticlesAreOwedByRateCappedAndFadeInAndOut)
{
    auto slow = Path({{"", {}, 0}});
    // At 10 a second a step of 0.05 s owes half a particle. The half is carried over, so births
    // fall on the second and fourth step; dropping it would mean that none is ever born.
    slow.Pec = 10;
    PathParticles& ten = *PathParticles::Create(slow, _space, _parent);
    ten.Step(0.05f);
    EXPECT_EQ(ten.Live().size(), 0u);
    ten.Step(0.05f);
    EXPECT_EQ(ten.Live().size(), 1u);
    ten.Step(0.05f);
    EXPECT_EQ(ten.Live().size(), 1u);
    ten.Step(0.05f);
    EXPECT_EQ(ten.Live().size(), 2u);

    auto fast = Path({{"", {}, 0}});
    fast.Pec = 100000;
    PathParticles& many = *PathParticles::Create(fast, _space, _parent);
    many.Step(0.05f);
    EXPECT_EQ(many.Live().size(), PathParticles::MaxLive);
    // 100000 x 0.05 s asks for 5000 particles. Beyond the cap the debt is cut to 1, so no backlog
    // is left to burst out once places become free.
    EXPECT_EQ(many.Owed(), 1);
    EXPECT_EQ(many.System().Particles().size(), PathParticles::MaxLive);

    // A damaged rate owes nothing, for ever.
    for (const float pec : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        auto broken = Path({{"", {}, 0}});
        broken.Pec = pec;
        PathParticles& none = *PathParticles::Create(broken, _space, _parent);
        // Two steps, since an infinite or NaN debt that was stored by the first would only show in
        // the second.
        none.Step(0.05f);
        none.Step(0.05f);
        EXPECT_TRUE(none.Live().empty()) << pec;
        EXPECT_EQ(none.Owed(), 0) << pec;
    }

    // Particles of a 1 s life grow from 1.4142 to 2.8284 times the space's scale; the oldest is drawn last.
    _space.SetLocalScale(Vec3(2));
    auto one = Path({{"", {}, 0}, {"", {0, 0, 10}, 1}});
    // 20 a second makes exactly one particle in the first step of 0.05 s, and that one is followed
    // below.
    one.Pec = 20;
    one.Size = {1, 1, 2};
    PathParticles& grow = *PathParticles::Create(one, _space, _parent);
    grow.Step(0.05f);
    ASSERT_EQ(grow.Live().size(), 1u);
    const struct {
        float Dt, Alpha, Size;
    } steps[] = {{0.05f, 0.5f, 2 * 1.4142f * 1.1f}, {0.4f, 1, 2 * 1.4142f * 1.5f}, {0.4f, 0.5f, 2 * 1.4142f * 1.9f}};
    // The step of birth counts towards the age, so the ages are 0.1, 0.5 and 0.9 s and the size
    // factor is 1 + age: 1.1, 1.5, 1.9. The alphas fit a ramp of 0.2 s at either end of the life,
    // as 0.1 / 0.2 = 0.5.
    for (const auto& s : steps) {
        grow.Step(s.Dt);
        ASSERT_FALSE(grow.System().Particles().empty());
        const Particle& p = grow.System().Particles().back();
        EXPECT_NEAR(Alpha(p), s.Alpha, 1e-3f);
        EXPECT_NEAR(p.StartSize, s.Size, 1e-3f);
    }
}

/// A host on a model object, with one line and one path record waiting for bones.
class HostBones : public FxScene {
protected:
    HostBones() : _model(SceneObject::Create("Model", &_root)), _traces(_model.Add<TracePoints>())
    {
        EffSkin::Line2Bone line;
        // Tail is never made as an object in these tests, so one pair of this record can be built
        // and the other cannot.
        line.Lines = {{"Bip01", "R_Hand"}, {"Bip01", "Tail"}};
        _cps.Fx.Line2Bones.push_back(line);
        EffSkin::PathFx path;
        path.Points = {{"r_hand", {}, 0}};
        path.OnBones = true;
        _cps.Fx.Paths.push_back(path);
    }

    // Members are initialised in this order, and the constructor relies on it: _model is created
    // under _root, and _traces is added to _model.
    SceneObject& _root = SceneObject::Create("Root");
    SceneObject& _model;
    TracePoints& _traces;
    CpsData _cps;
};

TEST_F(HostBones, BoneEffectsWaitForTheSkeletonAndFollowIt)
{
    PieceFxHost& host = _model.Add<PieceFxHost>();
    host.Add(_cps, _traces, nullptr, 0);
    Frame();
    // Waiting is counted by record and not by pair: the line record has two pairs but counts once,
    // next to the path.
    EXPECT_EQ(host.PendingBoneFx(), 2u);

    SceneObject& bip = SceneObject::Create("Bip01", &_model);
    SceneObject& hand = SceneObject::Create("R_Hand", &bip);
    // Four units from its parent Bip01, which becomes the length of the emitter's box below.
    hand.SetLocalPosition({0, 0, 4});
    Frame();
    EXPECT_EQ(host.PendingBoneFx(), 0u);
    // The pair with a name that is not a bone is skipped.
    ASSERT_EQ(host.Lines().size(), 1u);
    ParticleSystem* emitter = host.Lines().front().Emitter.Get();
    ASSERT_TRUE(emitter);
    EXPECT_EQ(emitter->BoxSize.z, 4);
    EXPECT_TRUE(_model.FindChild("PiecePath"));

    // Only the host component is destroyed and the model stays, so the emitter has to be removed
    // by the host's own end.
    host.Destroy();
    Frame();
    EXPECT_FALSE(_model.FindChild("Line2Bone"));
}

TEST_F(HostBones, AHostMakesNoMoreEmittersAndPathsThanItsLimit)
{
    // A hostile set: a thousand line pairs and a hundred paths on the piece.
    EffSkin::Line2Bone many;
    // One record carries the thousand pairs, so a limit that counted records would not hold here.
    // The bones exist before Add, and a single frame is enough.
    many.Lines.assign(1000, {"Bip01", "R_Hand"});
    _cps.Fx.Line2Bones = {many};
    _cps.Fx.Paths.assign(100, _cps.Fx.Paths.front());
    SceneObject& bip = SceneObject::Create("Bip01", &_model);
    SceneObject::Create("R_Hand", &bip);
    PieceFxHost& host = _model.Add<PieceFxHost>();
    host.Add(_cps, _traces, nullptr, 0);
    Frame();
    EXPECT_EQ(host.Lines().size(), PieceFxHost::MaxLineEmitters);
    size_t paths = 0;
    for (SceneObject* child : _model.Children())
        paths += child->Name() == "PiecePath";
    EXPECT_EQ(paths, PieceFxHost::MaxPathSystems);
}

TEST_F(HostBones, ACharacterWithoutThatSkeletonDropsThem)
{
    // The rig sits on the model's parent and has no bones. Unlike the case with no rig at all,
    // there is nothing to wait for, so the records leave the waiting list without making anything.
    _root.Add<CharacterRig>(nullptr, ChfData{});
    PieceFxHost& host = _model.Add<PieceFxHost>();
    host.Add(_cps, _traces, nullptr, 0);
    Frame();
    EXPECT_EQ(host.PendingBoneFx(), 0u);
    EXPECT_TRUE(host.Lines().empty());
    EXPECT_FALSE(_model.FindChild("PiecePath"));
}

} // namespace
} // namespace qel::test
