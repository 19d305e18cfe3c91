/*
 * Turns server messages about premium, the Suryon offer, the points pool and the draw-lots wheel
 * into player state and chat lines, and sends the player's requests back. The handlers registered
 * in the constructor write the state first and then mark a view. A teleport offer rests in two
 * fields until a later flush finds the world ready and the delay over. A spin answer carries only
 * slot numbers, which are looked up in the prize list of the last wheel info, so that info has to
 * come first.
 */
#include "session/social/Extras.h"

#include "base/Log.h"
#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "base/Text.h"
#include "base/Time.h"
#include "gamedata/ItemInfo.h"
#include "net/NetConstants.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/core/OwnAvatar.h"
#include "session/items/ItemBankMessages.h"
#include "session/social/EventRegistry.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {
namespace {

namespace nc = NetConstants;

// Indexed by the spin result code, so the order is fixed by the protocol. Entry 0 stands for
// success and is not shown, since the handler tests for 0 first.
constexpr std::string_view SpinReasons[] = {
    "", "Closed.", "Already spinning.", "Not enough EP.", "Bag is full.", "Failed.", "Not enough gold."};

// Packs two 16-bit ids into one: the sub id in the upper half, the main id in the lower. Main 5
// with sub 2 gives 2 * 65536 + 5 = 131077.
uint32_t PrizeId(uint16_t mainId, uint16_t subId)
{
    // The sub id is widened to unsigned 32 bits before the shift; as a promoted int, 32768 or more
    // would run into the sign bit.
    return mainId == 0 && subId == 0 ? 0 : static_cast<uint32_t>(subId) << 16 | mainId;
}

} // namespace

Extras::Extras(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    // No message number is passed here: the parameter type of the handler picks the message.
    t.On(this, &Extras::OnPremiumState);
    t.On(this, &Extras::OnSuryonAsk);
    t.On(this, &Extras::OnVumPointsPool);
    t.On(this, &Extras::OnDrawLotsInfo);
    t.On(this, &Extras::OnDrawLotsSpin);
}

void Extras::OnPremiumState(const PremiumStateMsg& msg)
{
    PlayerState& state = _session.State;
    state.Premium = msg.Premium;
    // Without premium the tier is forced to 0, whatever the message says. With premium, a tier
    // that is 0 or absent counts as 1.
    state.PremiumTier = !state.Premium ? 0 : msg.Tier != 0 ? msg.Tier : 1;
    _session.Mark(View::Premium);
    _session.Get<OwnAvatar>().RefreshPremiumAura();
}

void Extras::OnSuryonAsk(const SuryonEventAskMsg&)
{
    _pendingSuryonAsk = true;
    // Another offer pushes the moment back: offers at 100 s and 101 s are shown from 103.5 s on,
    // as one question.
    _suryonAskReadyAt = std::max(_suryonAskReadyAt, Time::Unscaled() + SuryonDelay);
    FlushPendingSuryonAsk();
}

void Extras::FlushPendingSuryonAsk()
{
    // The offer waits for a HUD that can ask it.
    if (!_pendingSuryonAsk || !_session.IsWorldReady || Time::Unscaled() < _suryonAskReadyAt)
        return;
    // Cleared before asking, so that the next flush does not ask again.
    _pendingSuryonAsk = false;
    _session.Say("Suryon event is live — teleport offer.");
    // A refusal is sent as well as a consent. The callback holds this object, which must therefore
    // outlive the open question.
    _session.Ask().ShowConfirm("Suryon event", "Suryon event is live. Teleport to the Suryon map?",
                               [this](bool yes) { _session.Send(SuryonEventAnsMsg{.Yes = yes}); });
}

void Extras::OnVumPointsPool(const VumPointsPoolMsg& msg)
{
    PlayerState& state = _session.State;
    state.VumPointsPoolTotal = msg.Total;
    state.VumPointsPoolFound = msg.Found;
    state.VumPointsDropActive = msg.DropActive;
    _session.Mark(View::Premium);
}

void Extras::OpenDrawLots(int kind)
{
    PlayerState& state = _session.State;
    // A negative kind keeps the current one, and a value other than 1 falls back to 0. The wheel
    // itself comes up only when the info answer arrives.
    if (kind >= 0)
        state.DrawLotsKind = kind == 1 ? 1 : 0;
    _session.Send(DrawLotsInfoReqMsg{.Kind = static_cast<int16_t>(state.DrawLotsKind)});
    if (state.PremiumPoints < 0)
        RequestPoints();
}

void Extras::RequestPoints()
{
    _session.Send(RetrievePointsMsg{});
}

void Extras::ShowDrawLots()
{
    _wheel.Up = true;
    // Counts each call, even while the wheel is already up, so that a repeated opening can be
    // noticed.
    ++_wheel.Opens;
    _session.Mark(View::DrawLots);
}

void Extras::RequestDrawLotsSpin(int times)
{
    const PlayerState& state = _session.State;
    // The flag is the one from the last wheel info; a spin result does not refresh it.
    if (!state.DrawLotsCanSpin) {
        _session.Say("Can't spin right now.");
        return;
    }
    _session.Send(DrawLotsSpinReqMsg{.Kind = static_cast<int16_t>(state.DrawLotsKind),
                                     .Times = static_cast<int16_t>(std::clamp(times, 1, 10))});
}

