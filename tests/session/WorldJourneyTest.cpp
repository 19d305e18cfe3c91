#include "base/ByteWriter.h"
#include "character/CharacterAnimator.h"
#include "character/CharacterRig.h"
#include "data/AssetPaths.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RawImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "fx/EffectPlayer.h"
#include "gamedata/CrowInfo.h"
#include "gamedata/GameData.h"
#include "gamedata/MapTable.h"
#include "net/NetConstants.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"
#include "session/MenuPort.h"
#include "session/combat/CombatReplies.h"
#include "session/combat/CombatState.h"
#include "session/combat/MeleeLoop.h"
#include "session/core/CharacterJoin.h"
#include "session/core/GateWatch.h"
#include "session/core/MapTravel.h"
#include "session/core/MovementSync.h"
#include "session/core/Picking.h"
#include "session/core/Stance.h"
#include "session/items/GroundLootTable.h"
#include "session/items/NpcDialogue.h"
#include "session/items/WalkPoint.h"
#include "session/items/WornSync.h"
#include "session/social/Vehicle.h"
#include "session/world/OtherPlayers.h"
#include "testbed/driver/Driver.h"
#include "testbed/driver/Fingers.h"
#include "testbed/pack/cast/PracticeCast.h"
#include "testbed/pack/fx/FxPack.h"
#include "testbed/pack/maps/PracticeLevels.h"
#include "testbed/pack/maps/PracticeMaps.h"
#include "testbed/pack/tables/PracticeTables.h"
#include "testbed/server/game/Crowd.h"
#include "testbed/server/game/GateAnswers.h"
#include "testbed/server/game/PracticeStory.h"
#include "testbed/support/Await.h"
#include "testbed/support/LogCapture.h"
#include "tests/data/TestKeys.h"
#include "tests/net/PracticeWorld.h"
#include "tests/session/SessionRig.h"
#include "tests/support/PracticeJoin.h"
#include "view/hud/ChatDock.h"
#include "view/hud/GameHud.h"
#include "view/hud/MapWindow.h"
#include "view/hud/Minimap.h"
#include "view/hud/MinimapCamera.h"
#include "view/hud/MinimapMap.h"
#include "view/hud/Prompts.h"
#include "world/CharacterLocomotion.h"
#include "world/CrowActor.h"
#include "world/Ground.h"
#include "world/GroundLoot.h"
#include "world/MapAssembler.h"
#include "world/MapMusic.h"
#include "world/NavQuery.h"
#include "world/ThirdPersonFollowCamera.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace qel {
namespace {

namespace L = testbed::PracticeLevels;
namespace wire = testbed::wire;
using testing_net::Drive;

/// A menu on a scene object of its own, as the real one stands, bound to the session's state.
struct StubMenu : Component, MenuPort {
    StubMenu(SceneObject& object, PlayerState& state) : Component(object), State(state) {}
    void Open(MenuTab tab) override { Tab = tab; }
    void Close() override {}
    bool IsOpen() const override { return false; }
    MenuTab CurrentTab() const override { return Tab; }
    void Refresh() override {}

    PlayerState& State;
    MenuTab Tab{};
};

/// What the session had selected by the end of each frame's input phase: added after the session, its step runs
/// after the session's own steps of that phase.
struct InputPhaseProbe : Component {
    InputPhaseProbe(SceneObject& object, const SessionContext& session) : Component(object)
    {
        EachFrame(Phase::Input, [this, &session] { Seen = session.Target(); });
    }

    const CrowActor* Seen = nullptr;
};

/// The front end's host, which makes the menu when the session asks for one.
struct MenuHost : testing_session::RecordingHost {
    MenuPort* MakeMenu(SessionContext& session) override
    {
        if (!MakesMenu)
            return nullptr;
        Menu = SceneObject::Create("Menu").Add<StubMenu>(session.State);
        return Menu.Get();
    }

    bool MakesMenu = false;
    Handle<StubMenu> Menu;
};

/// Ayla joins on the campus over real sockets, in a real window over the practice data, and walks its gates.
class WorldJourney : public test::WithTestKeys {
protected:
    static constexpr Vec3 Spawn{200, 0, 300};

    WorldJourney()
    {
        AssetPaths::SetDataRoot(_data.Path());
        testbed::WritePracticeFx(_data.Path());
        testbed::PracticeCast::Write(_data.Path());
        testbed::WritePracticeTables(_data.Path(), Keys());
        testbed::WritePracticeMaps(_data.Path(), Keys());
        testbed::WritePracticeLevels(_data.Path(), Keys());
        AssetPaths::Reset();
        GameData::Reset();
        MapAssembler::ForgetCaches();
    }

    /// Logs in, joins Ayla on map `mid` at `at` and hands both links to a new session.
    void Join(uint16_t mid = 2, Vec3 at = Spawn)
    {
        testbed::JoinBurst burst;
        burst.Name = "Ayla";
        burst.MapMid = mid;
        burst.Position = {at.x, at.y, at.z};
        _world.agent.SetJoinBurst(101, burst);
        testbed::AnswerGates(_world.field, 2, testbed::PracticeGateRoutes());

        _session = &SceneObject::Create("FrontEnd").Add<LiveSession>(test::JoinAyla(_driver.Clock()), "Ayla", _host);
    }

    ~WorldJourney() override
    {
        _driver.GetEngine().GetScene().Clear();
        NavQuery::Current = nullptr;
        AssetPaths::SetDataRoot({});
        GameData::Reset();
        MapAssembler::ForgetCaches();
    }

    SessionContext& Context() { return _session->Context(); }
    SceneObject& Avatar() { return *Context().Actors.Avatar; }
    GameHud& Hud() { return *Context().Hud; }

    /// Frames until `done`, letting the servers' threads answer; false after `frames`.
    template <class Done>
    bool FramesUntil(Done done, int frames = 900)
    {
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            test::LetServersAnswer();
            _driver.Frames();
        }
        return done();
    }

    bool InWorld(uint16_t mid = 2, Vec3 at = Spawn)
    {
        Join(mid, at);
        return FramesUntil([&] { return _session->IsWorldReady(); }, 3000);
    }

    /// The music's file, once it plays.
    std::string Music()
    {
        const auto* music = Context().Object().Get<MapMusic>();
        const AudioSource* player = music ? music->Player() : nullptr;
        return player && player->Clip ? player->Clip->Name() : "";
    }

