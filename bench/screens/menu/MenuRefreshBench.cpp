/*
 * Checks how often and how fast the menu rebuilds a screen with a large item grid. Each benchmark
 * makes its own Menu, which registers the grid screen, opens its tab and runs two frames, so that
 * the opening is over before anything is counted or timed. One then asks for many refreshes ahead
 * of a single frame and counts the rebuilds; the other times Show by itself.
 */
#include "screens/menu/GameMenu.h"

#include "bench/Budget.h"
#include "engine/widgets/RectTransform.h"
#include "screens/menu/MenuParts.h"
#include "testbed/driver/Driver.h"

namespace qel::bench {
namespace {

/// A screen holding the item grid at its fullest: 300 item records, half of them stacks.
struct GridScreen : MenuScreen {
    struct Record {
        int Count;
    };
    std::vector<Record> Records;

    GridScreen()
    {
        for (int i = 0; i < 300; ++i)
            Records.push_back({i % 2 ? 20 : 1});
    }
    void Build(RectTransform& content) override
    {
        MenuParts::ItemGrid<Record>(content,
                                    {.Items = Records,
                                     .Info = [](const Record&) { return nullptr; },
                                     .Count = [](const Record& r) { return r.Count; },
                                     .Pick = [](const Record&) {}},
                                    16, 290);
    }
};

struct Menu {
    // Declared ahead of the menu, so it is constructed before GameMenu::Create runs.
    testbed::Driver driver{{.Width = 1918, .Height = 876}};
    GameMenu& menu = GameMenu::Create();

    Menu()
    {
        menu.SetScreen(MenuTabs::Tab::ItemShop, std::make_unique<GridScreen>());
        menu.OpenTab(MenuTabs::Tab::ItemShop);
        driver.Frames(2);
    }
};

void RefreshesInOneFrame(benchmark::State& state)
{
    Menu m;
    double rebuilds = 0;
    for (auto round : state) {
        // Rebuilds is a running count, so each round takes the difference; the last round's figure
        // is the one reported.
        const int before = m.menu.Rebuilds();
        for (int i = 0; i < 250; ++i)
            m.menu.Refresh();
        m.driver.Frames();
        rebuilds = m.menu.Rebuilds() - before;
    }
    AtMost(state, "rebuilds for 250 refreshes in a frame", rebuilds, 1);
}
BENCHMARK(RefreshesInOneFrame)->Iterations(20)->Unit(benchmark::kMillisecond);

void FullGridRebuild(benchmark::State& state)
{
    Menu m;
    // No frame runs inside the timed call, so the figure is the cost of Show alone.
    const double ms = MeanThreadMilliseconds(state, [&] { m.menu.Show(MenuTabs::Tab::ItemShop); });
    AtMost(state, "ms of CPU to rebuild a 300-item grid screen", ms, 4);
}
BENCHMARK(FullGridRebuild)->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qel::bench
