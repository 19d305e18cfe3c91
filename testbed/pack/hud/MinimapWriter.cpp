#include "testbed/pack/hud/MinimapWriter.h"

#include "base/Image.h"
#include "platform/Files.h"
#include "testbed/pack/hud/DdsWriter.h"
#include "testbed/pack/maps/PracticeMaps.h"

#include <cmath>
#include <fmt/format.h>

namespace qel::testbed {

void WriteMinimap(const TempFolder& folder, const Path& root, std::string_view level, std::string_view descriptor,
                  std::string_view picture, int width, int height)
{
    folder.Write(root / "Data" / "map" / (std::string(level) + ".mmp"), descriptor);
    if (!picture.empty())
        folder.Write(root / "Textures" / "Gui" / "Minimap" / std::string(picture),
                     WriteDdsRgba(CoordinatePicture(width, height)));
}

namespace {

/// A box on the ground, world x and z.
struct Patch {
    float X0, Z0, X1, Z1;
    Color32 Tint;

    bool Covers(float x, float z) const { return x >= X0 && x <= X1 && z >= Z0 && z <= Z1; }
};

/// The campus seen from above, as its map file builds it: the writer keeps its own copy of the layout, so that
/// a change on one side shows in the tests. The cobbled paths cross the meadow along the ground's two middle
/// rows of tiles each way, and the roofs reach 3 beyond their walls.
Image CampusPicture()
{
    using namespace PracticeMinimap;
    namespace P = PracticeMaps;
    const Color32 outside{28, 30, 26, 255}, meadow{82, 128, 60, 255}, cobble{138, 132, 120, 255},
        roof{150, 88, 66, 255}, stone{168, 164, 152, 255}, plaster{214, 206, 188, 255}, tree{34, 78, 36, 255};
    const Patch patches[] = {
        {180, 0, 220, 400, cobble},         {0, 180, 400, 220, cobble},
        {37, 257, 123, 333, roof},          {267, 287, 343, 353, roof},
        {287, 37, 353, 123, roof},          {P::WallFromX, P::WallZ - 2, P::WallToX, P::WallZ + 2, plaster},
        {0, 20, P::SlopeFootX, 100, stone}, {168, 382, 232, 394, roof},
    };
    Image picture(Width, Height);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const float wx = StartX + static_cast<float>(x) + 0.5f;
            const float wz = StartZ + static_cast<float>(y) + 0.5f;
            Color32 colour = wx < 0 || wx > 400 || wz < 0 || wz > 400 ? outside : meadow;
            for (const Patch& patch : patches)
                colour = patch.Covers(wx, wz) ? patch.Tint : colour;
            for (const auto [fx, fz] : P::CampusTrees)
                colour = std::hypot(wx - fx, wz - fz) <= 7 ? tree : colour;
            picture.At(x, y) = colour;
        }
    }
    return picture;
}

} // namespace

void WritePracticeMinimaps(const Path& root)
{
    using namespace PracticeMinimap;
    const std::string descriptor = fmt::format("// practice campus\nMINIMAPNAME {}\nMAPSIZE_X {} {}\nMAPSIZE_Y {} {}\n",
                                               Picture, Width, StartX, Height, StartZ);
    Files::Write(root / "Data" / "map" / "campus.mmp", AsBytes(descriptor));
    Files::Write(root / "Textures" / "Gui" / "Minimap" / std::string(Picture), WriteDdsRgba(CampusPicture()));
}

std::string SquareDescriptor(std::string_view picture, float size, float origin)
{
    return fmt::format("// practice level\nMINIMAPNAME {}\nMAPSIZE_X {} {}\nMAPSIZE_Y {} {}\n", picture, size, origin,
                       size, origin);
}

} // namespace qel::testbed