    bool PromptShown(std::string_view text)
    {
        const SceneObject* gate = Hud().Object().FindDescendant("Gate");
        if (!gate || !gate->IsActive())
            return false;
        try {
            _driver.FindText(text);
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }

    void StandAt(Vec3 point)
    {
        Avatar().SetPosition(Ground::Snap(point));
        Avatar().Get<CharacterLocomotion>()->ResetNav();
    }

    void Shot(const std::string& name)
    {
        const Image frame = _driver.Capture();
        if (const char* kept = std::getenv("QEL_SHOTS"))
            Files::Write(Path(kept) / name, ImageCodec::EncodePng(frame));
    }

    testing_net::PracticeWorld _world;
    testbed::TempFolder _data;
    // After the servers' clock: the window's clock drives time from here on.
    testbed::Driver _driver{{.Width = 959, .Height = 438}};
    MenuHost _host;
    LiveSession* _session = nullptr;
};

TEST_F(WorldJourney, TheJoinStandsTheCharacterInTheBuiltMapUnderTheHud)
{
    testbed::LogCapture log;
    Join();
    using Step = std::pair<std::string, float>;
    std::vector<Step> progress;
    _session->Loading().Connect([&](std::string_view text, float fraction) { progress.emplace_back(text, fraction); });
    ASSERT_TRUE(FramesUntil([&] { return _session->IsWorldReady(); }, 3000));
    SessionContext& session = Context();
    // The map's build reports within its share of the bar, between the join's own steps.
    ASSERT_GE(progress.size(), 4u);
    EXPECT_EQ(progress.front(), (Step("Loading world data", 0.6f)));
    EXPECT_EQ(progress.back(), (Step("Entering the world", 1)));
    EXPECT_EQ(progress[progress.size() - 2], (Step("Preparing your character", 0.9f)));
    for (size_t i = 1; i + 2 < progress.size(); ++i) {
        EXPECT_GE(progress[i].second, 0.6f);
        EXPECT_LE(progress[i].second, 0.88f);
        EXPECT_GE(progress[i].second, progress[i - 1].second);
    }
    ASSERT_NE(session.Get<MapTravel>().Root(), nullptr);
    EXPECT_EQ(session.Map.Mid, 2);
    EXPECT_EQ(session.Get<MapTravel>().Wld(), testbed::PracticeMaps::Campus);
    EXPECT_NE(NavQuery::Current, nullptr);

    SceneObject& avatar = Avatar();
    EXPECT_EQ(avatar.Name(), "Player_Ayla");
    EXPECT_NE(avatar.Get<CharacterRig>(), nullptr);
    EXPECT_NEAR(avatar.Position().x, Spawn.x, 0.01f);
    EXPECT_NEAR(avatar.Position().z, Spawn.z, 0.01f);
    EXPECT_NEAR(avatar.Position().y, Ground::Snap(Spawn).y, 0.01f);
    EXPECT_EQ(Camera::Main()->Object().Get<ThirdPersonFollowCamera>()->Target.Get(), &avatar);

    // The HUD shows the burst's character, and the first map's label reached it although it came later.
    EXPECT_EQ(Hud().ServerLabel, "Old Campus");
    EXPECT_TRUE(Hud().Mini().HasMinimapMap());
    EXPECT_NO_THROW(_driver.FindText("Ayla"));
    EXPECT_NO_THROW(_driver.FindText("Lv. 42"));
    EXPECT_NO_THROW(_driver.FindText("3,240"));
    EXPECT_EQ(Hud().OwnPlate.Target.Get(), &avatar);
    EXPECT_GT(Hud().OwnPlate.HeadHeight, 1.5f);
    EXPECT_NE(Hud().OwnPlate.HeadHeight, 20.f);
    EXPECT_TRUE(log.Has("[LIVE] entered map 2/0 (campus.lev -> campus.wld)"));
    // The avatar's animator, with the cast's set, bare hands, on foot and at peace.
    const CharacterAnimator& animator = *avatar.Get<CharacterAnimator>();
    ASSERT_TRUE(animator.Set);
    ASSERT_GT(animator.Set->Slots.size(), 0u);
    EXPECT_TRUE(log.Has(fmt::format("[LIVE] animations: {} slots, weapon sub {}, board false, peace true",
                                    animator.Set->Slots.size(), animator.WeaponSub)));
    EXPECT_TRUE(log.Has("[LIVE] map 2/0: 1 gates"));
    EXPECT_TRUE(FramesUntil([&] { return Music() == "campus.ogg"; }, 200));

    _driver.Frames(30);
    Shot("journey-campus.png");
}

TEST_F(WorldJourney, AJoinOntoAnUnknownMapShowsWhyOnceTheHudExists)
{
    ASSERT_TRUE(InWorld(77));
    EXPECT_EQ(Context().Get<MapTravel>().Root(), nullptr);
    _driver.Frames(3);
    Shot("journey-unknown.png");
    EXPECT_NO_THROW(_driver.FindText("Map 77/0 isn't in this game data yet"));
}

TEST_F(WorldJourney, AGateOffersItsExitAfterThreeSecondsAndCarriesTheCharacterToTheField)
{
    ASSERT_TRUE(InWorld());
    SessionContext& session = Context();
    SceneObject* campus = session.Get<MapTravel>().Root();
    SceneObject& strayObject = SceneObject::Create("Stray", &session.Actors.CrowRoot());
    session.Actors.Register(9, &strayObject.Add<CrowActor>());
    const Handle<SceneObject> stray = strayObject;
    StandAt((L::CampusNorthMin + L::CampusNorthMax) * 0.5f);

    // Quiet for the first three seconds of the map.
    _driver.Frames(120);
    EXPECT_FALSE(PromptShown("Wide Field: Move to the area."));
    ASSERT_TRUE(FramesUntil([&] { return PromptShown("Wide Field: Move to the area."); }, 120));
    _driver.Frames();
    Shot("journey-gate-prompt.png");

    testbed::LogCapture log;
    _driver.Tap(_driver.Find("Move0"));
    ASSERT_TRUE(FramesUntil([&] { return session.Map.Mid == 3 && !session.Get<MapTravel>().Busy(); }));
    EXPECT_EQ(_world.field.Count(NetConstants::GctrlReqGateOutReq), 1);
    EXPECT_TRUE(log.Has("[LIVE] GATEOUT_REQ gate=1 'CAMPUS_NORTH' to #0 (3/0) map=2/0"));
    EXPECT_EQ(session.Get<MapTravel>().Wld(), testbed::PracticeMaps::Field);
    EXPECT_NE(session.Get<MapTravel>().Root(), campus);
    EXPECT_EQ(session.Actors.Size(), 0u);
    EXPECT_FALSE(stray);
    EXPECT_NEAR(Avatar().Position().x, L::FieldArrival.x, 0.01f);
    EXPECT_NEAR(Avatar().Position().z, L::FieldArrival.z, 0.01f);
    EXPECT_EQ(Hud().ServerLabel, "Wide Field");
    // The field has no drawn minimap: the minimap camera's picture shows instead.
    EXPECT_FALSE(Hud().Mini().HasMinimapMap());
    _driver.Frames();
    ASSERT_NE(_driver.GetEngine().GetScene().Find<MinimapCamera>(), nullptr);
    EXPECT_TRUE(_driver.GetEngine().GetScene().Find<MinimapCamera>()->IsEnabled());
    EXPECT_TRUE(log.Has("[LIVE] map 3/0: 1 gates"));
    EXPECT_TRUE(FramesUntil([&] { return Music() == "vevozi.ogg"; }, 200));
    EXPECT_TRUE(testbed::Eventually([&] {
        return _world.agent.Count(NetConstants::GctrlReqLandin) == 2 &&
               _world.agent.Count(NetConstants::GctrlReqReady) == 2;
    }));
    Shot("journey-field.png");

    // And back through the field's gate, arriving off the campus gate so that it does not prompt again.
    StandAt((L::FieldSouthMin + L::FieldSouthMax) * 0.5f);
    ASSERT_TRUE(FramesUntil([&] { return PromptShown("Old_Campus: Move to the area."); }, 300));
    _driver.Tap(_driver.Find("Move0"));
    ASSERT_TRUE(FramesUntil([&] { return session.Map.Mid == 2 && !session.Get<MapTravel>().Busy(); }));
    EXPECT_EQ(Hud().ServerLabel, "Old Campus");
}

/// A map joined on, where it is arrived at through its gate, and what its gate's prompt says.
struct DrawnGate {
    uint16_t Mid;
    Vec3 Arrival;
    std::string_view Prompt;
};

class DrawnGateJourney : public WorldJourney, public testing::WithParamInterface<DrawnGate> {};

TEST_P(DrawnGateJourney, TheGatePromptAnswersUnderTheDrawnArchAndNotWhereTheGateIsArrivedAt)
{
    const DrawnGate gate = GetParam();
    ASSERT_TRUE(InWorld(gate.Mid, gate.Arrival));
    const SceneObject* arch = Context().Get<MapTravel>().Root()->FindDescendant("gate");
    ASSERT_NE(arch, nullptr) << "the gate is drawn";
    const Bounds drawn = arch->Get<Renderer>()->WorldBounds();
    const Vec3 under{drawn.Center().x, 0, drawn.Center().z};

    // Thirty units off, where a journey through it arrives, it keeps quiet past the map's first three seconds.
    _driver.Frames(240);
    EXPECT_FALSE(PromptShown(gate.Prompt));
    StandAt(under);
    EXPECT_TRUE(FramesUntil([&] { return PromptShown(gate.Prompt); }, 60)) << "under the arch";
    Shot(fmt::format("gate-{}.png", gate.Mid));
    StandAt(gate.Arrival);
    EXPECT_TRUE(FramesUntil([&] { return !PromptShown(gate.Prompt); }, 60)) << "away from the arch";
}

INSTANTIATE_TEST_SUITE_P(BothWays, DrawnGateJourney,
                         testing::Values(DrawnGate{2, L::CampusArrival, "Wide Field: Move to the area."},
                                         DrawnGate{3, L::FieldArrival, "Old_Campus: Move to the area."}));

TEST_F(WorldJourney, OfTwoMoveAnswersDuringOneBuildTheNewestWins)
{
    ASSERT_TRUE(InWorld());
    SessionContext& session = Context();
    // The server answers one request twice: to the field, then straight back to the campus elsewhere.
    const Vec3 elsewhere{120, 0, 200};
    _world.field.On(NetConstants::GctrlReqGateOutReq, [&](testbed::Peer& peer, const wire::Request&) {
        for (const auto& [mid, at] : {std::pair<uint16_t, Vec3>{3, L::FieldArrival}, {2, elsewhere}}) {
            peer.Send(wire::Message(NetConstants::GctrlReqGateOutFb,
                                    [&](ByteWriter& w) { w.I32(0).U16(mid).U16(0).V3(at); }));
        }
    });
    testbed::LogCapture log;
    session.Get<GateWatch>().RequestGateOut(L::CampusNorth, 0);
    ASSERT_TRUE(FramesUntil([&] { return log.Has("[LIVE] moved to map"); }));
    _driver.Frames(5);
    EXPECT_EQ(session.Map.Mid, 2);
    EXPECT_EQ(log.Count("[LIVE] moved to map"), 1);
    EXPECT_TRUE(log.Has("[LIVE] moved to map 2/0 at (120.00"));
    EXPECT_NEAR(Avatar().Position().x, elsewhere.x, 0.01f);
    EXPECT_NEAR(Avatar().Position().z, elsewhere.z, 0.01f);
    // One map in the scene, the newest.
    int maps = 0;
    for (const SceneObject* root : _driver.GetEngine().GetScene().TopLevel())
        maps += !root->IsDestroyed() && root->Name().starts_with("Map_") ? 1 : 0;
    EXPECT_EQ(maps, 1);
}

TEST_F(WorldJourney, ATapPicksAnActorByARealRayAndAGatePromptNeverReturnsWhileAMapIsEntered)
{
    ASSERT_TRUE(InWorld());
    SessionContext& session = Context();
    _driver.Frames(5);
    const auto place = [&](uint32_t key, CrowKind kind, Vec3 at) -> CrowActor& {
        SceneObject& object = SceneObject::Create(fmt::format("Crow{}", key), &session.Actors.CrowRoot());
        object.SetPosition(at);
        object.Add<BoxCollider>(Vec3(6, 12, 6), Vec3(0, 6, 0));
        auto& crow = object.Add<CrowActor>();
        crow.Info = CrowInfo{.Kind = kind};
        session.Actors.Register(key, &crow);
        return crow;
    };
    const Vec3 ahead = Avatar().Position() + Flat(Camera::Main()->Object().Forward()) * 25.f;
    CrowActor& moth = place(1, CrowKind::Mob, Ground::Snap(ahead));
    _driver.Frames();
    const Vec3 seen = Camera::Main()->WorldToViewportPoint(moth.Object().Position() + Vec3(0, 6, 0));
    const Vec2 at = Vec2(seen) * _driver.ScreenSize();
    // The tap is read with the frame's input, so that the messages and the tick of the frame of the release
    // already see what it chose.
    const auto& probe = SceneObject::Create("Probe").Add<InputPhaseProbe>(session);
    _driver.Tap(at);
    EXPECT_EQ(probe.Seen, &moth);
    _driver.Frames();
    ASSERT_EQ(session.Target(), &moth);
    ASSERT_NE(session.Get<Picking>().Ring(), nullptr);
    EXPECT_TRUE(session.Get<Picking>().Ring()->IsActive());
    EXPECT_FLOAT_EQ(session.Get<Picking>().Ring()->LocalScale().x, Picking::OtherRing);
    _driver.Frames(2);
    Shot("journey-target.png");

    // A drag is no tap; a dead monster loses the selection and its ring.
    session.SelectTarget(nullptr);
    _driver.Drag(at, at + Vec2(15, 0), 2);
    EXPECT_EQ(session.Target(), nullptr);
    session.SelectTarget(&moth);
    moth.Dead = true;
    _driver.Frames();
    EXPECT_EQ(session.Target(), nullptr);
    EXPECT_FALSE(session.Get<Picking>().Ring()->IsActive());

    // Standing in the gate while a move is being built shows no prompt, not even after the quiet time.
    StandAt((L::CampusNorthMin + L::CampusNorthMax) * 0.5f);
    ASSERT_TRUE(FramesUntil([&] { return session.Get<GateWatch>().ShownGate() == L::CampusNorth; }, 300));
    _world.field.On(NetConstants::GctrlReqGateOutReq, [](testbed::Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(NetConstants::GctrlReqGateOutFb,
                                [](ByteWriter& w) { w.I32(0).U16(3).U16(0).V3(L::FieldArrival); }));
    });
    session.Get<GateWatch>().RequestGateOut(L::CampusNorth, 0);
    ASSERT_TRUE(FramesUntil([&] { return session.Get<MapTravel>().Busy(); }));
    while (session.Get<MapTravel>().Busy()) {
        EXPECT_EQ(session.Get<GateWatch>().ShownGate(), GateWatch::NoGate);
        _driver.Frames();
    }
}

