/*
 * Composes the rich-text description of an item from its static record, the owned item's raw bytes
 * and the player looking at it. Format gathers lines in display order from the Append methods and
 * joins them with line breaks; a missing item or player leaves out or neutralises what depends on
 * it. Labels come from W, which prefers the installed word lists and falls back to English, and
 * Col wraps them in colour tags. Requirements the player fails are coloured with Refused. The word
 * lists are cached for the whole process and dropped when the data generation changes.
 */
#include "view/tooltip/ItemTooltip.h"

#include "base/ByteReader.h"
#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "base/Text.h"
#include "gamedata/GameData.h"
#include "gamedata/LazyTable.h"
#include "model/InvItem.h"
#include "model/PlayerState.h"
#include "model/TradeRights.h"
#include "view/tooltip/ItemText.h"

#include <fmt/format.h>

#include <ctime>
#include <exception>
#include <unordered_map>

namespace qel {

namespace {

// Indexed by the bit number in ItemInfo::ReqSchool.
constexpr std::array<std::string_view, 3> SchoolNames = {"Sacred Gate", "Mystic Peak", "Phoenix"};
// Indexed by ItemInfo::Level, in step with LevelColors below; a new level needs an entry in both.
constexpr std::array<std::string_view, 5> LevelNames = {"Common", "Rare", "Unique", "Infinity", "Epic"};
constexpr std::array<Color32, 5> LevelColors = {Color32{0xFF, 0xFF, 0xFF, 0xFF}, Color32{0x75, 0xFF, 0xFF, 0xFF},
                                                Color32{0xFF, 0xFF, 0x00, 0xFF}, Color32{0xEA, 0x8E, 0x2B, 0xFF},
                                                Color32{0xFF, 0x8E, 0x2B, 0xFF}};
// Indexed by ItemInfo::Drug. Entry 0 is a placeholder, since Format skips drug kind 0.
constexpr std::array<std::string_view, 18> DrugNames = {"None",
                                                        "HP Recovery",
                                                        "MP Recovery",
                                                        "SP Recovery",
                                                        "HP+MP Recovery",
                                                        "HP+SP Recovery",
                                                        "HP+MP+SP Recovery",
                                                        "Abnormal Condition Cure",
                                                        "Return to Campus",
                                                        "Recall StartPoint Position",
                                                        "Recall BackPoint Position",
                                                        "Revive",
                                                        "HP Recovery+Abnormal Condition Cure",
                                                        "HP+MP+SP Recovery+Abnormal Condition Cure",
                                                        "Teleport to Special Map",
                                                        "CP Recovery",
                                                        "Stage Pass",
                                                        "Dungeon Reload Card"};

// The two bit numbers in ItemInfo::ReqCharClass that stand for the male and female form of one
// class.
struct ClassPair {
    int Male;
    int Female;
    std::string_view Name;
};
// The numbers follow no fixed step between male and female, so they are listed in full. Together
// the pairs cover bits 0 to 15 once each: the male bits add up to 0x541F and the female bits to
// 0xABE0.
constexpr std::array<ClassPair, 8> ClassPairs = {{{0, 6, "Brawler"},
                                                  {1, 7, "Swordsman"},
                                                  {2, 8, "Archer"},
                                                  {3, 9, "Shaman"},
                                                  {4, 5, "Extreme"},
                                                  {10, 11, "Gunner"},
                                                  {12, 13, "Assassin"},
                                                  {14, 15, "Magician"}}};
// Indexed by position in the set's Parts; AppendSetOption ignores parts beyond the end of this
// list.
constexpr std::array<std::string_view, 13> SetSlotNames = {"Hats",    "Top",       "Bottom",    "Gloves", "Shoes",
                                                           "Weapon",  "Necklace",  "Bracelet",  "Ring",   "Belt",
                                                           "Earring", "Accessory", "Decoration"};
// Indexed by the kinds in the set's Types. The order matters beyond the names: AppendSetOption
// prints kinds from 18 ("HP Recover") on as percentages, and its upper limit of 26 must match the
// size of this list.
constexpr std::array<std::string_view, 26> SetVarNames = {
    "None",          "Hit Rate",         "Avoid Rate", "Attack",           "Defense",        "Maximum HP",
    "Maximum MP",    "Maximum SP",       "Stats POW",  "Stats STR",        "Stats SPI",      "Stats DEX",
    "Stats INT",     "Stats STM",        "Melee",      "Missile",          "Energy",         "Max CP",
    "HP Recover",    "MP Recover",       "SP Recover", "HP+MP+SP Recover", "Movement Speed", "Attack Speed",
    "Critical Rate", "CrushingBlow Rate"};
// Indexed by a skill's UseLItem and UseRItem. AppendSkillBook leaves out 0 and 25, the two entries
// that name no weapon.
constexpr std::array<std::string_view, 26> WeaponKinds = {"Nothing",
                                                          "Sword",
                                                          "Blade",
                                                          "Sword/Blade",
                                                          "Dagger",
                                                          "Spear",
                                                          "Stick",
                                                          "Gaunt",
                                                          "Bow",
                                                          "Throw",
                                                          "Gun",
                                                          "Rail Gun",
                                                          "Portal Gun",
                                                          "Shotgun",
                                                          "Rail-gun/Portal-gun",
                                                          "Scythe",
                                                          "DualSpear",
                                                          "Shuriken",
                                                          "ExtremeFist",
                                                          "Wand",
                                                          "Cube",
                                                          "Rope",
                                                          "Shield",
                                                          "Hammer",
                                                          "Umbrella",
                                                          "No Weapon Requirements"};
constexpr std::array<std::string_view, 6> StatFallbacks = {"Pow", "Vit", "Int", "Dex", "Int", "Stm"};

// Bounds for ValidTime in Unix seconds. The span is added to the earliest time, so the first
// refused second is 31622401 + 4070822399 = 4102444800, the start of the year 2100 in UTC.
constexpr int64_t EarliestTime = 31622401;
constexpr int64_t TimeSpan = 4070822399;

// Looked-up word lists, kept until the installed data changes.
struct WordCache {
    // The data generation that Lists was filled under; W compares it with the current one before
    // each lookup.
    uint64_t Generation = 0;
    std::unordered_map<std::string, std::vector<std::string>> Lists;
};

WordCache& Words()
{
    static WordCache cache;
    return cache;
}

// The range check comes first because shifting a 32-bit value by a negative count or by 32 or more
// is undefined. An index of -1 therefore reads as a bit that is not set.
bool HasBit(uint32_t mask, int bit)
{
    return bit >= 0 && bit < 32 && ((mask >> bit) & 1) != 0;
}

std::string JoinWith(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += separator;
        out += parts[i];
    }
    return out;
}

// Names from the data are escaped before they go into a line, so that their characters are not
// read as markup.
std::string SkillName(const SkillInfo& skill)
{
    return RichText::Escape(skill.Name());
}

} // namespace

