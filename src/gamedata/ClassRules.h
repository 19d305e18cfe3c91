#pragma once

#include "base/Bytes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

/// A class's constants: speeds, stat factors, start values and growth per level.
struct ClassConst {
    static constexpr int64_t Size = 136;

    float WalkVelo = 0, RunVelo = 0;
    float HpStr = 0, MpSpi = 0, SpSta = 0;
    float HitDex = 0, AvoidDex = 0, DefenseDex = 0;
    float PaPow = 0, PaDex = 0;
    float SaPow = 0, SaDex = 0;
    float MaDex = 0, MaSpi = 0, MaInt = 0;
    float ConvAp = 0, ConvDp = 0, ConvPa = 0, ConvSa = 0;
    int32_t BeginAp = 0, BeginDp = 0, BeginPa = 0, BeginSa = 0;
    float LvlUpAp = 0, LvlUpDp = 0, LvlUpPa = 0, LvlUpSa = 0;
    /// In the order of PlayerState::Stats.
    std::array<int32_t, 6> BeginStats{};
    std::array<float, 6> LvlUpStats{};

    /// The constants at the start of a deciphered class body; none when it is too short or its speeds are not
    /// plausible (1 to 500, exclusive).
    static std::optional<ClassConst> Parse(ByteSpan body);
};

/// The class-level data: the built-in class table, the class files' constants and looks, and hair colours.
namespace ClassRules {

constexpr int ClassCount = 16;
constexpr int HairColorCount = 20;
constexpr std::string_view Kind2021 = "4785_PRSQA_NZDCU_E5";
constexpr uint32_t Version2021 = 257;

/// "BRAWLER_M", ...; the key of a class in the rule files.
std::string_view ClassKey(int classIndex);
/// The character file of a class by the built-in table; class 1's outside 0..15.
std::string_view DefaultSkin(int classIndex);
bool IsFemale(int classIndex);
/// The 15-bit hair colour of a style (clamped to 0..19) for a class (clamped to 0..15); 0 is no tint.
uint16_t HairColor(int classIndex, int style);
/// "class{X}.classconst", the class file's name.
std::string ClassFileName(int classIndex);

/// The installed class constants; null outside 0..15 or while the class file is missing or broken (logged once).
const ClassConst* ConstFor(int classIndex);

struct Looks {
    std::vector<std::string> Heads;
    std::vector<std::string> Hairs;
    int32_t FaceSelect = 1;
    int32_t HairSelect = 1;
};
/// The head and hair pieces of a class body; none when the counts or the first head file are not plausible.
std::optional<Looks> ParseClassLooks(ByteSpan body);
/// The installed looks of a class; empty lists and one choice each when its file is missing or broken.
const Looks& LooksFor(int classIndex);

/// The items a new character of a school and class wears: 21 item ids, 0xFFFFFFFF for an empty slot.
using Outfit = std::array<uint32_t, 21>;
/// Fills an outfit from the "PutOnItems" rows of a charset text; the commented "//PutOnItems" rows count only
/// when there is no active one.
Outfit ParseOutfit(std::string_view text);
/// The installed outfit of "class{school}{class:X}.charset"; empty slots while it is missing or broken.
const Outfit& StarterOutfit(int school, int classIndex);

} // namespace ClassRules
} // namespace qel
