#include "bench/Budget.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/TextLabel.h"
#include "engine/widgets/WidgetRenderer.h"
#include "testbed/driver/Driver.h"

#include <fmt/format.h>

namespace qel::bench {
namespace {

/// Letters of Latin, Greek and Cyrillic that the default font draws: each at each size is a glyph of its own.
std::vector<std::string> Letters()
{
    std::vector<std::string> letters;
    const auto add = [&](char32_t first, char32_t last) {
        for (char32_t c = first; c <= last; ++c) {
            std::string utf8;
            if (c < 0x80) {
                utf8 += static_cast<char>(c);
            } else {
                utf8 += static_cast<char>(0xC0 | (c >> 6));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            }
            letters.push_back(std::move(utf8));
        }
    };
    add(U'A', U'Z');
    add(U'a', U'z');
    add(0xC0, 0xFF);
    add(0x391, 0x3A9);
    add(0x3B1, 0x3C9);
    add(0x410, 0x44F);
    return letters;
}

/// A chat line of `state.range(0)` glyphs that the atlas has never seen, every frame: the sizes of chat text
/// and of the HUD, over a screen of labels that stay as they are.
void NewGlyphsFrame(benchmark::State& state)
{
    const int perFrame = static_cast<int>(state.range(0));
    testbed::Driver driver{{.Width = 1918, .Height = 876}};
    Canvas& canvas = SceneObject::Create("Bench").Add<Canvas>();
    for (int i = 0; i < 40; ++i) {
        auto& still = canvas.Object().CreateChild("Still").Add<TextLabel>();
        still.Layout().SetAnchoredPosition({0, static_cast<float>(i * 20 - 400)});
        still.Layout().SetSizeDelta({900, 20});
        still.SetFontSize(14);
        still.SetText(fmt::format("Line {} of what stays on the screen", i));
    }
    auto& chat = canvas.Object().CreateChild("Chat").Add<TextLabel>();
    chat.Layout().SetSizeDelta({1800, 60});
    driver.Frames(2);

    const std::vector<std::string> letters = Letters();
    size_t next = 0;
    int size = 9;
    std::string line;
    const WidgetRenderer& widgets = driver.GetEngine().GetWidgetRenderer();
    const uint64_t bytesBefore = widgets.AtlasBytesUploaded();
    const double ms = MeanThreadMilliseconds(state, [&] {
        line.clear();
        for (int i = 0; i < perFrame; ++i) {
            if (next == letters.size()) {
                next = 0;
                size = size == 40 ? 9 : size + 1;
            }
            line += letters[next++];
        }
        chat.SetFontSize(size);
        chat.SetText(line);
        driver.Frames();
    });
    const double bytes =
        static_cast<double>(widgets.AtlasBytesUploaded() - bytesBefore) / static_cast<double>(state.iterations());
    Measured(state, "KiB of atlas sent to the GPU a frame", bytes / 1024);
    AtMost(state, "ms of main-thread CPU a frame that adds new glyphs", ms, 4);
}

BENCHMARK(NewGlyphsFrame)->Arg(1)->Arg(16)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qel::bench
