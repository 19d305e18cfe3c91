#pragma once

#include "base/Geometry.h"
#include "engine/widgets/Sprite.h"
#include "platform/Folders.h"

#include <array>
#include <optional>

namespace qel {

/// The PC edition's digit sheet "Textures/Gui/number.dds": red digits for damage dealt, blue ones for damage
/// taken, and the CRITICAL word. Found and decoded once, its sprites cut once each. A sheet that is missing or
/// undecodable is warned about once and remembered as missing until the installed data changes. Main thread only.
class PcDamageDisplay {
public:
    /// A rectangle of the sheet's 256 x 256 design space, from the top left, y down.
    struct Cut {
        int X = 0, Y = 0, W = 0, H = 0;
    };
    static constexpr Cut C(int x, int y, int w, int h) { return {x, y, w, h}; }

    static constexpr std::array<Cut, 10> RedDigits = {
        Cut{0, 0, 32, 47},  Cut{38, 1, 21, 45},  Cut{67, 0, 28, 46},  Cut{98, 0, 30, 47},  Cut{129, 1, 32, 45},
        Cut{1, 51, 30, 46}, Cut{33, 50, 32, 47}, Cut{66, 51, 30, 45}, Cut{97, 50, 32, 47}, Cut{129, 50, 31, 47}};
    static constexpr std::array<Cut, 10> BlueDigits = {
        Cut{0, 98, 32, 47},  Cut{38, 99, 21, 45},  Cut{67, 98, 28, 46},  Cut{98, 98, 30, 47},  Cut{129, 99, 32, 45},
        Cut{1, 149, 30, 46}, Cut{33, 148, 32, 47}, Cut{66, 149, 30, 45}, Cut{97, 148, 32, 47}, Cut{129, 148, 31, 47}};
    static constexpr Cut CritCut = Cut{118, 214, 138, 41};
    static constexpr Cut MissCut = Cut{0, 214, 118, 41};

    /// The sprites; none while the sheet or the cut is missing. Digits are clamped to 0..9.
    static SpritePtr RedDigit(int digit);
    static SpritePtr BlueDigit(int digit);
    static SpritePtr Critical();
    /// Design sizes, for both colours.
    static Vec2 RedDigitSize(int digit);
    static Vec2 CriticalSize() { return {static_cast<float>(CritCut.W), static_cast<float>(CritCut.H)}; }

    /// The path of the loaded sheet; none while none is loaded.
    static std::optional<Path> LoadedPath();
    /// The first of number.dds and number.png found under the overlay, the data root, or the texture lookup.
    static std::optional<Path> ResolveSheetPath();
    /// Forgets the sheet and its sprites, as after installing data.
    static void ClearCuts();
    /// How many times a sheet was looked for and read; for tests of the miss memory.
    static int LoadAttempts();
};

} // namespace qel
