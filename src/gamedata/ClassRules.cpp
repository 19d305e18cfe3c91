/*
 * Serves class rules and looks from code tables and from lazily loaded files. Two readers share
 * the layout of a class file: ClassConst::Parse takes the numbers in the first 136 bytes, and
 * ParseClassLooks the counts and names from byte 136 on. Outfits come from separate charset text
 * files. Lookups by class answer an index out of range with null, an empty value or a default;
 * ClassFileName alone formats whatever it is given.
 */
#include "gamedata/ClassRules.h"

#include "base/ByteReader.h"
#include "base/Text.h"
#include "gamedata/GameData.h"
#include "gamedata/LazyTable.h"
#include "gamedata/RuleFile.h"
#include "gamedata/TaggedRecords.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel::ClassRules {
namespace {

struct ClassEntry {
    std::string_view Key;
    std::string_view Skin;
    /// 0 A, 1 B, 2 C, 3 D.
    int Palette;
};

// Order matters: a class's index is its position here, and the same index goes into the file
// names.
constexpr std::array<ClassEntry, ClassCount> Classes = {{
    {"BRAWLER_M", "o_m.chf", 0},
    {"SWORDSMAN_M", "o_m.chf", 1},
    {"ARCHER_W", "o_w.chf", 2},
    {"SHAMAN_W", "o_w.chf", 3},
    {"EXTREME_M", "o_m.chf", 0},
    {"EXTREME_W", "o_w.chf", 2},
    {"BRAWLER_W", "o_w.chf", 3},
    {"SWORDSMAN_W", "o_w.chf", 2},
    {"ARCHER_M", "o_m.chf", 1},
    {"SHAMAN_M", "o_m.chf", 0},
    {"GUNNER_M", "o_m.chf", 1},
    {"GUNNER_W", "o_w.chf", 2},
    {"ASSASSIN_M", "o_m.chf", 1},
    {"ASSASSIN_W", "o_w.chf", 2},
    {"TRICKER_M", "o_m.chf", 1},
    {"TRICKER_W", "o_w.chf", 2},
}};

/// Styles 0..7 per palette A, B, C, D.
constexpr std::array<std::array<uint16_t, 8>, 4> HairOpen = {{
    {22923, 30719, 32486, 24447, 32258, 32594, 31743, 32767},
    {30719, 22923, 32486, 24447, 32258, 32594, 31743, 32767},
    {18008, 30278, 31503, 24004, 32488, 27245, 28364, 32767},
    {30278, 18008, 31503, 24004, 32488, 27245, 28364, 32767},
}};
/// Styles 8..19, the same for every class.
constexpr std::array<uint16_t, 12> HairTail = {0,     31744, 31775, 992,   1023,  31,
                                               32736, 32224, 15391, 12794, 32499, 20831};

std::optional<std::string_view> LegacyTable(uint32_t version)
{
    // Version 255 still gives OLD; 256 is the first to give CLASS_CONST_VER_1.
    return version < 256 ? std::optional<std::string_view>("OLD")
                         : std::optional<std::string_view>("CLASS_CONST_VER_1");
}

template <class Parse>
auto DecodeClassFile(int classIndex, Parse&& parse)
{
    return RuleFile::Decode(GameData::Glogic(ClassFileName(classIndex)), LegacyTable, Kind2021, Version2021,
                            std::forward<Parse>(parse));
}

/// Slot names of the charset files, by their index in the outfit.
constexpr std::array<std::string_view, 14> CharsetSlots = {"HEAD",    "UPPER",   "LOWER",   "HAND",   "FOOT",
                                                           "RHAND",   "LHAND",   "NECK",    "WRIST",  "RFINGER",
                                                           "LFINGER", "RHAND_S", "LHAND_S", "VEHICLE"};

// Fills the slots named by PutOnItems lines and tells whether it set one. Slots without a usable
// line keep what the caller put there, and a slot named twice keeps its last value.
bool ReadCharsetItems(std::string_view text, bool commented, Outfit& outfit)
{
    bool set = false;
    for (std::string_view line : Split(text, "\n")) {
        line = Trim(line);
        if (commented) {
            if (!line.starts_with("//PutOnItems"))
                continue;
            // Only the two slashes are cut, so the rest is read just as an active line is.
            line.remove_prefix(2);
        } else if (!line.starts_with("PutOnItems")) {
            continue;
        }
        const auto tokens = SplitWords(line, " \t=,[]");
        if (tokens.size() < 4)
            continue;
        const auto slot = std::ranges::find(CharsetSlots, ToUpper(tokens[1]));
        const auto main = ParseNumber<uint32_t>(tokens[2]);
        const auto sub = ParseNumber<uint32_t>(tokens[3]);
        if (slot == CharsetSlots.end() || !main || !sub || (*main == 0 && *sub == 0))
            continue;
        // The second number is shifted up by 16 bits: 5 and 2 give 5 + 131072 = 131077.
        outfit[static_cast<size_t>(slot - CharsetSlots.begin())] = *main | *sub << 16;
        set = true;
    }
    return set;
}

} // namespace