Bytes GateOutFb(int32_t result, uint16_t mid = 0, Vec3 at = {})
{
    return wire::Message(NetConstants::GctrlReqGateOutFb, [&](ByteWriter& w) {
        w.I32(result);
        if (result == 0)
            w.U16(mid).U16(0).V3(at);
    });
}

bool Shows(testbed::Driver& driver, std::string_view text)
{
    driver.Frames();
    try {
        driver.FindText(text);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

TEST_F(WorldJourney, TapsFillTheTargetFrameOpenAPlayersMenuAndTalkAndTheFrameGoesWithItsTarget)
{
    ASSERT_TRUE(InWorld());
    SessionContext& session = Context();
    _driver.Frames(5);
    const Vec3 forward = Flat(Camera::Main()->Object().Forward());
    const Vec3 side{forward.z, 0, -forward.x};
    const Vec3 start = Avatar().Position();
    const auto place = [&](uint32_t key, uint32_t id, CrowKind kind, std::string name, Vec3 offset) -> CrowActor& {
        SceneObject& object = SceneObject::Create(fmt::format("Crow{}", key), &session.Actors.CrowRoot());
        object.SetPosition(Ground::Snap(Avatar().Position() + forward * offset.z + side * offset.x));
        object.Add<BoxCollider>(Vec3(6, 12, 6), Vec3(0, 6, 0));
        auto& crow = object.Add<CrowActor>();
        crow.Info = CrowInfo{.Kind = kind, .Level = 3, .LiteralName = std::move(name)};
        crow.GlobId = id;
        crow.HpNow = crow.HpMax = 100;
        session.Actors.Register(key, &crow);
        return crow;
    };
    const auto screenAt = [&](const CrowActor& actor) {
        return Vec2(Camera::Main()->WorldToViewportPoint(actor.Object().Position() + Vec3(0, 6, 0))) *
               _driver.ScreenSize();
    };
    SceneObject& frame = *Hud().Object().FindDescendant("Target");
    const auto frameShows = [&](std::string_view name) { return frame.IsActive() && Shows(_driver, name); };
    const auto fieldSends = [&](int32_t type, const std::function<void(ByteWriter&)>& body) {
        _world.field.On(
            5241, [type, body](testbed::Peer& peer, const wire::Request&) { peer.Send(wire::Message(type, body)); });
        session.Field()->SendRaw(PacketIO::WithHeader(5241));
    };

    // The first tap selects and fills the frame; a kill broadcast by the field server clears it.
    CrowActor& moth = place(1, 1, CrowKind::Mob, "Pale Moth", {-8, 0, 30});
    _driver.Frames();
    _driver.Tap(screenAt(moth));
    _driver.Frames();
    ASSERT_EQ(session.Target(), &moth);
    EXPECT_TRUE(frameShows("Pale Moth"));
    Shot("target-after-tap.png");
    fieldSends(NetConstants::GctrlActionBrd, [](ByteWriter& w) { w.I32(2).U32(1).I32(CombatReplies::GlatDie); });
    ASSERT_TRUE(FramesUntil([&] { return moth.Dead; }));
    _driver.Frames();
    EXPECT_EQ(session.Target(), nullptr);
    EXPECT_FALSE(frame.IsActive());
    Shot("target-after-kill.png");

    // A target left beyond 400 goes, and so does one the server drops out of view.
    CrowActor& wisp = place(2, 2, CrowKind::Mob, "Wisp", {8, 0, 30});
    _driver.Frames();
    _driver.Tap(screenAt(wisp));
    _driver.Frames();
    ASSERT_TRUE(frameShows("Wisp"));
    wisp.Object().SetPosition(Ground::Snap({12, 0, 12}));
    // The player walks off across the campus: 399 away the target stays, 401 away it goes.
    const Vec3 away = Normalized(Vec3(1, 0, 1));
    StandAt(wisp.Object().Position() + away * 399.f);
    _driver.Frames();
    EXPECT_EQ(session.Target(), &wisp);
    StandAt(wisp.Object().Position() + away * 401.f);
    _driver.Frames();
    EXPECT_EQ(session.Target(), nullptr);
    EXPECT_FALSE(frame.IsActive());
    Shot("target-after-walk-away.png");
    StandAt(start);
    _driver.Frames(3);
    CrowActor& beetle = place(3, 3, CrowKind::Mob, "Beetle", {0, 0, 30});
    _driver.Frames();
    _driver.Tap(screenAt(beetle));
    _driver.Frames();
    ASSERT_TRUE(frameShows("Beetle"));
    fieldSends(NetConstants::GctrlDropOut, [](ByteWriter& w) { w.U8(1).U8(0).U16(2).U16(3); });
    ASSERT_TRUE(FramesUntil([&] { return session.Target() == nullptr; }));
    _driver.Frames();
    EXPECT_FALSE(frame.IsActive());

    // Another player: the first tap selects, the second opens his menu. He stands clear of the moth's body,
    // which lies where it fell for as long as its fade takes, however many frames the waits above took.
    CrowActor& corrin = place(ActorRegistry::PcKey(77), 77, CrowKind::Pc, "Corrin", {-2, 0, 22});
    _driver.Frames();
    _driver.Tap(screenAt(corrin));
    _driver.Frames();
    ASSERT_EQ(session.Target(), &corrin);
    EXPECT_TRUE(frameShows("Corrin"));
    EXPECT_FALSE(Shows(_driver, "Party invite"));
    _driver.Tap(screenAt(corrin));
    _driver.Frames();
    EXPECT_TRUE(Shows(_driver, "Party invite"));
    EXPECT_TRUE(Shows(_driver, "Trade"));
    Shot("player-menu-after-tap.png");
    Hud().Ask().HideActions();

    // A long press on one not selected selects him and opens his menu at once.
    CrowActor& bo = place(ActorRegistry::PcKey(78), 78, CrowKind::Pc, "Bo", {6, 0, 30});
    _driver.Frames();
    _driver.Press(screenAt(bo));
    _driver.Frames(30);
    EXPECT_EQ(session.Target(), &bo);
    EXPECT_TRUE(Shows(_driver, "Party invite"));
    _driver.Release(screenAt(bo));
    _driver.Frames();
    EXPECT_TRUE(frameShows("Bo"));
    Shot("player-menu-after-long-press.png");
    Hud().Ask().HideActions();

    // The second tap on an NPC ends the fight and talks to it. The toad stands in reach straight ahead, so that
    // the fight turns nobody and the camera stays.
    CrowActor& toad = place(4, 4, CrowKind::Mob, "Toad", {0, 0, 10});
    CrowActor& keeper = place(5, 5, CrowKind::Npc, "Keeper", {-12, 0, 30});
    _driver.Frames();
    _driver.Tap(screenAt(toad));
    _driver.Frames();
    Hud().AttackPressed();
    _driver.Frames();
    const CombatState& fight = session.Get<CombatState>();
    ASSERT_TRUE(fight.Attacking);
    // Each tap is read in the input phase of the frame of its release, before the fight's own step: the keeper
    // stands in reach, so the second tap's talk opens in that frame.
    _driver.Tap(screenAt(keeper));
    ASSERT_EQ(session.Target(), &keeper);
    EXPECT_TRUE(fight.Attacking) << "the first tap only selects";
    _driver.Tap(screenAt(keeper));
    EXPECT_FALSE(fight.Attacking);
    EXPECT_EQ(session.Get<NpcDialogue>().TalkNpc(), &keeper);
    EXPECT_TRUE(testbed::Eventually([&] { return _world.field.Count(NetConstants::GctrlAttackCancel) == 1; }));
}

TEST_F(WorldJourney, AtThreeFramesASecondEveryTapOfAFrameCountsInTheOrderItWasMade)
{
    namespace Fingers = testbed::Fingers;
    ASSERT_TRUE(InWorld());
    SessionContext& session = Context();
    _driver.Frames(5);
    const Vec3 forward = Flat(Camera::Main()->Object().Forward());
    const Vec3 side{forward.z, 0, -forward.x};
    const auto place = [&](uint32_t key, CrowKind kind, Vec3 offset) -> CrowActor& {
        SceneObject& object = SceneObject::Create(fmt::format("Crow{}", key), &session.Actors.CrowRoot());
        object.SetPosition(Ground::Snap(Avatar().Position() + forward * offset.z + side * offset.x));
        object.Add<BoxCollider>(Vec3(6, 12, 6), Vec3(0, 6, 0));
        auto& crow = object.Add<CrowActor>();
        crow.Info = CrowInfo{.Kind = kind, .Level = 3, .LiteralName = fmt::format("Crow {}", key)};
        crow.GlobId = key;
        crow.HpNow = crow.HpMax = 100;
        session.Actors.Register(key, &crow);
        return crow;
    };
    const auto screenAt = [&](const CrowActor& actor) {
        return Vec2(Camera::Main()->WorldToViewportPoint(actor.Object().Position() + Vec3(0, 6, 0))) *
               _driver.ScreenSize();
    };
    const auto tap = [](Vec2 at) {
        Fingers::Down(0, at);
        Fingers::Up(0, at);
    };
    constexpr float Slow = 1.f / 3;
    CrowActor& toad = place(4, CrowKind::Mob, {0, 0, 10});
    CrowActor& moth = place(6, CrowKind::Mob, {10, 0, 30});
    CrowActor& keeper = place(5, CrowKind::Npc, {-12, 0, 30});
    _driver.Frames();
    const CombatState& fight = session.Get<CombatState>();

    // A tap on the toad and one on the attack button, in one frame: the button attacks what the tap chose.
    tap(screenAt(toad));
    tap(_driver.CentreOf(_driver.Find("Attack")));
    _driver.Frames(1, Slow);
    EXPECT_EQ(session.Target(), &toad);
    EXPECT_TRUE(fight.Attacking);

    // A drag within one frame is no tap.
    Fingers::Down(0, screenAt(moth));
    Fingers::Move(0, screenAt(moth) + Vec2(15, 0));
    Fingers::Up(0, screenAt(moth) + Vec2(15, 0));
    _driver.Frames(1, Slow);
    EXPECT_EQ(session.Target(), &toad);

    // At two frames a second a tap that straddles two frames still counts; a press seen down at the end of
    // two frames half a second apart is held, not tapped.
    Fingers::Down(0, screenAt(moth));
    _driver.Frames(1, 0.5f);
    Fingers::Up(0, screenAt(moth));
    _driver.Frames(1, 0.5f);
    EXPECT_EQ(session.Target(), &moth);
    Fingers::Down(0, screenAt(toad));
    _driver.Frames(2, 0.5f);
    Fingers::Up(0, screenAt(toad));
    _driver.Frames(1, 0.5f);
    EXPECT_EQ(session.Target(), &moth);

    // The moth, then the keeper twice, in one frame: the keeper is selected, and then talked to.
    tap(screenAt(moth));
    tap(screenAt(keeper));
    tap(screenAt(keeper));
    _driver.Frames(1, Slow);
    EXPECT_EQ(session.Target(), &keeper);
    EXPECT_TRUE(FramesUntil([&] { return session.Get<NpcDialogue>().TalkNpc() == &keeper; }));
    Shot("slow-frame-taps-talk.png");
}

TEST_F(WorldJourney, ATargetLeftBehindByTheStickStaysUpTo400AwayAndGoesPastIt)
{
    // The field as the practice world fills it; Ayla stands by its gate, a moth of the gate's crowd ahead of her.
    const testbed::Crowd field = testbed::PracticeStory::PracticeCrowds().at(testbed::PracticeMaps::FieldMapId);
    _world.field.On(wire::FieldIdentity, [field](testbed::Peer& peer, const wire::Request&) { field.Enter(peer); });
    ASSERT_TRUE(InWorld(testbed::PracticeMaps::FieldMapId, {214, 0, 36}));
    SessionContext& session = Context();
    ASSERT_TRUE(FramesUntil([&] { return session.Actors.Find(711) != nullptr; }));
    CrowActor& moth = *session.Actors.Find(711);
    _driver.Frames(5);
    const auto distance = [&] { return glm::length(moth.Object().Position() - Avatar().Position()); };
    const auto screenAt = [&](const CrowActor& actor) {
        return Vec2(Camera::Main()->WorldToViewportPoint(actor.Object().Position() + Vec3(0, 6, 0))) *
               _driver.ScreenSize();
    };
    SceneObject& frame = *Hud().Object().FindDescendant("Target");
    _driver.Tap(screenAt(moth));
    _driver.Frames();
    ASSERT_EQ(session.Target(), &moth);
    ASSERT_TRUE(frame.IsActive());
    EXPECT_TRUE(Shows(_driver, "Dusk Moth"));
    Shot("target-before-the-stick.png");

    // The stick held forward walks her north past the moth and on across the field.
    const Vec2 stick = _driver.CentreOf(_driver.Find("JoystickBG"));
    _driver.Press(stick);
    _driver.MoveTo(stick + Vec2(0, 60));
    float farthestWithTarget = 0, droppedAt = 0;
    for (int i = 0; i < 2400 && droppedAt == 0; ++i) {
        _driver.Frames();
        const float d = distance();
        if (session.Target() == &moth) {
            ASSERT_TRUE(frame.IsActive()) << d;
            farthestWithTarget = std::max(farthestWithTarget, d);
        } else {
            droppedAt = d;
        }
    }
    _driver.Release(stick + Vec2(0, 60));
    _driver.Frames();
    // Within a frame's walk on either side of 400, and the avatar really walked there.
    EXPECT_GT(farthestWithTarget, 398.f);
    EXPECT_LE(farthestWithTarget, 401.f);
    EXPECT_GT(droppedAt, 400.f);
    EXPECT_LT(droppedAt, 403.f);
    EXPECT_EQ(session.Target(), nullptr);
    EXPECT_FALSE(frame.IsActive());
    EXPECT_FALSE(session.Get<Picking>().Ring()->IsActive());
    EXPECT_GT(Avatar().Position().z, 400.f);
    Shot("target-after-the-stick.png");
}

TEST_F(WorldJourney, ATapAnywhereOnTheSmallChatLogOpensItAndPicksNothingBehindIt)
{
    ASSERT_TRUE(InWorld());
    SessionContext& session = Context();
    _driver.Frames(5);
    const auto box = [](const SceneObject& widget) {
        const auto corners = widget.Get<RectTransform>()->ScreenCorners();
        return Rect::Between(glm::min(corners[0], corners[2]), glm::max(corners[0], corners[2]));
    };
    SceneObject& dock = _driver.Find("ChatDock");
    std::vector<Rect> lines;
    for (TextLabel* line : dock.GetAllInChildren<TextLabel>())
        if (line->Object().Name() == "Line")
            lines.push_back(box(line->Object()));
    ASSERT_FALSE(lines.empty()) << "the join leaves its welcome in the log";
    // Low on the right of the small log, where no line reaches: the lower centre of the world in front of Ayla.
    const Rect log = box(*dock.FindDescendant("Log"));
    const Vec2 beside{log.Max().x - 6, log.Y + 6};
    for (const Rect& line : lines)
        ASSERT_FALSE(line.Contains(beside));
    const Vec2 onText = lines.front().Center();
    const auto standUnder = [&](uint32_t key, Vec2 screen) -> CrowActor& {
        const Ray ray = Camera::Main()->ScreenPointToRay(screen);
        const float ground = Avatar().Position().y;
        const Vec3 at = Ground::Snap(ray.PointAt((ground - ray.Origin.y) / ray.Direction.y));
        SceneObject& object = SceneObject::Create(fmt::format("Crow{}", key), &session.Actors.CrowRoot());
        object.SetPosition(at);
        object.Add<BoxCollider>(Vec3(6, 12, 6), Vec3(0, 6, 0));
        auto& crow = object.Add<CrowActor>();
        crow.Info = CrowInfo{.Kind = CrowKind::Mob, .Level = 3, .LiteralName = fmt::format("Moth {}", key)};
        crow.GlobId = key;
        crow.HpNow = crow.HpMax = 100;
        session.Actors.Register(key, &crow);
        return crow;
    };
    standUnder(1, beside);
    standUnder(2, onText);
    _driver.Frames();

    for (const Vec2 at : {beside, onText}) {
        _driver.Tap(at);
        _driver.Frames();
        EXPECT_TRUE(Hud().Chat().IsBig());
        EXPECT_EQ(session.Target(), nullptr) << "a tap on the log picks nothing in the world";
        Hud().Chat().SetChatBig(false);
        _driver.Frames();
    }
}

TEST_F(WorldJourney, ATapOnADropUnderAMonsterPicksUpTheDrop)
{
    ASSERT_TRUE(InWorld());
    SessionContext& session = Context();
    _driver.Frames(5);
    // Gold falls ahead of Ayla, and a moth stands on it, its body between the camera and the coins.
    const Vec3 at = Ground::Snap(Avatar().Position() + Flat(Camera::Main()->Object().Forward()) * 30.f);
    _world.field.SendToAll(
        wire::Message(NetConstants::GctrlDropMoney, [&](ByteWriter& w) { w.U32(0).U32(501).V3(at).I64(20); }));
    ASSERT_TRUE(FramesUntil([&] { return !session.Get<GroundLootTable>().Loot().empty(); }));
    GroundLoot* gold = session.Get<GroundLootTable>().Loot().front();
    SceneObject& body = SceneObject::Create("Crow9", &session.Actors.CrowRoot());
    body.SetPosition(at);
    body.Add<BoxCollider>(Vec3(12, 12, 12), Vec3(0, 6, 0));
    auto& moth = body.Add<CrowActor>();
    moth.Info = CrowInfo{.Kind = CrowKind::Mob, .Level = 3, .LiteralName = "Moth"};
    moth.GlobId = 9;
    moth.HpNow = moth.HpMax = 100;
    session.Actors.Register(9, &moth);
    _driver.Frames();

    _driver.Tap(Vec2(Camera::Main()->WorldToViewportPoint(gold->Object().Position())) * _driver.ScreenSize());
    _driver.Frames();
    EXPECT_EQ(session.Get<GroundLootTable>().Target(), gold);
    EXPECT_EQ(session.Target(), nullptr) << "the tap picks up, it selects nobody";
}

TEST_F(WorldJourney, AMoveToAnotherMapBuildsNoPlayerOfTheOldOneEmptiesTheHandAndAsksForVehicleDataOnlyWhileItIsMissing)
{
    ASSERT_TRUE(InWorld());
    SessionContext& session = Context();
    // An item taken from the bag into the hand does not travel with the character.
    session.Messages.Feed(wire::Message(NetConstants::GctrlPutonUpdate, [](ByteWriter& w) {
        w.I32(-1).I32(static_cast<int32_t>(WornSlot::Hold)).Zeros(8);
    }));
    ASSERT_TRUE(session.Get<WornSync>().HoldActive());
    _world.field.On(NetConstants::GctrlGetVehicle, [](testbed::Peer& peer, const wire::Request&) {
        peer.Send(
            wire::Message(NetConstants::GctrlGetVehicleFb, [](ByteWriter& w) { w.I32(3).Zeros(12).I32(80).I32(0); }));
    });
    session.Messages.Feed(wire::Message(NetConstants::LobbyCharPutonEx, [](ByteWriter& w) {
        w.I32(static_cast<int32_t>(WornSlot::Vehicle)).U32(0x00010004).U32(0).At(12 + 74);
    }));
    // A player comes into view in the same breath as the answer that takes the character to the field.
    testbed::Crowd::Player corrin{.GaeaId = 501, .Name = "Corrin", .Pos = {200, 0, 320}};
    _world.field.On(NetConstants::GctrlReqGateOutReq, [&](testbed::Peer& peer, const wire::Request&) {
        peer.Send(testbed::Crowd::DropPc(corrin));
        peer.Send(wire::Message(NetConstants::GctrlReqGateOutFb,
                                [](ByteWriter& w) { w.I32(0).U16(3).U16(0).V3(L::FieldArrival); }));
    });
    session.Get<GateWatch>().RequestGateOut(L::CampusNorth, 0);
    ASSERT_TRUE(FramesUntil([&] { return session.Map.Mid == 3 && !session.Get<MapTravel>().Busy(); }));
    _driver.Frames(10);
    EXPECT_EQ(session.Actors.Pc(501), nullptr);
    EXPECT_EQ(session.Get<OtherPlayers>().PendingCount(), 0u);
    EXPECT_FALSE(session.Get<WornSync>().HoldActive());
    ASSERT_TRUE(FramesUntil([&] { return session.State.VehicleDataReady; }));
    const int asked = _world.field.Count(NetConstants::GctrlGetVehicle);

    // Back on the campus the data is still there: nothing is asked again.
    _world.field.On(NetConstants::GctrlReqGateOutReq, [](testbed::Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(NetConstants::GctrlReqGateOutFb,
                                [](ByteWriter& w) { w.I32(0).U16(2).U16(0).V3(L::CampusArrival); }));
    });
    session.Get<GateWatch>().RequestGateOut(L::FieldSouth, 0);
    ASSERT_TRUE(FramesUntil([&] { return session.Map.Mid == 2 && !session.Get<MapTravel>().Busy(); }));
    _driver.Frames(10);
    EXPECT_EQ(_world.field.Count(NetConstants::GctrlGetVehicle), asked);
    EXPECT_TRUE(session.State.VehicleDataReady);
}

TEST_F(WorldJourney, ADuelThatStartsDuringTheJoinHoldsOnTheFirstMapAndEndsOnTheNext)
{
    Join();
    ASSERT_TRUE(FramesUntil([&] { return Context().Get<CharacterJoin>().Joined(); }, 3000));
    ASSERT_FALSE(_session->IsWorldReady());
    Context().Messages.Feed(wire::Message(NetConstants::GctrlConfrontStart2Clt, [](ByteWriter& w) {
        w.Zeros(4).U32(8101).F32(0).F32(0).F32(0).U8(0).U8(0).U16(2).F32(1.5f).F32(2).Zeros(4);
    }));
    ASSERT_TRUE(Context().State.Dueling);
    ASSERT_TRUE(FramesUntil([&] { return _session->IsWorldReady(); }, 3000));
    EXPECT_TRUE(Context().State.Dueling);

    _world.field.On(NetConstants::GctrlReqGateOutReq, [](testbed::Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(NetConstants::GctrlReqGateOutFb,
                                [](ByteWriter& w) { w.I32(0).U16(3).U16(0).V3(L::FieldArrival); }));
    });
    Context().Get<GateWatch>().RequestGateOut(L::CampusNorth, 0);
    ASSERT_TRUE(FramesUntil([&] { return Context().Map.Mid == 3 && !Context().Get<MapTravel>().Busy(); }));
    EXPECT_FALSE(Context().State.Dueling);
}

