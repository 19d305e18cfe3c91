#pragma once

#include "base/Color.h"

#include <vector>

namespace qel {

/// Plain pixels. Row 0 is the bottom row, as textures have it.
struct Image {
    /// The longest side that a decoder accepts.
    static constexpr int MaxSide = 8192;

    int Width = 0;
    int Height = 0;
    std::vector<Color32> Pixels;

    Image() = default;
    Image(int width, int height, Color32 fill = {})
        : Width(width), Height(height), Pixels(static_cast<size_t>(width) * height, fill)
    {
    }

    static bool IsValidSize(int64_t width, int64_t height)
    {
        return width > 0 && height > 0 && width <= MaxSide && height <= MaxSide;
    }

    Color32& At(int x, int y) { return Pixels[static_cast<size_t>(y) * Width + x]; }
    Color32 At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }

    bool operator==(const Image&) const = default;
};

} // namespace qel