// Six significant digits without trailing zeros, with a capital E in the exponent: 12.5 stays
// "12.5" and 1234567 becomes "1.23457E+06".
std::string ItemTooltip::G6(double value)
{
    std::string text = fmt::format("{:.6g}", value);
    for (char& c : text)
        if (c == 'e')
            c = 'E';
    return text;
}

bool ItemTooltip::Opts::Any() const
{
    for (const int32_t type : Type)
        if (type != 0)
            return true;
    return false;
}

// The first slot holding the type wins, so a second slot of the same type is not added to it. The
// result is 0 when no slot matches, which a caller cannot tell from a stored value that scales to
// 0.
float ItemTooltip::Opts::Get(int type) const
{
    for (size_t i = 0; i < Type.size(); ++i)
        if (Type[i] == type)
            return ScaleOpt(type, Val[i]);
    return 0;
}

ItemTooltip::Opts ItemTooltip::Opts::Read(const InvItem* item)
{
    Opts opts;
    // The last value occupies bytes 54 and 55, so at least 56 bytes are needed. A shorter record
    // yields empty options rather than a partial read.
    if (!item || item->Raw.size() <= 55)
        return opts;
    const ByteReader raw(item->Raw);
    // Four one-byte types start at 44 and four signed 16-bit values at 48. Slot 2, for example,
    // has its type at 46 and its value at 52.
    for (int i = 0; i < 4; ++i) {
        opts.Type[static_cast<size_t>(i)] = raw.U8At(44 + i);
        opts.Val[static_cast<size_t>(i)] = raw.I16At(48 + 2 * i);
    }
    return opts;
}

