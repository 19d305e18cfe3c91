#pragma once

#include "base/Signal.h"
#include "session/social/RecordsMessages.h"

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
    using RecordProgress = qel::RecordProgress;
    static constexpr int CodexSlots = RecordProgress::CodexSlots;
    using RecordMap = std::map<uint32_t, RecordProgress>;
    struct Claims {
        bool Free = false;
        bool Premium = false;
    };

    /// Each of the four record lists keeps this many entries: more than the game's tables hold.
    static constexpr size_t MaxRecords = 1000;
    /// The highest battle pass level that the screen lists and that a claim is kept for.
    static constexpr uint32_t MaxBattlePassLevel = 200;
    /// A longer streak is shown as this many days.
    static constexpr uint32_t MaxDailyStreak = 9999;
    static constexpr float SecondsADay = 86400;

    explicit Records(SessionContext& session);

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
    template <class M>
    void OnList(const M& msg);
    void OnActivityUpdate(const ActivityUpdateMsg& msg);
    void OnActivityComplete(const ActivityCompleteMsg& msg);
    void OnNotify(const ActivityNotifyClientMsg& msg);
    void OnNotify(const CodexNotifyClientMsg& msg);
    void OnBadgeFb(const CharacterBadgeChangeFbMsg& msg);
    void OnCodexUpdate(const CodexUpdateMsg& msg);
    void OnCodexComplete(const CodexCompleteMsg& msg);
    void OnRegisterCodexFb(const RegisterCodexFbMsg& msg);
    void OnDailyLoginUpdate(const DailyLoginUpdateMsg& msg);
    void OnDailyLoginNotify(const DailyLoginNotifyClientMsg& msg);
    void OnDailyClaimFb(const ReqDailyLoginRewardClaimFbMsg& msg);
    void OnBattlePassExp(const UpdateBattlePassExpMsg& msg);
    void OnBattlePassLevel(const UpdateBattlePassLevelMsg& msg);
    void OnBattlePassRewardData(const ReqBattlePassRewardDataMsg& msg);
    void OnBattlePassClaimFb(const ReqBattlePassRewardClaimFbMsg& msg);
    void OnBattlePassPremium(const ReqBattlePassPremiumCardFbMsg& msg);
    /// A claim reply: the item received, or the reason it was not.
    void ClaimFb(uint32_t itemId, int32_t result, int32_t okCode, std::string_view title,
                 std::span<const std::string_view> reasons);
    void Refresh();

    SessionContext& _session;
};

} // namespace qel
