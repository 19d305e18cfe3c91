/*
 * Measures a whole frame of the client with its HUD and a crowd of 25 to 400 actors, leaving the
 * drawing out of the CPU time. CrowdPack puts the data on disk and points the process at it,
 * CrowdScene joins a session and drops the crowd into it, and CrowdFrame collects 600 frame times
 * and holds them to budgets. Each call to CrowdScene::Frame feeds the messages that have fallen
 * due, restarts effects that ended and then runs the driver. The mean of each crowd size is kept
 * between runs, so that the last size can be compared with the smaller ones.
 */
#include "base/ByteWriter.h"
#include "base/Text.h"
#include "bench/Budget.h"
#include "data/AssetPaths.h"
#include "data/KeyFile.h"
#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "fx/EffectPlayer.h"
#include "gamedata/GameData.h"
#include "net/NetConstants.h"
#include "platform/Files.h"
#include "session/LiveSession.h"
#include "session/SessionHost.h"
#include "session/social/ChatLink.h"
#include "testbed/driver/Driver.h"
#include "testbed/pack/PackKeys.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/PracticePack.h"
#include "testbed/pack/cast/PracticeCast.h"
#include "testbed/pack/fx/FxPack.h"
#include "testbed/pack/tables/ItemWriter.h"
#include "testbed/pack/tables/TaggedBody.h"
#include "testbed/server/game/Crowd.h"
#include "testbed/server/game/JoinBurst.h"
#include "testbed/server/game/Wire.h"
#include "testbed/support/TempFolder.h"
#include "view/hud/GameHud.h"
#include "world/CrowActor.h"
#include "world/MapAssembler.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <unistd.h>

