#pragma once

#include "base/Math.h"

namespace qel {

/// One pixel or vertex colour: four bytes in this order, straight alpha.
struct Color32 {
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
    uint8_t A = 0;

    bool operator==(const Color32&) const = default;
};

/// Gamma space, straight alpha, 0 to 1. The default is white.
struct Color {
    float R = 1;
    float G = 1;
    float B = 1;
    float A = 1;

    static const Color White, Black, Clear;

    static constexpr Color From(Color32 c) { return {c.R / 255.f, c.G / 255.f, c.B / 255.f, c.A / 255.f}; }
    /// From 0xRRGGBB.
    static constexpr Color FromRgb(uint32_t rgb, float alpha = 1)
    {
        return {(rgb >> 16 & 0xFF) / 255.f, (rgb >> 8 & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, alpha};
    }
    /// From 0xAARRGGBB, as the PC files store colours.
    static constexpr Color FromArgb(uint32_t argb) { return FromRgb(argb, (argb >> 24) / 255.f); }

    Color32 ToBytes() const
    {
        // The value lies in [0, 255], where adding a half and cutting off is rounding to the nearest.
        // NOLINTNEXTLINE(bugprone-incorrect-roundings)
        const auto byte = [](float channel) { return static_cast<uint8_t>(Clamp01(channel) * 255 + 0.5f); };
        return {byte(R), byte(G), byte(B), byte(A)};
    }
    uint32_t ToRgb() const
    {
        const Color32 bytes = ToBytes();
        return bytes.R << 16 | bytes.G << 8 | bytes.B;
    }
    Vec4 ToVec4() const { return {R, G, B, A}; }

    constexpr Color WithAlpha(float alpha) const { return {R, G, B, alpha}; }
    constexpr Color operator*(Color o) const { return {R * o.R, G * o.G, B * o.B, A * o.A}; }
    constexpr Color operator*(float factor) const { return {R * factor, G * factor, B * factor, A * factor}; }
    constexpr Color operator+(Color o) const { return {R + o.R, G + o.G, B + o.B, A + o.A}; }
    constexpr Color operator-(Color o) const { return {R - o.R, G - o.G, B - o.B, A - o.A}; }
    bool operator==(const Color&) const = default;
};

inline constexpr Color Color::White{1, 1, 1, 1};
inline constexpr Color Color::Black{0, 0, 0, 1};
inline constexpr Color Color::Clear{0, 0, 0, 0};

} // namespace qel
