/*
 * Builds the tooltip of one skill as a list of colour-tagged lines that is joined into a single
 * string at the end. SkillDetailPcText drives it: it picks the level row from the skill id and the
 * learned level, then adds heading, weapons, costs, requirements, effects and description in that
 * order. AppendSkillReqLearn writes into the same list and can also be called by itself. Captions
 * go through Gw, which prefers the UI words over an English fallback, while effect values pass
 * through a name-and-scale table and FormatEffectLine. Nothing is kept between calls.
 */
#include "view/tooltip/SkillDetail.h"

#include "base/Math.h"
#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "base/Text.h"
#include "gamedata/GameData.h"
#include "gamedata/SkillHash.h"
#include "gamedata/SkillInfo.h"
#include "model/CombatRatings.h"
#include "model/PlayerState.h"
#include "view/tooltip/ItemText.h"
#include "view/tooltip/ItemTooltip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

// The break goes before each line but the first, so the result has no trailing newline and an
// empty list gives an empty string.
std::string Join(const std::vector<std::string>& lines)
{
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += '\n';
        out += lines[i];
    }
    return out;
}

// `consumption` is the caption's index in the UI word list, not an amount; a cost of 30 with the
// HP fallback reads "HP Consumption(30)".
std::string Word(int consumption, std::string_view fallback, uint16_t cost)
{
    return fmt::format("{}({})", SkillDetail::Gw("SKILL_CDATA_CVL_BASIC_USE_VALUE", consumption, fallback), cost);
}

} // namespace

std::string SkillDetail::Gw(std::string_view id, int index, std::string_view fallback)
{
    // Must come before the cast to size_t below, which would turn a negative index into a huge
    // one.
    if (index < 0)
        return std::string(fallback);
    const std::vector<std::string> words = GameData::GameWords(id);
    if (static_cast<size_t>(index) >= words.size() || IsBlank(words[static_cast<size_t>(index)]))
        return std::string(fallback);
    return std::string(Trim(words[static_cast<size_t>(index)]));
}

// The text goes in unchanged, so markup inside it stays active; a caller with a raw name escapes
// it first, as AppendSkillReqLearn does for the required skill.
std::string SkillDetail::Col(std::string_view hex, std::string_view text)
{
    return fmt::format("<color={}>{}</color>", hex, text);
}

std::string SkillDetail::ReqLine(std::string_view text, bool ok)
{
    return Col(ok ? White : Red, text);
}

std::string SkillDetail::StatReqLabel(int stat)
{
    const std::vector<std::string> words = GameData::GameWords("SKILL_ADVANCED_INFO_STATS");
    if (stat >= 0 && static_cast<size_t>(stat) < words.size()) {
        const std::string& word = words[static_cast<size_t>(stat)];
        // A word containing "unused" in any letter case marks a slot without a real caption, so it
        // is treated like a blank one and the fallback table answers instead.
        if (!IsBlank(word) && !ContainsIgnoreCase(word, "unused"))
            return std::string(Trim(word));
    }
    static constexpr std::array<std::string_view, 6> Fallbacks = {"Pow", "Vit", "Int", "Dex", "Int", "Stm"};
    if (stat >= 0 && stat < 6)
        return std::string(Fallbacks[static_cast<size_t>(stat)]);
    return "Stat";
}

std::string SkillDetail::ElementName(int element)
{
    static constexpr std::array<std::string_view, 10> Names = {"Vital Energy(Spirit)",
                                                               "Fire",
                                                               "Ice",
                                                               "Electric",
                                                               "Poison",
                                                               "Stone",
                                                               "Confusion(Mad)",
                                                               "Fainting(Stun)",
                                                               "Malediction(Curse)",
                                                               "Weapon Element"};
    // Past the table the number itself is shown: 12 gives "Element 12".
    if (element >= 0 && element < 10)
        return std::string(Names[static_cast<size_t>(element)]);
    return fmt::format("Element {}", element);
}

std::string_view SkillDetail::ActionName(int action)
{
    switch (action) {
    case 1:
        return "Buff";
    case 2:
        return "DeBuff";
    case 3:
        return "Limit";
    default:
        return "Normal";
    }
}

std::string_view SkillDetail::RoleName(int role)
{
    return role == 1 ? "Passive" : "Active";
}

std::string_view SkillDetail::ApplyName(int apply)
{
    return apply == 2 ? "Magic" : apply == 1 ? "Missile" : "Melee";
}

