/*
 * Two kinds of character-information request go out here, inspects of other players and background
 * refreshes of the own record, and one reply handler sorts the answers. The _pending and
 * _selfPending flags say which kind is waiting, and an inspect takes precedence by clearing
 * _selfPending. TickSelfStats sends the own request once the record is missing, dirty or old and
 * no other request is in the way. Replies end up in _self or _inspected, and the views are then
 * marked for redrawing. A cool-down answer to an inspect starts a delayed task that sends it
 * again.
 */
#include "session/social/Inspect.h"

#include "base/Log.h"
#include "base/RichText.h"
#include "base/Text.h"
#include "base/Time.h"
#include "gamedata/CrowInfo.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "world/CrowActor.h"

namespace qel {
namespace {

/// An inspect of another player blocks the own refresh at most this long.
constexpr float InspectBlocks = 6;
/// A self request unanswered this long is given up.
constexpr float SelfGiveUp = 2.5f;
// TickSelfStats waits for this gap and for _readyAt, so after an ordinary request the 5.2 seconds
// of AskGap decide.
constexpr float SelfGap = 0.6f;
/// The own record counts as old after this long.
constexpr float SelfMaxAge = 20;
/// A self request pending longer than this is forgotten when the record goes stale.
constexpr float SelfForget = 0.35f;

} // namespace

Inspect::Inspect(SessionContext& session) : _session(session)
{
    session.Messages.On(this, &Inspect::OnCharInfoFb);
}

InspectInfo Inspect::ReadCharInfo(ByteSpan msg)
{
    // ReadSheet reads most of its fixed offsets without a check of its own, so the length has to
    // be tested first.
    if (msg.size() < MinReply)
        throw InvalidData("character info reply too short");
    ByteReader r(msg);
    return ReqCharInfoFbMsg::ReadSheet(r);
}

void Inspect::RequestInspect(const CrowActor* pc)
{
    // Zero also means "no target" in _target, and the cool-down branch wouldn't retry it.
    if (!pc || pc->GlobId == 0)
        return;
    if (!_session.Login()) {
        System("Not connected.");
        return;
    }
    const float now = Time::Unscaled();
    // Forgets a waiting own request. If its reply still comes, TakeSelfStats declines it and the
    // inspect goes on waiting.
    _selfPending = false;
    _pending = true;
    _pendingSince = now;
    _retryQueued = false;
    _target = pc->GlobId;
    _retry.Stop();
    // An inspect goes out at once, whatever _readyAt says; these two times only hold back the own
    // refresh.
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
    // Only marks the record; TickSelfStats sends the request. Clearing _selfNextAt lifts the short
    // gap, but _readyAt still applies.
    _selfDirty = true;
    _selfNextAt = 0;
    // A request 0.2 seconds old is kept and its reply counts as fresh. One 0.5 seconds old is
    // forgotten, so its reply is ignored and the tick asks again.
    if (_selfPending && Time::Unscaled() - _selfPendingSince > SelfForget)
        _selfPending = false;
    Refresh();
}

void Inspect::OnCharInfoFb(const ReqCharInfoFbMsg& msg)
{
    using Reply = ReqCharInfoFbMsg;
    const float now = Time::Unscaled();
    if (msg.Result == Reply::CoolingDown) {
        _readyAt = now + CoolDownGap;
        // Without an inspect waiting, the answer belongs to the own request. _selfDirty is still
        // set, so the tick asks again after CoolDownGap.
        if (!_pending) {
            _selfPending = false;
        } else if (!_retryQueued && _target != 0) {
            // Set while a retry waits. Another cool-down answer in that time takes the last
            // branch, which stops the retry and ends the inspect.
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
    if (msg.Result == Reply::Refused) {
        if (_pending) {
            ClearInspectPending();
            System("You can't inspect that player.");
        } else if (_selfPending) {
            // The player didn't ask for the background refresh, so its refusal shows no message.
            _selfPending = false;
        } else {
            System("You can't inspect that player.");
        }
        return;
    }
    if (msg.Result != Reply::Success)
        return;
    // A success too short for a sheet ends both kinds of request, as nothing in it tells whose it
    // was.
    if (!msg.Sheet) {
        _session.Warnings.Write(ReqCharInfoFbMsg::Type, "[LIVE] CHARINFO_FB is {} bytes, expected >= {} (full {})",
                                msg.Length, MinReply, FullReply);
        if (_pending) {
            ClearInspectPending();
            System("Couldn't read that player's info.");
        }
        _selfPending = false;
        return;
    }
    auto info = std::make_shared<InspectInfo>(*msg.Sheet);
    const bool mine = Mine(*info);
    if (_pending && !mine) {
        ClearInspectPending();
        Show(std::move(info));
        return;
    }
    // TakeSelfStats gets its own copy of the pointer, so info can still be read after the call. An
    // own sheet that nobody waits for is dropped, and so is one with id 0 that doesn't match by
    // name.
    if (TakeSelfStats(info) || mine || info->GaeaId == 0)
        return;
    // Reached by another player's sheet when no inspect is pending any more, such as a reply that
    // came after the wait ran out; it's still shown.
    ClearInspectPending();
    Show(std::move(info));
}

bool Inspect::Mine(const InspectInfo& info) const
{
    // A sheet without an id is matched by name, ignoring case; a missing name counts as empty.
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
    // The age limit runs from the reply's arrival, not from the request.
    _selfAt = Time::Unscaled();
    Refresh();
    return true;
}

Task<> Inspect::RetryInspectAfterDelay(uint32_t gaeaId)
{
    co_await WaitRealSeconds(CoolDownGap);
    _retryQueued = false;
    // The player may have left during the wait, so the actor is looked up again before anything is
    // sent.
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
    // A clean record is left to age while neither tab is open. A missing or dirty one is fetched
    // even with the menu closed.
    if (_self && !_selfDirty && !shown)
        return;
    const float now = Time::Unscaled();
    if (_pending) {
        // An unanswered inspect holds the own refresh back for 6 seconds, then is dropped so that
        // it can't block for good.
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
        // A record received at 100 seconds turns dirty once the clock passes 120. _selfDirty then
        // stays set until a reply is taken, so a lost request is repeated.
        if (!_self || now - _selfAt <= SelfMaxAge)
            return;
        _selfDirty = true;
    }
    if (now < _selfNextAt || now < _readyAt)
        return;
    _selfPending = true;
    _selfPendingSince = now;
    _selfNextAt = now + SelfGap;
    // A request sent at 100 seconds allows the next at 105.2, unless a cool-down answer resets the
    // time.
    _readyAt = now + AskGap;
    Send(me);
}

void Inspect::Send(uint32_t gaeaId) const
{
    _session.Send(ReqCharInfoGaeaMsg{.GaeaId = gaeaId});
}

void Inspect::Show(std::shared_ptr<InspectInfo> info)
{
    _inspected = std::move(info);
    _session.Mark(View::MenuStats);
    // Counts up even when the same player is shown again.
    ++_shown;
    _session.Mark(View::Inspect);
}

void Inspect::Refresh()
{
    _session.Mark(View::MenuStats);
    _session.Mark(View::Inspect);
}

void Inspect::System(std::string_view text) const
{
    _session.Say(text);
}

} // namespace qel
