#pragma once

#include "base/Bytes.h"
#include "base/Task.h"
#include "base/TaskRunner.h"
#include "model/PlayerRecords.h"
#include "session/social/InspectMessages.h"

#include <memory>
#include <optional>

namespace qel {

class CrowActor;
class SessionContext;

/// Inspecting another player, and the player's own detailed stats, which only the same request can give. The
/// server takes one character-information request at a time and answers one made too soon with a cool-down;
/// an inspect then retries once. The own record is kept fresh in the background while the menu shows it.
/// Times are unscaled seconds; the retry waits real seconds.
class Inspect {
public:
    /// No request before this long after the last one, or after a cool-down answer.
    static constexpr float AskGap = 5.2f;
    static constexpr float CoolDownGap = 1.6f;
    /// The shortest reply read, and the whole reply.
    static constexpr size_t MinReply = ReqCharInfoFbMsg::MinSheet, FullReply = ReqCharInfoFbMsg::FullSheet;
    static constexpr std::array<std::string_view, 3> SchoolTitles = ReqCharInfoFbMsg::SchoolTitles;

    explicit Inspect(SessionContext& session);

    void RequestInspect(const CrowActor* pc);
    /// The inspect window's refresh of `gaeaId`.
    void RefreshInspect(uint32_t gaeaId);
    void ClearInspectPending();
    void NoteCharInfoAsk();
    /// Marks the own record stale; called whenever the server changes the player's stats or gear.
    void InvalidateSelfStats();
    /// Once a frame, after the session's tick.
    void TickSelfStats();

    /// The own record; null until the server sent one.
    const InspectInfo* SelfStats() const { return _self.get(); }
    bool SelfStatsStale() const { return _selfDirty || _selfPending; }
    /// The last other player inspected; null before.
    const InspectInfo* Inspected() const { return _inspected.get(); }
    /// How many sheets were put up in the inspect window.
    uint32_t Shown() const { return _shown; }
    bool InspectPending() const { return _pending; }

    /// Reads a success reply; throws InvalidData when it is shorter than MinReply.
    static InspectInfo ReadCharInfo(ByteSpan msg);

private:
    void OnCharInfoFb(const ReqCharInfoFbMsg& msg);
    bool TakeSelfStats(std::shared_ptr<InspectInfo> info);
    bool Mine(const InspectInfo& info) const;
    Task<> RetryInspectAfterDelay(uint32_t gaeaId);
    void Send(uint32_t gaeaId) const;
    void Show(std::shared_ptr<InspectInfo> info);
    void Refresh();
    void System(std::string_view text) const;

    SessionContext& _session;
    bool _pending = false;
    float _pendingSince = 0;
    uint32_t _target = 0;
    bool _retryQueued = false;
    TaskHandle _retry;
    float _readyAt = 0;
    std::shared_ptr<InspectInfo> _self;
    std::shared_ptr<InspectInfo> _inspected;
    uint32_t _shown = 0;
    bool _selfDirty = true;
    bool _selfPending = false;
    float _selfPendingSince = 0;
    float _selfNextAt = 0;
    float _selfAt = 0;
};

} // namespace qel
