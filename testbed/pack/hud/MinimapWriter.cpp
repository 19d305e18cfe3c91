#include "testbed/pack/hud/MinimapWriter.h"

#include "testbed/pack/hud/DdsWriter.h"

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

std::string SquareDescriptor(std::string_view picture, float size, float origin)
{
    return fmt::format("// practice level\nMINIMAPNAME {}\nMAPSIZE_X {} {}\nMAPSIZE_Y {} {}\n", picture, size, origin,
                       size, origin);
}

} // namespace qel::testbed
