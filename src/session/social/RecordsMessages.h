#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

#include <array>
#include <string>
#include <vector>

namespace qel {

/// One activity or codex entry's progress.
struct RecordProgress {
    static constexpr int CodexSlots = 5;
    static constexpr int64_t ActivityBytes = 20, CodexBytes = 80;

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

    /// A record at `at`: 20 bytes for an activity, 80 for a codex entry with its requirements.
    void Read(const ByteReader& r, int64_t at, bool codex)
    {
        Id = r.U32At(at);
        Type = r.I32At(at + 4);
        Now = r.U32At(at + 12);
        Max = r.U32At(at + 16);
        if (!codex)
            return;
        for (size_t i = 0; i < Items.size(); ++i) {
            const auto k = static_cast<int64_t>(i);
            Items[i] = {.ItemId = r.U32At(at + 20 + 4 * k),
                        .Value = r.U32At(at + 40 + 4 * k),
                        .Count = r.U16At(at + 60 + 2 * k),
                        .Grade = r.U16At(at + 70 + 2 * k)};
        }
    }
};

/// A counted list of records from 12 on, read while a whole record fits.
template <int32_t MessageType, bool Codex>
struct RecordListMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 12;

    std::vector<RecordProgress> Records;

    void Read(ByteReader& r)
    {
        const int64_t size = Codex ? RecordProgress::CodexBytes : RecordProgress::ActivityBytes;
        const uint32_t count = r.U32At(8);
        int64_t at = 12;
        for (uint32_t i = 0; i < count && r.Holds(at, size); ++i, at += size)
            Records.emplace_back().Read(r, at, Codex);
    }
};
/// 2495 and 2496: the activities in progress and done.
using LobbyCharActivityProgMsg = RecordListMsg<NetConstants::LobbyCharActivityProg, false>;
using LobbyCharActivityDoneMsg = RecordListMsg<NetConstants::LobbyCharActivityDone, false>;
/// 2594 and 2595: the codex entries in progress and done.
using LobbyCharCodexProgMsg = RecordListMsg<NetConstants::LobbyCharCodexProg, true>;
using LobbyCharCodexDoneMsg = RecordListMsg<NetConstants::LobbyCharCodexDone, true>;

/// One record at 8.
template <int32_t MessageType, bool Codex>
struct RecordMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 8 + (Codex ? RecordProgress::CodexBytes : RecordProgress::ActivityBytes);

    RecordProgress Record;

    void Read(ByteReader& r) { Record.Read(r, 8, Codex); }
};
/// 4687: an activity's progress.
using ActivityUpdateMsg = RecordMsg<NetConstants::GctrlActivityUpdate, false>;
/// 4688: an activity is complete.
using ActivityCompleteMsg = RecordMsg<NetConstants::GctrlActivityComplete, false>;
/// 5745: a codex entry's progress.
using CodexUpdateMsg = RecordMsg<NetConstants::GctrlCodexUpdate, true>;
/// 5746: a codex entry is complete.
using CodexCompleteMsg = RecordMsg<NetConstants::GctrlCodexComplete, true>;

/// Someone completed a record: the player's name, then the record's text to the end.
template <int32_t MessageType>
struct RecordNotifyMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 42;

    std::string Name;
    std::string Text;

    void Read(ByteReader& r)
    {
        Name = r.CStrAt(8, 33);
        Text = r.CStrAt(41, r.Size() - 41);
    }
};
/// 4690: an activity of another player.
using ActivityNotifyClientMsg = RecordNotifyMsg<NetConstants::GctrlActivityNotifyClient>;
/// 5748: a codex entry of another player.
using CodexNotifyClientMsg = RecordNotifyMsg<NetConstants::GctrlCodexNotifyClient>;

/// 4691: wears the title of an activity; all ones takes it off.
struct CharacterBadgeChangeMsg {
    static constexpr int32_t Type = NetConstants::GctrlCharacterBadgeChange;
    static constexpr Channel Link = Channel::Field;

    uint32_t ActivityId = 0;

    void Write(ByteWriter& w) const { w.U32(ActivityId); }
};

/// 4692: the title change's result; 2 with the title now worn, empty when the message ends before it.
struct CharacterBadgeChangeFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlCharacterBadgeChangeFb;
    static constexpr size_t MinSize = 12;
    static constexpr int32_t Changed = 2, AlreadyWorn = 1;

    int32_t Result = 0;
    std::string Badge;

    void Read(ByteReader& r)
    {
        Result = r.I32At(8);
        if (r.Size() >= 45)
            Badge = r.CStrAt(12, 33);
    }
};