// Returns entry number index of the word list under key, or the fallback if the index is out of
// range, the entry is empty or the lookup throws. Callers can thus use the result without checking
// for errors.
std::string ItemTooltip::W(std::string_view key, int index, std::string_view fallback)
{
    try {
        WordCache& cache = Words();
        // The stale lists go before the search, so that words of two data generations never mix in
        // the cache.
        if (const uint64_t now = DataGeneration::Current(); now != cache.Generation) {
            cache.Lists.clear();
            cache.Generation = now;
        }
        auto found = cache.Lists.find(std::string(key));
        // Whatever list comes back is stored, an empty one included, so the key is not loaded
        // again in this generation. If loading throws, nothing is stored and the next call tries
        // again.
        if (found == cache.Lists.end())
            found = cache.Lists.emplace(std::string(key), GameData::GameWords(key)).first;
        const auto& list = found->second;
        if (index >= 0 && static_cast<size_t>(index) < list.size() && !list[static_cast<size_t>(index)].empty())
            return list[static_cast<size_t>(index)];
    } catch (const std::exception&) {
        // A words file that cannot be read leaves the English text.
    }
    return std::string(fallback);
}

// The text goes in unescaped, which lets callers pass markup; names taken from the data have to be
// escaped first.
std::string ItemTooltip::Col(std::string_view hex, std::string_view text)
{
    std::string out;
    // The tags add 17 characters, so this reservation holds the whole string without growing.
    out.reserve(hex.size() + text.size() + 18);
    out += "<color=#";
    out += hex;
    out += '>';
    out += text;
    out += "</color>";
    return out;
}

std::string ItemTooltip::F2(float value)
{
    return FormatFixed(value, 2);
}

// Zero gives an empty string, so that an absent bonus leaves no trace: 5 gives "(+5)" and -5 gives
// "(-5)".
std::string ItemTooltip::Sign(int64_t value)
{
    if (value > 0)
        return fmt::format("(+{})", value);
    if (value < 0)
        return fmt::format("(-{})", -value);
    return {};
}

// Unlike Sign, this has no brackets and writes zero as "+0".
std::string ItemTooltip::SignEx(int64_t value)
{
    return value >= 0 ? fmt::format("+{}", value) : fmt::format("-{}", -value);
}

// A missing record or a level past the last name gives an empty string, which TypeLine takes as a
// sign to leave out the bracketed prefix.
std::string ItemTooltip::LevelName(const ItemInfo* info)
{
    if (!info || info->Level >= LevelNames.size())
        return {};
    return std::string(LevelNames[info->Level]);
}

Color ItemTooltip::LevelColor(const ItemInfo* info)
{
    if (!info || info->Level >= LevelColors.size())
        return Color::White;
    return Color::From(LevelColors[info->Level]);
}

// A kind outside the table still gets a readable text, such as "Weapon 30", so the result is never
// empty.
std::string ItemTooltip::CommentSkillAttack(int kind)
{
    if (kind >= 0 && static_cast<size_t>(kind) < WeaponKinds.size())
        return std::string(WeaponKinds[static_cast<size_t>(kind)]);
    return fmt::format("Weapon {}", kind);
}

const ItemInfo* ItemTooltip::DisguiseInfo(const InvItem* item)
{
    // Both 0 and 0xFFFFFFFF mean that no costume is laid over the item.
    if (!item || item->Disguise == 0 || item->Disguise == 0xFFFFFFFF)
        return nullptr;
    // The id packs two 16-bit numbers, the first in the low half: 0x00030012 looks up 18 and 3.
    return GameData::FindItem(item->Disguise & 0xFFFF, item->Disguise >> 16);
}

std::string ItemTooltip::ExpireText(int64_t unixSeconds)
{
    const auto time = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // A time that cannot be converted gives an empty text instead of fields that were never
    // filled.
    if (!localtime_r(&time, &local))
        return {};
    // The year is cut to two digits and everything is in local time: 5 March 2025, 14:07 gives
    // "25/03/05 14:07".
    return fmt::format("{:02}/{:02}/{:02} {:02}:{:02}", (local.tm_year + 1900) % 2000, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour, local.tm_min);
}

bool ItemTooltip::ValidTime(int64_t unixSeconds)
{
    // As an unsigned number a negative time becomes huge and fails the upper bound, so it needs no
    // test of its own.
    const auto value = static_cast<uint64_t>(unixSeconds);
    return value >= EarliestTime && value < static_cast<uint64_t>(EarliestTime + TimeSpan);
}