TEST_F(WorldJourney, ARevivalOntoTheMapBeingBuiltStandsWhereItSaysWithOneLandIn)
{
    ASSERT_TRUE(InWorld());
    SessionContext& session = Context();
    _world.field.On(NetConstants::GctrlReqGateOutReq, [](testbed::Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(NetConstants::GctrlReqGateOutFb,
                                [](ByteWriter& w) { w.I32(0).U16(3).U16(0).V3(L::FieldArrival); }));
    });
    ASSERT_TRUE(testbed::Eventually([&] { return _world.agent.Quiet(); }));
    const int landed = _world.agent.Count(NetConstants::GctrlReqLandin);
    session.Get<GateWatch>().RequestGateOut(L::CampusNorth, 0);
    ASSERT_TRUE(FramesUntil([&] { return session.Get<MapTravel>().Busy(); }));
    // The server revives the character on the map that is still being built, a little off the gate's arrival.
    const Vec3 revived = L::FieldArrival + Vec3(6, 0, -4);
    session.Messages.Feed(wire::Message(NetConstants::GctrlReqRebirthFb,
                                        [&](ByteWriter& w) { w.U16(3).U16(0).V3(revived).U16(500).U16(50).U16(40); }));
    ASSERT_TRUE(FramesUntil([&] { return session.Map.Mid == 3 && !session.Get<MapTravel>().Busy(); }));
    _driver.Frames(5);
    EXPECT_NEAR(Avatar().Position().x, revived.x, 0.01f);
    EXPECT_NEAR(Avatar().Position().z, revived.z, 0.01f);
    test::LetServersAnswer();
    ASSERT_TRUE(testbed::Eventually([&] { return _world.agent.Quiet(); }));
    EXPECT_EQ(_world.agent.Count(NetConstants::GctrlReqLandin), landed + 1) << "the revive's own land-in alone";
}