namespace qel::bench {
namespace {

using testbed::Crowd;

// The low half is the item's Main and the high half its Sub, so 0x00010002 is the coat written by
// CrowdPack with Main 2 and Sub 1. The two places must change together.
constexpr uint32_t Coat = 0x00010002;
constexpr uint32_t Blade = 0x00010001;
constexpr int Effects = 36;
constexpr double MessagesASecond = 1000;

struct NoHost : SessionHost {
    void LeaveWorld(HandOver) override {}
    void Quit() override {}
    int32_t ServerPick() const override { return 1; }
};

/// The practice pack, with its monster wearing the cast's golem and its blade and coat the cast's sword and
/// armour, so that the players of the crowd are dressed.
class CrowdPack {
public:
    // The keys in force are copied in the initialiser list, before the body installs the bench's
    // own, so that the destructor can put them back.
    CrowdPack() : _keysBefore(KeyFile::Current())
    {
        const testbed::PackKeys& keys = testbed::PackKeys::Standard();
        KeyFile::Install(KeyFile::Parse(keys.ToJson(), "bench keys"));
        const Path& root = _data.Path();
        testbed::WritePracticePack(root);
        testbed::WritePracticeFx(root);
        const Path objects = root / "Data" / "skinobject";
        Files::Write(objects / "mob_moth.chf", Files::Read(objects / std::string(testbed::PracticeCast::Golem)));
        testbed::PracticeItem blade{.Main = 1, .Sub = 1, .Type = 0, .NameKey = "IN_001_001", .Suit = 5, .Attack = 1};
        // Every entry of WearRight gets the same model, so the sword shows whichever entry is
        // picked for the wearer.
        blade.WearRight.fill(std::string(testbed::PracticeCast::Sword));
        testbed::PracticeItem coat{.Main = 2, .Sub = 1, .NameKey = "IN_002_001", .Suit = 1, .Defense = 12};
        coat.WearRight.fill(std::string(testbed::PracticeCast::ArmourTop));
        testbed::TaggedBody body;
        for (const auto& item : {blade, coat})
            body.Record()
                .Block(1, 545, testbed::ItemBasicBlock(item))
                .Block(2, 513, testbed::ItemSuitBlock(item))
                .EndRecord();
        // Written after WritePracticePack, so that this item table is the one left on disk.
        Files::Write(root / "Data" / "glogic" / "item.isf",
                     testbed::PcContainer("ITEM", 515, body.Build(), &keys.GetTable("V2021_6390_NLDY_Q2_BuildCh")));
        // The root is switched and the caches dropped only now that the files are complete, so
        // that nothing is loaded from a half-written pack.
        AssetPaths::SetDataRoot(root);
        AssetPaths::Reset();
        GameData::Reset();
        MapAssembler::ForgetCaches();
    }
    ~CrowdPack()
    {
        // This body runs before _data is destroyed, so the process has stopped pointing at the
        // temporary folder by the time that member goes.
        MapAssembler::ForgetCaches();
        AssetPaths::SetDataRoot({});
        GameData::Reset();
        KeyFile::Install(_keysBefore);
    }
    CrowdPack(const CrowdPack&) = delete;
    CrowdPack& operator=(const CrowdPack&) = delete;

private:
    KeyFile _keysBefore;
    testbed::TempFolder _data;
};

double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    // The second number of statm is the resident size in pages; the first is read only to step
    // over it. With pages of 4096 bytes, 512 of them give 2 MB. If the file can't be read the
    // result is 0.
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double Percentile(std::vector<double> samples, double fraction)
{
    std::ranges::sort(samples);
    // Needs at least one sample. For 600 samples and 0.99 the index is 594, which leaves five
    // samples above it; the min keeps a fraction of 1 on the last sample instead of one past it.
    // The vector is taken by value, so the caller's order survives the sort.
    return samples[std::min(samples.size() - 1, static_cast<size_t>(fraction * static_cast<double>(samples.size())))];
}

/// A session that has joined the practice campus in a real window with its HUD, and a crowd around it: half of
/// it players in coat and blade, half monsters, every one walking, labelled and told about by the server.
class CrowdScene {
public:
    // The count must be above zero, since Home divides by it and NextMessage takes a remainder by
    // it.
    explicit CrowdScene(int actors) : _actors(actors)
    {
        testbed::JoinBurst burst;
        burst.Name = "Ayla";
        _home = Vec3(burst.Position[0], burst.Position[1], burst.Position[2]);
        const double start = ThreadMilliseconds();
        for (const Bytes& message : burst.Messages())
            Context().Messages.Feed(message);
        double drawing = 0;
        // Gives up after 600 frames, so a join that fails ends the wait; callers must check Joined
        // before they trust a measurement. The drawing time is summed here to be taken off the
        // join's CPU time.
        for (int frame = 0; frame < 600 && !_session.IsWorldReady(); ++frame) {
            _driver.Frames();
            drawing += _driver.GetEngine().LastDrawMilliseconds();
        }
        JoinMilliseconds = ThreadMilliseconds() - start - drawing;

        for (int i = 0; i < actors; ++i) {
            const Vec3 at = Home(i);
            if (IsPlayer(i)) {
                Crowd::Player player{.GaeaId = Id(i),
                                     .Name = fmt::format("Wanderer{}", i),
                                     .ClassIndex = static_cast<uint32_t>(i % 4),
                                     .Level = static_cast<uint16_t>(10 + i % 90),
                                     .Pos = {at.x, at.y, at.z},
                                     .Packed = i % 4 == 1};
                // Slots 1 and 5 are the Suit values that CrowdPack gave the coat and the blade.
                player.Worn[1] = Coat;
                player.Worn[5] = Blade;
                Feed(Crowd::DropPc(player));
            } else {
                Feed(Crowd::DropCrow({.GlobId = Id(i), .Main = 2, .Sub = 1, .Pos = {at.x, at.y, at.z}}));
            }
        }
        for (int i = 0; i < Effects; ++i)
            PlayEffect(i);
        // About 2000 messages pass in these frames, so the crowd is loaded and walking before the
        // first sample is taken.
        for (int frame = 0; frame < 120; ++frame)
            Frame();
    }
    // The scene is emptied here because the members are still alive: afterwards _host goes first,
    // then _driver, then _pack, and the session was given _host.
    ~CrowdScene() { _driver.GetEngine().GetScene().Clear(); }
    CrowdScene(const CrowdScene&) = delete;
    CrowdScene& operator=(const CrowdScene&) = delete;

    /// One frame of the crowd; gives the thread CPU milliseconds it spent before drawing.
    double Frame()
    {
        const double start = ThreadMilliseconds();
        // The fraction of a message is carried over: 1000 / 60 is 16.67, so the first frame sends
        // 16 and keeps 0.67, and the second has 17.33 and sends 17.
        _owed += MessagesASecond / 60;
        for (; _owed >= 1; _owed -= 1)
            Feed(NextMessage());
        // The slot number comes from the element's address. PlayEffect does not resize the vector
        // for a slot that exists, so the loop's references stay valid while it assigns to them.
        for (Handle<EffectPlayer>& effect : _effects)
            if (!effect.Get())
                PlayEffect(static_cast<int>(&effect - _effects.data()));
        _driver.Frames();
        return ThreadMilliseconds() - start - _driver.GetEngine().LastDrawMilliseconds();
    }