// The scale doubles as the percent flag: EffectLine multiplies by it and adds "%" when it is 100.
// A new kind that holds a fraction therefore needs 100 here, and one that holds a plain amount
// needs 1.
std::pair<std::string, float> SkillDetail::SkillTypeMeta(int kind)
{
    switch (kind) {
    case 0:
        return {"HP", 1};
    case 1:
        return {"MP", 1};
    case 2:
        return {"SP", 1};
    case 3:
        return {"HP Recover", 100};
    case 4:
        return {"MP Recover", 100};
    case 5:
        return {"SP Recover", 100};
    case 6:
    case 12:
        return {"Defense Value", 1};
    case 7:
        return {"Detoxify", 1};
    case 8:
        return {"HitRate", 1};
    case 9:
        return {"AvoidRate", 1};
    case 10:
        return {"HP+MP+SP Recover", 100};
    case 11:
        return {"Attack Value", 1};
    case 13:
        return {"Melee", 1};
    case 14:
        return {"Missile", 1};
    case 15:
        return {"Energy", 1};
    case 16:
        return {"Maximum HP", 1};
    case 17:
        return {"Maximum MP", 1};
    case 18:
        return {"Maximum SP", 1};
    case 30:
        return {"Resistance", 1};
    case 31:
        return {"Summon Time", 1};
    default:
        return {fmt::format("Effect {}", kind), 1};
    }
}

// The numbering differs from SkillTypeMeta, so the two tables can't be swapped: kind 5 is "HP
// Recover" here but "SP Recover" there.
std::pair<std::string, float> SkillDetail::ImpactAddonMeta(int kind)
{
    switch (kind) {
    case 1:
        return {"Hit Rate", 1};
    case 2:
        return {"Avoid Rate", 1};
    case 3:
        return {"Attack", 1};
    case 4:
        return {"Defense", 1};
    case 5:
        return {"HP Recover", 100};
    case 6:
        return {"MP Recover", 100};
    case 7:
        return {"SP Recover", 100};
    case 8:
        return {"HP+MP+SP Recover", 100};
    case 9:
        return {"Attack Percentage", 100};
    case 10:
        return {"Defense Percentage", 100};
    case 11:
        return {"Melee", 1};
    case 12:
        return {"Missile", 1};
    case 13:
        return {"Energy", 1};
    case 14:
        return {"Maximum HP", 1};
    case 15:
        return {"Maximum MP", 1};
    case 16:
        return {"Maximum SP", 1};
    case 17:
        return {"Resistance", 1};
    default:
        return {fmt::format("Addon {}", kind), 1};
    }
}

std::string SkillDetail::FmtNum(float value)
{
    const double nearest = std::nearbyint(static_cast<double>(value));
    // The tolerance hides float noise: 2.99995 is 0.00005 from 3 and prints as "3", while 2.5 goes
    // on to FormatShort. The 9e15 bound keeps the value well inside int64_t before the conversion;
    // larger numbers also take the FormatShort path.
    if (std::abs(static_cast<double>(value) - nearest) < 0.0001 && std::abs(nearest) < 9e15)
        return fmt::format("{}", ToInt<int64_t>(nearest));
    return FormatShort(value, 2);
}

std::string SkillDetail::FormatEffectLine(std::string_view name, float shown, bool percent, float life)
{
    // The sign is written separately from the absolute value, so -5 gives "-5" and zero gives
    // "+0".
    std::string line =
        fmt::format("{}: {}{}{}", name, shown >= 0 ? "+" : "-", FmtNum(std::abs(shown)), percent ? "%" : "");
    if (life > 0)
        line += ", Duration: " + FmtNum(life) + "second";
    return line;
}

namespace {

std::string EffectLine(const std::pair<std::string, float>& meta, float value, float life, bool passive)
{
    // With scale 100 a stored 0.05 becomes 5 and reads "+5%"; with scale 1 the value is shown as
    // stored. The scale is a float, hence the comparison with a tolerance.
    const bool percent = std::abs(meta.second - 100) < 0.001f;
    // A duration of 0 makes FormatEffectLine leave that part out, which is how passive skills end
    // up without one.
    return SkillDetail::FormatEffectLine(meta.first, percent ? value * meta.second : value, percent,
                                         life > 0 && !passive ? life : 0);
}

} // namespace

std::string SkillDetail::FormatSkillBasicEffect(int kind, float value, float life, bool passive)
{
    return EffectLine(SkillTypeMeta(kind), value, life, passive);
}

std::string SkillDetail::FormatImpactAddonEffect(int kind, float value, float life, bool passive)
{
    return EffectLine(ImpactAddonMeta(kind), value, life, passive);
}