TEST_F(WorldJourney, TheBuiltAvatarRunsAtTheDataSpeedAndRidesFasterAfterItsRebuild)
{
    ASSERT_TRUE(InWorld());
    SessionContext& session = Context();
    const auto speed = [&] { return Avatar().Get<CharacterLocomotion>()->MoveSpeed; };
    EXPECT_FLOAT_EQ(speed(), MovementSync::RunSpeed());
    // Mounting rebuilds the avatar with the vehicle; the new body rides at the vehicle's speed.
    session.Messages.Feed(wire::Message(NetConstants::LobbyCharPutonEx, [](ByteWriter& w) {
        w.I32(static_cast<int32_t>(WornSlot::Vehicle)).U32(0x00010004).U32(0).At(12 + 74);
    }));
    session.Messages.Feed(
        wire::Message(NetConstants::GctrlGetVehicleFb, [](ByteWriter& w) { w.I32(3).Zeros(12).I32(80).I32(0); }));
    session.Messages.Feed(wire::Message(NetConstants::GctrlActiveVehicleFb, [](ByteWriter& w) { w.I32(1).U8(1); }));
    const SceneObject* before = &Avatar();
    ASSERT_TRUE(FramesUntil([&] { return &Avatar() != before && !session.EquipDirty; }));
    EXPECT_TRUE(session.State.VehicleActive);
    EXPECT_FLOAT_EQ(speed(), Vehicle::PlainFactor * MovementSync::RunSpeed());
    EXPECT_GT(speed(), MovementSync::RunSpeed());
    // The ride button's glow tells that the character rides, also on a map whose rules forbid mounting.
    ASSERT_FALSE(session.Get<Vehicle>().MapAllows());
    _driver.Frames(1);
    const SceneObject* ride = Hud().Object().FindDescendant("Ride");
    ASSERT_TRUE(ride && ride->FindChild("Glow"));
    EXPECT_GT(ride->FindChild("Glow")->Get<ImageWidget>()->GetColor().A, 0);
}

