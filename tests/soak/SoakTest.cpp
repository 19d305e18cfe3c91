#include "base/ByteWriter.h"
#include "base/Time.h"
#include "data/AssetPaths.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/GlDevice.h"
#include "engine/scene/Scene.h"
#include "gamedata/GameData.h"
#include "net/NetConstants.h"
#include "platform/Files.h"
#include "screens/menu/GameMenu.h"
#include "session/LiveSession.h"
#include "session/combat/CombatReplies.h"
#include "session/core/MapTravel.h"
#include "session/items/GroundLootTable.h"
#include "testbed/driver/Driver.h"
#include "testbed/pack/cast/PracticeCast.h"
#include "testbed/pack/fx/FxPack.h"
#include "testbed/pack/maps/PracticeLevels.h"
#include "testbed/pack/maps/PracticeMaps.h"
#include "testbed/pack/tables/PracticeTables.h"
#include "testbed/server/game/Crowd.h"
#include "testbed/server/game/GateAnswers.h"
#include "testbed/server/game/Wire.h"
#include "testbed/support/LogCapture.h"
#include "tests/data/TestKeys.h"
#include "tests/net/PracticeWorld.h"
#include "tests/session/SessionRig.h"
#include "tests/support/PracticeJoin.h"
#include "tests/support/ServersAnswer.h"
#include "view/hud/GameHud.h"
#include "world/CharacterLocomotion.h"
#include "world/CrowActor.h"
#include "world/Ground.h"
#include "world/MapAssembler.h"
#include "world/NavQuery.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>

namespace qel {
namespace {

namespace L = testbed::PracticeLevels;
namespace nc = NetConstants;
using testbed::Crowd;
using testing_net::Drive;

/// What a long session could leak: scene objects, colliders, GL objects, open files and sockets, threads.
struct Counts {
    size_t Objects = 0;
    size_t Colliders = 0;
    std::array<int, static_cast<size_t>(GlDevice::Kind::Count)> Gl{};
    size_t Files = 0;
    size_t Threads = 0;

    static size_t Entries(const std::filesystem::path& folder)
    {
        size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
            ++count;
        return count;
    }
    static Counts Now()
    {
        Counts counts;
        counts.Objects = Engine::Current().GetScene().ObjectCount();
        counts.Colliders = Physics::ColliderCount();
        for (size_t kind = 0; kind < counts.Gl.size(); ++kind)
            counts.Gl[kind] = GlDevice::LiveObjects(static_cast<GlDevice::Kind>(kind));
        counts.Files = Entries("/proc/self/fd");
        counts.Threads = Entries("/proc/self/task");
        return counts;
    }
    bool operator==(const Counts&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Counts& c)
    {
        out << "objects " << c.Objects << ", colliders " << c.Colliders << ", GL";
        for (const int n : c.Gl)
            out << ' ' << n;
        return out << " (textures, buffers, arrays, programs, framebuffers, renderbuffers), files " << c.Files
                   << ", threads " << c.Threads;
    }
};

/// The front end's part: the app's menu, and a count of the times the session gave up.
struct SoakHost : testing_session::RecordingHost {
    MenuPort* MakeMenu(SessionContext& session) override { return &GameMenu::Create(session); }
};

/// Ayla in the practice world over real sockets, for as many game minutes as QEL_SOAK_MINUTES asks (at least
/// three). Each minute she walks the campus gate to the field and back, fights three monsters to their
/// deaths, sees loot fall and go, opens the menu on two screens and closes it, and idles with the crowd; every
/// minute after the first starts with a fresh login and session, as after a lost link.
class Soak : public test::WithTestKeys {
protected:
    static constexpr Vec3 Spawn{200, 0, 300};
    /// Frames of idling, long ones so that an hour passes quickly.
    static constexpr float IdleFrameSeconds = 0.25f;