    SessionContext& Context() { return _session.Context(); }
    size_t Living() const { return _session.Context().Actors.Crows().size(); }
    size_t Walking() const
    {
        return static_cast<size_t>(std::ranges::count_if(_session.Context().Actors.Crows(),
                                                         [](const CrowActor* actor) { return actor->Moving(); }));
    }
    size_t Plates() { return Context().Hud.Get() ? Context().Hud.Get()->Plates().Count() : 0; }
    bool Joined() const { return _session.IsWorldReady(); }
    /// Players whose body shows the coat and the blade.
    size_t Dressed() const
    {
        return static_cast<size_t>(std::ranges::count_if(_session.Context().Actors.Crows(), [](const CrowActor* actor) {
            bool coat = false, blade = false;
            // Both parts must be found under the same actor. They are recognised by the names of
            // the rendered objects, so renaming the cast's models would bring this count to zero.
            actor->Object().ForEachInChildren<Renderer>([&](Renderer& renderer) {
                coat |= ContainsIgnoreCase(renderer.Object().Name(), "armour");
                blade |= ContainsIgnoreCase(renderer.Object().Name(), "sword");
            });
            return coat && blade;
        }));
    }

    double JoinMilliseconds = 0;

private:
    // Even numbers are players and odd ones monsters: a crowd of 25 has 13 players and 12
    // monsters.
    static bool IsPlayer(int i) { return i % 2 == 0; }
    static uint32_t Id(int i) { return static_cast<uint32_t>(9000 + i); }
    Vec3 Home(int i) const
    {
        // Steps of the golden angle with a radius that grows by the square root spread the crowd
        // evenly over a ring from 12 to 82. Number 25 of 100 stands at 12 + 70 * 0.5 = 47. A
        // larger crowd is denser, not wider.
        const float angle = static_cast<float>(i) * 2.39996f;
        const float radius = 12 + 70 * std::sqrt(static_cast<float>(i) / static_cast<float>(_actors));
        return _home + Vec3(radius * std::cos(angle), 0, radius * std::sin(angle));
    }
    void Feed(const Bytes& message) { Context().Messages.Feed(message); }

    void PlayEffect(int i)
    {
        if (_effects.size() <= static_cast<size_t>(i))
            _effects.resize(static_cast<size_t>(i) + 1);
        const float angle = static_cast<float>(i) * 0.7f;
        _effects[static_cast<size_t>(i)] =
            EffectPlayer::Play({.File = i % 2 ? "practice_buff.egp" : "practice_hit.egp",
                                .Pos = _home + Vec3(30 * std::cos(angle), 2, 30 * std::sin(angle)),
                                .MaxDuration = 30});
    }

    /// Six moves, three HP updates and one chat line in every ten messages, each to the next actor in turn.
    Bytes NextMessage()
    {
        const int n = _sent++;
        // Ten messages cover ten neighbours, but the next ten start only 7 further on. Message 23
        // moves actor 17, and message 27 goes to 14 + 7 = 21. A step of 10 would tie each actor of
        // a crowd of 100 to one kind of message for good; 7 shares no factor with the crowd sizes
        // used, so moves reach every actor.
        const int i = (n / 10 * 7 + n % 10) % _actors;
        const int kind = n % 10;
        const uint32_t id = Id(i);
        // Both ends of a move are reckoned from home, not from where the actor has got to, so the
        // crowd never drifts away however long it runs.
        const Vec3 home = Home(i);
        const float angle = static_cast<float>(n) * 0.37f;
        const Vec3 to = home + Vec3(10 * std::cos(angle), 0, 10 * std::sin(angle));
        const Crowd::Point from{home.x, home.y, home.z}, there{to.x, to.y, to.z};
        if (kind < 6)
            return IsPlayer(i) ? Crowd::GotoBrd(id, from, there, false) : Crowd::CrowMoveTo(id, from, there, false);
        if (kind < 9) {
            // Rounds down to the even number, which is a player: 21 becomes 20. The HP sent runs
            // from 40 to 99 of 100, so it never reaches zero.
            const uint32_t player = Id(i - i % 2);
            return testbed::wire::Message(NetConstants::GctrlUpdateStateBrd, [&](ByteWriter& w) {
                w.U32(player).U16(static_cast<uint16_t>(40 + n % 60)).U16(100);
            });
        }
        return testbed::wire::Message(NetConstants::ChatFb, [&](ByteWriter& w) {
            w.I32(0).CStr(fmt::format("Wanderer{}", i - i % 2), 34).CStr("Anyone for the gate run?", 106);
            w.Zeros(ChatLink::Size);
        });
    }

