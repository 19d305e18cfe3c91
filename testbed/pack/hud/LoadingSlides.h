#pragma once

#include "base/Image.h"
#include "platform/Folders.h"

#include <array>
#include <string_view>

namespace qel::testbed {

/// The practice pack's loading pictures, our own drawing: a harbour at dawn, at noon and at dusk, 512 x 320
/// pixels with black letter-box bars of 32 rows baked in at the top and the bottom, as the PC pictures have them.
namespace LoadingSlides {

constexpr std::array<std::string_view, 3> Names = {"loading_000.dds", "loading_00.dds", "loading_001.dds"};
constexpr int Width = 512, Height = 320, Bar = 32;

/// Picture `index` (0 to 2), row 0 its bottom row.
Image Draw(int index);

/// Writes the pictures as DDS files under `root`'s "Textures/Loading".
void Write(const Path& root);

} // namespace LoadingSlides
} // namespace qel::testbed
