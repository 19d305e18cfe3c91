/*
 * Draws a square sheet of seven-segment digits and two bars and returns it as PNG bytes. One
 * Canvas holds the picture while each digit is drawn from its cell and its segment mask, in red
 * and again lower down in blue, and it is encoded last. Coordinates are written for a 256 x 256
 * sheet with y down; Canvas scales them to the wanted side and flips the rows, because the image
 * keeps its bottom row first.
 */
#include "testbed/pack/hud-windows/DigitSheet.h"

#include "platform/ImageCodec.h"

#include <algorithm>
#include <array>

namespace qel::testbed {

namespace {

struct Cell {
    int X, Y, W, H;
};

constexpr std::array<Cell, 10> Digits = {{{0, 0, 32, 47},
                                          {38, 1, 21, 45},
                                          {67, 0, 28, 46},
                                          {98, 0, 30, 47},
                                          {129, 1, 32, 45},
                                          {1, 51, 30, 46},
                                          {33, 50, 32, 47},
                                          {66, 51, 30, 45},
                                          {97, 50, 32, 47},
                                          {129, 50, 31, 47}}};

// Segments a..g of each digit: top, upper right, lower right, bottom, lower left, upper left, middle.
constexpr std::array<uint8_t, 10> Segments = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

class Canvas {
public:
    explicit Canvas(int side) : _image(side, side), _scale(static_cast<float>(side) / 256) {}

    // A filled box in design units, from the top left.
    void Box(float x, float y, float w, float h, Color32 colour)
    {
        // Edges are truncated and the right and bottom ones left out, so boxes that share an edge
        // neither overlap nor leave a gap. On a small sheet a stroke can vanish: at side 32 its 5
        // units are 0.625 of a pixel.
        const int left = static_cast<int>(x * _scale), right = static_cast<int>((x + w) * _scale);
        const int top = static_cast<int>(y * _scale), bottom = static_cast<int>((y + h) * _scale);
        for (int row = std::max(top, 0); row < std::min(bottom, _image.Height); ++row)
            for (int column = std::max(left, 0); column < std::min(right, _image.Width); ++column)
                _image.At(column, _image.Height - 1 - row) = colour;
    }

    void Digit(const Cell& cell, int dy, int digit, Color32 colour)
    {
        // The strokes keep 3 units clear of the cell's edges. Digit 1 has x 41 and w 15, and its
        // mask 0x06 lights the two right strokes, from 51 to 56.
        const auto x = static_cast<float>(cell.X) + 3, y = static_cast<float>(cell.Y + dy) + 3;
        const float w = static_cast<float>(cell.W) - 6, h = static_cast<float>(cell.H) - 6, t = 5;
        const uint8_t on = Segments[static_cast<size_t>(digit)];
        const float mid = y + (h - t) / 2;
        if (on & 0x01)
            Box(x, y, w, t, colour);
        if (on & 0x02)
            Box(x + w - t, y, t, h / 2, colour);
        if (on & 0x04)
            Box(x + w - t, y + h / 2, t, h / 2, colour);
        if (on & 0x08)
            Box(x, y + h - t, w, t, colour);
        if (on & 0x10)
            Box(x, y + h / 2, t, h / 2, colour);
        if (on & 0x20)
            Box(x, y, t, h / 2, colour);
        if (on & 0x40)
            Box(x, mid, w, t, colour);
    }

    const Image& Picture() const { return _image; }

private:
    Image _image;
    float _scale;
};

} // namespace

Bytes PracticeDigitSheet(int side)
{
    Canvas canvas(side);
    for (int digit = 0; digit < 10; ++digit) {
        canvas.Digit(Digits[static_cast<size_t>(digit)], 0, digit, {235, 60, 40, 255});
        // The red rows end at 97, so 98 units down the blue ones start clear of them and end at
        // 195, above the bars at 216.
        canvas.Digit(Digits[static_cast<size_t>(digit)], 98, digit, {70, 150, 250, 255});
    }
    canvas.Box(120, 216, 134, 37, {250, 210, 60, 255});
    canvas.Box(2, 216, 114, 37, {180, 180, 180, 255});
    return ImageCodec::EncodePng(canvas.Picture());
}

} // namespace qel::testbed