Outfit ParseOutfit(std::string_view text)
{
    Outfit outfit;
    outfit.fill(0xFFFFFFFF);
    // Commented lines count only when no active line set a slot; the two kinds are never mixed.
    if (!ReadCharsetItems(text, false, outfit))
        ReadCharsetItems(text, true, outfit);
    return outfit;
}

const Outfit& StarterOutfit(int school, int classIndex)
{
    static Outfit empty = [] {
        Outfit outfit;
        outfit.fill(0xFFFFFFFF);
        return outfit;
    }();
    if (school < 0 || school > 9 || classIndex < 0 || classIndex >= ClassCount)
        return empty;
    // One table for each pair of school and class, with the schools ClassCount apart. The file
    // name writes the class in hexadecimal: school 2, class 11 is `class2B.charset`.
    static std::array<LazyTable<Outfit>, 10 * ClassCount> tables;
    const Outfit* outfit =
        tables[static_cast<size_t>(classIndex) + static_cast<size_t>(school) * size_t{ClassCount}].Get(
            "[DATA] ", "charset", [&] {
                // Most schools and classes have no file of their own; that is no fault and goes unlogged.
                const Path path = GameData::Glogic(fmt::format("class{}{:X}.charset", school, classIndex));
                return Files::IsFile(path) ? ParseOutfit(GameData::DecodeTextFile(path)) : empty;
            });
    return outfit ? *outfit : empty;
}

std::string_view ClassKey(int classIndex)
{
    return classIndex >= 0 && classIndex < ClassCount ? Classes[static_cast<size_t>(classIndex)].Key
                                                      : std::string_view();
}

std::string_view DefaultSkin(int classIndex)
{
    // An index out of range gets the skin of class 1, `o_m.chf`.
    return Classes[static_cast<size_t>(classIndex >= 0 && classIndex < ClassCount ? classIndex : 1)].Skin;
}

bool IsFemale(int classIndex)
{
    // An index out of range has an empty key and so counts as not female.
    return ClassKey(classIndex).ends_with("_W");
}

uint16_t HairColor(int classIndex, int style)
{
    const auto c = static_cast<size_t>(std::clamp(classIndex, 0, ClassCount - 1));
    const int s = std::clamp(style, 0, HairColorCount - 1);
    // Styles below 8 depend on the class's palette and later ones do not: class 1 has palette 1,
    // so its style 0 gives 30719, while style 9 gives 31744 whatever the class.
    if (s >= 8)
        return HairTail[static_cast<size_t>(s - 8)];
    return HairOpen[static_cast<size_t>(Classes[c].Palette)][static_cast<size_t>(s)];
}

std::string ClassFileName(int classIndex)
{
    // Upper-case hexadecimal without padding: class 10 is `classA.classconst`.
    return fmt::format("class{:X}.classconst", classIndex);
}

const ClassConst* ConstFor(int classIndex)
{
    if (classIndex < 0 || classIndex >= ClassCount)
        return nullptr;
    static std::array<LazyTable<ClassConst>, ClassCount> tables;
    return tables[static_cast<size_t>(classIndex)].Get("[DATA] ", fmt::format("class const {}", classIndex),
                                                       [&] { return DecodeClassFile(classIndex, ClassConst::Parse); });
}