namespace {

// What one use of an active skill costs, and its delay.
void AppendCosts(std::vector<std::string>& lines, const SkillLevel& row)
{
    std::vector<std::string> costs;
    // Each entry pairs a cost with its UI word index and fallback caption. The indices follow the
    // word list rather than the display order, so rows can be reordered here but their numbers
    // must stay with them.
    const std::pair<uint16_t, std::pair<int, std::string_view>> uses[] = {
        {row.UseArrow, {0, "Arrows Consumption"}},  {row.UseCharm, {1, "Talisman Consumption"}},
        {row.UseBullet, {7, "Bullet Consumption"}}, {row.UseHp, {3, "HP Consumption"}},
        {row.UseMp, {4, "MP Consumption"}},         {row.UseSp, {5, "SP Consumption"}},
        {row.UseCp, {6, "CP Consumption"}}};
    for (const auto& [cost, word] : uses)
        if (cost != 0)
            costs.push_back(Word(word.first, word.second, cost));
    // The heading appears only when at least one cost is non-zero; the delay below is independent
    // of it and can stand alone.
    if (!costs.empty()) {
        lines.push_back(SkillDetail::Col(
            SkillDetail::White, "[" + SkillDetail::Gw("SKILL_BASIC_INFO", 10, "Consumption Requirements") + "]"));
        for (const auto& cost : costs)
            lines.push_back(SkillDetail::Col(SkillDetail::White, cost));
    }
    if (row.Delay > 0)
        lines.push_back(SkillDetail::Col(SkillDetail::White, "Delay " + SkillDetail::FmtNum(row.Delay) + "s"));
}

} // namespace

std::string SkillDetail::SkillDetailPcText(const SkillInfo* skill, const LearnedSkill* learned, const Player& player)
{
    if (!skill)
        return std::string(ItemText::NoDescription);
    const uint32_t id = skill->Id();
    // Levels count from 0, so a skill not yet learned shows the same row as one at its first
    // level.
    const int level = learned ? learned->Level : 0;
    // May be empty; costs, the basic effect and durations then drop out, but the rest of the text
    // is still built.
    const std::optional<SkillLevel> row = SkillHash::LevelFor(id, level);
    const bool passive = skill->Passive();
    std::vector<std::string> lines;

    // The SkillHash element wins; the skill record's own is used only when that one is 0.
    int32_t element = SkillHash::ElementFor(id);
    if (element == 0 && skill->Element != 0)
        element = skill->Element;
    lines.push_back(Col(White, fmt::format("{}:{} / {}", Gw("SKILL_ADDITIONAL_INFO_ETC", 2, "Rank"), skill->Grade,
                                           ElementName(element))));
    // A passive skill shows its role in the second half, an active one how it is applied.
    lines.push_back(Col(White, fmt::format("{} / {}", ActionName(skill->Action),
                                           passive ? RoleName(skill->Role) : ApplyName(skill->Apply))));

    std::vector<std::string> weapons;
    // Kinds of 0 or less and kind 25 add no weapon name, and neither does a kind whose word and
    // fallback are both empty. With no names left the whole line is omitted.
    for (const int32_t kind : {skill->UseLItem, skill->UseRItem})
        if (kind > 0 && kind != 25)
            if (std::string word = Gw("SKILL_BASIC_INFO_WEAPON", kind, ItemTooltip::CommentSkillAttack(kind));
                !word.empty())
                weapons.push_back(std::move(word));
    if (!weapons.empty()) {
        std::string names;
        for (const auto& weapon : weapons)
            names += (names.empty() ? "" : " ") + weapon;
        lines.push_back(Col(White, Gw("SKILL_BASIC_INFO", 9, "Applicable Weapon") + " :" + names));
    }

    if (!passive && row)
        AppendCosts(lines, *row);

    AppendSkillReqLearn(lines, *skill, learned, player);

    std::vector<std::string> effects;
    if (row && std::abs(row->BasicVar) > 0.0001f && skill->BasicType >= 0)
        effects.push_back(FormatSkillBasicEffect(skill->BasicType, row->BasicVar, row->Life, passive));
    for (const SkillImpact& impact : SkillHash::ImpactsFor(id)) {
        if (impact.EmAddon <= 0)
            continue;
        // Var is indexed by level, so the level is clamped to 0..8; a learned level of 11 would
        // read entry 8.
        const float value = impact.Var[static_cast<size_t>(std::clamp(level, 0, 8))];
        // An add-on that has no value at this level is skipped instead of being printed as "+0".
        if (std::abs(value) < 0.0001f)
            continue;
        effects.push_back(FormatImpactAddonEffect(impact.EmAddon, value, row ? row->Life : 0, passive));
    }
    std::erase_if(effects, [](const std::string& effect) { return effect.empty(); });
    if (!effects.empty()) {
        lines.push_back(Col(Green, "[" + Gw("SKILL_BASIC_INFO", 13, "Skill Effect") + "]"));
        for (const auto& effect : effects)
            lines.push_back(Col(Green, effect));
    }

    const std::string description = ItemText::Clean(skill->Description());
    if (!description.empty() && description != ItemText::NoDescription) {
        // A line with a single space separates the skill's own text from the blocks above.
        lines.emplace_back(" ");
        lines.push_back(Col(White, description));
    } else if (lines.empty())
        lines.emplace_back(ItemText::NoDescription);
    return Join(lines);
}

