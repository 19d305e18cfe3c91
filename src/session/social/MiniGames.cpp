/*
 * Player moves go out as messages, and the replies come back as public fields for the games
 * screens or as chat lines. Sending a move changes no field here: the prize list, the Mines grid
 * and the running flag change in the reply handlers. Handlers that change such state end in
 * Refresh, which marks the games view before it fires Changed. The remaining handlers just say a
 * line.
 */
#include "session/social/MiniGames.h"

#include "base/ByteReader.h"
#include "base/Math.h"
#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "base/Time.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "model/PlayerRecords.h"
#include "net/NetConstants.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/View.h"

#include <fmt/format.h>

namespace qel {
namespace {

namespace nc = NetConstants;

} // namespace

MiniGames::MiniGames(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(this, &MiniGames::OnPandoraSetting);
    t.On(this, &MiniGames::OnPandoraOpenFb);
    t.On(this, &MiniGames::OnPandoraResult);
    t.On(this, &MiniGames::OnPandoraBuyFb);
    t.On(this, &MiniGames::OnPandoraRare);
    t.On(this, &MiniGames::OnPandoraClearFb);
    t.On(this, &MiniGames::OnMinesInfo);
    t.On(this, &MiniGames::OnMinesAnnounce);
}

void MiniGames::Refresh()
{
    _session.Mark(View::MenuGames);
    Changed();
}

void MiniGames::OpenPandora(int32_t kind)
{
    _session.Send(PandoraBoxOpenReqMsg{.Kind = kind});
}

void MiniGames::PandoraItemAction(const PandoraItem& item, bool remove)
{
    using Buy = PandoraBoxBuyItemMsg;
    // Removing wins over the price. Otherwise a prize with Gold 500 is bought for gold, and one
    // with Gold 0 for points.
    _session.Send(Buy{.Do = remove          ? Buy::Remove
                            : item.Gold > 0 ? Buy::BuyForGold
                                            : Buy::BuyForPoints,
                      .Index = static_cast<uint16_t>(item.Index)});
}

void MiniGames::ClearPandora()
{
    _session.Send(PandoraBoxClearResultsReqMsg{});
}

void MiniGames::StartMines(int32_t betOption, int32_t level)
{
    _session.Send(ReqStartMinesGameMsg{.BetOption = betOption, .Level = level});
}

void MiniGames::PickMines(int32_t cell)
{
    // The range is tested before the grid is read, so cell 25 or -1 never indexes the array.
    if (cell < 0 || cell >= MinesCells || !MinesStarted || MinesGrid[static_cast<size_t>(cell)] != Closed)
        return;
    _session.Send(ReqPickMinesGameMsg{.Cell = static_cast<uint16_t>(cell)});
}

void MiniGames::CashOutMines()
{
    _session.Send(ReqCashOutMinesGameMsg{});
}

bool MiniGames::UseGacha(const InvItem& item)
{
    const ItemInfo* info = item.Info();
    if (!info || info->ItemType != GachaItemType)
        return false;
    // The answer may come after this call has returned, so the callback keeps the id rather than a
    // reference to the item.
    const uint32_t id = item.Id;
    _session.Ask().ShowConfirm(info->Name(), "Draw with this coupon?", [this, id](bool yes) {
        if (yes)
            _session.Send(OpenGachaMsg{.ItemId = id});
    });
    // True means the item was taken as a coupon, even if the player then declines.
    return true;
}

void MiniGames::OnPandoraSetting(const PandoraBoxSettingInfoMsg& msg)
{
    PandoraGold = msg.Gold;
    PandoraEp = msg.Points;
    Refresh();
}

void MiniGames::OnPandoraOpenFb(const PandoraBoxOpenFbMsg& msg)
{
    const int32_t result = msg.Result;
    // Results 0 and 1 print nothing. A code without its own text, such as 2, gets the general
    // line.
    if (result == 0 || result == 1)
        return;
    _session.Say(result == 3 ? "Not enough gold." : result == 4 ? "Not enough points." : "The box didn't open.");
}

void MiniGames::OnPandoraResult(const PandoraBoxResultMsg& msg)
{
    // Each message replaces the whole offer.
    PandoraResults.clear();
    for (const PandoraBoxResultMsg::Entry& e : msg.Offered) {
        // Empty entries are dropped, so a message with three prizes gives a list of three. Each
        // keeps the server's Index, which can differ from its place in the list.
        if (e.ItemId == 0xFFFFFFFF || e.Index < 0)
            continue;
        PandoraResults.push_back(
            {.Index = e.Index, .ItemId = e.ItemId, .Gold = e.Gold, .Ep = e.Points, .Rate = e.Rate});
    }
    // The wait becomes a point in game time: 5 seconds received at 100 gives 105. A wait of 0 or
    // less leaves the earlier deadline as it was.
    if (msg.WaitSeconds > 0)
        PandoraWaitUntil = Time::Game() + Clamp(msg.WaitSeconds, 0, MaxPandoraWaitSeconds);
    Refresh();
}

void MiniGames::OnPandoraBuyFb(const PandoraBoxBuyItemFbMsg& msg)
{
    const int32_t result = msg.Result;
    _session.Say(result <= 1   ? "Bought."
                 : result == 2 ? "Removed."
                 : result == 4 ? "Not enough gold."
                 : result == 5 ? "Not enough points."
                               : "That couldn't be bought.");
}

void MiniGames::OnPandoraRare(const PandoraBoxRewardRareBrdMsg& msg)
{
    // An id without item data still gets a line, with general wording.
    const ItemInfo* item = ItemInfoOf(msg.ItemId);
    _session.Say(RichText::Escape(msg.Name) + " got " + (item ? item->Name() : "a rare item") +
                 " from the Pandora box!");
}

void MiniGames::OnPandoraClearFb(const PandoraBoxClearResultsFbMsg& msg)
{
    if (msg.Result != 0)
        return;
    PandoraResults.clear();
    Refresh();
}

void MiniGames::OnMinesInfo(const GetMinesGameInfoFbMsg& msg)
{
    const uint16_t cell = msg.Cell;
    // Taken for every code before the switch, so the cash-out and win lines print this message's
    // amount.
    MinesWin = msg.Win;
    const auto setCell = [&](int32_t value) {
        // The cell comes unsigned from the wire, so an upper bound is enough; 25 or more changes
        // nothing.
        if (cell < MinesCells)
            MinesGrid[cell] = value;
    };
    std::string text;
    switch (msg.Code) {
    case 0:
        MinesStarted = true;
        MinesGrid.fill(Closed);
        MinesBetLevel = msg.BetLevel;
        text = "Mines: game started. Pick a cell.";
        break;
    case 1:
        MinesStarted = false;
        text = fmt::format("Mines: cashed out {} gold.", FormatGrouped(MinesWin));
        break;
    case 3:
        text = "Mines: not enough gold.";
        break;
    case 4:
        setCell(Safe);
        break;
    case 5:
        setCell(Mine);
        MinesStarted = false;
        text = "Mines: you hit a mine.";
        break;
    case 6:
        setCell(Safe);
        MinesStarted = false;
        text = fmt::format("Mines: you win {} gold!", FormatGrouped(MinesWin));
        break;
    case 7:
        // In the message 0 marks a mine, while in MinesGrid 0 means Closed. Only closed cells are
        // filled, so cells already opened keep their value; a closed cell with any other number
        // stays closed.
        for (size_t i = 0; i < MinesGrid.size() && i < msg.Grid.size(); ++i)
            if (MinesGrid[i] == Closed && msg.Grid[i] == 0)
                MinesGrid[i] = Mine;
        break;
    case 8:
        text = "Mines: invalid cell.";
        break;
    case 9:
        MinesStarted = false;
        text = "Mines: no game running.";
        break;
    case 11:
        text = "Mines isn't open on this server.";
        break;
    default:
        text = "Mines: that didn't work.";
        break;
    }
    // Codes 4 and 7 leave the text empty and only redraw the grid.
    if (!text.empty())
        _session.Say(text);
    Refresh();
}

void MiniGames::OnMinesAnnounce(const MinesGameAnnounceBrdMsg& msg)
{
    _session.Say(fmt::format("{} won {} gold in Mines!", RichText::Escape(msg.Name), FormatGrouped(msg.Win)));
}

} // namespace qel