    Soak()
    {
        const Path& root = _data.Path();
        AssetPaths::SetDataRoot(root);
        testbed::WritePracticeFx(root);
        testbed::PracticeCast::Write(root);
        testbed::WritePracticeTables(root, Keys());
        testbed::WritePracticeMaps(root, Keys());
        testbed::WritePracticeLevels(root, Keys());
        const Path objects = root / "Data" / "skinobject";
        Files::Write(objects / "mob_moth.chf", Files::Read(objects / std::string(testbed::PracticeCast::Golem)));
        AssetPaths::Reset();
        GameData::Reset();
        MapAssembler::ForgetCaches();
        testbed::AnswerGates(_world.field, 2, testbed::PracticeGateRoutes());
        _world.field.On(testbed::wire::FieldIdentity,
                        [this](testbed::Peer& peer, const testbed::wire::Request&) { _crowd.Enter(peer); });
    }
    ~Soak() override
    {
        _driver.GetEngine().GetScene().Clear();
        NavQuery::Current = nullptr;
        AssetPaths::SetDataRoot({});
        GameData::Reset();
        MapAssembler::ForgetCaches();
    }

    /// Game minutes asked for by QEL_SOAK_MINUTES; none without it.
    static int Minutes()
    {
        const char* asked = std::getenv("QEL_SOAK_MINUTES");
        return asked ? std::max(3, std::atoi(asked)) : 0;
    }

    SessionContext& Context() { return _session->Context(); }

    /// Logs in, joins on the campus and stands in the world.
    void Join()
    {
        testbed::JoinBurst burst;
        burst.Name = "Ayla";
        burst.MapMid = 2;
        burst.Position = {Spawn.x, Spawn.y, Spawn.z};
        _world.agent.SetJoinBurst(101, burst);
        SessionLinks links = test::JoinAyla(_driver.Clock());
        ASSERT_TRUE(links.Login->FieldReady && links.Field->Joined);
        _session = &SceneObject::Create("FrontEnd").Add<LiveSession>(std::move(links), "Ayla", _host);
        ASSERT_TRUE(FramesUntil([&] { return _session->IsWorldReady() && Context().Menu; }, 3000));
    }

    /// What the front end does when a session leaves the world: it reloads the scene, which ends the session,
    /// and logs in afresh.
    void Reconnect()
    {
        _session = nullptr;
        _driver.GetEngine().GetScene().Clear();
        _driver.Frames(2);
        Join();
    }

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

    bool PromptShown(std::string_view text)
    {
        const SceneObject* gate = Context().Hud->Object().FindDescendant("Gate");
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
        SceneObject& avatar = *Context().Actors.Avatar;
        avatar.SetPosition(Ground::Snap(point));
        avatar.Get<CharacterLocomotion>()->ResetNav();
    }

    /// Through the campus gate to the field, and back through the field's.
    void Gates()
    {
        StandAt((L::CampusNorthMin + L::CampusNorthMax) * 0.5f);
        ASSERT_TRUE(FramesUntil([&] { return PromptShown("Wide Field: Move to the area."); }, 400));
        _driver.Tap(_driver.Find("Move0"));
        ASSERT_TRUE(FramesUntil([&] { return Context().Map.Mid == 3 && !Context().Get<MapTravel>().Busy(); }, 3000));
        StandAt((L::FieldSouthMin + L::FieldSouthMax) * 0.5f);
        ASSERT_TRUE(FramesUntil([&] { return PromptShown("Old_Campus: Move to the area."); }, 400));
        _driver.Tap(_driver.Find("Move0"));
        ASSERT_TRUE(FramesUntil([&] { return Context().Map.Mid == 2 && !Context().Get<MapTravel>().Busy(); }, 3000));
        StandAt(Spawn);
    }

    void Feed(const Bytes& message) { Context().Messages.Feed(message); }
    void Feed(int32_t type, const std::function<void(ByteWriter&)>& body) { Feed(testbed::wire::Message(type, body)); }

    /// Three monsters come, are struck until they die, and leave view.
    void Fight()
    {
        const Vec3 at = Context().Actors.Avatar->Position();
        for (uint32_t id = 700; id < 703; ++id) {
            const float dx = static_cast<float>(id - 700) * 8 - 8;
            Feed(Crowd::DropCrow({.GlobId = id, .Main = 2, .Sub = 1, .Pos = {at.x + dx, at.y, at.z + 20}}));
        }
        ASSERT_TRUE(FramesUntil([&] { return Context().Actors.Find(702); }, 300));
        for (int swing = 0; swing < 4; ++swing) {
            for (uint32_t id = 700; id < 703; ++id)
                Feed(nc::GctrlAttackDamageBrd,
                     [&](ByteWriter& w) { w.U32(7001).I32(2).U32(id).I32(60).U32(swing == 3 ? 1 : 0); });
            _driver.Frames(20);
        }
        for (uint32_t id = 700; id < 703; ++id)
            Feed(nc::GctrlActionBrd, [&](ByteWriter& w) { w.I32(2).U32(id).I32(CombatReplies::GlatDie); });
        _driver.Frames(90);
        for (uint32_t id = 700; id < 703; ++id)
            EXPECT_TRUE(Context().Actors.Find(id) && Context().Actors.Find(id)->Dead) << id;
        Feed(Crowd::DropOut({{2, 700}, {2, 701}, {2, 702}}));
        _driver.Frames(10);
    }