void SkillDetail::AppendSkillReqLearn(std::vector<std::string>& lines, const SkillInfo& skill,
                                      const LearnedSkill* learned, const Player& player)
{
    // Evaluated on the spot; a skill without a purchase entry gets price 0, which the code below
    // reads as not for sale.
    const auto price = [&]() -> uint32_t {
        const auto& prices = GameData::SkillPurchases();
        const auto found = prices.find(skill.Id());
        return found != prices.end() ? found->second : 0;
    }();
    constexpr uint32_t NoSkill = 0xFFFFFFFF;
    // Index into the per-level requirement arrays: 0 for learning the skill, else the level after
    // the current one. With Level 3 and MaxLevel 9 it is 4; at Level 8, 8 + 1 >= 9 means the top
    // is reached and nothing is added. An unlearned skill with no price, required skill, points or
    // character level returns early too.
    int step = 0;
    if (learned) {
        if (learned->Level + 1 >= skill.MaxLevel)
            return;
        step = std::clamp(learned->Level + 1, 0, 8);
    } else if (price == 0 && skill.LearnSkill == NoSkill && skill.LearnSkp[0] <= 0 && skill.LearnLevels[0] <= 0)
        return;
    const auto s = static_cast<size_t>(step);
    const PlayerState& state = player.State;

    std::vector<std::string> entries;
    if (const int32_t points = skill.LearnSkp[s]; points > 0)
        entries.push_back(ReqLine(fmt::format("{}({})", Gw("SKILL_ADVANCED_INFO", 2, "Skill Point"), points),
                                  state.SkillPoints >= points));
    if (const int32_t need = skill.LearnLevels[s]; need > 0)
        entries.push_back(
            ReqLine(fmt::format("{}({})", Gw("SKILL_ADVANCED_INFO", 3, "Character Level"), need), state.Level >= need));
    for (int stat = 0; stat < 6; ++stat) {
        const uint16_t need = skill.LearnStats[s][static_cast<size_t>(stat)];
        if (need == 0)
            continue;
        // Without ratings the stats can't be compared, so each stat requirement shows as unmet.
        const bool met = player.Ratings && player.Ratings->Stats[static_cast<size_t>(stat)] >= need;
        entries.push_back(ReqLine(fmt::format("{}({})", StatReqLabel(stat), need), met));
    }
    const std::string header = Col(White, "[" + Gw("SKILL_BASIC_INFO", 11, "Skill Prerequisites") + "]");
    if (!entries.empty()) {
        lines.push_back(header);
        lines.insert(lines.end(), entries.begin(), entries.end());
    }

    if (skill.LearnSkill != 0 && skill.LearnSkill != NoSkill) {
        // The header was already added above if there were other entries; adding it here covers a
        // skill whose only requirement is another skill.
        if (entries.empty())
            lines.push_back(header);
        // The required skill is packed into one number, the main id in the low 16 bits and the sub
        // id in the high 16: 0x00020005 looks up (5, 2).
        const SkillInfo* need = GameData::FindSkill(skill.LearnSkill & 0xFFFF, skill.LearnSkill >> 16);
        std::string text = Gw("SKILL_ADVANCED_INFO", 0, "Skill") + ":" + (need ? RichText::Escape(need->Name()) : "?");
        const int32_t needLevel = skill.LearnSkillLevel[s];
        // The stored level counts from 0 and the shown one from 1: a needLevel of 2 prints 3 and
        // is met by a learned Level of 2. At 0 no level is printed and merely having the skill is
        // enough.
        if (needLevel > 0)
            text += fmt::format(" / {}:{}", Gw("SKILL_ADVANCED_INFO", 1, "Skill Level"), needLevel + 1);
        const LearnedSkill* has = state.FindSkill(skill.LearnSkill);
        lines.push_back(ReqLine(text, has && (needLevel <= 0 || has->Level >= needLevel)));
    }

    // Gold is asked only for learning the skill, never for raising its level.
    if (!learned && price != 0)
        lines.push_back(ReqLine(fmt::format("{}{}", Gw("SKILL_ADVANCED_INFO_PURCHASE", 0, "Gold Cost:"), price),
                                state.Money >= int64_t{price}));
}

} // namespace qel