TEST_F(WorldJourney, TheMoreFansLotsItemOpensTheDrawLotsWindow)
{
    ASSERT_TRUE(InWorld());
    _world.field.On(NetConstants::GctrlDrawLotsInfoReq, [](testbed::Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(NetConstants::GctrlDrawLotsInfoFb, [](ByteWriter& w) {
            const auto prize = [&](uint16_t qty, uint32_t gold, std::string_view label) {
                w.U16(0).U16(0).U16(qty).U16(0).U16(0).Zeros(2).U32(gold).Zeros(4).CStr(label, 32);
            };
            w.I32(1).I32(1).I32(0).U32(10).Zeros(16).I32(0).I32(0).I32(50).Zeros(4).I32(2);
            prize(5, 2500, "");
            prize(5, 0, "Potion x5");
        }));
    });
    ASSERT_FALSE(Hud().Lots().Shown());
    SceneObject& more = _driver.Find("Menu_more");
    _driver.Tap(more);
    _driver.Frames(20);
    SceneObject& lots = *more.FindDescendant("Item4");
    Shot("more-fan-with-lots.png");
    _driver.Tap(lots);
    ASSERT_TRUE(FramesUntil([&] { return Hud().Lots().Shown(); }));
    EXPECT_EQ(_world.field.Count(NetConstants::GctrlDrawLotsInfoReq), 1);
    _driver.Frames(30);
    Shot("draw-lots-from-more.png");
}

TEST_F(WorldJourney, ThePingLineShowsTheFieldServersRoundTripAndTransport)
{
    ASSERT_TRUE(InWorld());
    _world.field.On(
        5241, [](testbed::Peer& peer, const wire::Request&) { peer.Send(wire::Message(5242, [](ByteWriter&) {})); });
    const auto line = [&] { return Hud().Object().FindDescendant("Fps")->Get<TextLabel>()->Text(); };
    ASSERT_TRUE(FramesUntil([&] { return line().find(" ms TCP") != std::string::npos && line()[0] != '-'; }));
    EXPECT_GE(Hud().PingMs, 0);
    Shot("ping-line.png");
}

TEST_F(WorldJourney, UpdatesFromTheFieldServerMoveTheHudBars)
{
    ASSERT_TRUE(InWorld());
    _world.field.On(5241, [](testbed::Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(NetConstants::GctrlUpdateState,
                                [](ByteWriter& w) { w.U16(1750).U16(3500).U16(50).U16(1200).U16(7).U16(100); }));
        peer.Send(wire::Message(NetConstants::GctrlUpdateExp, [](ByteWriter& w) { w.I64(2500); }));
    });
    Context().Field()->SendRaw(PacketIO::WithHeader(5241));
    ASSERT_TRUE(FramesUntil([&] { return Context().State.HpNow == 1750; }));
    _driver.Frames();
    EXPECT_TRUE(Shows(_driver, "1,750"));
    EXPECT_TRUE(Shows(_driver, "50%"));
    EXPECT_TRUE(Shows(_driver, "+1,500 EXP"));
    // Seven SP of a hundred is below the game's low-SP share: the avatar pants until its SP comes back.
    const CharacterAnimator& anim = *Avatar().Get<CharacterAnimator>();
    EXPECT_TRUE(anim.Panting);
    _world.field.On(5241, [](testbed::Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(NetConstants::GctrlUpdateState,
                                [](ByteWriter& w) { w.U16(1750).U16(3500).U16(50).U16(1200).U16(21).U16(100); }));
    });
    Context().Field()->SendRaw(PacketIO::WithHeader(5241));
    ASSERT_TRUE(FramesUntil([&] { return Context().State.SpNow == 21; }));
    EXPECT_FALSE(anim.Panting);
}

