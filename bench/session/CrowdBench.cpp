/*
 * Times the logic of a frame in which a hundred actors walk, driven by hand-packed server
 * messages. Drop puts the actors in the world and MoveTo sends them on; both are fed to the
 * session's context before the clock and the scene are stepped. The keys, the data root and the
 * game data are shared by the whole process, so they are set up before the session exists and
 * undone after the scene is cleared.
 */
#include "base/ByteWriter.h"
#include "bench/Budget.h"
#include "data/AssetPaths.h"
#include "data/KeyFile.h"
#include "engine/Engine.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/GameData.h"
#include "net/NetConstants.h"
#include "platform/Files.h"
#include "session/LiveSession.h"
#include "session/SessionHost.h"
#include "testbed/pack/PackKeys.h"
#include "testbed/pack/cast/PracticeCast.h"
#include "testbed/pack/fx/FxPack.h"
#include "testbed/pack/tables/PracticeTables.h"
#include "testbed/support/ManualClock.h"
#include "testbed/support/TempFolder.h"
#include "world/CrowActor.h"

#include <algorithm>
#include <cmath>

namespace qel::bench {
namespace {

struct NoHost : SessionHost {
    void LeaveWorld(HandOver) override {}
    void Quit() override {}
    int32_t ServerPick() const override { return 1; }
};

Bytes Drop(uint32_t id, Vec3 pos)
{
    ByteWriter w;
    // The size goes in as 0 and is patched at offset 0 once the body is complete: 52 bytes of
    // fields and 56 of zeros give 108.
    w.U32(0).I32(NetConstants::GctrlDropCrow).U16(2).U16(1).Zeros(8).U32(id).V3(pos).V3(Vec3(0, 0, 1)).F32(1);
    w.Zeros(56);
    w.At(0).U32(static_cast<uint32_t>(w.Size()));
    return w.Take();
}

Bytes MoveTo(uint32_t id, Vec3 from, Vec3 to)
{
    ByteWriter w;
    // 40 is the size of the whole message, four 4-byte fields and two 12-byte vectors, so it must
    // change with the layout.
    w.U32(40).I32(NetConstants::GctrlCrowMoveTo).U32(id).U32(id % 2).V3(from).V3(to);
    return w.Take();
}

/// A hundred monsters with bodies and animation walk about on the ground under the live session, each sent a
/// new order whenever it arrives: the frame's logic (session tick, walking, ground snaps, animation) without
/// the drawing.
void HundredWalkingActors(benchmark::State& state)
{
    Engine engine({.Width = 16, .Height = 16});
    testbed::ManualClock clock;
    const KeyFile keysBefore = KeyFile::Current();
    KeyFile::Install(KeyFile::Parse(testbed::PackKeys::Standard().ToJson(), "bench keys"));
    testbed::TempFolder data;
    AssetPaths::SetDataRoot(data.Path());
    testbed::WritePracticeTables(data.Path(), testbed::PackKeys::Standard());
    testbed::WritePracticeFx(data.Path());
    testbed::PracticeCast::Write(data.Path());
    // The practice table's monster wears the cast's golem.
    const Path objects = data.Path() / "Data" / "skinobject";
    Files::Write(objects / "mob_moth.chf", Files::Read(objects / std::string(testbed::PracticeCast::Golem)));
    AssetPaths::Reset();
    GameData::Reset();

    SceneObject& ground = Primitives::Create(PrimitiveKind::Plane, "Ground");
    ground.SetLocalScale(Vec3(60, 1, 60));
    NoHost host;
    auto& session = SceneObject::Create("Session").Add<LiveSession>(SessionLinks{}, "Bench", host);
    SessionContext& context = session.Context();
    context.IsWorldReady = true;
    constexpr int Actors = 100;
    const auto home = [](uint32_t id) {
        // Ten by ten places, 30 apart: id 57 stands at x = 7 * 30 - 150 = 60 and z = 5 * 30 - 150
        // = 0.
        return Vec3(static_cast<float>(id % 10) * 30 - 150, 0, static_cast<float>(id / 10) * 30 - 150);
    };
    for (uint32_t id = 0; id < Actors; ++id)
        context.Messages.Feed(Drop(id + 1, home(id)));
    Scene& scene = engine.GetScene();
    const auto frame = [&] {
        clock.NextFrame();
        scene.Update();
        scene.EndFrame();
    };
    for (int i = 0; i < 12; ++i)
        frame();

    int round = 0;
    const auto step = [&] {
        ++round;
        for (CrowActor* actor : context.Actors.Crows()) {
            if (actor->Moving())
                continue;
            // The actor was dropped as id + 1, so one comes off to find the same home again.
            const uint32_t id = actor->GlobId - 1;
            // Each round turns the target by one radian on a circle of 12 around home, which stays
            // clear of the circle of a neighbour 30 away.
            const float angle = static_cast<float>(round + static_cast<int>(id));
            const Vec3 to = home(id) + Vec3(12 * std::cos(angle), 0, 12 * std::sin(angle));
            context.Messages.Feed(MoveTo(actor->GlobId, actor->Object().Position(), to));
        }
        frame();
    };
    for (int i = 0; i < 30; ++i)
        step();
    const double milliseconds = MeanThreadMilliseconds(state, step);
    const auto crows = context.Actors.Crows();
    const auto walking =
        std::ranges::count_if(crows, [](const CrowActor* actor) { return actor->Moving() && actor->Anim.Get(); });
    // Keeps the timing honest, as a crowd that stood still would cost less. Ten of the hundred may
    // be between two orders.
    AtLeast(state, "actors walking with their animation", static_cast<double>(walking), 90);
    AtMost(state, "ms a frame for 100 walking actors", milliseconds, 1.5);

    // The session has to go while host, the local it was given, still exists.
    scene.Clear();
    AssetPaths::SetDataRoot({});
    GameData::Reset();
    KeyFile::Install(keysBefore);
}
BENCHMARK(HundredWalkingActors)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qel::bench