    /// An item and some gold fall by the avatar, and are taken by someone else.
    void Loot()
    {
        const Vec3 at = Context().Actors.Avatar->Position() + Vec3(4, 0, 4);
        Feed(nc::GctrlDropItem,
             [&](ByteWriter& w) { w.U32(0x00010002).At(36).U32(810).F32(at.x).F32(at.y).F32(at.z); });
        Feed(nc::GctrlDropMoney,
             [&](ByteWriter& w) { w.Zeros(4).U32(811).F32(at.x + 3).F32(at.y).F32(at.z).I64(1250); });
        _driver.Frames(60);
        EXPECT_NO_THROW(_driver.Find("Item_810"));
        EXPECT_NO_THROW(_driver.Find("Gold_811"));
        Feed(Crowd::DropOut({{GroundLootTable::CrowItem, 810}, {GroundLootTable::CrowMoney, 811}}));
        _driver.Frames(10);
    }

    void Menus()
    {
        MenuPort& menu = *Context().Menu;
        for (const MenuTab tab : {MenuTab::Inventory, MenuTab::Character}) {
            menu.Open(tab);
            _driver.Frames(15);
            EXPECT_TRUE(menu.IsOpen());
            menu.Close();
            _driver.Frames(5);
        }
    }

    /// Plays out a minute of game time from when it started.
    void Minute()
    {
        const float start = Time::Game();
        Gates();
        Fight();
        Loot();
        Menus();
        while (Time::Game() - start < 60)
            _driver.Frames(1, IdleFrameSeconds);
    }

    testbed::TempFolder _data;
    const Crowd _crowd = Crowd::Practice();
    testing_net::PracticeWorld _world;
    // Made after the world, so that its clock is the one that runs.
    testbed::Driver _driver{{.Width = 960, .Height = 540}};
    SoakHost _host;
    LiveSession* _session = nullptr;
    testbed::LogCapture _log;
};

TEST_F(Soak, AnHourOfPlayLeavesNothingBehind)
{
    const int minutes = Minutes();
    if (minutes == 0)
        GTEST_SKIP() << "a minute takes half a minute under the sanitizers: set QEL_SOAK_MINUTES";
    ASSERT_NO_FATAL_FAILURE(Join());
    ASSERT_NO_FATAL_FAILURE(Minute());
    // The first session fills caches that every later one shares, so the count is taken after the second.
    std::optional<Counts> settled;
    // A mesh gets its GL buffers when it is first drawn, so those counts follow what the camera happened to
    // see: the last minute may not go above any earlier one.
    std::array<int, static_cast<size_t>(GlDevice::Kind::Count)> most{};
    Counts now;
    for (int minute = 2; minute <= minutes; ++minute) {
        ASSERT_NO_FATAL_FAILURE(Reconnect());
        ASSERT_NO_FATAL_FAILURE(Minute());
        if (minute > 2)
            std::ranges::transform(most, now.Gl, most.begin(), [](int a, int b) { return std::max(a, b); });
        now = Counts::Now();
        std::cout << "minute " << minute << ": " << now << std::endl;
        if (!settled) {
            settled = now;
            most = now.Gl;
        }
    }
    for (size_t kind = 0; kind < most.size(); ++kind)
        EXPECT_LE(now.Gl[kind], most[kind]) << "GL objects of kind " << kind << " after " << minutes << " minutes";
    now.Gl = settled->Gl;
    EXPECT_EQ(now, *settled) << "after " << minutes << " minutes";
    EXPECT_TRUE(_host.Left.empty());
    EXPECT_FALSE(_log.Has("[FAULT]"));
    EXPECT_FALSE(_log.Has("[LIVE] tick failed"));
}

} // namespace
} // namespace qel