/// 5749: registers a bag item for a codex requirement.
struct RegisterCodexMsg {
    static constexpr int32_t Type = NetConstants::GctrlRegisterCodex;
    static constexpr Channel Link = Channel::Field;

    uint32_t ItemId = 0;
    uint32_t CodexId = 0;
    uint16_t Grade = 0;
    uint16_t Count = 0;

    void Write(ByteWriter& w) const { w.U32(ItemId).U32(CodexId).U16(Grade).U16(Count); }
};

/// A reply that is one result at 8.
template <int32_t MessageType>
struct RecordResultMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 12;

    int32_t Result = 0;

    void Read(ByteReader& r) { Result = r.I32At(8); }
};
/// 5750: the codex registration's result.
using RegisterCodexFbMsg = RecordResultMsg<NetConstants::GctrlRegisterCodexFb>;

/// A u32 at 8.
template <int32_t MessageType>
struct RecordCountMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 12;

    uint32_t Value = 0;

    void Read(ByteReader& r) { Value = r.U32At(8); }
};
/// 5736: the daily login streak.
using DailyLoginUpdateMsg = RecordCountMsg<NetConstants::GctrlDailyLoginUpdate>;
/// 5755: the battle pass's experience.
using UpdateBattlePassExpMsg = RecordCountMsg<NetConstants::GctrlUpdateBattlePassExp>;

/// 5739: seconds until the daily reward's day runs out.
struct DailyLoginNotifyClientMsg {
    static constexpr int32_t Type = NetConstants::GctrlDailyLoginNotifyClient;
    static constexpr size_t MinSize = 12;

    float Seconds = 0;

    void Read(ByteReader& r) { Seconds = r.F32At(8); }
};

/// 5740: claims a day's reward.
struct ReqDailyLoginRewardClaimMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqDailyLoginRewardClaim;
    static constexpr Channel Link = Channel::Agent;

    uint32_t Day = 0;

    void Write(ByteWriter& w) const { w.U32(Day); }
};

/// 5758: claims a battle pass level's reward, free or premium.
struct ReqBattlePassRewardClaimMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqBattlePassRewardClaim;
    static constexpr Channel Link = Channel::Agent;

    uint32_t Level = 0;
    bool Premium = false;

    void Write(ByteWriter& w) const { w.U32(Level).U8(Premium ? 1 : 0); }
};

/// A claim's reply: the item at 8, the result at 12.
template <int32_t MessageType>
struct ClaimFbMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 16;

    uint32_t ItemId = 0;
    int32_t Result = 0;

    void Read(ByteReader& r)
    {
        ItemId = r.U32At(8);
        Result = r.I32At(12);
    }
};
/// 5741: the daily reward's claim.
using ReqDailyLoginRewardClaimFbMsg = ClaimFbMsg<NetConstants::GctrlReqDailyLoginRewardClaimFb>;
/// 5759: the battle pass reward's claim.
using ReqBattlePassRewardClaimFbMsg = ClaimFbMsg<NetConstants::GctrlReqBattlePassRewardClaimFb>;

/// 5756: the battle pass's level, and whether it was just reached.
struct UpdateBattlePassLevelMsg {
    static constexpr int32_t Type = NetConstants::GctrlUpdateBattlePassLevel;
    static constexpr size_t MinSize = 12;

    uint32_t Level = 0;
    bool Reached = false;

    void Read(ByteReader& r)
    {
        Level = r.U32At(8);
        Reached = r.Holds(12, 1) && r.U8At(12) != 0;
    }
};

/// 5757: which rewards of a level were claimed.
struct ReqBattlePassRewardDataMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqBattlePassRewardData;
    static constexpr size_t MinSize = 14;

    uint32_t Level = 0;
    bool Free = false;
    bool Premium = false;

    void Read(ByteReader& r)
    {
        Level = r.U32At(8);
        Free = r.U8At(12) != 0;
        Premium = r.U8At(13) != 0;
    }
};

/// 5761: whether the premium pass is unlocked.
struct ReqBattlePassPremiumCardFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqBattlePassPremiumCardFb;
    static constexpr size_t MinSize = 13;

    bool Premium = false;

    void Read(ByteReader& r) { Premium = r.U8At(12) != 0; }
};

} // namespace qel
