#pragma once

#include "testbed/support/TempFolder.h"

#include <string>
#include <string_view>

namespace qel::testbed {

/// Writes a level's minimap into a data root: the descriptor "Data/map/<level>.mmp" with the given text, and,
/// unless `picture` is empty, a `width` x `height` coordinate picture "Textures/Gui/Minimap/<picture>".
void WriteMinimap(const TempFolder& folder, const Path& root, std::string_view level, std::string_view descriptor,
                  std::string_view picture = {}, int width = 512, int height = 512);

/// The practice world's minimaps under `root`: the campus gets a picture of its ground, buildings, wall, rise,
/// trees and north gate, 512 x 448 pixels over the world from (-56, -24), one unit a pixel, so that neither its
/// sides nor its origin are symmetric; the field has none, and shows the minimap camera's view.
void WritePracticeMinimaps(const Path& root);

namespace PracticeMinimap {
constexpr std::string_view Picture = "campus_minimap.dds";
constexpr int Width = 512, Height = 448;
constexpr float StartX = -56, StartZ = -24;
} // namespace PracticeMinimap

/// The descriptor of a square level: picture `picture`, both axes `size` long from `origin`.
std::string SquareDescriptor(std::string_view picture, float size, float origin);

} // namespace qel::testbed
