#include "session/social/Extras.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/GameEncoding.h"
#include "base/Log.h"
#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "base/Text.h"
#include "base/Time.h"
#include "gamedata/ItemInfo.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/core/OwnAvatar.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/InfoFrames.h"
#include "ui/hud/PlayerFrame.h"
#include "ui/hud/Prompts.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {
namespace {

namespace nc = NetConstants;

constexpr std::string_view SpinReasons[] = {
    "", "Closed.", "Already spinning.", "Not enough EP.", "Bag is full.", "Failed.", "Not enough gold."};

uint32_t PrizeId(uint16_t mainId, uint16_t subId)
{
    return mainId == 0 && subId == 0 ? 0 : static_cast<uint32_t>(subId) << 16 | mainId;
}

/// A fixed text field cut at its first NUL (bytes after it are left-overs, not text), read as code page 1252,
/// with trailing blanks taken off when asked.
std::string WireText(const ByteReader& r, int64_t at, int64_t width, bool blanks)
{
    std::string text = GameEncoding::DecodeToNul(r.All().subspan(static_cast<size_t>(at), static_cast<size_t>(width)));
    while (blanks && !text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

Extras::Extras(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(nc::GctrlPremiumState, this, &Extras::OnPremiumState);
    t.On(nc::GctrlSuryonEventAsk, this, &Extras::OnSuryonAsk);
    t.On(nc::GctrlVumPointsPool, this, &Extras::OnVumPointsPool);
    t.On(nc::GctrlDrawLotsInfoFb, this, &Extras::OnDrawLotsInfo);
    t.On(nc::GctrlDrawLotsSpinFb, this, &Extras::OnDrawLotsSpin);
}

void Extras::OnPremiumState(ByteSpan msg)
{
    PlayerState& state = _session.State;
    const ByteReader r(msg);
    state.Premium = msg.size() > 8 && r.U8At(8) != 0;
    state.PremiumTier = !state.Premium ? 0 : msg.size() > 9 && r.U8At(9) != 0 ? r.U8At(9) : 1;
    if (GameHud* hud = _session.Hud.Get())
        hud->Player().SetPremium(state.Premium);
    _session.Avatar().RefreshPremiumAura();
}

void Extras::OnSuryonAsk(ByteSpan)
{
    _pendingSuryonAsk = true;
    _suryonAskReadyAt = std::max(_suryonAskReadyAt, Time::Unscaled() + SuryonDelay);
    FlushPendingSuryonAsk();
}

void Extras::FlushPendingSuryonAsk()
{
    GameHud* hud = _session.Hud.Get();
    if (!_pendingSuryonAsk || !hud || !_session.IsWorldReady || Time::Unscaled() < _suryonAskReadyAt)
        return;
    _pendingSuryonAsk = false;
    hud->AddSystem("Suryon event is live — teleport offer.");
    hud->Ask().ShowConfirm("Suryon event", "Suryon event is live. Teleport to the Suryon map?", [this](bool yes) {
        ByteWriter w;
        w.I32(yes ? 1 : 0);
        _session.SendField(nc::GctrlSuryonEventAns, w.Data());
    });
}

void Extras::OnVumPointsPool(ByteSpan msg)
{
    if (msg.size() < 16)
        return;
    const ByteReader r(msg);
    PlayerState& state = _session.State;
    state.VumPointsPoolTotal = r.U32At(8);
    state.VumPointsPoolFound = r.U32At(12);
    state.VumPointsDropActive = msg.size() <= 16 || r.U8At(16) != 0;
    if (GameHud* hud = _session.Hud.Get())
        hud->Player().SetVumPointsPool(state.VumPointsPoolTotal, state.VumPointsPoolFound, state.VumPointsDropActive);
}

void Extras::OpenDrawLots(int kind)
{
    PlayerState& state = _session.State;
    if (kind >= 0)
        state.DrawLotsKind = kind == 1 ? 1 : 0;
    ByteWriter w;
    w.I16(static_cast<int16_t>(state.DrawLotsKind));
    _session.SendField(nc::GctrlDrawLotsInfoReq, w.Data());
    if (state.PremiumPoints < 0)
        RequestPoints();
}

void Extras::RequestPoints()
{
    _session.SendField(nc::RetrievePoints);
}

void Extras::ShowDrawLots()
{
    if (GameHud* hud = _session.Hud.Get())
        hud->Lots().ShowDrawLots(_session.State, {.Spin = [this](int n) { RequestDrawLotsSpin(n); },
                                                  .Kind = [this](int k) { OpenDrawLots(k); },
                                                  .Done = [this] { OpenDrawLots(-1); }});
}

void Extras::RequestDrawLotsSpin(int times)
{
    const PlayerState& state = _session.State;
    if (!state.DrawLotsCanSpin) {
        _session.Say("Can't spin right now.");
        return;
    }
    ByteWriter w;
    w.I16(static_cast<int16_t>(state.DrawLotsKind)).I16(static_cast<int16_t>(std::clamp(times, 1, 10)));
    _session.SendField(nc::GctrlDrawLotsSpinReq, w.Data());
}

std::string Extras::PrizeLabel(int slot) const
{
    const std::vector<DrawLotsPrize>& prizes = _session.State.DrawLotsPrizes;
    if (slot < 0 || static_cast<size_t>(slot) >= prizes.size())
        return "a prize";
    const DrawLotsPrize& prize = prizes[static_cast<size_t>(slot)];
    if (prize.Gold > 0)
        return FormatGrouped(prize.Gold) + " Gold";
    std::string label = prize.Label;
    if (label.empty()) {
        const ItemInfo* face = prize.Face();
        label = face ? face->Name() : "a prize";
    }
    if (prize.Qty >= 2 && !ContainsIgnoreCase(label, " x"))
        label += fmt::format(" x{}", prize.Qty);
    return label;
}

void Extras::OnDrawLotsInfo(ByteSpan msg)
{
    if (msg.size() < 60)
        return;
    const ByteReader r(msg);
    PlayerState& state = _session.State;
    state.DrawLotsOpen = r.I32At(8) != 0;
    state.DrawLotsCanSpin = r.I32At(12) != 0;
    state.DrawLotsKind = r.I32At(16);
    state.DrawLotsCost = r.U32At(20);
    state.DrawLotsSpinCount = r.I32At(40);
    state.DrawLotsPity = r.I32At(44);
    state.DrawLotsPityNeed = r.I32At(48);
    state.DrawLotsPrizes.clear();
    const int32_t count = std::min<int32_t>(r.I32At(56), MaxPrizes);
    for (int32_t i = 0; i < count; ++i) {
        const int64_t at = 60 + static_cast<int64_t>(i) * PrizeBytes;
        if (!r.Holds(at, PrizeBytes))
            break;
        state.DrawLotsPrizes.push_back({.ItemId = PrizeId(r.U16At(at), r.U16At(at + 2)),
                                        .IconId = PrizeId(r.U16At(at + 6), r.U16At(at + 8)),
                                        .Qty = r.U16At(at + 4),
                                        .Gold = r.U32At(at + 12),
                                        .Label = WireText(r, at + 20, 32, false)});
    }
    GameHud* hud = _session.Hud.Get();
    if (state.DrawLotsOpen) {
        if (!hud || !hud->Lots().DrawLotsSpinning())
            ShowDrawLots();
    } else if (hud) {
        hud->Lots().HideDrawLots();
        hud->AddSystem("Draw Lots is closed.");
    }
}

void Extras::OnDrawLotsSpin(ByteSpan msg)
{
    if (msg.size() < 14)
        return;
    const ByteReader r(msg);
    GameHud* hud = _session.Hud.Get();
    if (const uint16_t result = r.U16At(8); result != 0) {
        _session.Say(result < std::size(SpinReasons) ? "Draw Lots: " + std::string(SpinReasons[result])
                                                     : fmt::format("Draw Lots failed ({}).", result));
        return;
    }
    PlayerState& state = _session.State;
    int spins = 1;
    if (msg.size() > 67)
        spins = std::clamp<int>(r.U16At(66), 1, 10);
    if (msg.size() > 75) {
        state.DrawLotsSpinCount = r.I32At(68);
        state.DrawLotsPity = r.I32At(72);
    }
    std::vector<int> slots;
    std::vector<std::string> labels;
    if (spins >= 2 && r.Holds(76, 4 * static_cast<int64_t>(spins))) {
        for (int i = 0; i < spins; ++i) {
            const int32_t slot = r.I32At(76 + 4 * static_cast<int64_t>(i));
            if (slot > 7)
                break;
            slots.push_back(slot);
            labels.push_back(PrizeLabel(slot));
        }
    }
    std::string joined;
    for (size_t i = 0; i < slots.size(); ++i)
        joined += (i ? "," : "") + std::to_string(slots[i]);
    Log::Info("[LIVE] DRAW_LOTS_SPIN_FB len={} nTimes={} slots=[{}]", msg.size(), spins, joined);
    if (slots.empty()) {
        slots.push_back(r.I32At(10));
        labels.push_back(PrizeLabel(slots.back()));
    }
    if (!hud)
        return;
    if (slots.size() == 1) {
        hud->AddSystem("You won " + RichText::Escape(labels.front()) + "!");
    } else {
        std::string list;
        for (size_t i = 0; i < labels.size(); ++i)
            list += (i ? ", " : "") + RichText::Escape(labels[i]);
        hud->AddSystem(fmt::format("You won {}×: {}!", labels.size(), list));
    }
    hud->Lots().BeginDrawLotsSpin(slots, labels);
}

void Extras::OnRanking(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    const ByteReader r(msg);
    const int count = std::min<int>(16, r.U16At(8));
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        const int64_t at = 68 * static_cast<int64_t>(i);
        if (!r.Holds(0, 47 + at))
            break;
        const std::string name = WireText(r, 14 + at, 33, true);
        if (name.empty())
            continue;
        const int kills = r.Holds(56 + at, 2) ? r.U16At(56 + at) : 0;
        std::string line = fmt::format("{}. {}", lines.size() + 1, name);
        if (kills > 0)
            line += fmt::format("  {} kills", kills);
        lines.push_back(std::move(line));
    }
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    std::string text;
    if (lines.empty()) {
        text = fmt::format("PvP ranking · {}", count);
    } else if (lines.size() > 3) {
        text = fmt::format("{} … +{}", lines.front(), lines.size() - 1);
    } else {
        for (size_t i = 0; i < lines.size(); ++i)
            text += (i ? "  " : "") + lines[i];
    }
    hud->Info().SetEvent(text);
}

} // namespace qel