std::string ItemTooltip::ResolveDescription(const ItemInfo* info)
{
    if (!info)
        return {};
    // Items of types 40 and 3 refer to a skill, and the skill's own description is preferred. An
    // empty text, an untranslated key or a mere repeat of the skill's name falls through to the
    // item's description.
    if ((info->ItemType == 40 || info->ItemType == 3) && info->SkillBookId != ItemInfo::None)
        if (const SkillInfo* skill = GameData::FindSkill(info->SkillBookId & 0xFFFF, info->SkillBookId >> 16)) {
            // The untranslated key is recognised before cleaning, which would hide it behind its own fallback.
            const std::string raw = skill->Description();
            if (!raw.empty() && !raw.starts_with("SD_") && raw != skill->Name())
                return ItemText::Clean(raw);
        }
    return ItemText::Clean(info->Description());
}

std::string ItemTooltip::Format(const ItemInfo* info, const InvItem* item, const PlayerState* player)
{
    if (!info)
        return std::string(MissingRecord);
    std::vector<std::string> lines;
    // Read once here; without an item the options are empty.
    const Opts opts = Opts::Read(item);

    AppendRequirements(lines, *info, player);

    if (const ItemInfo* costume = DisguiseInfo(item)) {
        // A class index below zero counts as unknown and refuses nothing, the same as having no
        // player.
        const bool refused = player && player->ClassIndex >= 0 && !HasBit(costume->ReqCharClass, player->ClassIndex);
        lines.push_back(Col(refused ? Refused : CostumeGreen,
                            W("ITEM_BASIC_INFO", 3, "Costume") + ":" + RichText::Escape(costume->Name())));
    }

    if (info->PileNum > 1) {
        // A stack shows at least 1, also when there is no item: a record with PileNum 50 alone
        // reads "Quantity : 1/50".
        const int32_t count = item ? std::max(1, item->Count) : 1;
        lines.push_back(
            Col(Normal, fmt::format("{} : {}/{}", W("ITEM_TURN_INFO", 0, "Quantity"), count, info->PileNum)));
    }

    // The upper check guards the index into DrugNames. Drug 1 with CureVolume 500 gives "HP
    // Recovery:500", and a volume of 0 leaves the number out.
    if (info->ItemType == 2 && info->Drug != 0 && info->Drug < DrugNames.size()) {
        std::string line(DrugNames[info->Drug]);
        if (info->CureVolume != 0)
            line += fmt::format(":{}", info->CureVolume);
        lines.push_back(Col(Normal, line));
    }

    if (info->ItemType == 0) {
        AppendSuit(lines, *info, item, opts);
        AppendSetOption(lines, item);
    }
    if (info->ItemType == 40 || info->ItemType == 3)
        AppendSkillBook(lines, *info, player);

    const std::string description = ResolveDescription(info);
    // Clean turns an empty text into "No description.", so an item without one still counts as
    // described. Just a description equal to the item's name is dropped.
    const bool described = !description.empty() && description != info->Name();
    if (described) {
        lines.emplace_back(" ");
        lines.push_back(description);
    }
    // AppendFlags is told whether a description was written, because it adds the blank spacer line
    // itself when there was none.
    AppendFlags(lines, *info, item, described);
    AppendExpiry(lines, *info, item);
    return JoinWith(lines, "\n");
}

