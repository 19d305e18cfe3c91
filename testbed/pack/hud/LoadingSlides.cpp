/*
 * Computes small landscape pictures pixel by pixel and stores them as DDS files. Write calls Draw
 * for each name, and Draw takes a palette and paints every pixel between the black bars from back
 * to front: sky, sun, far hills, near hills, water. A later part simply replaces or tints the
 * colour found so far, so the order of the steps decides what hides what.
 */
#include "testbed/pack/hud/LoadingSlides.h"

#include "base/Math.h"
#include "platform/Files.h"
#include "testbed/pack/hud/DdsWriter.h"

#include <algorithm>
#include <cmath>

namespace qel::testbed::LoadingSlides {
namespace {

struct Palette {
    Vec3 SkyTop, SkyLow, Sun, FarHills, NearHills, Water;
    float SunX, SunY;
};

// Dawn, noon and dusk; colours 0..1, the sun's place in the picture's own fractions from the top left.
const Palette Palettes[3] = {
    {{0.25f, 0.32f, 0.55f},
     {0.96f, 0.70f, 0.52f},
     {1, 0.92f, 0.7f},
     {0.42f, 0.38f, 0.50f},
     {0.20f, 0.22f, 0.30f},
     {0.45f, 0.42f, 0.55f},
     0.25f,
     0.55f},
    {{0.30f, 0.55f, 0.86f},
     {0.74f, 0.86f, 0.95f},
     {1, 1, 0.9f},
     {0.42f, 0.62f, 0.52f},
     {0.22f, 0.45f, 0.30f},
     {0.25f, 0.50f, 0.68f},
     0.70f,
     0.25f},
    {{0.20f, 0.12f, 0.30f},
     {0.93f, 0.45f, 0.25f},
     {1, 0.75f, 0.4f},
     {0.35f, 0.20f, 0.30f},
     {0.14f, 0.09f, 0.14f},
     {0.45f, 0.25f, 0.30f},
     0.55f,
     0.60f},
};

Color32 ToColour(Vec3 c)
{
    // The clamp bounds are long because lround returns long and std::clamp needs one type for all
    // three. 0.25 becomes 63.75 and rounds to 64.
    const auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(std::lround(v * 255), 0l, 255l)); };
    return {byte(c.r), byte(c.g), byte(c.b), 255};
}

} // namespace

Image Draw(int index)
{
    const Palette& p = Palettes[std::clamp(index, 0, 2)];
    Image image(Width, Height, Color32{0, 0, 0, 255});
    const float inner = Height - 2 * Bar;
    for (int row = Bar; row < Height - Bar; ++row) {
        // Fractions of the picture inside the bars, from its top.
        const float v = (static_cast<float>(Height - Bar - 1 - row) + 0.5f) / inner;
        for (int x = 0; x < Width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / Width;
            Vec3 c = glm::mix(p.SkyTop, p.SkyLow, std::min(1.f, v / 0.7f));
            // The disc is solid up to a distance of 0.065 and fades out by 0.075, which softens
            // its edge. The glow after it tints by at most a quarter and ends at 0.25.
            const float sun = std::hypot((u - p.SunX) * 1.6f, v - p.SunY);
            c = glm::mix(c, p.Sun, std::clamp((0.075f - sun) / 0.01f, 0.f, 1.f));
            c = glm::mix(c, p.Sun, std::clamp(0.25f - sun, 0.f, 0.25f));
            const float far = 0.58f - 0.06f * std::sin(u * 9 + index) - 0.03f * std::sin(u * 23);
            // The index shifts the waves, so each picture has its own skyline. This ridge stays
            // between 0.60 and 0.80, so the water from 0.82 down never cuts into it.
            const float near = 0.70f - 0.08f * std::sin(u * 5 + 2.f * index) - 0.02f * std::sin(u * 31);
            if (v > far)
                c = p.FarHills;
            if (v > near)
                c = p.NearHills;
            if (v > 0.82f) {
                // Water, with a glint under the sun.
                c = glm::mix(p.Water, p.Sun,
                             0.35f * std::max(0.f, 1 - std::abs(u - p.SunX) * 8) *
                                 (std::sin(v * 180 + u * 20) > 0.3f ? 1.f : 0.f));
            }
            image.At(x, row) = ToColour(c);
        }
    }
    return image;
}

void Write(const Path& root)
{
    const Path folder = root / "Textures" / "Loading";
    std::filesystem::create_directories(folder);
    // The position in Names picks the palette, so reordering the names changes which picture each
    // file holds.
    for (size_t i = 0; i < Names.size(); ++i)
        Files::Write(folder / std::string(Names[i]), WriteDdsRgba(Draw(static_cast<int>(i))));
}

} // namespace qel::testbed::LoadingSlides