TEST_F(WorldJourney, ALevelFileThatCannotBeReadLeavesTheSceneAndLaterMovesStillRun)
{
    ASSERT_TRUE(InWorld());
    SessionContext& session = Context();
    SceneObject* campus = session.Get<MapTravel>().Root();
    // The field's level was found once, and is gone when the move reads it.
    ASSERT_FALSE(MapTable::LevelPath("field.lev").empty());
    ASSERT_TRUE(std::filesystem::remove(_data.Path() / "Data" / "glogic" / "level" / "field.lev"));
    session.Messages.Feed(GateOutFb(0, 3, {10, 0, 20}));
    ASSERT_TRUE(FramesUntil([&] { return !session.Get<MapTravel>().Busy(); }));
    EXPECT_EQ(session.Get<MapTravel>().Root(), campus);
    EXPECT_EQ(session.Map.Mid, 2);
    EXPECT_TRUE(Shows(_driver, "Map 3/0 isn't in this game data yet (new map?). Update the game files to see it."));
    // The next move builds its map.
    session.Messages.Feed(GateOutFb(0, 1, {0, 0, 0}));
    EXPECT_TRUE(FramesUntil([&] { return session.Map.Mid == 1 && !session.Get<MapTravel>().Busy(); }));
}

TEST_F(WorldJourney, TheGateAnswersRefusalsInThePlayersWordsAndRestsABadGate)
{
    ASSERT_TRUE(InWorld());
    SessionContext& session = Context();
    const auto feed = [&](int32_t result) {
        session.Messages.Feed(GateOutFb(result));
        _driver.Frames();
    };
    feed(4);
    EXPECT_TRUE(Shows(_driver, "Map data error."));
    feed(13);
    EXPECT_TRUE(Shows(_driver, "The move was refused (13)."));
    feed(-1);
    EXPECT_TRUE(Shows(_driver, "The move was refused (-1)."));
    session.Messages.Feed(wire::Message(NetConstants::GctrlReqGateOutFb, [](ByteWriter& w) { w.U16(0); }));

    // Refused for bad gate data, the gate rests for 6 s although the avatar stands in it.
    StandAt((L::CampusNorthMin + L::CampusNorthMax) * 0.5f);
    ASSERT_TRUE(FramesUntil([&] { return session.Get<GateWatch>().ShownGate() == L::CampusNorth; }, 300));
    _world.field.On(NetConstants::GctrlReqGateOutReq,
                    [](testbed::Peer& peer, const wire::Request&) { peer.Send(GateOutFb(5)); });
    // A second tap while the first waits sends nothing.
    session.Get<GateWatch>().RequestGateOut(L::CampusNorth, 0);
    session.Get<GateWatch>().RequestGateOut(L::CampusNorth, 0);
    ASSERT_TRUE(
        FramesUntil([&] { return Shows(_driver, "Gate data error (map 2/0). Relog if you still can't move."); }));
    EXPECT_EQ(_world.field.Count(NetConstants::GctrlReqGateOutReq), 1);
    // The rest and the give-up go by the clock: the waits step a twentieth of a second, a third of the frames.
    _driver.Frames(90, 0.05f);
    EXPECT_EQ(session.Get<GateWatch>().ShownGate(), GateWatch::NoGate);
    EXPECT_TRUE(FramesUntil([&] { return session.Get<GateWatch>().ShownGate() == L::CampusNorth; }, 120));
    // A request that is never answered is given up after 8 s, and the prompt comes back.
    _world.field.Silence(true);
    session.Get<GateWatch>().RequestGateOut(L::CampusNorth, 0);
    _driver.Frames(140, 0.05f);
    EXPECT_EQ(session.Get<GateWatch>().ShownGate(), GateWatch::NoGate);
    EXPECT_TRUE(FramesUntil([&] { return session.Get<GateWatch>().ShownGate() == L::CampusNorth; }, 120));
    // An answer too short to carry its result still ends the wait: the prompt is back long before the give-up.
    session.Get<GateWatch>().RequestGateOut(L::CampusNorth, 0);
    _driver.Frames(2);
    EXPECT_EQ(session.Get<GateWatch>().ShownGate(), GateWatch::NoGate);
    session.Messages.Feed(wire::Message(NetConstants::GctrlReqGateOutFb, [](ByteWriter& w) { w.U16(0); }));
    _driver.Frames(3, 0.05f);
    EXPECT_EQ(session.Get<GateWatch>().ShownGate(), L::CampusNorth);
}

TEST_F(WorldJourney, TheStanceFollowsThePlayerAndThePeaceOfTheMap)
{
    ASSERT_TRUE(InWorld());
    SessionContext& session = Context();
    GameHud& hud = Hud();
    std::vector<uint32_t> actStates;
    const auto heard = [&] {
        actStates.clear();
        for (const auto& request : _world.agent.Requests())
            if (request.Type == NetConstants::GctrlActState)
                actStates.push_back(request.U32(0));
        return actStates.size();
    };
    SceneObject& button = *hud.SafeRoot().Object().FindDescendant("Stance");
    _driver.Tap(button);
    EXPECT_TRUE(session.AttackMode);
    EXPECT_TRUE(Shows(_driver, "Attack mode -- weapon drawn."));
    EXPECT_FALSE(Avatar().Get<CharacterAnimator>()->Peace);
    // The server hears that the character left peace, and then that it went back; the run bit rides along.
    ASSERT_TRUE(FramesUntil([&] { return heard() == 1; }));
    EXPECT_EQ(actStates[0], MeleeLoop::EmActRun);
    _driver.Tap(button);
    EXPECT_FALSE(session.AttackMode);
    EXPECT_TRUE(Shows(_driver, "Rest mode -- weapon sheathed."));
    ASSERT_TRUE(FramesUntil([&] { return heard() == 2; }));
    EXPECT_EQ(actStates[1], MeleeLoop::EmActPeaceMode | MeleeLoop::EmActRun);
    session.Dead = true;
    hud.StancePressed();
    EXPECT_FALSE(session.AttackMode);
    session.Dead = false;

    for (const int page : {1, 2, 3, 0}) {
        hud.SkillTrayCyclePressed();
        EXPECT_EQ(session.Get<Stance>().SkillTrayTab(), page);
    }

    // Onto the peaceful harbour in attack mode: the weapon goes away and stays away.
    hud.StancePressed();
    session.Messages.Feed(GateOutFb(0, 1, {0, 0, 0}));
    ASSERT_TRUE(FramesUntil([&] { return session.Map.Mid == 1 && !session.Get<MapTravel>().Busy(); }));
    EXPECT_FALSE(session.AttackMode);
    EXPECT_TRUE(Avatar().Get<CharacterAnimator>()->Peace);
    hud.StancePressed();
    EXPECT_FALSE(session.AttackMode);
    EXPECT_TRUE(Shows(_driver, "Weapons stay sheathed in a peaceful zone."));
    EXPECT_EQ(hud.ServerLabel, "Lantern Harbor");
}

