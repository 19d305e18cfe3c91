#include "testbed/pack/hud/NewsPages.h"

#include "base/Math.h"
#include "platform/Files.h"
#include "testbed/pack/hud/DdsWriter.h"
#include "testbed/pack/hud/LoadingSlides.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace qel::testbed::NewsPages {
namespace {

constexpr Color32 Gold{232, 194, 106, 255}, Ink{24, 20, 16, 255}, Paper{236, 224, 196, 255};

/// Fraction `a` of the way from `p` to `q`.
Color32 Mix(Color32 p, Color32 q, float a)
{
    const auto channel = [a](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::clamp(std::lround(x + (y - x) * a), 0l, 255l));
    };
    return {channel(p.R, q.R), channel(p.G, q.G), channel(p.B, q.B), 255};
}

/// A disc at (cx, cy) of radius r, with an edge a pixel soft; y counts from the top.
void Disc(Image& image, float cx, float cy, float r, Color32 colour)
{
    for (int y = std::max(0, static_cast<int>(cy - r - 1)); y < std::min(Height, static_cast<int>(cy + r + 2)); ++y)
        for (int x = std::max(0, static_cast<int>(cx - r - 1)); x < std::min(Width, static_cast<int>(cx + r + 2));
             ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            const float cover = std::clamp(r - d + 0.5f, 0.f, 1.f);
            Color32& at = image.At(x, Height - 1 - y);
            at = Mix(at, colour, cover);
        }
}

void Box(Image& image, int x0, int y0, int x1, int y1, Color32 colour)
{
    for (int y = std::max(0, y0); y < std::min(Height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(Width, x1); ++x)
            image.At(x, Height - 1 - y) = colour;
}

/// A loading picture cut to the page's shape, its bars left out.
Image Scene(int slide)
{
    const Image source = LoadingSlides::Draw(slide);
    Image page(Width, Height);
    const int inner = LoadingSlides::Height - 2 * LoadingSlides::Bar;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const int sx = x * LoadingSlides::Width / Width;
            const int sy = LoadingSlides::Bar + y * inner / Height;
            page.At(x, y) = source.At(sx, sy);
        }
    return page;
}

void Frame(Image& image)
{
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const int edge = std::min({x, y, Width - 1 - x, Height - 1 - y});
            if (edge < 3)
                image.At(x, y) = edge == 1 ? Gold : Ink;
        }
}

} // namespace

Image Draw(int index)
{
    Image page;
    if (index == 1) {
        // The skill tray: a row of slots, a lit one rising, and the points that pay for it.
        page = Image(Width, Height, Paper);
        Box(page, 20, 150, Width - 20, 222, Mix(Paper, Ink, 0.15f));
        for (int slot = 0; slot < 5; ++slot) {
            const float cx = 60 + 57.5f * static_cast<float>(slot);
            Disc(page, cx, 186, 26, Ink);
            Disc(page, cx, 186, 22, slot == 2 ? Color32{224, 122, 85, 255} : Color32{70, 86, 110, 255});
        }
        // An arrow up over the lit slot, and three points beside it.
        Box(page, 170, 64, 181, 132, Gold);
        for (int step = 0; step < 18; ++step)
            Box(page, 175 - step, 64 + step, 176 + step, 66 + step, Gold);
        for (int point = 0; point < 3; ++point)
            Disc(page, 250 + 22.f * static_cast<float>(point), 96, 8, Color32{92, 203, 110, 255});
    } else {
        // The harbor at dawn with its lamps; or the field at dusk through the north arch.
        page = Scene(index == 0 ? 0 : 2);
        if (index == 0) {
            for (int lamp = 0; lamp < 4; ++lamp) {
                const int x = 40 + 90 * lamp;
                Box(page, x - 2, 120, x + 2, 200, Ink);
                Disc(page, static_cast<float>(x), 116, 9, Color32{255, 214, 120, 255});
            }
        } else {
            const int left = 110, right = 240, top = 60, foot = 226;
            Box(page, left - 22, top + 40, left, foot, Mix(Ink, Paper, 0.35f));
            Box(page, right, top + 40, right + 22, foot, Mix(Ink, Paper, 0.35f));
            for (int x = left - 22; x < right + 22; ++x) {
                const float u = (static_cast<float>(x - (left - 22)) / static_cast<float>(right - left + 44)) * 2 - 1;
                const int crown = top + static_cast<int>(40 * u * u);
                Box(page, x, crown, x + 1, crown + 22, Mix(Ink, Paper, 0.35f));
            }
        }
    }
    Frame(page);
    return page;
}

std::string Words()
{
    std::string entry = R"(<WORD Id="VOID_MAIN_NEWS_TEXT"><VALUE>-</VALUE>)";
    for (const std::string_view title : Titles)
        entry += fmt::format("<VALUE>{}</VALUE>", title);
    return entry + "</WORD>";
}

void Write(const Path& root)
{
    const Path folder = root / "Textures";
    std::filesystem::create_directories(folder);
    for (int n = 1; n <= Count; ++n)
        Files::Write(folder / fmt::format("newsguide{}.png", n), WriteDdsRgba(Draw(n - 1)));
}

} // namespace qel::testbed::NewsPages
