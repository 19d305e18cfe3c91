#pragma once

#include "testbed/support/TempFolder.h"

#include <string>
#include <string_view>

namespace qel::testbed {

/// Writes a level's minimap into a data root: the descriptor "Data/map/<level>.mmp" with the given text, and,
/// unless `picture` is empty, a `width` x `height` coordinate picture "Textures/Gui/Minimap/<picture>".
void WriteMinimap(const TempFolder& folder, const Path& root, std::string_view level, std::string_view descriptor,
                  std::string_view picture = {}, int width = 512, int height = 512);

/// The descriptor of a square level: picture `picture`, both axes `size` long from `origin`.
std::string SquareDescriptor(std::string_view picture, float size, float origin);

} // namespace qel::testbed