// Adds up to two lines, school and class on the first, level and the numeric demands on the
// second; a line with no entries is left out. School, class and level are compared with the
// player, while the other demands appear in the normal colour whatever the player has.
void ItemTooltip::AppendRequirements(std::vector<std::string>& lines, const ItemInfo& info, const PlayerState* player)
{
    const std::string separator = Col(Normal, "/");
    std::vector<std::string> first;

    // One colour serves the whole school part. With ReqSchool 5 (schools 0 and 2) and a player of
    // school 1, both names appear as refused.
    const std::string_view schoolColor =
        player && player->School >= 0 && !HasBit(info.ReqSchool, player->School) ? Refused : Normal;
    if ((info.ReqSchool & 7) == 7)
        first.push_back(Col(schoolColor, W("ITEM_ALL_SCHOOL", 0, "All Campuses")));
    else
        for (int school = 0; school < 3; ++school)
            if (HasBit(info.ReqSchool, school))
                first.push_back(Col(schoolColor, SchoolNames[static_cast<size_t>(school)]));

    // Only the low 16 bits name classes, and an empty mask adds no class text at all.
    if (const uint32_t mask = info.ReqCharClass & 0xFFFF; mask != 0) {
        const std::string_view color =
            player && player->ClassIndex >= 0 && !HasBit(mask, player->ClassIndex) ? Refused : Normal;
        uint32_t male = 0, female = 0;
        for (const ClassPair& pair : ClassPairs) {
            male |= 1u << pair.Male;
            female |= 1u << pair.Female;
        }
        // The wide cases are tested before the single pairs, so that a full mask becomes one
        // phrase instead of eight names.
        if (mask == (male | female))
            first.push_back(Col(color, W("ITEM_ALL_CLASS", 0, "All type")));
        else if (mask == male)
            first.push_back(Col(color, W("ITEM_ALL_MALE_CLASS", 0, "All Male Class")));
        else if (mask == female)
            first.push_back(Col(color, W("ITEM_ALL_FEMALE_CLASS", 0, "All Female Class")));
        else
            for (const ClassPair& pair : ClassPairs) {
                // A pair with both bits set needs no suffix: mask 0x41 gives "Brawler", 0x01 gives
                // "Brawler(M)" and 0x40 gives "Brawler(W)".
                const bool m = HasBit(mask, pair.Male), f = HasBit(mask, pair.Female);
                if (m || f)
                    first.push_back(Col(color, std::string(pair.Name) + (m && f ? "" : m ? "(M)" : "(W)")));
            }
    }
    if (!first.empty())
        lines.push_back(JoinWith(first, separator));

    std::vector<std::string> second;
    if (info.ReqLevelDw > 0) {
        const std::string level = W("ITEM_ADVANCED_INFO_CONDITION", 0, "Level");
        // An upper level of 0 or less means there is no upper limit, so a single number is shown.
        if (info.ReqLevelUp <= 0) {
            const bool low = player && player->Level < info.ReqLevelDw;
            second.push_back(Col(low ? Refused : Normal, fmt::format("{}:{}", level, info.ReqLevelDw)));
        } else {
            // Both ends belong to the range: for 30 to 60 the text is "Level:30~60", and a player
            // of level 60 passes while one of level 61 is refused.
            const bool outside = player && (player->Level < info.ReqLevelDw || player->Level > info.ReqLevelUp);
            second.push_back(
                Col(outside ? Refused : Normal, fmt::format("{}:{}~{}", level, info.ReqLevelDw, info.ReqLevelUp)));
        }
    }
    // Values other than 0 and 1 add nothing to the line.
    if (info.ReqBright == 1)
        second.push_back(Col(Normal, "Dark"));
    else if (info.ReqBright == 0)
        second.push_back(Col(Normal, "Light"));
    if (info.ReqPa > 0)
        second.push_back(
            Col(Normal, fmt::format("{}:{}", W("ITEM_ADVANCED_INFO_CONDITION", 1, "Melee Power"), info.ReqPa)));
    if (info.ReqSa > 0)
        second.push_back(
            Col(Normal, fmt::format("{}:{}", W("ITEM_ADVANCED_INFO_CONDITION", 2, "Missile Power"), info.ReqSa)));
    for (int stat = 0; stat < 6; ++stat) {
        const int32_t need = info.ReqStats[static_cast<size_t>(stat)];
        if (need <= 0)
            continue;
        const std::string_view fallback = StatFallbacks[static_cast<size_t>(stat)];
        std::string word = W("ITEM_ADVANCED_INFO_CONDITION_STATS", stat, fallback);
        // A looked-up word that opens with a bracket is passed over in favour of the short
        // built-in name.
        if (word.starts_with("("))
            word = fallback;
        second.push_back(Col(Normal, fmt::format("{}:{}", word, need)));
    }
    if (info.ReqActivity != 0)
        second.push_back(
            Col(Normal, fmt::format("{}:{}", W("ITEM_ADVANCED_INFO_CONDITION", 3, "Activity P."), info.ReqActivity)));
    if (info.ReqContribution != 0)
        second.push_back(Col(Normal, fmt::format("{}:{}", W("ITEM_ADVANCED_INFO_CONDITION", 4, "Contribution P."),
                                                 info.ReqContribution)));
    if (!second.empty())
        lines.push_back(JoinWith(second, separator));
}