TEST_F(WorldJourney, AMapWindowTapWalksThereUnderItsMarkAndTheMarkGoesOnArrival)
{
    ASSERT_TRUE(InWorld());
    _driver.Frames(2);
    // The minimap's tap opens the map window over it, the level's picture centred on the player.
    _driver.Tap(*Hud().SafeRoot().Object().FindDescendant("Minimap"));
    ASSERT_TRUE(Hud().Map().IsOpen());
    SceneObject& window = *Hud().SafeRoot().Object().FindDescendant("MapWindow");
    SceneObject& mark = *window.FindDescendant("Dest");
    EXPECT_FALSE(mark.IsActiveSelf());

    // A tap on the picture 40 units east of the player.
    const MinimapMap& map = *Hud().Mini().Map();
    const Vec3 start = Avatar().Position();
    const Vec2 uv = map.WorldToUv(start.x + 40, start.z);
    const auto corners = window.FindDescendant("Content")->Get<RectTransform>()->ScreenCorners();
    const Vec2 at = corners[0] + (corners[3] - corners[0]) * uv.x + (corners[1] - corners[0]) * uv.y;
    _driver.Tap(at);
    const Vec3 goal = Ground::Snap({start.x + 40, start.y, start.z});
    ASSERT_TRUE(Context().Get<CombatState>().WalkPoint);
    EXPECT_NEAR(Context().Get<CombatState>().WalkPoint->x, goal.x, 1);
    EXPECT_NEAR(Context().Get<CombatState>().WalkPoint->z, goal.z, 1);
    // The mark stands where the finger was, and the avatar sets off toward it, facing it.
    _driver.Frames();
    ASSERT_TRUE(mark.IsActiveSelf());
    EXPECT_LT(glm::length(_driver.CentreOf(mark) - at), 3);
    _driver.Frames(20);
    EXPECT_GT(Avatar().Position().x, start.x + 1);
    EXPECT_NEAR(Avatar().Forward().x, 1, 0.01f);
    ASSERT_TRUE(FramesUntil([&] { return _world.field.Count(NetConstants::GctrlGoto) > 0; }));
    wire::Request sent;
    for (const wire::Request& request : _world.field.Requests())
        if (request.Type == NetConstants::GctrlGoto)
            sent = request;
    EXPECT_NEAR(sent.F32(16), goal.x, 0.01f) << "the goto names the tapped point";
    EXPECT_NEAR(sent.F32(24), goal.z, 0.01f);
    EXPECT_TRUE(mark.IsActiveSelf()) << "while the walk lasts";
    Shot("journey-map-walk.png");

    // Within reach it stops and says so, and the mark goes.
    ASSERT_TRUE(FramesUntil([&] { return !Context().Get<CombatState>().WalkPoint; }));
    EXPECT_LT(glm::length(Flat(Avatar().Position() - goal)), WalkPoint::ArriveRange);
    EXPECT_TRUE(Shows(_driver, "You've arrived."));
    EXPECT_FALSE(mark.IsActiveSelf());
    Shot("journey-map-arrived.png");
}

TEST_F(WorldJourney, ATickThatFailsEveryFrameStillLeavesTheWorldWhenTheLinkDrops)
{
    ASSERT_TRUE(InWorld());
    Hud().Map().SetMapOpen(true);
    _driver.Frames();
    // Something tears the picture out of the open map window: from now on every frame's minimap fails to draw.
    SceneObject* content = Hud().Object().FindDescendant("Content");
    ASSERT_TRUE(content && content->Get<RawImageWidget>());
    content->Get<RawImageWidget>()->Destroy();
    _driver.Frames();
    testbed::LogCapture log;
    _driver.Frames(10);
    ASSERT_GE(log.Count("[LIVE] drawing the HUD failed: "), 10);

    _world.field.DropAll();
    EXPECT_TRUE(FramesUntil([&] { return !_host.Left.empty(); }, 300));
}

TEST_F(WorldJourney, APromptThatCannotBeDrawnLeavesTheRestOfTheFrameAndTheWayOut)
{
    ASSERT_TRUE(InWorld());
    SessionContext& session = Context();
    const Vec3 inGate = (L::CampusNorthMin + L::CampusNorthMax) * 0.5f;
    StandAt(inGate);
    ASSERT_TRUE(FramesUntil([&] { return session.Get<GateWatch>().ShownGate() == L::CampusNorth; }, 300));
    StandAt(Spawn);
    _driver.Frames();
    // Something tears a widget out of the gate prompt: drawing it fails from now on.
    Hud().Object().FindDescendant("Gate")->FindChild("Text")->Destroy();
    _driver.Frames();
    StandAt(inGate);
    testbed::LogCapture log;
    _driver.Frames(10);
    // The prompt is drawn after the tick, by its presenter: its failure is logged and the frames go on.
    ASSERT_GE(log.Count("[LIVE] drawing the HUD failed: "), 1);

    _world.field.DropAll();
    EXPECT_TRUE(FramesUntil([&] { return !_host.Left.empty(); }, 300));
}

TEST_F(WorldJourney, ASessionEndedOnItsOwnTakesItsHudMenuAndMapWithIt)
{
    _host.MakesMenu = true;
    ASSERT_TRUE(InWorld());
    ASSERT_TRUE(_host.Menu);
    const Handle<GameHud> hud = Context().Hud;
    const Handle<SceneObject> map = *Context().Get<MapTravel>().Root();
    ASSERT_TRUE(hud && map);

    _session->Object().Destroy();
    _session = nullptr;
    _driver.Frames(2);
    EXPECT_FALSE(_host.Menu) << "the menu reads the ended session's state";
    EXPECT_FALSE(hud);
    EXPECT_FALSE(map);
    EXPECT_EQ(LiveSession::Current(), nullptr);
}

TEST_F(WorldJourney, AFailedRebuildKeepsTheAvatarWhereItStood)
{
    ASSERT_TRUE(InWorld());
    SessionContext& session = Context();
    const Vec3 moved{150, 0, 250};
    StandAt(moved);
    const Handle<SceneObject> before = Avatar();
    const Path skin = _data.Path() / "Data" / "skinobject" / "o_w.chf";
    const Bytes kept = Files::Read(skin);
    Files::Remove(skin);
    AssetPaths::Reset();
    testbed::LogCapture log;
    session.EquipDirty = true;
    _driver.Frames(2);
    EXPECT_TRUE(log.Has("[LIVE] player build failed (o_w.chf): CHF not found: o_w.chf"));
    ASSERT_TRUE(before);
    EXPECT_EQ(session.Actors.Avatar.Get(), before.Get());

    // What it wears changes again once the file is back: the new avatar takes the old one's place.
    Files::Write(skin, kept);
    AssetPaths::Reset();
    session.EquipDirty = true;
    _driver.Frames(2);
    EXPECT_FALSE(before);
    EXPECT_NEAR(Avatar().Position().x, moved.x, 0.01f);
    EXPECT_NEAR(Avatar().Position().z, moved.z, 0.01f);
    EXPECT_EQ(Hud().OwnPlate.Target.Get(), &Avatar());
}

TEST_F(WorldJourney, AHeldBuffsAuraGoesWithTheAvatarThroughAnEquipmentChange)
{
    ASSERT_TRUE(InWorld());
    SessionContext& session = Context();
    const auto auras = [] {
        std::vector<EffectPlayer*> found;
        for (EffectPlayer* player : Scene::Current().FindAll<EffectPlayer>())
            if (player->Object().Name() == "Eff_practice_buff.egp" && !player->Object().IsDestroyed())
                found.push_back(player);
        return found;
    };
    // The practice pack's veil, held in slot 3 for a minute.
    session.Messages.Feed(wire::Message(NetConstants::GctrlSkillHoldExBrd, [&](ByteWriter& w) {
        w.I32(0).U32(session.Actors.MyGaeaId).U16(3).U32(1 | 4 << 16).U16(0).Zeros(2).F32(60);
    }));
    ASSERT_EQ(auras().size(), 1u);
    const Handle<SceneObject> before = Avatar();
    EXPECT_EQ(auras().front()->Follow(), before.Get());

    session.EquipDirty = true;
    _driver.Frames(2);
    ASSERT_FALSE(before) << "rebuilt";
    const auto after = auras();
    ASSERT_EQ(after.size(), 1u) << "no aura left where the old body stood";
    EXPECT_EQ(after.front()->Follow(), &Avatar()) << "the new body wears it";
}

TEST_F(WorldJourney, ABusStopNearTheAvatarOffersTheGateItStandsIn)
{
    ASSERT_TRUE(InWorld());
    SessionContext& session = Context();
    // The stop stands in the north gate; the avatar waits across the path from it, outside the gate.
    const Vec3 stopAt = Ground::Snap({200, 0, 390});
    SceneObject& object = SceneObject::Create("BusStop", &session.Actors.CrowRoot());
    object.SetPosition(stopAt);
    auto& stop = object.Add<CrowActor>();
    stop.Info = CrowInfo{.MainId = 9, .SubId = 51, .Kind = CrowKind::Npc};
    session.Actors.Register(51, &stop);
    testbed::LogCapture log;
    session.Get<GateWatch>().RefreshBusBuggyMarkers();
    EXPECT_TRUE(log.Has("[LIVE] buggy world_gate LandEffects: carts=1"));

    StandAt(stopAt + Vec3(0, 0, -28));
    _driver.Frames(240);
    EXPECT_EQ(session.Get<GateWatch>().ShownGate(), GateWatch::NoGate);
    StandAt(stopAt + Vec3(0, 0, -27));
    EXPECT_TRUE(FramesUntil([&] { return session.Get<GateWatch>().ShownGate() == L::CampusNorth; }, 10));
    stop.Dead = true;
    EXPECT_TRUE(FramesUntil([&] { return session.Get<GateWatch>().ShownGate() == GateWatch::NoGate; }, 10));
}

} // namespace
} // namespace qel
