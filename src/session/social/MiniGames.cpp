#include "session/social/MiniGames.h"
#include "session/social/Guarded.h"
#include "session/social/MiniGamesMessages.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "base/Time.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "model/PlayerRecords.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/Prompts.h"

#include <fmt/format.h>

namespace qel {
namespace {

namespace nc = NetConstants;

constexpr int64_t PandoraEntry = 24;
constexpr int PandoraEntries = 10;

} // namespace

MiniGames::MiniGames(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(nc::PandoraBoxSettingInfo, this, &MiniGames::OnPandoraSetting);
    t.On(nc::PandoraBoxOpenFb, this, &MiniGames::OnPandoraOpenFb);
    t.On(nc::PandoraBoxResult, this, &MiniGames::OnPandoraResult);
    t.On(nc::PandoraBoxBuyItemFb, this, &MiniGames::OnPandoraBuyFb);
    t.On(nc::PandoraBoxRewardRareBrd, this, &MiniGames::OnPandoraRare);
    t.On(nc::PandoraBoxClearResultsFb, this, &MiniGames::OnPandoraClearFb);
    t.On(nc::GetMinesGameInfoFb, this, &MiniGames::OnMinesInfo);
    t.On(nc::MinesGameAnnounceBrd, this, &MiniGames::OnMinesAnnounce);
}

void MiniGames::Refresh()
{
    _session.RefreshMenu();
    Changed();
}

void MiniGames::OpenPandora(int32_t kind)
{
    _session.Send(PandoraBoxOpenReqMsg{.Kind = kind});
}

void MiniGames::PandoraItemAction(const PandoraItem& item, bool remove)
{
    using Buy = PandoraBoxBuyItemMsg;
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
    ByteWriter w;
    w.I32(0).I32(betOption + 1).I32(level);
    _session.SendField(nc::ReqStartMinesGame, w.Data());
}

void MiniGames::PickMines(int32_t cell)
{
    if (cell < 0 || cell >= MinesCells || !MinesStarted || MinesGrid[static_cast<size_t>(cell)] != Closed)
        return;
    ByteWriter w;
    w.U16(static_cast<uint16_t>(cell)).Zeros(2);
    _session.SendField(nc::ReqPickMinesGame, w.Data());
}

void MiniGames::CashOutMines()
{
    _session.SendField(nc::ReqCashOutMinesGame, Bytes(2, 0));
}

bool MiniGames::UseGacha(const InvItem& item)
{
    const ItemInfo* info = item.Info();
    if (!info || info->ItemType != GachaItemType)
        return false;
    const uint32_t id = item.Id;
    if (GameHud* hud = _session.Hud.Get())
        hud->Ask().ShowConfirm(info->Name(), "Draw with this coupon?", Guarded(_session, [this, id](bool yes) {
                                   if (!yes)
                                       return;
                                   ByteWriter w;
                                   w.U32(id);
                                   _session.SendField(nc::OpenGacha, w.Data());
                               }));
    return true;
}

void MiniGames::OnPandoraSetting(ByteSpan msg)
{
    if (msg.size() < 26)
        return;
    const ByteReader r(msg);
    PandoraGold = r.I64At(8);
    PandoraEp = r.U16At(16);
    Refresh();
}

void MiniGames::OnPandoraOpenFb(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    const int32_t result = ByteReader(msg).I32At(8);
    if (result == 0 || result == 1)
        return;
    _session.Say(result == 3 ? "Not enough gold." : result == 4 ? "Not enough points." : "The box didn't open.");
}

void MiniGames::OnPandoraResult(ByteSpan msg)
{
    if (msg.size() < 260)
        return;
    const ByteReader r(msg);
    PandoraResults.clear();
    for (int i = 0; i < PandoraEntries; ++i) {
        const int64_t at = 8 + PandoraEntry * i;
        const int32_t index = r.I32At(at);
        const uint32_t id = r.U32At(at + 4);
        if (id == 0xFFFFFFFF || index < 0)
            continue;
        PandoraResults.push_back(
            {.Index = index, .ItemId = id, .Gold = r.I64At(at + 8), .Ep = r.U16At(at + 16), .Rate = r.F32At(at + 20)});
    }
    if (const float wait = r.F32At(252); wait > 0)
        PandoraWaitUntil = Time::Game() + wait;
    Refresh();
}

void MiniGames::OnPandoraBuyFb(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    const int32_t result = ByteReader(msg).I32At(8);
    _session.Say(result <= 1   ? "Bought."
                 : result == 2 ? "Removed."
                 : result == 4 ? "Not enough gold."
                 : result == 5 ? "Not enough points."
                               : "That couldn't be bought.");
}

void MiniGames::OnPandoraRare(ByteSpan msg)
{
    if (msg.size() <= 53)
        return;
    const ByteReader r(msg);
    const ItemInfo* item = ItemInfoOf(r.U32At(50));
    _session.Say(RichText::Escape(r.CStrAt(12, 34)) + " got " + (item ? item->Name() : "a rare item") +
                 " from the Pandora box!");
}

void MiniGames::OnPandoraClearFb(ByteSpan msg)
{
    if (msg.size() < 12 || ByteReader(msg).I32At(8) != 0)
        return;
    PandoraResults.clear();
    Refresh();
}

void MiniGames::OnMinesInfo(ByteSpan msg)
{
    if (msg.size() < 130)
        return;
    const ByteReader r(msg);
    const int32_t code = r.I32At(8);
    const uint16_t cell = r.U16At(16);
    MinesWin = r.I64At(18);
    const auto setCell = [&](int32_t value) {
        if (cell < MinesCells)
            MinesGrid[cell] = value;
    };
    std::string text;
    switch (code) {
    case 0:
        MinesStarted = true;
        MinesGrid.fill(Closed);
        MinesBetLevel = r.U16At(128);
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
        for (size_t i = 0; i < MinesGrid.size(); ++i)
            if (MinesGrid[i] == Closed && r.I32At(26 + 4 * static_cast<int64_t>(i)) == 0)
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
    if (!text.empty())
        _session.Say(text);
    Refresh();
}

void MiniGames::OnMinesAnnounce(ByteSpan msg)
{
    if (msg.size() <= 48)
        return;
    const ByteReader r(msg);
    _session.Say(
        fmt::format("{} won {} gold in Mines!", RichText::Escape(r.CStrAt(8, 33)), FormatGrouped(r.I64At(41))));
}

} // namespace qel
