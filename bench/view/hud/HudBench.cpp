/*
 * Measures what name plates and damage popups add to a frame, in CPU time, canvas builds, draw
 * calls and allocations. The HUD is first run empty for a baseline, then with unchanging plates,
 * then with popups as well, and at last with the popups gone. The stages share one driver and one
 * HUD, so their order matters: each relies on the state the one before it left.
 */
#include "view/hud/GameHud.h"

#include "bench/Budget.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/WidgetRenderer.h"
#include "testbed/driver/Driver.h"

#include <fmt/format.h>

namespace qel::bench {
namespace {

struct Crowd {
    std::vector<SceneObject*> Actors;
    std::vector<GameHud::Plate> Plates;

    Crowd()
    {
        // The plates belong to places in the world, so a main camera has to look at the actors.
        SceneObject& eye = SceneObject::Create("Eye");
        eye.Add<Camera>().IsMain = true;
        eye.LookAt(Axis::Forward);
        for (int i = 0; i < 100; ++i) {
            SceneObject& actor = SceneObject::Create(fmt::format("Actor{}", i));
            // Ten columns and ten rows at a depth of 90: actor 37 stands at x = 7 * 12 - 54 = 30
            // and y = 3 * 6 - 30 = -12.
            actor.SetLocalPosition({static_cast<float>(i % 10) * 12 - 54, static_cast<float>(i / 10) * 6 - 30, 90});
            Actors.push_back(&actor);
            GameHud::Plate plate;
            plate.Target = actor;
            plate.Height = 2;
            plate.Name = fmt::format("Wanderer {}", i);
            plate.Level = 10 + i;
            plate.Pc = i % 3 == 0;
            plate.ShowHp = i % 2 == 0;
            plate.Hp = 0.5f;
            Plates.push_back(std::move(plate));
        }
    }
    void Popups(GameHud& hud) const
    {
        // One popup over every second actor, with the last argument true for 5 of the 50.
        for (int i = 0; i < 50; ++i)
            hud.ShowDamage(Actors[static_cast<size_t>(i * 2)]->Position() + Vec3{0, 3, 0}, std::to_string(100 + i),
                           Color::White, 22, i % 10 == 0);
    }
};

// 100 name plates and 50 damage popups over the world: what the HUD adds to a frame.
void HudCrowdFrame(benchmark::State& state)
{
    testbed::Driver driver{{.Width = 1918, .Height = 876}};
    GameHud& hud = GameHud::Create();
    driver.Frames(4);
    const double empty = [&] {
        const double start = ThreadMilliseconds();
        driver.Frames(60);
        return (ThreadMilliseconds() - start) / 60;
    }();
    const uint64_t emptyAllocationsStart = AllocationCount();
    driver.Frames(10);
    const double emptyAllocations = static_cast<double>(AllocationCount() - emptyAllocationsStart) / 10;
    const int emptyDrawCalls = driver.GetEngine().GetWidgetRenderer().LastDrawCalls();

    Crowd crowd;
    hud.SetPlates(crowd.Plates);
    // The plates' first build happens in these frames, before the counter is read, so what is
    // counted later is rebuilding without a change.
    driver.Frames(2);
    const uint64_t buildsBefore = driver.GetEngine().GetWidgetRenderer().CanvasBuilds();
    const double platesOnly = [&] {
        const double start = ThreadMilliseconds();
        driver.Frames(60);
        return (ThreadMilliseconds() - start) / 60;
    }();
    const double platesBuilds =
        static_cast<double>(driver.GetEngine().GetWidgetRenderer().CanvasBuilds() - buildsBefore) / 60;
    int frame = 0;
    const double ms = MeanThreadMilliseconds(state, [&] {
        hud.SetPlates(crowd.Plates);
        // Looks once in 60 frames and adds 50 popups if fewer than 50 are left, so there are never
        // more than 99.
        if (frame++ % 60 == 0 && hud.Popups().Count() < 50)
            crowd.Popups(hud);
        driver.Frames();
    });
    // Read before the next frames run, as those let the popups go and would lower the figure.
    const double drawCalls = driver.GetEngine().GetWidgetRenderer().LastDrawCalls();

    // With the popups gone and the plates' texts unchanged, a frame should allocate nothing of its own.
    driver.Frames(90);
    const uint64_t before = AllocationCount();
    driver.Frames(30);
    // The empty HUD's own allocations come off, so the budget of 0 covers just what the plates
    // add.
    const double allocations = static_cast<double>(AllocationCount() - before) / 30 - emptyAllocations;

    AtMost(state, "ms of main-thread CPU 100 unchanged plates add to a frame", platesOnly - empty, 1);
    AtMost(state, "canvas builds a frame of 100 unchanged plates", platesBuilds, 0);
    AtMost(state, "ms of main-thread CPU the HUD adds to a frame of 100 plates and 50 popups", ms - empty, 1);
    Measured(state, "draw calls of the HUD alone", emptyDrawCalls);
    AtMost(state, "draw calls of the HUD with 100 plates and 50 popups", drawCalls, 40);
    AtMost(state, "allocations a frame of 100 unchanged plates", allocations, 0);
}

BENCHMARK(HudCrowdFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qel::bench