    // The order of these members matters. The pack must be installed before the driver starts, and
    // _session is created by its initialiser, which needs the driver's engine and _host.
    const int _actors;
    CrowdPack _pack;
    testbed::Driver _driver{{.Width = 960, .Height = 540}};
    NoHost _host;
    LiveSession& _session = SceneObject::Create("Session").Add<LiveSession>(SessionLinks{}, "Ayla", _host);
    Vec3 _home;
    std::vector<Handle<EffectPlayer>> _effects;
    double _owed = 0;
    int _sent = 0;
};

/// Mean frame cost by crowd size, to see that it grows in a straight line.
std::map<int, double> meanByActors;

/// The frame that players feel: a crowd of the given size walking about with plates, 36 effects, the HUD and a
/// thousand messages a second; its CPU before drawing, its memory and, once the sizes are all in, how straight
/// the cost grows with the crowd.
void CrowdFrame(benchmark::State& state)
{
    const int actors = static_cast<int>(state.range(0));
    CrowdScene scene(actors);
    if (!scene.Joined()) {
        state.SkipWithError("the session never stood in the world");
        return;
    }
    std::vector<double> samples;
    // The scene is built before this loop, so the join and the warm-up stay out of the samples.
    for (auto round : state) {
        samples.clear();
        for (int frame = 0; frame < 600; ++frame)
            samples.push_back(scene.Frame());
    }
    double total = 0;
    for (const double sample : samples)
        total += sample;
    const double mean = total / static_cast<double>(samples.size());
    meanByActors[actors] = mean;
    const std::string n = std::to_string(actors);
    // These four checks show that the crowd was really there, dressed and walking; without them a
    // broken scene would pass as a fast one.
    AtLeast(state, "actors in view, " + n, static_cast<double>(scene.Living()), actors);
    AtLeast(state, "plates handed to the HUD, " + n, static_cast<double>(scene.Plates()), actors);
    AtLeast(state, "players in coat and blade, " + n, static_cast<double>(scene.Dressed()), actors / 2);
    AtLeast(state, "actors walking, " + n, static_cast<double>(scene.Walking()), actors * 0.5);
    if (actors == 100) {
        AtMost(state, "ms of CPU a frame before drawing, 100 actors", mean, 5);
        AtMost(state, "ms, 99th percentile, 100 actors", Percentile(samples, 0.99), 8);
        AtMost(state, "MB of the client's own heap, 100 actors", LiveHeapMegabytes(), 300);
        // With the software rasteriser's binning memory, which a phone's GPU driver keeps on its own side.
        Measured(state, "MB resident with the software GL driver, 100 actors", ResidentMegabytes());
        AtMost(state, "ms of CPU from the join to WorldReady", scene.JoinMilliseconds, 1000);
    } else if (actors < 100) {
        AtMost(state, "ms of CPU a frame before drawing, " + n + " actors", mean, 5);
    } else {
        Measured(state, "ms of CPU a frame before drawing, " + n + " actors", mean);
        Measured(state, "ms, 99th percentile, " + n + " actors", Percentile(samples, 0.99));
    }
    // The sizes run in ascending order, so 400 comes last. A filtered run may lack 25 or 100, and
    // reading them through [] would then insert a mean of 0. With means of 1, 2.5 and 8.5 ms, both
    // slopes are 0.02 and the ratio is 1.
    if (meanByActors.contains(25) && meanByActors.contains(100) && actors == 400) {
        // The cost of each actor beyond 100 against that of each up to 100: 1 for a straight line.
        const double low = (meanByActors[100] - meanByActors[25]) / 75;
        const double high = (mean - meanByActors[100]) / 300;
        AtMost(state, "cost of an actor at 100..400 over one at 25..100", high / low, 1.5);
    }
}
// One iteration is already 600 frames. Keep 400 last, as the comparison in CrowdFrame needs the
// smaller sizes first.
BENCHMARK(CrowdFrame)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qel::bench
