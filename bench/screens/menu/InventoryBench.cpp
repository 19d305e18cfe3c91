#include "bench/Budget.h"
#include "model/InvItem.h"
#include "screens/menu/GameMenu.h"
#include "session/LiveSession.h"
#include "session/SessionHost.h"
#include "session/View.h"
#include "session/core/HudBinding.h"
#include "testbed/driver/Driver.h"

#include <string_view>

namespace qel::bench {
namespace {

struct NoHost : SessionHost {
    void LeaveWorld(HandOver) override {}
    void Quit() override {}
    int32_t ServerPick() const override { return 0; }
    MenuPort* MakeMenu(SessionContext& session) override { return &GameMenu::Create(session); }
};

/// The Inventory screen at its fullest, over a session with its HUD and menu: all 50 rows open, every cell of the
/// bag holding a stack, one of them selected, all six quick slots set.
struct FullBag {
    testbed::Driver driver{{.Width = 1918, .Height = 876}};
    NoHost host;
    LiveSession& session = SceneObject::Create("Session").Add<LiveSession>(SessionLinks{}, "Ayla", host);
    PlayerState& state = session.Context().State;
    GameMenu* menu = nullptr;

    FullBag()
    {
        state.InvenLines = 40;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 5; ++x) {
                auto item = std::make_shared<InvItem>();
                item->X = x;
                item->Y = y;
                item->Id = 1 | static_cast<uint32_t>(1 + x) << 16;
                item->Count = 1 + y;
                state.Inventory.push_back(std::move(item));
            }
        state.ActionQuick.fill(state.Inventory.front()->Id);
        session.Context().Get<HudBinding>().BindHud();
        menu = dynamic_cast<GameMenu*>(session.Context().Menu);
        menu->OpenTab(MenuTabs::Tab::Inventory);
        driver.Frames(2);
        driver.Tap(driver.Find("Slot_2_3"));
        driver.Frames(2);
    }
};

void FullInventoryRebuild(benchmark::State& state)
{
    FullBag bag;
    const double ms = MeanThreadMilliseconds(state, [&] { bag.menu->Show(MenuTabs::Tab::Inventory); });
    AtMost(state, "ms of CPU to rebuild the fullest Inventory screen", ms, 4);
}
BENCHMARK(FullInventoryRebuild)->Iterations(50)->Unit(benchmark::kMillisecond);

void InventoryRefreshesInOneFrame(benchmark::State& state)
{
    FullBag bag;
    double rebuilds = 0;
    for (auto round : state) {
        const int before = bag.menu->Rebuilds();
        for (int i = 0; i < 250; ++i)
            bag.menu->Refresh();
        bag.driver.Frames();
        rebuilds = bag.menu->Rebuilds() - before;
    }
    AtMost(state, "rebuilds of the Inventory screen for 250 refreshes in a frame", rebuilds, 1);
}
BENCHMARK(InventoryRefreshesInOneFrame)->Iterations(20)->Unit(benchmark::kMillisecond);

/// A frame in which one tab's state changed, with the Inventory shown: the bag's mark hands it a new model and
/// rebuilds it, another tab's mark rebuilds nothing. The bag's first item goes and comes back in turns, so that
/// every bag mark changes a cell on the page shown.
void MarkedTabRebuiltAlone(benchmark::State& state)
{
    FullBag bag;
    SessionContext& session = bag.session.Context();
    const std::shared_ptr<InvItem> first = bag.state.Inventory.front();
    double own = 0, other = 0;
    const double ms = MeanThreadMilliseconds(state, [&] {
        auto& items = bag.state.Inventory;
        if (items.front() == first)
            items.erase(items.begin());
        else
            items.insert(items.begin(), first);
        int before = bag.menu->Rebuilds();
        session.Mark(View::MenuBag);
        bag.driver.Frames();
        own = bag.menu->Rebuilds() - before;
        before = bag.menu->Rebuilds();
        session.Mark(View::MenuQuests);
        bag.driver.Frames();
        other = bag.menu->Rebuilds() - before;
    });
    AtLeast(state, "rebuilds of the shown Inventory a frame in which the bag changed", own, 1);
    AtMost(state, "rebuilds of the shown Inventory a frame in which the bag changed", own, 1);
    AtMost(state, "rebuilds of the shown Inventory a frame in which only the Quests tab changed", other, 0);
    AtMost(state, "ms of CPU for both frames, the bag's model and rebuild included", ms, 8);
}
BENCHMARK(MarkedTabRebuiltAlone)->Iterations(20)->Unit(benchmark::kMillisecond);

/// A frame in which only the counts of the bag's stacks changed, with `tab` shown (the Inventory, or the Character
/// screen and its bag panel): the labels change, nothing is built again. `rebuildsName` names the rebuilds' figure.
void CountsRedrawnInPlace(benchmark::State& state, MenuTabs::Tab tab, std::string_view rebuildsName)
{
    FullBag bag;
    // The bag stands on the Inventory already, a cell picked.
    if (tab != MenuTabs::Tab::Inventory) {
        bag.menu->OpenTab(tab);
        bag.driver.Frames(2);
    }
    SessionContext& session = bag.session.Context();
    double rebuilds = 0;
    int round = 0;
    const double ms = MeanThreadMilliseconds(state, [&] {
        const int before = bag.menu->Rebuilds();
        for (const auto& item : bag.state.Inventory)
            item->Count = 2 + (item->Y + round) % 7;
        ++round;
        session.Mark(View::MenuBag);
        bag.driver.Frames();
        rebuilds = bag.menu->Rebuilds() - before;
    });
    AtMost(state, rebuildsName, rebuilds, 0);
    AtMost(state, "ms of CPU for that frame, the bag's model included", ms, 4);
}

void InventoryCountsRedrawnInPlace(benchmark::State& state)
{
    CountsRedrawnInPlace(state, MenuTabs::Tab::Inventory,
                         "rebuilds of the shown Inventory a frame in which only counts changed");
}
BENCHMARK(InventoryCountsRedrawnInPlace)->Iterations(20)->Unit(benchmark::kMillisecond);

void CharacterCountsRedrawnInPlace(benchmark::State& state)
{
    CountsRedrawnInPlace(state, MenuTabs::Tab::Character,
                         "rebuilds of the shown Character screen a frame in which only counts changed");
}
BENCHMARK(CharacterCountsRedrawnInPlace)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qel::bench
