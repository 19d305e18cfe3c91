/*
 * Fills three columns with the character's numbers from the player state and, when a session runs,
 * the inspect report and the worn gear. Build first settles which source counts: a server report
 * that is present and not stale, otherwise the figures CombatRatings works out. Small lambdas then
 * apply that choice row by row, while gauges, skill points and gold come from the player state in
 * both cases. The rows are given finished text, so changed numbers need another Build.
 */
#include "ui/menu/StatsScreen.h"

#include "base/NumberFormat.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "model/CombatRatings.h"
#include "model/PlayerState.h"
#include "session/combat/ProgressionMessages.h"
#include "session/core/OwnAvatar.h"
#include "session/social/Inspect.h"
#include "ui/hud/GameHud.h"
#include "ui/kit/UiKit.h"
#include "ui/menu/CharacterScreen.h"
#include "ui/menu/MenuLive.h"
#include "ui/menu/MenuParts.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
// Build sets the columns 194 apart, which is ColumnW plus a gap of 16. Eight rows of 17 from 26
// come to 162, just above the grind line at 168, so a ninth row would run into it.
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

    SessionContext* live = MenuLive::Session();
    const CombatRatings r = CombatRatings::For(_state, live ? &live->Worn : nullptr);
    // The server's own report wins once it is there and not outdated by a change of gear; its six stats only
    // when the player shows them and they are filled in.
    const InspectInfo* ss = live ? live->Get<Inspect>().SelfStats() : nullptr;
    // Kept apart from useServer because the note at the bottom tells a missing report from an
    // outdated one.
    const bool stale = live && live->Get<Inspect>().SelfStatsStale();
    const bool useServer = ss && !stale;

    const bool canRaise = live && _state.StatPoints >= 1;
    MenuParts::ActionButton(content, "StatUp", "Upgrade", 200, 1, 96, 22, canRaise, [this] {
        // Session and HUD are looked up again at the tap, since either may have gone after the
        // button was built. The callback that sends the chosen amounts does the same with the
        // session.
        SessionContext* s = MenuLive::Session();
        GameHud* hud = MenuLive::Hud();
        if (!s || !hud)
            return;
        hud->ShowStatUpgrade(_state.StatPoints,
                             StatUpgradeWindow::StatTotals(_state, &s->Worn, s->Get<Inspect>().SelfStats()),
                             [](const StatUpgradeWindow::Amounts& amounts) {
                                 if (SessionContext* now = MenuLive::Session())
                                     now->Get<ProgressionMessages>().RaiseStatsModern(amounts);
                             });
    });
    if (!canRaise)
        UiKit::Place(UiKit::Label(content, "StatHint", "No points to spend.", 8, UiKit::TextDim, TextAnchor::MiddleLeft)
                         .Layout(),
                     TL, 304, 4, 180, 16);
    // Six zeros count as not filled in. The base stats then fall back to the own figures, while
    // powers, attack values and resistances still come from the report.
    const bool synced = useServer && !ss->StatsPrivate && ss->Pow + ss->Str + ss->Spi + ss->Dex + ss->Int + ss->Sta > 0;
    // When the worked-out ratings hold nothing but zeros, the rows show the plain stats of the
    // player state instead.
    const bool hasStats = std::ranges::any_of(r.Stats, [](int32_t s) { return s != 0; });
    const auto stat = [&](size_t k) {
        if (synced) {
            // The order must match the index order of r.Stats and _state.Stats, because the same k
            // picks from whichever source is used.
            const std::array<int32_t, 6> server{ss->Pow, ss->Str, ss->Spi, ss->Dex, ss->Int, ss->Sta};
            return FormatGrouped(server[k]);
        }
        return FormatGrouped(hasStats ? r.Stats[k] : _state.Stats[k]);
    };
    const auto n = [](int64_t v) { return FormatGrouped(v); };
    // Both arguments are worked out before pick chooses between them, so the rows below guard
    // against a null ss themselves, even though the 0 is not shown in that case.
    const auto pick = [&](int32_t server, int32_t own) { return n(useServer ? server : own); };
    const std::array<int32_t, 5> resist = useServer ? ss->Resist : r.Resist;

    const MenuParts::StatRow a[] = {
        {"POW", stat(0)},
        {"DEX", stat(3)},
        {"INT", stat(2)},
        {"VIT", stat(1)},
        {"STM", stat(5)},
        {"Fighting", pick(ss ? ss->Pa : 0, r.Pa)},
        {"Shooting", pick(ss ? ss->Sa : 0, r.Sa)},
        {"Energy", pick(ss ? ss->Ma : 0, r.Ma)},
    };
    const MenuParts::StatRow b[] = {
        {"Attack Min", pick(ss ? ss->DmgLow : 0, r.AttackMin)},
        {"Attack Max", pick(ss ? ss->DmgHigh : 0, r.AttackMax)},
        {"Defense", pick(ss ? ss->Def : 0, r.Defense)},
        {"Hit Rate", pick(ss ? ss->Hit : 0, r.Hit)},
        {"Avoid", pick(ss ? ss->Avoid : 0, r.Avoid)},
        {"HP", Gauge(_state.HpNow, _state.HpMax)},
        {"MP", Gauge(_state.MpNow, _state.MpMax)},
        {"SP", Gauge(_state.SpNow, _state.SpMax)},
    };
    const MenuParts::StatRow c[] = {
        {"Fire", n(resist[0])},
        {"Cold", n(resist[1])},
        {"Electric", n(resist[2])},
        {"Poison", n(resist[3])},
        {"Spirit", n(resist[4])},
        // Two numbers on purpose: the spirit resist and what graded armour adds are told apart.
        {"Energy Def.", fmt::format("{} + {}", n(resist[4]), n(r.EnergyDef))},
        {"Skill Points", n(_state.SkillPoints)},
        {"Gold", MenuParts::FormatRichGold(_state.Money)},
    };
    MenuParts::StatColumn(content, "A", 107.5f, ColumnY, ColumnW, RowH, a);
    MenuParts::StatColumn(content, "B", 301.5f, ColumnY, ColumnW, RowH, b);
    MenuParts::StatColumn(content, "C", 495.5f, ColumnY, ColumnW, RowH, c);

    // The note sits at 168 and moves down by one line of 14 to 182 when the grind line takes that
    // place.
    float noteY = 168;
    if (const std::optional<std::string> grind = FormatWornGrind()) {
        UiKit::Place(UiKit::Label(content, "Grind", *grind, 8, UiKit::Gold).Layout(), TL, 107.5f, 168, 566, 14);
        noteY = 182;
    }
    const std::string_view text = !ss     ? "Syncing stats from the server…"
                                  : stale ? "Updating stats after gear change…"
                                          : "These are the server's own numbers, same as the PC.";
    TextLabel& note = UiKit::Label(content, "Note", std::string(text), 8, UiKit::TextDim);
    UiKit::Place(note.Layout(), TL, 107.5f, noteY, 566, 14);
}

std::optional<std::string> StatsScreen::FormatWornGrind()
{
    const SessionContext* live = MenuLive::Session();
    if (!live)
        return std::nullopt;
    std::vector<std::string> parts;
    // Slots with grade 0 or below are left out, and the rest keep the order of
    // CharacterScreen::Slots. With a weapon at +7 and nothing else graded the line reads "Grind:
    // Weapon +7".
    for (const CharacterScreen::Slot& slot : CharacterScreen::Slots)
        if (const int grade = live->Get<OwnAvatar>().WornGrade(slot.Slot); grade > 0)
            parts.push_back(fmt::format("{} +{}", slot.Label, grade));
    if (parts.empty())
        return std::nullopt;
    return "Grind: " + fmt::format("{}", fmt::join(parts, " · "));
}

} // namespace qel
