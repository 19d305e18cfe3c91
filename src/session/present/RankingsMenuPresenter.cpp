/*
 * Turns the session's rankings into finished text for the Rankings screen. Present walks the
 * boards by index, and Heads and Row pick their columns from that same index, so both must agree
 * on what a cell holds. A board the session has no data for is passed on without rows, which keeps
 * it apart from a board whose list is empty. A running wait is rounded up to whole seconds, so 4.2
 * seconds left reads "Wait 5s".
 */
#include "session/present/RankingsMenuPresenter.h"

#include "base/Math.h"
#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "base/Time.h"
#include "model/ClassNames.h"
#include "session/SessionContext.h"
#include "session/present/RankingsMenuView.h"
#include "session/social/Rankings.h"

#include <fmt/format.h>

namespace qel {

namespace {

constexpr std::array<std::string_view, 3> SchoolShort = {"SG", "MP", "PHX"};

RankingsMenuModel::Cells Heads(int board)
{
    if (board == Rankings::ClubBoard)
        return {"#", "Club", "Members on", "Wins", "Losses", ""};
    // Board 0 and the boards from 5 up show two values in the last cell. Row repeats this test, so
    // the two must change together, or a single-value head would stand over a pair. The club board
    // has already returned above.
    const bool kd = board == 0 || board >= 5;
    return {"#",      "Name",  "Class",
            "School", "Level", kd ? "Kills / Deaths" : board == 1 ? "Gold" : board == 3 ? "Resets" : "MMR"};
}

RankingsMenuModel::Cells Row(int board, size_t place, const Rankings::RankRow& row)
{
    RankingsMenuModel::Cells cells;
    cells[0] = std::to_string(place + 1);
    if (board == Rankings::ClubBoard) {
        cells[1] = RichText::Escape(row.Name);
        cells[2] = row.Devuro ? "yes" : "-";
        cells[3] = FormatGrouped(row.Value);
        cells[4] = FormatGrouped(row.Value2);
        return cells;
    }
    // Player and club names are typed by players: escaped, so they never read as markup.
    cells[1] = (row.Devuro ? "<color=#5CCB6E>●</color> " : "") + RichText::Escape(row.Name) +
               (row.Guild.empty() ? "" : " <color=#8C8270>[" + RichText::Escape(row.Guild) + "]</color>");
    const auto& classes = CharClassNames;
    // An index outside the name table leaves the cell blank instead of reading past its end; the
    // school check below does the same for SchoolShort.
    if (row.ClassIndex >= 0 && row.ClassIndex < static_cast<int32_t>(classes.size()))
        cells[2] = std::string(classes[static_cast<size_t>(row.ClassIndex)]);
    if (row.School >= 0 && row.School <= 2)
        cells[3] = std::string(SchoolShort[static_cast<size_t>(row.School)]);
    cells[4] = std::to_string(row.Level);
    const bool kd = board == 0 || board >= 5;
    cells[5] =
        kd ? fmt::format("{} / {}", FormatGrouped(row.Value), FormatGrouped(row.Value2)) : FormatGrouped(row.Value);
    return cells;
}

} // namespace

void RankingsMenuPresenter::Present(MenuPort& menu)
{
    RankingsMenuView* view = menu.ScreenView<RankingsMenuView>();
    if (!view)
        return;
    const Rankings& ranks = _session.Get<Rankings>();
    RankingsMenuModel model{.Live = true};
    for (int j = 0; j < static_cast<int>(Rankings::Boards); ++j) {
        RankingsMenuModel::Board board{.Name = std::string(Rankings::RankBoards[static_cast<size_t>(j)]),
                                       .Heads = Heads(j)};
        if (const auto& rows = ranks.Board[static_cast<size_t>(j)]) {
            board.Rows.emplace();
            for (size_t r = 0; r < rows->size(); ++r)
                board.Rows->push_back(Row(j, r, (*rows)[r]));
        }
        model.Boards.push_back(std::move(board));
    }
    // The wait counts from the moment the model is made, which is right before every build.
    if (const float now = Time::Game(); now < ranks.RankingWaitUntil)
        model.Wait = fmt::format("Wait {}s", CeilToInt<int64_t>(ranks.RankingWaitUntil - now));
    view->Present(std::move(model));
}

} // namespace qel
