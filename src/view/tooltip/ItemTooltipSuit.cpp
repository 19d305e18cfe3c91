// The equipment values of the item description: base values with what random options and refining grades add,
// add-ons, energy defence, special effects, resistances, the status blow and a costume's own values.

#include "view/tooltip/ItemTooltip.h"

#include "base/ByteReader.h"
#include "base/Math.h"
#include "base/NumberFormat.h"
#include "base/Text.h"
#include "gamedata/GameData.h"
#include "model/CombatRatings.h"
#include "model/InvItem.h"

#include <fmt/format.h>

#include <cmath>

namespace qel {

namespace {

// Indexed by add-on kind, with slot 0 left empty because kinds start at 1. These names are
// fallbacks: AddonName first asks the words file, entry by entry with the same index, so the order
// here must stay in step with the ITEM_ADDON_INFO entries.
constexpr std::array<std::string_view, 18> AddonNames = {
    "",    "Accuracy", "Evasion", "Attack", "Defence", "HP",    "MP",      "SP",           "Pow",
    "Vit", "Int",      "Dex",     "Int",    "Stm",     "Melee", "Missile", "Energy Value", "Max CP"};
// Indexed by kind 1..8. RateWord reads this table without a range check, so a kind has to pass
// IsRated, or come from a loop within that range, before it gets here.
constexpr std::array<std::string_view, 9> RateNames = {"",
                                                       "Hp Recovery Rate",
                                                       "MP Recovery Rate",
                                                       "SP Recovery Rate",
                                                       "HP+MP+SP Recovery Rate",
                                                       "Increase Move speed",
                                                       "Increase Attaking speed",
                                                       "Increase Critical rate",
                                                       "Increase Crushing Blow rate"};
// Same indexing as RateNames, but for amounts printed without a percent sign; AmountWord reads it
// unchecked too.
constexpr std::array<std::string_view, 9> AmountNames = {"",
                                                         "HP Recovery",
                                                         "MP Recovery",
                                                         "SP Recovery",
                                                         "HP+MP+SP Recovery",
                                                         "Increase Move Speed",
                                                         "Increase Attaking speed",
                                                         "Increase Critical rate",
                                                         "Increase Crushing Blow rate"};

// Index picks the element's slot in the record's Resist array and its grade byte in the instance;
// Word is its entry in the words file; Name is the fallback. Index and Word differ for some
// elements, Fire being 0 and 1, so they can't be swapped.
struct Element {
    int Index;
    int Word;
    std::string_view Name;
};
// Listed Wind first; the words file keeps them in yet another order.
constexpr std::array<Element, 5> ResistOrder = {
    {{4, 4, "Wind"}, {0, 1, "Fire"}, {1, 2, "Ice"}, {2, 0, "Electric"}, {3, 3, "Poison"}}};

// Single-precision work truncated toward zero, as the server's formulas are; out-of-range values saturate.
int32_t Trunc(float value)
{
    return ToInt<int32_t>(value);
}

// Keeps the low 16 bits as an unsigned number, so the result is 0..65535: 70000 becomes 4464 and
// -1 becomes 65535.
int32_t Low16(int32_t value)
{
    return static_cast<int32_t>(static_cast<uint16_t>(value));
}

// Keeps the low 16 bits as a signed number: 40000 becomes -25536.
int32_t Short(int32_t value)
{
    return static_cast<int32_t>(static_cast<int16_t>(value));
}

// The range that RateNames and AmountNames cover. AppendSpecial and AppendCostumeValues test
// VarType and VolType with it before looking up a word.
bool IsRated(int kind)
{
    return kind >= 1 && kind <= 8;
}

struct Damage {
    int32_t Min = 0;
    int32_t Max = 0;
};

// The attack range after the percent (option 1) and flat (option 18) attack options.
Damage TotalDamage(const ItemInfo& info, const ItemTooltip::Opts& opts)
{
    const float c = opts.Get(1), d = opts.Get(18);
    // Without either option the record's range is returned untouched, bypassing the 16-bit cut and
    // the clamp at 0 below.
    if (c == 0 && d == 0)
        return {info.DamageLow, info.DamageHigh};
    // The percent part is truncated and cut to 16 bits before the flat part joins it, and the sum
    // never falls below 0. With a base of 50, a percent option of 10 and a flat option of 5, 110 *
    // 50 * 0.01 gives 55 and the end is 60; a flat option of -80 gives 0.
    const auto end = [&](int32_t base) {
        return std::max(0, Trunc(d) + Low16(Trunc((c + 100) * static_cast<float>(base) * 0.01f)));
    };
    return {end(info.DamageLow), end(info.DamageHigh)};
}

// Defence after the percent (option 2) and flat (option 19) options. The two parts are truncated
// and wrapped to signed 16 bits separately, then added in 32 bits. Defence 200 with 5 percent and
// a flat 10 gives 210 + 10 = 220. There is no clamp at 0, so the result can be negative.
int32_t TotalDefense(const ItemInfo& info, const ItemTooltip::Opts& opts)
{
    const float percent = opts.Get(2), flat = opts.Get(19);
    if (percent == 0 && flat == 0)
        return info.Defense;
    return Short(Trunc((percent + 100) * static_cast<float>(info.Defense) * 0.01f)) + Short(Trunc(flat));
}

// Used for the attack and avoid rates. Unlike in TotalDefense, the scaled option is added to the
// base rather than multiplied with it, and its fraction is lost: base 30 with option 2.5 truncates
// to 32, and a flat 3 makes 35.
int32_t TotalRate(int32_t base, float option, float flat)
{
    if (option == 0 && flat == 0)
        return base;
    return Short(Trunc(option + static_cast<float>(base))) + Short(Trunc(flat));
}

// Damage and defence grades: the instance's own plus the grade options.
int32_t DamageGrade(const InvItem* item, const ItemTooltip::Opts& opts)
{
    // Without an instance the grade is that of the options alone. The result may be 0 or negative,
    // so callers ask the rules for a grade bonus only from 1 upwards.
    return Trunc(opts.Get(12) + static_cast<float>(item ? item->DamageGrade : 0));
}

int32_t DefenseGrade(const InvItem* item, const ItemTooltip::Opts& opts)
{
    return Trunc(opts.Get(13) + static_cast<float>(item ? item->DefenseGrade : 0));
}

} // namespace

// The cast to 16 bits restores the sign of values stored as unsigned: raw 65436 is -100, which for
// type 1 scales to -1.0. Types 8..11 become fractions, since AppendSpecial multiplies them by 100
// when printing: raw 250 becomes 0.025 and prints as "2.50%".
float ItemTooltip::ScaleOpt(int type, int raw)
{
    const auto value = static_cast<float>(static_cast<int16_t>(raw));
    if ((type >= 1 && type <= 4) || type == 14 || type == 17 || (type >= 34 && type <= 39))
        return value * 0.01f;
    if (type >= 8 && type <= 11)
        return value * 0.0001f;
    if ((type >= 5 && type <= 7) || (type >= 12 && type <= 13) || (type >= 15 && type <= 16) ||
        (type >= 18 && type <= 33) || type == 40)
        return value;
    return 0;
}

// The set of types is not the same as the scaled ones in ScaleOpt: type 14 is also multiplied by
// 0.01 but prints without a percent sign.
std::string_view ItemTooltip::OptSuffix(int type)
{
    if ((type >= 1 && type <= 4) || (type >= 8 && type <= 11) || type == 17 || (type >= 34 && type <= 39))
        return "%";
    return "";
}

std::string ItemTooltip::AddonName(int type)
{
    if (type < 1 || static_cast<size_t>(type) >= AddonNames.size())
        return {};
    const std::string_view fallback = AddonNames[static_cast<size_t>(type)];
    std::string word = W("ITEM_ADDON_INFO", type, fallback);
    // An entry that starts with an opening bracket is not used as a name; the built-in English one
    // replaces it.
    return word.starts_with("(") ? std::string(fallback) : word;
}

std::string ItemTooltip::RateWord(int kind)
{
    return W("ITEM_ADVANCED_INFO_SPECIAL_ADD", kind, RateNames[static_cast<size_t>(kind)]);
}

std::string ItemTooltip::AmountWord(int kind)
{
    return W("ITEM_ADVANCED_INFO_SPECIAL_ADD_VOL", kind, AmountNames[static_cast<size_t>(kind)]);
}

int32_t ItemTooltip::EnergyDefense(const ItemInfo& info, int32_t grade)
{
    // The qel:: qualifier is needed. Unqualified, the name would find this member first and the
    // call would recurse without end.
    return qel::EnergyDefense(info, grade);
}

// Adds up every add-on entry of that kind, so duplicates count together. A result of 0 can mean
// that there is no such entry or that the entries cancel out; AppendAddValues checks for presence
// separately.
int64_t ItemTooltip::SumAddon(const ItemInfo& info, int type)
{
    int64_t sum = 0;
    for (const auto& addon : info.Addons)
        if (addon.Kind == type)
            sum += addon.Value;
    return sum;
}

float ItemTooltip::VarInc(const ItemInfo& info, const Opts& opts, int kind)
{
    return info.VarValue + opts.Get(7 + kind);
}

// Shows the base first and what was added behind it, options in cyan and the grade bonus in
// yellow. Base 100, total 110 and extra 5 read "100(+10)(+5)". The total must not include the
// extra, or the bonus would be shown twice.
std::string ItemTooltip::Single(std::string_view label, int64_t base, int64_t total, int64_t extra)
{
    std::string text = fmt::format("{} : {}", label, base);
    if (total != base)
        text += Col(OptionCyan, Sign(total - base));
    if (extra != 0)
        text += Col(GradeYellow, Sign(extra));
    return Col(Normal, text);
}

// Both ends carry their own option difference but share one grade bonus: 10 ~ 20 raised to 11 ~ 22
// with an extra of 3 reads "10(+1)(+3) ~ 20(+2)(+3)".
std::string ItemTooltip::Range(std::string_view label, int64_t baseMin, int64_t baseMax, int64_t totalMin,
                               int64_t totalMax, int64_t extra)
{
    const auto end = [&](int64_t base, int64_t total) {
        std::string text = std::to_string(base);
        if (total != base)
            text += Col(OptionCyan, Sign(total - base));
        if (extra != 0)
            text += Col(GradeYellow, Sign(extra));
        return text;
    };
    return Col(Normal, fmt::format("{} : {} ~ {}", label, end(baseMin, totalMin), end(baseMax, totalMax)));
}

void ItemTooltip::AppendSuit(std::vector<std::string>& lines, const ItemInfo& info, const InvItem* item,
                             const Opts& opts)
{
    const int32_t damageGrade = DamageGrade(item, opts);
    const int32_t defenseGrade = DefenseGrade(item, opts);

    const Damage damage = TotalDamage(info, opts);
    // Energy attack comes from add-on kind 16. Here it only serves as input for the damage grade
    // bonus; its own line is written by AppendAddValues.
    int32_t energy = static_cast<int32_t>(SumAddon(info, 16));
    if (const float c = opts.Get(1), flat = opts.Get(18) + opts.Get(29); c != 0 || flat != 0) {
        const int64_t value = int64_t{Trunc(flat)} + Low16(Trunc((c + 100) * static_cast<float>(energy) * 0.01f));
        // A sum outside 0..65535 counts as 0 instead of wrapping or saturating.
        energy = value >= 0 && value <= 65535 ? static_cast<int32_t>(value) : 0;
    }
    // The bonus is worked out from the larger of the top damage and the energy attack, both after
    // options, so an item with energy attack alone still gets one. The grade is capped at 255 for
    // the lookup.
    const int32_t damageExtra =
        damageGrade >= 1 ? GameData::Rules().GradeDamageExtra(std::min(damageGrade, 255), std::max(damage.Max, energy))
                         : 0;
    // The test uses the totals, while the line prints the record's base values with the
    // differences. An item without base damage still gets the line when the grade adds something.
    if (damageExtra != 0 || damage.Min != 0 || damage.Max != 0)
        lines.push_back(Range(W("ITEM_ADVANCED_INFO", 0, "Attack"), info.DamageLow, info.DamageHigh, damage.Min,
                              damage.Max, damageExtra));

    const int32_t defense = TotalDefense(info, opts);
    // The bonus depends on the defence after options, so TotalDefense has to run first.
    const int32_t defenseExtra =
        defenseGrade >= 1 ? GameData::Rules().GradeDefenseExtra(std::min(defenseGrade, 255), defense) : 0;
    if (defense != 0 || defenseExtra != 0)
        lines.push_back(Single(W("ITEM_ADVANCED_INFO", 1, "Defence"), info.Defense, defense, defenseExtra));

    int32_t range = info.AttRange;
    // Option 14 is added to the distance and the fraction dropped: 20 with an option of 1.5 gives
    // 21.
    if (const float option = opts.Get(14); option != 0)
        range = Low16(Trunc(option + static_cast<float>(info.AttRange)));
    if (range != 0)
        lines.push_back(Single(W("ITEM_ADVANCED_INFO", 2, "Attack Distance"), info.AttRange, range, 0));

    if (const int32_t hit = TotalRate(info.HitRate, opts.Get(3), opts.Get(20)); hit != 0)
        lines.push_back(Single(W("ITEM_ADVANCED_INFO", 3, "Attack Rate"), info.HitRate, hit, 0));
    if (const int32_t avoid = TotalRate(info.AvoidRate, opts.Get(4), opts.Get(21)); avoid != 0)
        lines.push_back(Single(W("ITEM_ADVANCED_INFO", 4, "Avoid Rate"), info.AvoidRate, avoid, 0));

    int32_t sp = info.ReqSp;
    if (const float option = opts.Get(15); option != 0) {
        const int32_t sum = Trunc(option + static_cast<float>(info.ReqSp));
        // A reduction past zero means no cost, and the line is then left out: 10 with an option of
        // -12 gives -2, hence 0. Testing the sign before Low16 matters, as -2 would otherwise
        // become 65534.
        sp = sum > 0 ? Low16(sum) : 0;
    }
    // Shows just the final cost, without the base and difference that Single would print.
    if (sp > 0)
        lines.push_back(Col(Normal, fmt::format("{} : {}", W("ITEM_ADVANCED_INFO", 7, "SP Usage"), sp)));

    // Lists the options themselves, in slot order, even where their effect is already part of the
    // lines above.
    if (opts.Any())
        for (const int32_t type : opts.Type) {
            // ScaleOpt knows types 1..40; others, including the 0 of an empty slot, are skipped.
            if (type < 1 || type > 40)
                continue;
            const float value = opts.Get(type);
            if (value == 0)
                continue;
            // The sign is written separately and F2 gets the absolute value, so a type 1 option of
            // -2.5 ends in ":-2.50%".
            lines.push_back(
                Col(OptionCyan, fmt::format("{} :{}{}{}", W("ITEM_RANDOM_OPTION", type, fmt::format("RV {}", type)),
                                            value > 0 ? "+" : "-", F2(std::abs(value)), OptSuffix(type))));
        }

    // Collected apart so that the blank separator line is added only when something follows it.
    std::vector<std::string> values;
    AppendAddValues(values, info, opts);
    if (const int32_t energyDefense = EnergyDefense(info, std::min(defenseGrade, 255)); energyDefense > 0)
        values.push_back(Col(ValueGreen, fmt::format("Energy Defense: +{}", energyDefense)));
    AppendSpecial(values, info, opts);
    AppendResist(values, info, item, opts);
    if (!values.empty()) {
        lines.emplace_back(" ");
        lines.insert(lines.end(), values.begin(), values.end());
    }

    AppendBlow(lines, info);

    // DisguiseInfo returns null when there is no instance or no known costume, so the flag is read
    // only after that check.
    if (const ItemInfo* costume = DisguiseInfo(item); costume && (costume->Flags & 0x10) != 0) {
        std::vector<std::string> costumeLines;
        AppendCostumeValues(costumeLines, info, *costume);
        if (!costumeLines.empty()) {
            lines.emplace_back(" ");
            lines.insert(lines.end(), costumeLines.begin(), costumeLines.end());
        }
    }
}

void ItemTooltip::AppendAddValues(std::vector<std::string>& lines, const ItemInfo& info, const Opts& opts)
{
    // Walks the kinds rather than the record's entries, which fixes the order of the lines and
    // merges duplicate kinds into one.
    for (int type = 1; type <= 17; ++type) {
        bool has = false;
        for (const auto& addon : info.Addons)
            has = has || addon.Kind == type;
        // A random option only raises an add-on the record has. Option 5 on an item without a kind
        // 5 entry creates no line here and shows up just among the option lines.
        if (!has)
            continue;
        int64_t total = SumAddon(info, type);
        switch (type) {
        case 5:
        case 6:
        case 7:
            total += Trunc(opts.Get(type));
            break;
        case 14:
            total += Trunc(opts.Get(27));
            break;
        case 15:
            total += Trunc(opts.Get(28));
            break;
        case 16:
            // Energy attack takes the same percent and flat options as the attack range, plus
            // option 29. A total of 100 with 10 percent and a flat 5 gives 110 + 5 = 115.
            if (const float c = opts.Get(1), flat = opts.Get(29) + opts.Get(18); c != 0 || flat != 0)
                total = int64_t{Trunc(flat)} + Trunc((c + 100) * static_cast<float>(total) * 0.01f);
            break;
        default:
            break;
        }
        // Entries that cancel out, or that an option brings down to 0, leave no line.
        if (total != 0)
            lines.push_back(Col(ValueGreen, AddonName(type) + " :" + SignEx(total)));
    }
}

void ItemTooltip::AppendSpecial(std::vector<std::string>& lines, const ItemInfo& info, const Opts& opts)
{
    const auto rate = [&](int kind, float value) {
        lines.push_back(Col(ValueGreen, RateWord(kind) + " " + F2(value * 100) + "%"));
    };
    // For kinds 1..4 the matching random option is merged into the item's own rate; from 5 up the
    // record's value stands alone.
    if (IsRated(info.VarType))
        rate(info.VarType, info.VarType >= 5 ? info.VarValue : VarInc(info, opts, info.VarType));
    // Options 8..11 that weren't merged above get lines of their own. The item's VarType is
    // skipped because its option is already in the first line and would otherwise be shown twice.
    for (int kind = 1; kind <= 4; ++kind)
        if (kind != info.VarType)
            if (const float value = opts.Get(7 + kind); value != 0)
                rate(kind, value);
    // A multiplier of 1 is neutral, and the tolerance absorbs float noise around it. A multiplier
    // of 1.5 is shown as a gain of 50 percent.
    if (std::abs(info.ExpMultiple - 1) > 0.0001f)
        lines.push_back(Col(ValueGreen, W("ITEM_ADVANCED_INFO_SPECIAL_EX", 0, "Exp") + " :+" +
                                            FormatShort(info.ExpMultiple * 100 - 100, 2) + "%"));
    if (IsRated(info.VolType)) {
        float amount = info.VolValue;
        // Option 17 scales the amount only for kind 5: an amount of 20 with an option of 10
        // becomes 22.
        if (const float speed = opts.Get(17); info.VolType == 5 && speed != 0)
            amount = info.VolValue * (speed + 100) * 0.01f;
        lines.push_back(Col(ValueGreen, AmountWord(info.VolType) + " " + F2(amount)));
    }
}

void ItemTooltip::AppendResist(std::vector<std::string>& lines, const ItemInfo& info, const InvItem* item,
                               const Opts& opts)
{
    // The five resistance grades are record bytes 39..43, so the record must be longer than 43
    // bytes before any is read. Otherwise the grades count as 0.
    const bool graded = item && item->Raw.size() > 43;
    const float option = opts.Get(16);
    for (const Element& element : ResistOrder) {
        const int32_t grade = graded ? item->Raw[39 + static_cast<size_t>(element.Index)] : 0;
        int32_t value = info.Resist[static_cast<size_t>(element.Index)];
        // Option 16 applies to all five elements, so it can bring up lines for elements the record
        // has no resistance to.
        if (option != 0)
            value = Trunc(option + static_cast<float>(value));
        // The grade bonus comes on top of the option and is part of the printed total. The yellow
        // bracket after it holds the grade itself, not the points it added.
        const int64_t total = int64_t{value} + GameData::Rules().GradeResistExtra(element.Index, grade);
        if (total == 0)
            continue;
        std::string line =
            Col(ValueGreen, fmt::format("{}:{}", W("ITEM_ADVANCED_INFO_RESIST", element.Word, element.Name), total));
        if (grade > 0)
            line += Col(GradeYellow, fmt::format("(+{})", grade));
        lines.push_back(std::move(line));
    }
}

void ItemTooltip::AppendBlow(std::vector<std::string>& lines, const ItemInfo& info)
{
    const int type = info.BlowType;
    // Besides skipping items without a blow, this keeps the type within the scale tables and the
    // Bases table below.
    if (type < 1 || type > 8)
        return;
    // Signs are dropped and some variables are scaled for display: for type 1 a BlowVar1 of 0.25
    // is shown as 25.
    const float a = std::abs(info.BlowVar1 * BlowScale1[static_cast<size_t>(type)]);
    const float b = std::abs(info.BlowVar2 * BlowScale2[static_cast<size_t>(type)]);
    const float rate = info.BlowRate, life = info.BlowLife;
    std::string key;
    std::vector<float> args;
    // Picks the text and its arguments together. The position in args is the number a placeholder
    // uses, so rate is %1%, life is %2% and the variables follow; changing the order would put
    // values in the wrong places of the data texts.
    switch (type) {
    case 1:
    case 3:
    case 5:
    case 6: {
        static constexpr std::array<std::string_view, 7> Bases = {
            "", "DES_STATE_BLOW_NUMB", "", "DES_STATE_BLOW_STONE", "", "DES_STATE_BLOW_FROZEN", "DES_STATE_BLOW_MAD"};
        const std::string base(Bases[static_cast<size_t>(type)]);
        // These blows have three texts: the plain key when both variables are set, "_1" for the
        // first alone and "_2" for the second alone. With both at 0 the key stays empty and no
        // line is written.
        if (a != 0 && b != 0)
            key = base, args = {rate, life, a, b};
        else if (a != 0)
            key = base + "_1", args = {rate, life, a};
        else if (b != 0)
            key = base + "_2", args = {rate, life, b};
        break;
    }
    case 2:
        key = "DES_STATE_BLOW_STUN", args = {rate, life};
        break;
    case 4:
    case 7: {
        const std::string base = type == 4 ? "DES_STATE_BLOW_BURN" : "DES_STATE_BLOW_POISON";
        // One text with a single variable slot: the second variable is preferred and the first
        // steps in when it is 0.
        if (b != 0)
            key = base, args = {rate, life, b};
        else if (a != 0)
            key = base, args = {rate, life, a};
        break;
    }
    // Type 8, the one value left after the range check. Without a variable it falls back to a text
    // that gets the rate alone.
    default:
        if (b != 0)
            key = "DES_STATE_BLOW_CURSE", args = {rate, life, b};
        else if (a != 0)
            key = "DES_STATE_BLOW_CURSE", args = {rate, life, a};
        else
            key = "DES_STATE_BLOW_CURSE_1", args = {rate};
        break;
    }
    if (key.empty())
        return;
    const std::string text = GameData::InText(key, "");
    // Checked before the separator is added, so a missing text leaves no stray blank line.
    if (IsBlank(text))
        return;
    lines.emplace_back(" ");
    lines.push_back(Col(ValueGreen, BoostFormat(text, args)));
}

// The lines are green when the costume's Suit equals the item's and in the refused colour
// otherwise. The values are the costume record's own; the instance's random options and grades
// don't enter.
void ItemTooltip::AppendCostumeValues(std::vector<std::string>& lines, const ItemInfo& info, const ItemInfo& costume)
{
    const std::string_view color = costume.Suit == info.Suit ? CostumeGreen : Refused;
    for (int type = 1; type <= 17; ++type)
        if (const int64_t total = SumAddon(costume, type); total != 0)
            lines.push_back(Col(color, AddonName(type) + ":" + Sign(total)));
    if (IsRated(costume.VarType))
        lines.push_back(Col(color, RateWord(costume.VarType) + " " + F2(costume.VarValue * 100) + "%"));
    if (IsRated(costume.VolType))
        lines.push_back(Col(color, AmountWord(costume.VolType) + " " + F2(costume.VolValue)));
}

std::string ItemTooltip::CardStats(const ItemInfo* info, const InvItem* item)
{
    if (!info || info->ItemType != 0)
        return {};
    const Opts opts = Opts::Read(item);
    std::vector<std::string> parts;

    const Damage damage = TotalDamage(*info, opts);
    const auto energy = static_cast<int32_t>(SumAddon(*info, 16));
    const int32_t damageGrade = DamageGrade(item, opts);
    const int32_t damageExtra =
        damageGrade >= 1 ? GameData::Rules().GradeDamageExtra(damageGrade, std::max(damage.Max, energy)) : 0;
    // Unlike AppendSuit, the grade bonus is added into the numbers: 10 ~ 20 with a bonus of 3
    // reads "13~23".
    if (damage.Min != 0 || damage.Max != 0 || damageExtra != 0)
        parts.push_back("Atk " + Col(GradeYellow, fmt::format("{}~{}", int64_t{damage.Min} + damageExtra,
                                                              int64_t{damage.Max} + damageExtra)));

    const int32_t defense = TotalDefense(*info, opts);
    const int32_t defenseGrade = DefenseGrade(item, opts);
    const int32_t defenseExtra = defenseGrade >= 1 ? GameData::Rules().GradeDefenseExtra(defenseGrade, defense) : 0;
    if (defense != 0 || defenseExtra != 0)
        parts.push_back("Def " + Col(GradeYellow, std::to_string(int64_t{defense} + defenseExtra)));

    if (const int32_t energyDefense = EnergyDefense(*info, defenseGrade); energyDefense > 0)
        parts.push_back("Energy Def " + Col(ValueGreen, fmt::format("+{}", energyDefense)));

    // Follows the record's order and writes one part per entry, so two entries of the same kind
    // are not merged.
    for (const auto& addon : info->Addons) {
        if (addon.Value == 0)
            continue;
        if (addon.Kind == 5)
            parts.push_back("HP " + Col(ValueGreen, SignEx(addon.Value)));
        else if (addon.Kind == 6)
            parts.push_back("MP " + Col(ValueGreen, SignEx(addon.Value)));
    }

    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += "  ·  ";
        out += parts[i];
    }
    return out;
}