std::optional<Looks> ParseClassLooks(ByteSpan body)
{
    const ByteReader in(body);
    // The fixed part must reach byte 144, where the names begin; this covers both counts read
    // below.
    if (in.Size() < 144)
        return std::nullopt;
    const uint32_t heads = in.U32At(136);
    const uint32_t faces = in.U32At(140);
    if (heads >= 21)
        return std::nullopt;
    Looks looks;
    try {
        int64_t at = 144;
        // All 20 name slots are stored whatever the count says, so each must be read to move `at`
        // on to the next field; the lists are cut to their counts afterwards.
        for (int i = 0; i < 20; ++i)
            looks.Heads.push_back(TaggedRecords::ReadString(body, at));
        if (!in.Holds(at, 8))
            return std::nullopt;
        const uint32_t hairs = in.U32At(at);
        const uint32_t styles = in.U32At(at + 4);
        if (hairs >= 21)
            return std::nullopt;
        at += 8;
        for (int i = 0; i < 20; ++i)
            looks.Hairs.push_back(TaggedRecords::ReadString(body, at));
        // Checked before the list is cut, while entry 0 surely exists. A first head that is no
        // .cps name rejects the whole record.
        if (heads != 0 && !EndsWithIgnoreCase(looks.Heads[0], ".cps"))
            return std::nullopt;
        looks.Heads.resize(heads);
        looks.Hairs.resize(hairs);
        // Keeps a stored number from 1 up to the list's size, else takes the size, but at least 1:
        // with 3 entries, 2 stays 2, 0 or 5 becomes 3, and an empty list gives 1.
        const auto choices = [](uint32_t stored, size_t count) {
            return stored > 0 && stored <= count ? static_cast<int32_t>(stored)
                                                 : std::max<int32_t>(1, static_cast<int32_t>(count));
        };
        looks.FaceSelect = choices(faces, looks.Heads.size());
        looks.HairSelect = choices(styles, looks.Hairs.size());
    } catch (const InvalidData&) {
        return std::nullopt;
    }
    return looks;
}

const Looks& LooksFor(int classIndex)
{
    static const Looks none;
    if (classIndex < 0 || classIndex >= ClassCount)
        return none;
    static std::array<LazyTable<Looks>, ClassCount> tables;
    const Looks* looks = tables[static_cast<size_t>(classIndex)].Get("[DATA] ", ClassFileName(classIndex), [&] {
        // A class without its file keeps the empty looks without a warning.
        return Files::IsFile(GameData::Glogic(ClassFileName(classIndex))) ? DecodeClassFile(classIndex, ParseClassLooks)
                                                                          : Looks();
    });
    return looks ? *looks : none;
}

} // namespace qel::ClassRules

namespace qel {

std::optional<ClassConst> ClassConst::Parse(ByteSpan body)
{
    const ByteReader in(body);
    if (in.Size() < Size)
        return std::nullopt;
    ClassConst c;
    // The order here is the order in the file. The 19 floats of 4 bytes end at byte 76, where the
    // 16-bit values begin, so moving or adding an entry shifts those after it.
    float* floats[] = {&c.WalkVelo,   &c.RunVelo, &c.HpStr,  &c.MpSpi,  &c.SpSta, &c.HitDex, &c.AvoidDex,
                       &c.DefenseDex, &c.PaPow,   &c.PaDex,  &c.SaPow,  &c.SaDex, &c.MaDex,  &c.MaSpi,
                       &c.MaInt,      &c.ConvAp,  &c.ConvDp, &c.ConvPa, &c.ConvSa};
    int64_t at = 0;
    for (float* value : floats) {
        *value = in.F32At(at);
        at += 4;
    }
    c.BeginAp = in.U16At(76);
    c.BeginDp = in.U16At(78);
    c.BeginPa = in.U16At(80);
    c.BeginSa = in.U16At(82);
    c.LvlUpAp = in.F32At(84);
    c.LvlUpDp = in.F32At(88);
    c.LvlUpPa = in.F32At(92);
    c.LvlUpSa = in.F32At(96);
    for (int i = 0; i < 6; ++i) {
        // The six 16-bit start values fill bytes 100 to 111, and the six floats follow in bytes
        // 112 to 135.
        c.BeginStats[static_cast<size_t>(i)] = in.U16At(100 + 2 * i);
        c.LvlUpStats[static_cast<size_t>(i)] = in.F32At(112 + 4 * i);
    }
    const auto plausible = [](float speed) { return speed > 1 && speed < 500; };
    // Both speeds must lie strictly between 1 and 500; a NaN fails the comparisons and is rejected
    // too.
    if (!plausible(c.RunVelo) || !plausible(c.WalkVelo))
        return std::nullopt;
    return c;
}

} // namespace qel
