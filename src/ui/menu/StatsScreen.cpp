#include "ui/menu/StatsScreen.h"

#include "base/NumberFormat.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "model/CombatRatings.h"
#include "model/PlayerState.h"
#include "ui/kit/UiKit.h"
#include "ui/menu/MenuParts.h"

#include <fmt/format.h>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
constexpr float ColumnY = 26, ColumnW = 178, RowH = 17;

std::string Gauge(int64_t now, int64_t max)
{
    return fmt::format("{} / {}", FormatGrouped(now), FormatGrouped(max));
}

} // namespace

void StatsScreen::Build(RectTransform& content)
{
    TextLabel& points = UiKit::Label(
        content, "StatPts", fmt::format("Stat Points  <color=#E8C26A>{}</color>", FormatGrouped(_state.StatPoints)), 11,
        UiKit::TextMain, TextAnchor::MiddleLeft, true);
    UiKit::Place(points.Layout(), TL, 16, 2, 200, 20);

    const CombatRatings r = CombatRatings::For(_state, nullptr);
    const bool hasStats = std::ranges::any_of(r.Stats, [](int32_t s) { return s != 0; });
    const auto stat = [&](size_t k) { return FormatGrouped(hasStats ? r.Stats[k] : _state.Stats[k]); };
    const auto n = [](int64_t v) { return FormatGrouped(v); };

    const MenuParts::StatRow a[] = {
        {"POW", stat(0)}, {"DEX", stat(3)},      {"INT", stat(2)},      {"VIT", stat(1)},
        {"STM", stat(5)}, {"Fighting", n(r.Pa)}, {"Shooting", n(r.Sa)}, {"Energy", n(r.Ma)},
    };
    const MenuParts::StatRow b[] = {
        {"Attack Min", n(r.AttackMin)},
        {"Attack Max", n(r.AttackMax)},
        {"Defense", n(r.Defense)},
        {"Hit Rate", n(r.Hit)},
        {"Avoid", n(r.Avoid)},
        {"HP", Gauge(_state.HpNow, _state.HpMax)},
        {"MP", Gauge(_state.MpNow, _state.MpMax)},
        {"SP", Gauge(_state.SpNow, _state.SpMax)},
    };
    const MenuParts::StatRow c[] = {
        {"Fire", n(r.Resist[0])},
        {"Cold", n(r.Resist[1])},
        {"Electric", n(r.Resist[2])},
        {"Poison", n(r.Resist[3])},
        {"Spirit", n(r.Resist[4])},
        // Two numbers on purpose: the spirit resist and what graded armour adds are told apart.
        {"Energy Def.", fmt::format("{} + {}", n(r.Resist[4]), n(r.EnergyDef))},
        {"Skill Points", n(_state.SkillPoints)},
        {"Gold", MenuParts::FormatRichGold(_state.Money)},
    };
    MenuParts::StatColumn(content, "A", 107.5f, ColumnY, ColumnW, RowH, a);
    MenuParts::StatColumn(content, "B", 301.5f, ColumnY, ColumnW, RowH, b);
    MenuParts::StatColumn(content, "C", 495.5f, ColumnY, ColumnW, RowH, c);

    TextLabel& note = UiKit::Label(content, "Note", "Syncing stats from the server…", 8, UiKit::TextDim);
    UiKit::Place(note.Layout(), TL, 107.5f, 168, 566, 14);
}

} // namespace qel
