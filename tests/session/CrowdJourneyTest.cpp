#include "base/Text.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "session/world/OtherPlayers.h"
#include "testbed/server/game/Crowd.h"
#include "tests/net/PracticeWorld.h"
#include "tests/session/WorldRig.h"
#include "tests/support/PracticeJoin.h"
#include "world/CrowActor.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace qel {
namespace {

using testbed::Crowd;
using testing_net::Drive;
using testing_net::PracticeWorld;
namespace wire = testbed::wire;

constexpr uint32_t Coat = 0x00010002;
constexpr uint32_t Blade = 0x00010001;

/// A field full of people around the joined character: three wandering monsters (one of them hurt), an NPC,
/// a dressed player in the aligned drop and one in the packed drop; a move order with a position that is no
/// point comes a second after the character enters. The test has the players change and leave.
Crowd FieldCrowd()
{
    Crowd crowd;
    crowd.Crows = {{.GlobId = 601, .Main = 2, .Sub = 1, .Pos = {-30, 0, 0}, .Hp = 120, .Roam = 8},
                   {.GlobId = 602, .Main = 2, .Sub = 1, .Pos = {30, 0, -5}, .Roam = 8},
                   {.GlobId = 603, .Main = 2, .Sub = 1, .Pos = {0, 0, -30}, .Roam = 8},
                   {.GlobId = 501, .Main = 1, .Sub = 1, .Pos = {-12, 0, 20}}};
    Crowd::Player corrin{.GaeaId = 8101, .Name = "Corrin", .ClassIndex = 1, .Level = 30, .Pos = {10, 0, 12}};
    corrin.Worn[1] = Coat;
    corrin.Worn[5] = Blade;
    Crowd::Player tamsin{
        .GaeaId = 8102, .Name = "Tamsin", .ClassIndex = 2, .Level = 12, .Pos = {-2, 0, 6}, .Packed = true};
    tamsin.Worn[5] = Blade;
    crowd.Players = {corrin, tamsin};
    crowd.StepSeconds = 0.3f;
    crowd.Script = {{.Seconds = 1, .Message = Crowd::CrowMoveTo(602, {30, 0, -5}, {std::nanf(""), 0, 0}, false)}};
    return crowd;
}

bool Wears(const SceneObject& body, std::string_view piece)
{
    bool found = false;
    body.ForEachInChildren<Renderer>(
        [&](Renderer& renderer) { found |= ContainsIgnoreCase(renderer.Object().Name(), piece); }, Inactive::Include);
    return found;
}

class CrowdJourney : public test::WithTestKeys {
protected:
    CrowdJourney()
    {
        testbed::JoinBurst burst;
        burst.Name = "Ayla";
        burst.Position = {0, 0, 0};
        world.agent.SetJoinBurst(101, burst);
        world.field.On(wire::FieldIdentity, [this](testbed::Peer& peer, const wire::Request&) { crowd.Enter(peer); });

        session = &SceneObject::Create("FrontEnd").Add<LiveSession>(test::JoinAyla(driver.Clock()), "Ayla", host);
    }
    ~CrowdJourney() override
    {
        // The log is captured, so a fault in a frame step would pass unseen.
        EXPECT_FALSE(log.Has("[FAULT]"));
        EXPECT_FALSE(log.Has("[LIVE] tick failed"));
        driver.GetEngine().GetScene().Clear();
    }

    SessionContext& Context() { return session->Context(); }
    CrowActor* Actor(uint32_t key) { return Context().Actors.Find(key); }

    /// Frames until `done`, letting the servers' threads answer; false after `frames`.
    template <class Done>
    bool FramesUntil(Done done, int frames = 3000)
    {
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            test::LetServersAnswer();
            driver.Frames(1);
        }
        return done();
    }

    const Crowd crowd = FieldCrowd();
    PracticeWorld world;
    testing_session::WorldPack pack;
    // Made after the world, so that its clock is the one that runs.
    testbed::Driver driver{{.Width = 960, .Height = 540}};
    testing_session::RecordingHost host;
    LiveSession* session = nullptr;
    testbed::LogCapture log;
};

TEST_F(CrowdJourney, PlayersAppearDressedChangeGearAndLeaveWhileMonstersWanderAndHeal)
{
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady(); }));
    ASSERT_TRUE(FramesUntil([&] { return Context().Actors.Pc(8101) && Context().Actors.Pc(8102) && Actor(603); }));
    EXPECT_TRUE(log.Has("[LIVE] DROP_PC 'Corrin' gaea=8101 class=1 lv=30 layout=aligned"));
    // Tamsin's drop, of the packed layout, is only counted in the log; her sword shows that it was read.
    EXPECT_TRUE(Wears(Context().Actors.Pc(8101)->Object(), "armour"));
    EXPECT_TRUE(Wears(Context().Actors.Pc(8101)->Object(), "sword"));
    EXPECT_TRUE(Wears(Context().Actors.Pc(8102)->Object(), "sword"));
    EXPECT_EQ(Actor(501)->Object().Name(), "Npc_CN_001_001_501");

    if (const char* folder = std::getenv("QEL_SCREENSHOTS")) {
        RenderSettings::Fog() = {};
        SceneObject& ground = Primitives::Create(PrimitiveKind::Plane, "Ground");
        ground.SetLocalScale(Vec3(12, 1, 12));
        ground.Get<Renderer>()->GetMaterial()->SetMainColor(Color(0.36f, 0.45f, 0.3f, 1));
        Camera& camera = *Camera::Main();
        camera.Background = Color{0.55f, 0.68f, 0.8f, 1};
        camera.Object().SetPosition({0, 34, 80});
        camera.Object().LookAt({0, 6, 0});
        driver.Frames(20);
        driver.Screenshot(Path(folder) / "crowd.png");
        ground.Destroy();
    }

    // The monsters wander, the hurt one heals, and the order that is no point costs only itself.
    CrowActor& hurt = *Actor(601);
    const int64_t hp = hurt.HpNow;
    const Vec3 before = Actor(603)->Object().Position();
    ASSERT_TRUE(FramesUntil([&] { return glm::distance(Actor(603)->Object().Position(), before) > 2; }));
    ASSERT_TRUE(
        FramesUntil([&] { return log.Has("[LIVE] message 3620 (40 bytes): CrowMoveToMsg: move order position"); }));
    EXPECT_TRUE(IsFinite(Actor(602)->Object().Position()));
    // Three points a second: a twentieth of a point a frame.
    EXPECT_TRUE(FramesUntil([&] { return hurt.HpNow >= hp + 2; }, 100));
    EXPECT_LT(hurt.HpNow, hurt.HpMax);

    // The coat comes off: a new body without it. The server speaks when the test has seen what came before, so
    // that a slow machine cannot miss a step.
    for (const Crowd::Player& player : crowd.Players)
        world.field.SendToAll(Crowd::PutOnUpdate(player.GaeaId, 1, 0xFFFFFFFF));
    ASSERT_TRUE(FramesUntil([&] {
        const CrowActor* corrin = Context().Actors.Pc(8101);
        return corrin && !Wears(corrin->Object(), "armour");
    }));
    EXPECT_TRUE(Wears(Context().Actors.Pc(8101)->Object(), "sword"));

    world.field.SendToAll(Crowd::DropOut({{0, 8101}, {0, 8102}}));
    ASSERT_TRUE(FramesUntil([&] { return !Context().Actors.Pc(8101) && !Context().Actors.Pc(8102); }));
    EXPECT_FALSE(Context().Get<OtherPlayers>().Record(8101));
    EXPECT_TRUE(Actor(601));
}

} // namespace
} // namespace qel
