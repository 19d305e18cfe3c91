/*
 * Maps a Bright value to a row of the PK table and reads colour, name, shop rates and bans from
 * that row. GetPkLevel makes the choice and RowFor turns it into a pointer into the rules, null
 * when no level applies. PkTierWatch keeps the last level seen and compares new ones with it.
 */
#include "combat/PkLogic.h"

namespace qel {

int32_t PkLogic::GetPkLevel(int32_t bright, const GameRules& rules)
{
    const auto& rows = rules.PkStates;
    if (bright >= 0 || rows.empty())
        return NoPkLevel;
    // The first match wins, so thresholds must run from high to low. With -20, -50 and -100, a
    // Bright of -10 is level 0, -30 is level 1, and -500 falls through to the last row, level 2.
    for (size_t i = 0; i < rows.size(); ++i)
        if (bright >= rows[i].PkPoint)
            return static_cast<int32_t>(i);
    return static_cast<int32_t>(rows.size() - 1);
}

bool PkLogic::IsOffender(int32_t bright, const GameRules& rules)
{
    // Having a level is not enough: with a first threshold of -20, a Bright of -10 is level 0 but
    // no offender.
    return rules.PkStates.empty() ? bright < OffenderBright : bright < rules.PkStates.front().PkPoint;
}

const PkStateRow* PkLogic::RowFor(int32_t bright, const GameRules& rules)
{
    const int32_t level = GetPkLevel(bright, rules);
    return level == NoPkLevel ? nullptr : &rules.PkStates[static_cast<size_t>(level)];
}

std::array<float, 4> PkLogic::GetPkColor(int32_t bright, const GameRules& rules)
{
    const PkStateRow* row = RowFor(bright, rules);
    return row ? row->NameColor : rules.PkNormalNameColor;
}

std::string PkLogic::GetPkName(int32_t bright, const GameRules& rules)
{
    if (rules.PkStates.empty())
        return bright < 0 ? "Killer" : "Normal";
    const PkStateRow* row = RowFor(bright, rules);
    return row ? row->Name : rules.PkStates.front().Name;
}

float PkLogic::ShopBuyRate(int32_t bright, const GameRules& rules)
{
    const PkStateRow* row = RowFor(bright, rules);
    return row ? row->ShopBuyRate : 100;
}

float PkLogic::ShopSaleRate(int32_t bright, const GameRules& rules)
{
    const PkStateRow* row = RowFor(bright, rules);
    return row ? row->ShopSaleRate : 100;
}

bool PkLogic::BlocksDrug(int32_t bright, const GameRules& rules)
{
    const int32_t level = GetPkLevel(bright, rules);
    // The NoPkLevel test matters when the rules' limit is below -1: the comparison alone would
    // then bar players without a level.
    return level != NoPkLevel && level > rules.PkDrugEnableLevel;
}

bool PkLogic::BlocksRecall(int32_t bright, const GameRules& rules)
{
    const int32_t level = GetPkLevel(bright, rules);
    return level != NoPkLevel && level > rules.PkRecallEnableLevel;
}

std::optional<std::string_view> PkLogic::ComboTitle(int32_t kind)
{
    if (kind < 0 || kind >= static_cast<int32_t>(ComboNames.size()))
        return std::nullopt;
    return ComboNames[static_cast<size_t>(kind)];
}

std::optional<std::string_view> PkLogic::StreakTitle(uint32_t counter)
{
    if (counter == 0)
        return std::nullopt;
    return StreakNames[std::min<size_t>(counter, StreakNames.size() - 1)];
}

bool PkTierWatch::Update(int32_t bright, const GameRules& rules)
{
    const int32_t level = PkLogic::GetPkLevel(bright, rules);
    // An empty _lastTier equals no level, so the first call gets past this test and is stored.
    if (_lastTier == level)
        return false;
    const std::optional<int32_t> previous = _lastTier;
    // Stored even when not announced, so the next change is measured from here: levels 0, 2, 1, 2
    // answer false, true, false, true.
    _lastTier = level;
    // Sinking deeper is news; recovering, or the first level after joining, is not.
    return previous && level != PkLogic::NoPkLevel && (*previous == PkLogic::NoPkLevel || *previous < level);
}

std::string PkTierWatch::StatusLine(int32_t bright, const GameRules& rules)
{
    return "PK status: " + PkLogic::GetPkName(bright, rules) + ".";
}

} // namespace qel
