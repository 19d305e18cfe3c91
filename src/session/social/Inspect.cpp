#include "session/social/Inspect.h"
#include "session/social/Guarded.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/GameEncoding.h"
#include "base/Log.h"
#include "base/RichText.h"
#include "base/Text.h"
#include "base/Time.h"
#include "gamedata/CrowInfo.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/social/Friends.h"
#include "session/social/Party.h"
#include "ui/hud/GameHud.h"
#include "world/CrowActor.h"

#include <bit>

namespace qel {
namespace {

constexpr int32_t Refused = 1, CoolingDown = 2, Success = 3;
constexpr size_t NameWidth = 33;
constexpr size_t SlotsAt = 124, SlotSize = 80, SlotCount = 20;
/// A worn slot is read only when this much of it is in the message.
constexpr size_t SlotLeast = 40;
/// An inspect of another player blocks the own refresh at most this long.
constexpr float InspectBlocks = 6;
/// A self request unanswered this long is given up.
constexpr float SelfGiveUp = 2.5f;
constexpr float SelfGap = 0.6f;
/// The own record counts as old after this long.
constexpr float SelfMaxAge = 20;
/// A self request pending longer than this is forgotten when the record goes stale.
constexpr float SelfForget = 0.35f;

std::string TextAt(ByteSpan msg, size_t at)
{
    return GameEncoding::DecodeToNul(msg.subspan(at, std::min(NameWidth, msg.size() - at)));
}

} // namespace

Inspect::Inspect(SessionContext& session) : _session(session)
{
    session.Messages.On(NetConstants::GctrlReqCharInfoFb, this, &Inspect::OnCharInfoFb);
}

InspectInfo Inspect::ReadCharInfo(ByteSpan msg)
{
    if (msg.size() < MinReply)
        throw InvalidData("character info reply too short");
    ByteReader r(msg);
    InspectInfo info;
    info.GaeaId = r.U32At(16);
    info.Name = TextAt(msg, 20);
    const uint32_t classBits = r.U32At(56);
    const bool single = classBits != 0 && std::has_single_bit(classBits) && std::countr_zero(classBits) < 16;
    const size_t classIndex = single ? static_cast<size_t>(std::countr_zero(classBits)) : 1;
    info.ClassName = classIndex < GameHud::ClassNames.size() ? std::string(GameHud::ClassNames[classIndex]) : "";
    const uint16_t school = r.U16At(60);
    info.School = school < SchoolTitles.size() ? std::string(SchoolTitles[school]) : "";
    info.Level = r.U16At(68);
    info.Reborn = r.U16At(70);
    info.Club = TextAt(msg, 72);
    info.DmgLow = r.U16At(108);
    info.DmgHigh = r.U16At(110);
    info.Hp = r.U16At(112);
    info.Mp = r.U16At(114);
    info.Sp = r.U16At(116);
    const size_t slots = std::min<size_t>(SlotCount * SlotSize, msg.size() - SlotsAt) / SlotSize;
    for (size_t k = 0; k < slots; ++k) {
        const size_t at = SlotsAt + SlotSize * k;
        if (msg.size() - at < SlotLeast)
            break;
        const uint32_t id = r.U32At(static_cast<int64_t>(at));
        if (id == 0 || id == 0xFFFFFFFF)
            continue;
        auto item = std::make_shared<InvItem>();
        item->Raw.assign(msg.begin() + at, msg.begin() + at + InvItem::ItemCustomBytes);
        item->Id = id;
        item->Disguise = r.U32At(static_cast<int64_t>(at + 4));
        item->Count = r.U16At(static_cast<int64_t>(at + 32));
        item->DamageGrade = r.U8At(static_cast<int64_t>(at + 37));
        item->DefenseGrade = r.U8At(static_cast<int64_t>(at + 38));
        info.Items[k] = std::move(item);
    }
    int32_t* stats[] = {&info.Pow, &info.Str, &info.Spi, &info.Dex, &info.Int, &info.Sta};
    for (size_t i = 0; i < std::size(stats); ++i)
        *stats[i] = r.U16At(static_cast<int64_t>(1724 + 2 * i));
    info.Pa = r.U16At(1736);
    info.Sa = r.U16At(1738);
    info.Ma = r.U16At(1740);
    for (size_t i = 0; i < info.Resist.size(); ++i)
        info.Resist[i] = r.I16At(static_cast<int64_t>(1742 + 2 * i));
    info.Def = r.Holds(1752, 4) ? r.I32At(1752) : 0;
    info.Hit = r.Holds(1756, 4) ? r.I32At(1756) : 0;
    info.Avoid = r.Holds(1760, 4) ? r.I32At(1760) : 0;
    info.StatsPrivate = r.Holds(1765, 1) && r.U8At(1765) != 0;
    info.Badge = msg.size() >= 1767 ? TextAt(msg, 1766) : "";
    return info;
}

void Inspect::RequestInspect(const CrowActor* pc)
{
    if (!pc || pc->GlobId == 0)
        return;
    if (!_session.Login()) {
        System("Not connected.");
        return;
    }
    const float now = Time::Unscaled();
    _selfPending = false;
    _pending = true;
    _pendingSince = now;
    _retryQueued = false;
    _target = pc->GlobId;
    _retry.Stop();
    _selfNextAt = now + AskGap;
    _readyAt = now + AskGap;
    System("Inspecting " + RichText::Escape(pc->Info ? pc->Info->Name() : "player") + "…");
    Send(_target);
}

void Inspect::RefreshInspect(uint32_t gaeaId)
{
    const CrowActor* pc = _session.Actors.CrowById(0, gaeaId);
    if (!pc) {
        System("That player is too far to refresh.");
        return;
    }
    _readyAt = 0;
    ClearInspectPending();
    RequestInspect(pc);
}

void Inspect::ClearInspectPending()
{
    _pending = false;
    _target = 0;
    _retryQueued = false;
    _retry.Stop();
}

void Inspect::NoteCharInfoAsk()
{
    _readyAt = Time::Unscaled() + AskGap;
}

void Inspect::InvalidateSelfStats()
{
    _selfDirty = true;
    _selfNextAt = 0;
    if (_selfPending && Time::Unscaled() - _selfPendingSince > SelfForget)
        _selfPending = false;
    Refresh();
}

void Inspect::OnCharInfoFb(ByteSpan msg)
{
    if (msg.size() <= 12)
        return;
    const int32_t result = ByteReader(msg).I32At(8);
    const float now = Time::Unscaled();
    if (result == CoolingDown) {
        _readyAt = now + CoolDownGap;
        if (!_pending) {
            _selfPending = false;
        } else if (!_retryQueued && _target != 0) {
            _retryQueued = true;
            System("Inspect cooling down — retrying…");
            _retry.Stop();
            _retry = _session.StartTask(RetryInspectAfterDelay(_target));
        } else {
            ClearInspectPending();
            System("Wait a moment before inspecting again.");
        }
        return;
    }
    if (result == Refused) {
        if (_pending) {
            ClearInspectPending();
            System("You can't inspect that player.");
        } else if (_selfPending) {
            _selfPending = false;
        } else {
            System("You can't inspect that player.");
        }
        return;
    }
    if (result != Success)
        return;
    if (msg.size() < MinReply) {
        Log::Warning("[LIVE] CHARINFO_FB is {} bytes, expected >= {} (full {})", msg.size(), MinReply, FullReply);
        if (_pending) {
            ClearInspectPending();
            System("Couldn't read that player's info.");
        }
        _selfPending = false;
        return;
    }
    auto info = std::make_shared<InspectInfo>(ReadCharInfo(msg));
    const bool mine = Mine(*info);
    if (_pending && !mine) {
        ClearInspectPending();
        Show(std::move(info));
        return;
    }
    if (TakeSelfStats(info) || mine || info->GaeaId == 0)
        return;
    ClearInspectPending();
    Show(std::move(info));
}

bool Inspect::Mine(const InspectInfo& info) const
{
    if (info.GaeaId != 0)
        return info.GaeaId == _session.Actors.MyGaeaId;
    return EqualsIgnoreCase(info.Name.value_or(""), _session.State.Name);
}

bool Inspect::TakeSelfStats(std::shared_ptr<InspectInfo> info)
{
    if (!_selfPending || !Mine(*info))
        return false;
    _selfDirty = false;
    _selfPending = false;
    _self = std::move(info);
    _selfAt = Time::Unscaled();
    Refresh();
    return true;
}

Task<> Inspect::RetryInspectAfterDelay(uint32_t gaeaId)
{
    co_await WaitRealSeconds(CoolDownGap);
    _retryQueued = false;
    if (!_session.Actors.CrowById(0, gaeaId)) {
        ClearInspectPending();
        System("That player is too far to inspect.");
        co_return;
    }
    _selfPending = false;
    _pending = true;
    _pendingSince = Time::Unscaled();
    _target = gaeaId;
    NoteCharInfoAsk();
    Send(gaeaId);
}

void Inspect::TickSelfStats()
{
    const uint32_t me = _session.Actors.MyGaeaId;
    if (me == 0 || !_session.Login())
        return;
    // The own stats show on the Character and the Stats tab; age them out while either is open.
    const MenuPort* menu = _session.Menu;
    const bool shown =
        menu && menu->IsOpen() && (menu->CurrentTab() == MenuTab::Character || menu->CurrentTab() == MenuTab::Stats);
    if (_self && !_selfDirty && !shown)
        return;
    const float now = Time::Unscaled();
    if (_pending) {
        if (now - _pendingSince <= InspectBlocks)
            return;
        ClearInspectPending();
    }
    if (_selfPending) {
        if (now - _selfPendingSince <= SelfGiveUp)
            return;
        _selfPending = false;
    }
    if (!SelfStatsStale()) {
        if (!_self || now - _selfAt <= SelfMaxAge)
            return;
        _selfDirty = true;
    }
    if (now < _selfNextAt || now < _readyAt)
        return;
    _selfPending = true;
    _selfPendingSince = now;
    _selfNextAt = now + SelfGap;
    _readyAt = now + AskGap;
    Send(me);
}

void Inspect::Send(uint32_t gaeaId) const
{
    LoginClient* login = _session.Login();
    if (!login)
        return;
    ByteWriter body;
    body.U32(gaeaId);
    login->SendAgent(PacketIO::WithHeader(NetConstants::GctrlReqCharInfoGaea, body.Data()));
}

void Inspect::Show(std::shared_ptr<InspectInfo> info)
{
    _inspected = std::move(info);
    _session.RefreshMenu();
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    InspectWindow::Actions actions{
        .AddFriend = Guarded(_session, [this](const std::string& name) { _session.Get<Friends>().AddFriend(name); }),
        .InviteParty = Guarded(_session, [this](uint32_t gaeaId) { _session.Get<Party>().InviteParty(gaeaId); }),
        .Refresh = Guarded(_session, [this](uint32_t gaeaId) { RefreshInspect(gaeaId); }),
    };
    hud->ShowInspect(*_inspected, MineNow(), std::move(actions));
}

InspectWindow::Mine Inspect::MineNow() const
{
    return InspectWindow::Mine::From(&_session.State, &_session.Worn,
                                     _self ? std::optional<InspectInfo>(*_self) : std::nullopt);
}

void Inspect::Refresh() const
{
    _session.RefreshMenu();
    if (GameHud* hud = _session.Hud.Get())
        hud->RefreshInspectIfOpen(MineNow());
}

void Inspect::System(std::string_view text) const
{
    if (GameHud* hud = _session.Hud.Get())
        hud->AddSystem(text);
}

} // namespace qel