// Scans once from left to right. With the arguments 30 and 5, "%1%%% for %2$.1fs" becomes "30% for
// 5.0s": "%1%" gives 30, "%%" gives the percent sign and "%2$.1f" gives 5.0. Inserted values
// aren't scanned again.
std::string ItemTooltip::BoostFormat(std::string_view text, std::span<const float> args)
{
    const auto argument = [&](std::string_view digits) -> const float* {
        // The digit limit keeps std::stoul from throwing on a huge number. Number 0 and numbers
        // past the last argument also give null.
        if (digits.empty() || digits.size() > 6)
            return nullptr;
        const size_t n = static_cast<size_t>(std::stoul(std::string(digits)));
        return n >= 1 && n <= args.size() ? &args[n - 1] : nullptr;
    };
    const auto digitsAt = [&](size_t from) {
        size_t end = from;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        return end;
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '%') {
            out += text[i++];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        const size_t digitsEnd = digitsAt(i + 1);
        // Needs at least one digit and a character after the digits; a text that ends right after
        // "%12" is copied as it stands.
        if (digitsEnd > i + 1 && digitsEnd < text.size()) {
            const std::string_view number = text.substr(i + 1, digitsEnd - i - 1);
            if (text[digitsEnd] == '%') {
                if (const float* value = argument(number))
                    out += G6(*value);
                // Moves past the placeholder whether or not an argument was found, which is what
                // makes an unmatched one vanish.
                i = digitsEnd + 1;
                continue;
            }
            if (text[digitsEnd] == '$') {
                size_t at = digitsEnd + 1;
                if (at < text.size() && text[at] == '.')
                    ++at;
                const size_t precisionEnd = digitsAt(at);
                if (precisionEnd < text.size() && text[precisionEnd] == 'f') {
                    const std::string_view precision = text.substr(at, precisionEnd - at);
                    int places = 6;
                    // Without digits the precision is 6, as in printf. More than two digits count
                    // as 20 without being parsed, so std::stoi never sees an overlong number, and
                    // shorter ones are capped at 20.
                    if (!precision.empty())
                        places = precision.size() > 2 ? 20 : std::min(20, std::stoi(std::string(precision)));
                    if (const float* value = argument(number))
                        out += FormatFixed(*value, places);
                    i = precisionEnd + 1;
                    continue;
                }
            }
        }
        // A percent sign that starts no known placeholder is plain text. Only the sign is copied
        // and the scan resumes right behind it, so "5% chance" comes out unchanged.
        out += text[i++];
    }
    return out;
}

} // namespace qel