std::string Extras::PrizeLabel(int slot) const
{
    const std::vector<DrawLotsPrize>& prizes = _session.State.DrawLotsPrizes;
    // The sign is tested before the cast, because a negative slot would become a huge index.
    if (slot < 0 || static_cast<size_t>(slot) >= prizes.size())
        return "a prize";
    const DrawLotsPrize& prize = prizes[static_cast<size_t>(slot)];
    // Gold takes precedence over the label and the item. The returned text is raw, so callers
    // escape it before showing it as rich text.
    if (prize.Gold > 0)
        return FormatGrouped(prize.Gold) + " Gold";
    std::string label = prize.Label;
    if (label.empty()) {
        const ItemInfo* face = prize.Face();
        label = face ? face->Name() : "a prize";
    }
    // A label that already holds " x" is taken to name its amount: "Potion" with 3 becomes "Potion
    // x3", while "Potion X3" stays as it is.
    if (prize.Qty >= 2 && !ContainsIgnoreCase(label, " x"))
        label += fmt::format(" x{}", prize.Qty);
    return label;
}

void Extras::OnDrawLotsInfo(const DrawLotsInfoMsg& msg)
{
    PlayerState& state = _session.State;
    state.DrawLotsOpen = msg.Open;
    state.DrawLotsCanSpin = msg.CanSpin;
    state.DrawLotsKind = msg.Kind;
    state.DrawLotsCost = msg.Cost;
    state.DrawLotsSpinCount = msg.SpinCount;
    state.DrawLotsPity = msg.Pity;
    state.DrawLotsPityNeed = msg.PityNeed;
    // The list is replaced as a whole and keeps the order of the message, since slot numbers index
    // into it.
    state.DrawLotsPrizes.clear();
    for (const DrawLotsInfoMsg::Prize& prize : msg.Prizes)
        state.DrawLotsPrizes.push_back({.ItemId = PrizeId(prize.ItemMain, prize.ItemSub),
                                        .IconId = PrizeId(prize.IconMain, prize.IconSub),
                                        .Qty = prize.Qty,
                                        .Gold = prize.Gold,
                                        .Label = prize.Label});
    if (state.DrawLotsOpen) {
        ShowDrawLots();
    } else {
        _wheel.Up = false;
        _session.Mark(View::DrawLots);
        _session.Say("Draw Lots is closed.");
    }
}

void Extras::OnDrawLotsSpin(const DrawLotsSpinMsg& msg)
{
    // A refused spin leaves the wheel, its labels and the counters as they were.
    if (msg.Result != 0) {
        // The code is unsigned, so the upper bound is enough: 4 reads "Draw Lots: Bag is full.", 9
        // reads "Draw Lots failed (9).".
        _session.Say(msg.Result < std::size(SpinReasons) ? "Draw Lots: " + std::string(SpinReasons[msg.Result])
                                                         : fmt::format("Draw Lots failed ({}).", msg.Result));
        return;
    }
    PlayerState& state = _session.State;
    // A short message has no counters; the stored ones stay instead of dropping to 0.
    if (msg.HasCounts) {
        state.DrawLotsSpinCount = msg.SpinCount;
        state.DrawLotsPity = msg.Pity;
    }
    std::vector<int> slots;
    std::vector<std::string> labels;
    for (const int32_t slot : msg.Slots) {
        // The first slot above 7 ends the list: 2, 9, 4 yields only 2.
        if (slot > 7)
            break;
        slots.push_back(slot);
        labels.push_back(PrizeLabel(slot));
    }
    std::string joined;
    for (size_t i = 0; i < slots.size(); ++i)
        joined += (i ? "," : "") + std::to_string(slots[i]);
    Log::Info("[LIVE] DRAW_LOTS_SPIN_FB len={} nTimes={} slots=[{}]", msg.Length, msg.Spins, joined);
    // The message lists slots only for two or more spins, so a single spin takes its prize from
    // the separate slot field.
    if (slots.empty()) {
        slots.push_back(msg.Slot);
        labels.push_back(PrizeLabel(slots.back()));
    }
    if (slots.size() == 1) {
        _session.Say("You won " + RichText::Escape(labels.front()) + "!");
    } else {
        std::string list;
        for (size_t i = 0; i < labels.size(); ++i)
            list += (i ? ", " : "") + RichText::Escape(labels[i]);
        _session.Say(fmt::format("You won {}×: {}!", labels.size(), list));
    }
    // Moved only after the texts above were built from them. The labels kept here are unescaped.
    _wheel.Slots = std::move(slots);
    _wheel.Labels = std::move(labels);
    // Raised once per answer, not per prize: ten spins in one request add 1.
    ++_wheel.Spins;
    _session.Mark(View::DrawLots);
}

void Extras::OnRanking(const RankingRows& msg)
{
    std::vector<std::string> lines;
    for (const RankingRows::Row& row : msg.Rows) {
        // Nameless rows are skipped and take no number, because the rank comes from the lines
        // built so far: A, blank, B gives "1. A" and "2. B".
        if (row.Name.empty())
            continue;
        // Names come from other players: shown as they are, never as tags of the banner's rich text.
        std::string line = fmt::format("{}. {}", lines.size() + 1, RichText::Escape(row.Name));
        if (row.Kills > 0)
            line += fmt::format("  {} kills", row.Kills);
        lines.push_back(std::move(line));
    }
    std::string text;
    // Without a named row only the row count is shown; up to three lines are joined, and five
    // become the first line with "… +4".
    if (lines.empty()) {
        text = fmt::format("PvP ranking · {}", msg.Count);
    } else if (lines.size() > 3) {
        text = fmt::format("{} … +{}", lines.front(), lines.size() - 1);
    } else {
        for (size_t i = 0; i < lines.size(); ++i)
            text += (i ? "  " : "") + lines[i];
    }
    // The once-a-second refresh would take the banner back at once: the line stays long enough to be read.
    _session.Get<EventRegistry>().HoldEventBanner(std::move(text), RankingSeconds);
}

} // namespace qel
