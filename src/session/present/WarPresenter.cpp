#include "session/present/WarPresenter.h"

#include "engine/widgets/RectTransform.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/present/WhileAlive.h"
#include "session/social/WarMap.h"
#include "session/social/Wars.h"
#include "view/hud/GameHud.h"
#include "view/hud/TimedPanels.h"
#include "view/hud/WarBoard.h"

#include <fmt/format.h>

#include <optional>
#include <vector>

namespace qel {
namespace {

using Kind = WarMap::BoardKind;

std::string_view WarName(Kind kind)
{
    switch (kind) {
    case Kind::Tyranny:
        return "Tyranny";
    case Kind::ClubWar:
        return "Club War";
    case Kind::Cdm:
        return "Club Death Match";
    case Kind::Challenge:
        return "Club Challenge";
    case Kind::None:
        break;
    }
    return "";
}

} // namespace

WarPresenter::BoardText WarPresenter::Text(const WarMap::Board& board)
{
    BoardText text;
    text.Title = WarName(board.Kind);
    if (board.EndsAt)
        text.Title += " · " + WarMap::ClockText(*board.EndsAt);
    if (board.DoublePoints)
        text.Title += " ×2";
    if (board.Tab >= 0 && static_cast<size_t>(board.Tab) < WarMap::WarTabs.size())
        text.Tab = WarMap::WarTabs[static_cast<size_t>(board.Tab)];
    const bool points = board.Kind == Kind::Cdm;
    // The Heals tab counts revives given; every other list counts kills and deaths, or the match's points.
    const bool heals = board.Tab == 1;
    // A named pair, not a structured binding: clang-tidy 16's optional-access analysis crashes on a member read
    // through a binding of a std::pair.
    for (const std::pair<WarRank, bool>& row : board.Ranks) {
        const WarRank& r = row.first;
        text.Rows.push_back({fmt::format("{}. {}", r.Rank, r.Name),
                             points  ? fmt::format("{} pts", r.Points)
                             : heals ? std::to_string(r.Resu)
                                     : fmt::format("{}/{}", r.Kills, r.Deaths),
                             row.second});
    }
    int held = 0;
    for (const WarMap::TowerLine& tower : board.Towers) {
        text.Rows.push_back({Wars::TowerName(tower.Tower), tower.Holder.empty() ? "-" : tower.Holder, tower.Mine});
        held += tower.Mine ? 1 : 0;
    }
    const bool own = board.Tab == 0 || board.Tab == 1;
    if (board.Tab == 3) {
        text.Mine = fmt::format("Your school holds {} of 3", held);
    } else if (const std::optional<WarRank>& r = board.Mine) {
        if (points)
            text.Mine = fmt::format("My club #{}  {} pts  {}K {}D", r->Rank, r->Points, r->Kills, r->Deaths);
        else if (!own)
            text.Mine = fmt::format("My club #{}  {}K {}D", r->Rank, r->Kills, r->Deaths);
        else if (r->Rank < 1)
            text.Mine =
                heals ? fmt::format("Me  {} revives", r->Resu) : fmt::format("Me  {}K {}D", r->Kills, r->Deaths);
        else
            text.Mine = heals ? fmt::format("Me #{}  {} revives", r->Rank, r->Resu)
                              : fmt::format("Me #{}  {}K {}D", r->Rank, r->Kills, r->Deaths);
    }
    return text;
}

void WarPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    WarMap& map = _session.Get<WarMap>();
    if (changed.Has(View::WarBoard)) {
        const WarMap::Board& board = map.ShownBoard();
        if (board.Kind == WarMap::BoardKind::None) {
            hud.War().SetWarBoard("", "", std::nullopt, "", {}, {});
        } else {
            BoardText text = Text(board);
            std::function<void()> onTab;
            if (!text.Tab.empty())
                onTab = WhileAlive(_session, [&map] { map.NextWarTab(); });
            hud.War().SetWarBoard(text.Title, text.Tab, text.Rows, text.Mine, std::move(onTab),
                                  WhileAlive(_session, [&map] { map.OpenBoard(); }));
        }
    }
    if (changed.Has(View::WarTable)) {
        // Each table asked for since the last frame opens over the one before, as it was asked. One that comes
        // again (a server may send the same results again and again) replaces the window of its title, so it
        // stands once, on top; past the map's kept tables, the oldest goes.
        std::erase_if(_shown, [](const Shown& shown) { return !shown.Window.Get(); });
        for (; _tables < map.TablesOpened(); ++_tables) {
            const WarMap::Table* table = map.TableNumber(_tables);
            if (!table)
                continue;
            std::erase_if(_shown, [&](const Shown& shown) {
                if (shown.Title != table->Title)
                    return false;
                shown.Window.Get()->Object().Destroy();
                return true;
            });
            _shown.push_back({table->Title, hud.ShowWarTable(table->Title, table->Subtitle, table->Headers,
                                                             table->Widths, table->Rows, table->Highlight)});
        }
        for (; _shown.size() > WarMap::KeptTables; _shown.pop_front())
            _shown.front().Window.Get()->Object().Destroy();
    }
    // The panel takes a hint only once it is built, which its own presenter may have done this frame.
    if (changed.Has(View::EventRevive) || changed.Has(View::Death)) {
        const std::optional<std::string>& hint = map.DeathHint();
        hud.Timed().SetDeathHint(hint ? &*hint : nullptr);
    }
}

void WarPresenter::Drop()
{
    _tables = _session.Get<WarMap>().TablesOpened();
}

} // namespace qel
