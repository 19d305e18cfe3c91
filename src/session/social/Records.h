#pragma once

#include "base/Bytes.h"
#include "base/Signal.h"

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace qel {

class SessionContext;

/// Long-running progress that the server keeps for the character: student records (activities, each granting
/// a title when complete), the codex (entries completed by registering items), the daily login reward and the
/// battle pass. The server sends the lists, then updates; the records and rewards screens read them and call
/// the requests here. Claims go on the agent link, the badge and codex registration on the field link.
class Records {
public:
    static constexpr int64_t ActivityBytes = 20, CodexBytes = 80;
    static constexpr int CodexSlots = 5;

    /// One activity or codex entry's progress.
    struct RecordProgress {
        struct Slot {
            uint32_t ItemId = 0;
            /// Non-zero once the item is registered.
            uint32_t Value = 0;
            uint16_t Count = 0;
            uint16_t Grade = 0;
        };
        uint32_t Id = 0;
        int32_t Type = 0;
        uint32_t Now = 0;
        uint32_t Max = 0;
        /// Codex requirements; zero for activities.
        std::array<Slot, CodexSlots> Items{};
    };
    using RecordMap = std::map<uint32_t, RecordProgress>;
    struct Claims {
        bool Free = false;
        bool Premium = false;
    };

    explicit Records(SessionContext& session);

    static RecordProgress ReadRecord(ByteSpan msg, int64_t at, bool codex);
    /// A counted list from 12 into `into`, by id; shorter than 12 bytes is ignored.
    static void ReadRecordList(ByteSpan msg, RecordMap& into, bool codex);

    void SetBadge(uint32_t activityId);
    /// Registers the bag's item for slot 0..4 of a codex entry in progress, when the bag has one good enough.
    void RegisterCodexItem(uint32_t codexId, int slot);
    void ClaimDailyReward(int32_t day);
    void ClaimBattlePassReward(int32_t level, bool premium);

    RecordMap ActivityProg, ActivityDone, CodexProg, CodexDone;
    /// The worn title.
    std::string Badge;
    int32_t DailyStreak = 0;
    /// Game time at which the server's announced wait runs out.
    float DailyRemainAt = 0;
    int32_t BattlePassLevel = 0;
    uint32_t BattlePassExp = 0;
    bool BattlePassPremium = false;
    std::map<uint32_t, Claims> BattlePassClaims;
    /// Something the records or rewards screens show changed.
    Signal<> Changed;

private:
    void OnActivityUpdate(ByteSpan msg);
    void OnActivityComplete(ByteSpan msg);
    void OnNotify(ByteSpan msg);
    void OnBadgeFb(ByteSpan msg);
    void OnCodexUpdate(ByteSpan msg);
    void OnCodexComplete(ByteSpan msg);
    void OnRegisterCodexFb(ByteSpan msg);
    void OnBattlePassLevel(ByteSpan msg);
    void OnBattlePassPremium(ByteSpan msg);
    /// A claim reply: the item received, or the reason it was not.
    void ClaimFb(ByteSpan msg, int32_t okCode, std::string_view title, std::span<const std::string_view> reasons);
    void Refresh();

    SessionContext& _session;
};

} // namespace qel