void ItemTooltip::AppendSetOption(std::vector<std::string>& lines, const InvItem* item)
{
    if (!item || item->Raw.size() < static_cast<size_t>(InvItem::ItemCustomBytes))
        return;
    const uint16_t setId = ByteReader(item->Raw).U16At(72);
    // Id 0 means the item belongs to no set; an id without a record is treated the same way, and
    // no heading is written.
    const SetOptions::SetOptionInfo* set = setId != 0 ? GameData::GetSetOption(setId) : nullptr;
    if (!set)
        return;
    lines.emplace_back(" ");
    lines.push_back(Col(SetPink, RichText::Escape(set->Name)));

    std::vector<std::string> group;
    for (size_t part = 0; part < set->Parts.size() && part < SetSlotNames.size(); ++part) {
        if (!set->Parts[part])
            continue;
        group.emplace_back(SetSlotNames[part]);
        // Five slot names fill a line, and the check after the loop writes what is left: a set of
        // seven parts gives a line of five and a line of two.
        if (group.size() == 5) {
            lines.push_back(Col(Normal, JoinWith(group, "/")));
            group.clear();
        }
    }
    if (!group.empty())
        lines.push_back(Col(Normal, JoinWith(group, "/")));

    for (size_t i = 0; i < set->Types.size(); ++i) {
        const int32_t kind = set->Types[i];
        // Kind 0 marks an unused stage; the upper limit keeps the index inside SetVarNames.
        if (kind <= 0 || kind >= 26)
            continue;
        // From kind 18 on the value is stored as a fraction. In the first stage, kind 18 with 0.05
        // reads "2 Set : HP Recover +5%" when the built-in words are used, because stage i stands
        // for i + 2 worn parts.
        const bool percent = kind >= 18;
        const float value = percent ? set->Vars[i] * 100 : set->Vars[i];
        const std::string stage = W("SET_OPTION_STAGES", static_cast<int>(i), fmt::format("{} Set :", i + 2));
        lines.push_back(Col(SetPink, fmt::format("{} {} +{}{}", stage, SetVarNames[static_cast<size_t>(kind)],
                                                 G6(value), percent ? "%" : "")));
    }
}

void ItemTooltip::AppendSkillBook(std::vector<std::string>& lines, const ItemInfo& info, const PlayerState* player)
{
    if (info.SkillBookId == ItemInfo::None)
        return;
    // The skill id is packed like the costume id, first number in the low half.
    const SkillInfo* skill = GameData::FindSkill(info.SkillBookId & 0xFFFF, info.SkillBookId >> 16);
    if (!skill)
        return;
    lines.emplace_back(" ");
    lines.push_back(Col(Normal, W("ITEM_ADDITIONAL_INFO_SKILL", 0, "Skill Information")));

    std::vector<std::string> weapons;
    for (const int32_t kind : {skill->UseLItem, skill->UseRItem})
        if (kind > 0 && kind != 25)
            if (std::string word = W("SKILL_BASIC_INFO_WEAPON", kind, CommentSkillAttack(kind)); !word.empty())
                weapons.push_back(std::move(word));
    if (!weapons.empty())
        lines.push_back(Col(Normal, W("SKILL_BASIC_INFO", 9, "Required Weapon") + " : " + JoinWith(weapons, " ")));

    // For type 3 a skill the player already knows ends the section here, since its prerequisites
    // no longer matter. Type 40 goes on to list them.
    if (player && info.ItemType == 3 && player->FindSkill(skill->Id())) {
        lines.push_back(Col(Refused, W("ITEM_SKILL_CONDITION", 0, "Already learned")));
        return;
    }
    // This value means that the skill has no prerequisite.
    if (skill->LearnSkill == 0xFFFFFFFF)
        return;
    const uint32_t needMain = skill->LearnSkill & 0xFFFF, needSub = skill->LearnSkill >> 16;
    const SkillInfo* need = GameData::FindSkill(needMain, needSub);
    // A prerequisite without a record is still shown by its two numbers, such as "Skill 12/3", so
    // the demand stays visible.
    const std::string name = need ? SkillName(*need) : fmt::format("Skill {}/{}", needMain, needSub);
    const LearnedSkill* learned = player ? player->FindSkill(skill->LearnSkill) : nullptr;
    // Without a player nothing counts as learned, so the prerequisite appears as refused.
    lines.push_back(Col(learned ? Normal : Refused, W("SKILL_ADVANCED_INFO", 0, "Required Skill") + ":" + name));
    // Levels are stored from 0 and shown from 1: a stored 4 reads as 5 and is met by a learned
    // level of 4. A stored 0 needs no line, because knowing the skill is enough.
    if (const int32_t level = skill->LearnSkillLevel[0]; level > 0) {
        const bool met = learned && learned->Level >= level;
        lines.push_back(Col(met ? Normal : Refused,
                            fmt::format("{}:{}", W("SKILL_ADVANCED_INFO", 1, "Required Skill Level"), level + 1)));
    }
}

