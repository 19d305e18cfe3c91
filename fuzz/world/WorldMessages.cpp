// A hostile field server: a session that stands in the practice world, with its HUD bound and the game menu
// open or shut, hears arbitrary messages of every type that one of its topics owns, and runs frames between them.
//
// Input: records of a u16 type choice (an index into the owned types), a u16 body length and the body. Its first
// byte also picks the menu's tab, or, in three inputs of four, that the menu is shut. The world is built once and kept
// while the session stays in it, so an input also meets what earlier ones left; a session that has left the world is
// replaced by a fresh one.
//
// Between messages and at the end of each input the world ticks without drawing, so that the presenters put what
// the messages changed on the HUD and the menu builds its screen. Drawing the HUD and the menu is most of a
// frame's cost, so only every DrawnEvery-th input ends on a drawn frame, which draws what the inputs left behind.
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Log.h"
#include "base/Time.h"
#include "data/AssetPaths.h"
#include "data/KeyFile.h"
#include "engine/audio/AudioSystem.h"
#include "gamedata/GameData.h"
#include "screens/menu/GameMenu.h"
#include "session/LiveSession.h"
#include "session/SessionHost.h"
#include "testbed/driver/Driver.h"
#include "testbed/pack/PackKeys.h"
#include "testbed/pack/PracticePack.h"
#include "testbed/server/game/JoinBurst.h"
#include "testbed/support/Headless.h"
#include "testbed/support/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

using namespace qel;

/// Messages between ticks, and inputs between drawn frames.
constexpr int TickEvery = 32;
constexpr uint64_t DrawnEvery = 256;
/// Inputs between fresh sessions: what a session keeps is bounded, and a join costs as much as a few hundred
/// inputs.
constexpr uint64_t FreshEvery = 5000;

struct MenuHost : SessionHost {
    void LeaveWorld(HandOver) override { Left = true; }
    void Quit() override { Left = true; }
    int32_t ServerPick() const override { return 0; }
    MenuPort* MakeMenu(SessionContext& session) override
    {
        Menu = &GameMenu::Create(session);
        return Menu;
    }

    bool Left = false;
    GameMenu* Menu = nullptr;
};

class World {
public:
    World()
    {
        testbed::RunHeadless(_home.Path());
        Log::SetSink([](LogLevel, std::string_view) {});
        KeyFile::Install(KeyFile::Parse(testbed::PackKeys::Standard().ToJson(), "practice keys"));
        testbed::WritePracticePack(_data.Path());
        AssetPaths::SetDataRoot(_data.Path());
        GameData::Reset();
        // A small window: the HUD and the menu lay out as on a phone, and drawing costs less.
        _driver = std::make_unique<testbed::Driver>(testbed::Driver::Options{.Width = 480, .Height = 219});
        Enter();
    }

    LiveSession& Session()
    {
        // Now and then a fresh session, so that what a long run piles up stays bounded.
        if (_host.Left || !_session || !_session->IsWorldReady() || ++_inputs % FreshEvery == 0)
            Enter();
        return *_session;
    }

    GameMenu* Menu() { return _session ? _host.Menu : nullptr; }
    uint64_t Inputs() const { return _inputs; }
    const std::vector<int32_t>& Types() const { return _types; }
    void Frame() { _driver->Frames(1); }

    /// A frame as the engine runs it, all but the drawing.
    void Tick()
    {
        _driver->Clock().Advance(testbed::ManualClock::FrameSeconds);
        Engine& engine = _driver->GetEngine();
        Time::BeginFrame();
        engine.GetInput().BeginFrame(engine.GetWindow().Size());
        engine.GetRenderer().SetScreenSize(engine.GetWindow().Size());
        engine.GetScene().Update();
        if (AudioSystem* audio = AudioSystem::Current())
            audio->Update();
        engine.GetScene().EndFrame();
    }

private:
    /// A new session on no links, which the join messages put on the campus.
    void Enter()
    {
        // The menu holds the session's state, so it goes with the session, as a reload takes both in the app.
        if (_host.Menu)
            _host.Menu->Object().Destroy();
        _host.Menu = nullptr;
        if (_session)
            _session->Object().Destroy();
        Tick();
        _host.Left = false;
        _session = &SceneObject::Create("FrontEnd").Add<LiveSession>(SessionLinks{}, "Ayla", _host);
        testbed::JoinBurst burst;
        burst.Name = "Ayla";
        burst.Bag = {{.X = 0, .Y = 0, .Id = 0x00010001, .Count = 3}};
        burst.Skills = {{.Main = 1, .Sub = 1, .Level = 1}};
        for (const Bytes& message : burst.Messages())
            _session->Context().Messages.Feed(message);
        for (int frame = 0; frame < 600 && !_session->IsWorldReady(); ++frame)
            Tick();
        if (!_session->IsWorldReady())
            std::abort(); // The practice world must be enterable, or nothing below tests anything.
        _types = _session->Context().Messages.OwnedTypes();
        std::sort(_types.begin(), _types.end());
    }

    testbed::TempFolder _home, _data;
    std::unique_ptr<testbed::Driver> _driver;
    MenuHost _host;
    LiveSession* _session = nullptr;
    std::vector<int32_t> _types;
    uint64_t _inputs = 0;
};

World& TheWorld()
{
    static World world;
    return world;
}

} // namespace

// The world is built before the first input, so that its build (seconds, more on a busy machine) counts against no
// input's time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TheWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    World& world = TheWorld();
    LiveSession& session = world.Session();
    const std::vector<int32_t>& types = world.Types();
    // The first byte's low bits pick the menu's tab and either of its two high bits closes the menu, as a player
    // mostly plays with it shut. A tab opened again is built again, and an open menu rebuilds its whole screen on
    // its own whenever a message changes what it shows, so the tab is opened only when it changes.
    if (GameMenu* menu = world.Menu(); menu && size > 0) {
        const auto tab = static_cast<MenuTabs::Tab>((data[0] & 0x3F) % MenuTabs::Count);
        if (data[0] & 0xC0)
            menu->Close();
        else if (!menu->IsOpen() || tab != menu->ShownTab())
            menu->OpenTab(tab);
    }

    ByteReader in(ByteSpan(data, size));
    int messages = 0;
    while (in.Remaining() >= 4) {
        const int32_t type = types[in.U16() % types.size()];
        const size_t length = std::min<size_t>(in.U16() % 2048, in.Remaining());
        ByteWriter message;
        message.U32(static_cast<uint32_t>(8 + length)).I32(type).Raw(in.Take(static_cast<int64_t>(length)));
        session.Context().Messages.Feed(message.Data());
        if (++messages % TickEvery == 0)
            world.Tick();
    }
    world.Tick();
    // The first input of a run is drawn too, so that a replay of the kept cases draws.
    if (world.Inputs() % DrawnEvery == 1)
        world.Frame();
    return 0;
}
