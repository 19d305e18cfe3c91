#include "session/core/Vitals.h"

#include "base/ByteReader.h"
#include "base/Math.h"
#include "base/NumberFormat.h"
#include "engine/widgets/RectTransform.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/core/HudBinding.h"
#include "session/items/SellQueue.h"
#include "ui/hud/GameHud.h"

namespace qel {
namespace {

// Each update has a fixed size; a shorter one is ignored.
constexpr size_t StateSize = 20;
constexpr size_t ExpSize = 16;
constexpr size_t MoneySize = 16;
constexpr size_t SpSize = 10;
constexpr size_t SkpSize = 12;

ByteReader Payload(ByteSpan message)
{
    ByteReader r(message);
    r.Seek(8);
    return r;
}

} // namespace

Vitals::Vitals(SessionContext& session) : _session(session)
{
    session.Messages.On(NetConstants::GctrlUpdateState, this, &Vitals::OnUpdateState);
    session.Messages.On(NetConstants::GctrlUpdateExp, this, &Vitals::OnUpdateExp);
    session.Messages.On(NetConstants::GctrlUpdateMoney, this, &Vitals::OnUpdateMoney);
    session.Messages.On(NetConstants::GctrlUpdateSp, this, &Vitals::OnUpdateSp);
    session.Messages.On(NetConstants::GctrlUpdateSkp, this, &Vitals::OnUpdateSkp);
}

void Vitals::OnUpdateState(ByteSpan message)
{
    if (message.size() < StateSize)
        return;
    ByteReader r = Payload(message);
    PlayerState& state = _session.State;
    state.HpNow = r.U16();
    state.HpMax = r.U16();
    state.MpNow = r.U16();
    state.MpMax = r.U16();
    state.SpNow = r.U16();
    state.SpMax = r.U16();
    _session.HudBind().RefreshBars();
}

void Vitals::OnUpdateExp(ByteSpan message)
{
    if (message.size() < ExpSize)
        return;
    // A loss (the death penalty) lowers the bar without a word; the maximum stays.
    const int64_t now = Payload(message).I64();
    const std::optional<int64_t> gain = CheckedSub(now, _session.State.ExpNow);
    _session.State.ExpNow = now;
    if (GameHud* hud = _session.Hud.Get(); hud && gain && *gain > 0)
        hud->AddSystem("+" + FormatGrouped(*gain) + " EXP");
    _session.HudBind().RefreshBars();
}

void Vitals::OnUpdateMoney(ByteSpan message)
{
    if (message.size() < MoneySize)
        return;
    const int64_t now = Payload(message).I64();
    // While a sale runs, the sale shows its own takings at its end.
    if (_session.Selling().HoldMoney(now))
        return;
    const std::optional<int64_t> gain = CheckedSub(now, _session.State.Money);
    _session.State.Money = now;
    if (GameHud* hud = _session.Hud.Get(); hud && gain && *gain > 0)
        hud->AddSystem("+" + FormatGrouped(*gain) + " gold");
    _session.RefreshMenu();
}

void Vitals::OnUpdateSp(ByteSpan message)
{
    if (message.size() < SpSize)
        return;
    _session.State.SpNow = Payload(message).U16();
    _session.HudBind().RefreshBars();
}

void Vitals::OnUpdateSkp(ByteSpan message)
{
    if (message.size() < SkpSize)
        return;
    _session.State.SkillPoints = static_cast<int32_t>(Payload(message).U32());
    _session.RefreshMenu();
}

} // namespace qel