void ItemTooltip::AppendFlags(std::vector<std::string>& lines, const ItemInfo& info, const InvItem* item,
                              bool described)
{
    TradeRights rights;
    // An owned item supplies its own rights. Without one they are read from single bits of the
    // record's flags, and Bound keeps its default.
    if (item)
        rights = TradeRights::Of(item);
    else {
        rights.ShopSale = HasBit(info.Flags, 0);
        rights.Drop = HasBit(info.Flags, 2);
        rights.Trade = HasBit(info.Flags, 1);
        rights.Locker = HasBit(info.Flags, 11);
        rights.ClubLocker = HasBit(info.Flags, 16);
        rights.TrashCan = HasBit(info.Flags, 7);
    }
    if (!described)
        lines.emplace_back(" ");
    if (rights.Bound)
        lines.push_back(Col(CostumeGreen, W("ITEM_INFO_GM_GEN", 0, "Bound (Non Drop)")));
    // The order here is the order on screen and differs from the word indices: "User Trade" is
    // word 3 but comes before "Locker", word 2.
    const std::pair<std::string, bool> words[] = {{W("ITEM_INFO_TRADE", 0, "Shop Trade"), rights.ShopSale},
                                                  {W("ITEM_INFO_TRADE", 1, "Discard"), rights.Drop},
                                                  {W("ITEM_INFO_TRADE", 3, "User Trade"), rights.Trade},
                                                  {W("ITEM_INFO_TRADE", 2, "Locker"), rights.Locker},
                                                  {W("ITEM_INFO_TRADE_EX", 0, "Club Locker"), rights.ClubLocker},
                                                  {W("ITEM_INFO_TRADE", 4, "Trash Can"), rights.TrashCan}};
    std::vector<std::string> parts;
    // A right that is not granted keeps its word and changes colour, so the line always has the
    // same six entries.
    for (const auto& [word, granted] : words)
        parts.push_back(Col(granted ? Normal : Refused, word));
    lines.push_back(JoinWith(parts, Col(Normal, " / ")));
}

void ItemTooltip::AppendExpiry(std::vector<std::string>& lines, const ItemInfo& info, const InvItem* item)
{
    // The two times read below lie in bytes 8 to 15 and 16 to 23, so a shorter record has no
    // expiry to show.
    if (!item || item->Raw.size() < 24)
        return;
    const ByteReader raw(item->Raw);
    // The item's expiry is a creation time plus a limit in seconds: 1700000000 with a limit of
    // 604800 expires at 1700604800, seven days later.
    const int64_t created = raw.I64At(8);
    int64_t expires = 0;
    // A creation time and limit from the record may add up past any date; such an expiry is not shown.
    if ((info.Flags & 0x20) != 0 && info.TimeLimit > 0 && ValidTime(created) &&
        !__builtin_add_overflow(created, info.TimeLimit, &expires) && ValidTime(expires))
        lines.push_back(Col(Expiring, W("ITEM_BASIC_INFO", 4, "Expiration") + ":" + ExpireText(expires)));
    // The costume's expiry is stored as a finished point in time, so no limit is added. It is
    // independent of the item's own expiry, and both lines can appear.
    if (const int64_t costume = raw.I64At(16); costume != 0 && ValidTime(costume))
        lines.push_back(Col(CostumeGreen, W("ITEM_BASIC_INFO", 7, "Costume's Expiration") + ":" + ExpireText(costume)));
}

} // namespace qel
