/*
 * Builds the Games screen's whole model from the mini games' state on each call and hands it over
 * by move. Nothing is kept between calls, so the screen has no need to merge old and new. When the
 * menu gives no Games view, no text is made at all.
 */
#include "session/present/GamesMenuPresenter.h"

#include "base/NumberFormat.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "session/SessionContext.h"
#include "session/present/GamesMenuView.h"
#include "session/social/MiniGames.h"

#include <fmt/format.h>

namespace qel {

void GamesMenuPresenter::Present(MenuPort& menu)
{
    GamesMenuView* view = menu.ScreenView<GamesMenuView>();
    if (!view)
        return;
    const MiniGames& games = _session.Get<MiniGames>();
    GamesMenuModel model{.Live = true, .DrawFrom = games.PandoraWaitUntil, .MinesRunning = games.MinesStarted};
    // A price of zero or less counts as unknown and leaves the model's default caption standing;
    // the points price below does the same.
    if (games.PandoraGold > 0)
        model.OpenForGold = fmt::format("Open ({} gold)", FormatGrouped(games.PandoraGold));
    if (games.PandoraEp > 0)
        model.OpenForPoints = fmt::format("Open ({} points)", FormatGrouped(games.PandoraEp));
    for (const MiniGames::PandoraItem& item : games.PandoraResults) {
        // The packed id holds one key in its low 16 bits and the other above them: 0x00020005
        // looks up (5, 2).
        const ItemInfo* info = GameData::FindItem(item.ItemId & 0xFFFF, item.ItemId >> 16);
        // An item the data lacks is still listed, under a plain word, so its Index stays on offer.
        // Gold wins when both prices are set; points are read only when gold is exactly 0.
        model.Prizes.push_back({.Index = item.Index,
                                .Name = info ? std::string(info->Name()) : std::string("Item"),
                                .Price = item.Gold != 0 ? fmt::format("{} gold", FormatGrouped(item.Gold))
                                                        : fmt::format("{} points", FormatGrouped(item.Ep))});
    }
    // The model's 25 cells set the bound, so MinesGrid must hold at least as many.
    for (size_t i = 0; i < model.Grid.size(); ++i) {
        const int32_t cell = games.MinesGrid[i];
        // A value that is neither Safe nor Mine shows as Closed.
        model.Grid[i] = cell == MiniGames::Safe   ? GamesMenuModel::Cell::Safe
                        : cell == MiniGames::Mine ? GamesMenuModel::Cell::Mine
                                                  : GamesMenuModel::Cell::Closed;
    }
    model.CashOut = fmt::format("Cash out ({})", FormatGrouped(games.MinesWin));
    view->Present(std::move(model));
}

} // namespace qel
