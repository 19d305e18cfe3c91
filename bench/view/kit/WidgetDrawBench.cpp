/*
 * Measures about a thousand kit widgets on one canvas in three states: unchanged, with one label
 * changing in every frame, and with the canvas switched off. Each benchmark builds its own driver
 * and canvas, fills it through BuildThousand and lets two frames pass, so that the first layout
 * and build stay out of the figures. WidgetFrame also checks counters, since an idle frame should
 * neither rebuild nor allocate.
 */
#include "view/kit/UiKit.h"

#include "bench/Budget.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/TextLabel.h"
#include "testbed/driver/Driver.h"

namespace qel::bench {
namespace {

/// Allocations of one frame of the engine with nothing on the screen, which the widgets are not charged for.
double BaselineAllocations(testbed::Driver& driver)
{
    const uint64_t before = AllocationCount();
    driver.Frames(10);
    return static_cast<double>(AllocationCount() - before) / 10;
}

/// A thousand kit widgets of every kind: panels, buttons, icons, labels and bars, unmasked.
void BuildThousand(RectTransform& root)
{
    int made = 0;
    // The loop ends on the number of direct children the root really has, not on i, so a part
    // nested in a widget, such as the icon in its slot, is not counted.
    for (int i = 0; made < 1000; ++i) {
        // Twelve columns and ten rows, after which the places repeat: widget 125 has x = 5 * 78 =
        // 390 and y = 0, on top of widget 5. The widgets therefore lie in layers and stay within
        // the screen.
        const float x = static_cast<float>(i % 12) * 78, y = static_cast<float>(i / 12 % 10) * 42;
        switch (i % 5) {
        case 0:
            UiKit::Place(UiKit::Panel(root, "Panel", 4, UiKit::TanFill), {0, 1}, x, y, 70, 36);
            break;
        case 1:
            UiKit::Place(*UiKit::GoldButton(root, "Button", "Go", 9).Object().Get<RectTransform>(), {0, 1}, x, y, 70,
                         20);
            break;
        case 2:
            // This case sees only i = 2, 7, 12 and so on, so i % 30 gives six different icons.
            UiKit::Icon(UiKit::Place(UiKit::Rect("Slot", root), {0, 1}, x, y, 30, 30), "Icon", UiIcon(i % 30),
                        UiKit::Gold, 24);
            break;
        case 3:
            UiKit::Place(UiKit::Label(root, "Label", fmt::format("Item {}", i), 9, UiKit::TextMain).Layout(), {0, 1}, x,
                         y, 70, 14);
            break;
        case 4:
            UiKit::MakeBar(root, "Bar", {.Fill = UiKit::Hp, .Back = UiKit::HpBack, .LabelSize = 7}).Set(0.5f, "50%");
            break;
        }
        made = static_cast<int>(root.Object().Children().size());
    }
}

void WidgetFrame(benchmark::State& state)
{
    testbed::Driver driver{{.Width = 1918, .Height = 876}};
    driver.Frames(2);
    // Taken before the canvas exists, so that only the engine's own allocations are in it.
    const double baseline = BaselineAllocations(driver);
    Canvas& canvas = SceneObject::Create("Bench").Add<Canvas>();
    BuildThousand(*canvas.Object().Get<RectTransform>());
    driver.Frames(2);
    const WidgetRenderer& widgets = driver.GetEngine().GetWidgetRenderer();
    const uint64_t builds = widgets.Rebuilds();
    // Both counters are read after the settling frames and right before the timed loop; read
    // earlier, they would include the first build.
    const uint64_t allocationsBefore = AllocationCount();
    const double ms = MeanThreadMilliseconds(state, [&] { driver.Frames(); });
    const double allocations =
        static_cast<double>(AllocationCount() - allocationsBefore) / static_cast<double>(state.iterations()) - baseline;
    AtMost(state, "draw calls for 1000 unmasked widgets", widgets.LastDrawCalls(), 20);
    // This is the total of the whole run and not a mean, so a single rebuild in any frame breaks
    // the budget.
    AtMost(state, "widget rebuilds while nothing changes", static_cast<double>(widgets.Rebuilds() - builds), 0);
    AtMost(state, "allocations a frame while nothing changes", allocations, 0);
    AtMost(state, "ms of main-thread CPU a frame of 1000 widgets, unchanged", ms, 4);
}

void WidgetRebuild(benchmark::State& state)
{
    testbed::Driver driver{{.Width = 1918, .Height = 876}};
    Canvas& canvas = SceneObject::Create("Bench").Add<Canvas>();
    BuildThousand(*canvas.Object().Get<RectTransform>());
    driver.Frames(2);
    TextLabel& label = *canvas.Object().GetInChildren<TextLabel>();
    int n = 0;
    const double ms = MeanThreadMilliseconds(state, [&] {
        // The number differs from the one before in every frame, even when it wraps from 99 to 0,
        // so each frame has a real change to handle. Formatting the text is part of the measured
        // time.
        label.SetText(fmt::format("{}", ++n % 100));
        driver.Frames();
    });
    AtMost(state, "ms of main-thread CPU a frame of 1000 widgets, one changed", ms, 8);
}

/// The same widgets on a canvas that is switched off: what their components cost without any drawing.
void WidgetLogic(benchmark::State& state)
{
    testbed::Driver driver{{.Width = 1918, .Height = 876}};
    Canvas& canvas = SceneObject::Create("Bench").Add<Canvas>();
    BuildThousand(*canvas.Object().Get<RectTransform>());
    // Switched off before the first frame runs, so the widgets are not drawn even once.
    canvas.SetEnabled(false);
    driver.Frames(2);
    const double ms = MeanThreadMilliseconds(state, [&] { driver.Frames(); });
    AtMost(state, "ms of main-thread CPU a frame of 1000 widgets, not drawn", ms, 2);
}

BENCHMARK(WidgetLogic)->Unit(benchmark::kMillisecond);
BENCHMARK(WidgetFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(WidgetRebuild)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qel::bench
