#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace qel {

/// Names in these messages are fixed fields of 33 bytes.
inline constexpr int64_t ExtrasNameWidth = 33;

/// A message that says only that it came.
struct ExtrasSignal {
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};

/// A result code at 8.
struct ExtrasResult {
    static constexpr size_t MinSize = 12;

    int32_t Result = 0;

    void Read(ByteReader& r) { Result = r.I32At(8); }
};

/// A counter's new value at 8, and whether byte 12, where the message has it, asks for a line of it.
struct ExtrasCounter {
    static constexpr size_t MinSize = 12;

    uint32_t Value = 0;
    bool Notice = false;

    void Read(ByteReader& r)
    {
        Value = r.U32At(8);
        Notice = r.Holds(12, 1) && r.U8At(12) != 0;
    }
};

/// 3069: the answer to blocking or unblocking a friend; 1 is done.
struct FriendBlockFbMsg : ExtrasResult {
    static constexpr int32_t Type = NetConstants::GctrlFriendBlockFb;
};

/// 3167: the living points.
struct UpdateLpMsg {
    static constexpr int32_t Type = NetConstants::GctrlUpdateLp;
    static constexpr size_t MinSize = 12;

    int32_t Points = 0;

    void Read(ByteReader& r) { Points = r.I32At(8); }
};

/// 3173: the own Bright.
struct UpdateBrightMsg {
    static constexpr int32_t Type = NetConstants::GctrlUpdateBright;
    static constexpr size_t MinSize = 12;

    int32_t Bright = 0;

    void Read(ByteReader& r) { Bright = r.I32At(8); }
};

/// 3174: a player's Bright, the own one included.
struct UpdateBrightBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlUpdateBrightBrd;
    static constexpr size_t MinSize = 16;

    uint32_t GaeaId = 0;
    int32_t Bright = 0;

    void Read(ByteReader& r)
    {
        GaeaId = r.U32At(8);
        Bright = r.I32At(12);
    }
};

/// 3175: the six stats.
struct UpdateStatsMsg {
    static constexpr int32_t Type = NetConstants::GctrlUpdateStats;
    static constexpr size_t MinSize = 32;

    std::array<int32_t, 6> Stats{};

    void Read(ByteReader& r)
    {
        for (size_t i = 0; i < Stats.size(); ++i)
            Stats[i] = r.I32At(8 + 4 * static_cast<int64_t>(i));
    }
};

/// 3607: the answer to a hair colour card; 1 is done, with the colour at 12 where the message has it.
struct InvenHairColorChangeFbMsg : ExtrasResult {
    static constexpr int32_t Type = NetConstants::GctrlInvenHairColorChangeFb;

    uint16_t Colour = 0;

    void Read(ByteReader& r)
    {
        ExtrasResult::Read(r);
        Colour = r.Holds(12, 2) ? r.U16At(12) : 0;
    }
};

/// 3637: a friend took another name.
struct FriendRenameCltMsg {
    static constexpr int32_t Type = NetConstants::GctrlFriendRenameClt;
    static constexpr size_t MinSize = 74;

    std::string OldName;
    std::string NewName;

    void Read(ByteReader& r)
    {
        OldName = r.CStrAt(8, ExtrasNameWidth);
        NewName = r.CStrAt(41, ExtrasNameWidth);
    }
};

/// 3930: the game clock; only the hour at 16 is read.
struct PeriodMsg {
    static constexpr int32_t Type = NetConstants::GctrlPeriod;
    static constexpr size_t MinSize = 20;

    uint32_t Hour = 0;

    void Read(ByteReader& r) { Hour = r.U32At(16); }
};

/// The weather's flags at 8.
struct WeatherFlags {
    static constexpr size_t MinSize = 12;

    uint32_t Flags = 0;

    void Read(ByteReader& r) { Flags = r.U32At(8); }
};

/// 3931: the weather.
struct WeatherMsg : WeatherFlags {
    static constexpr int32_t Type = NetConstants::GctrlWeather;
};

/// 3940: the weather as the server's operators set it.
struct ServerCtrlWeatherMsg : WeatherFlags {
    static constexpr int32_t Type = NetConstants::GctrlServerCtrlWeather;
};

/// 4426: the same, in its later form.
struct ServerCtrlWeather2Msg : WeatherFlags {
    static constexpr int32_t Type = NetConstants::GctrlServerCtrlWeather2;
};

/// 3932: the sky's whims; bit 0x10 is a lightning flash.
struct WhimsicalMsg {
    static constexpr int32_t Type = NetConstants::GctrlWhimsical;
    static constexpr size_t MinSize = 12;
    static constexpr uint32_t LightningBit = 0x10;

    uint32_t Flags = 0;

    void Read(ByteReader& r) { Flags = r.U32At(8); }
};

/// 4427: the weather of each map: entries of 32 bytes from 8 (the flags at +0, the map's ids at +8 and +10) and,
/// in a message of 1036 bytes or more, their count at 1032. A shorter message holds one entry; at most 32 are
/// read, and only those the message holds whole up to the map's ids.
struct MapWeatherMsg {
    static constexpr int32_t Type = NetConstants::GctrlMapWeather;
    static constexpr size_t MinSize = 20;
    static constexpr size_t EntriesMax = 32;
    static constexpr int64_t EntrySize = 32;
    static constexpr int64_t CountAt = 1032;

    struct Entry {
        uint32_t Flags = 0;
        uint16_t MapMain = 0;
        uint16_t MapSub = 0;
    };
    std::vector<Entry> Entries;

    void Read(ByteReader& r)
    {
        size_t count = 1;
        if (r.Holds(CountAt, 4))
            count = std::min<size_t>(r.U32At(CountAt), EntriesMax);
        for (size_t i = 0; i < count; ++i) {
            const int64_t at = 8 + EntrySize * static_cast<int64_t>(i);
            if (!r.Holds(at, 12))
                break;
            Entries.push_back({.Flags = r.U32At(at), .MapMain = r.U16At(at + 8), .MapSub = r.U16At(at + 10)});
        }
    }
};

/// 4480: a revive skill did not take.
struct SkillReviveFailedMsg : ExtrasSignal {
    static constexpr int32_t Type = NetConstants::GctrlSkillReviveFailed;
};

/// 4581: another player gathers.
struct ReqGatheringBrdMsg : ExtrasSignal {
    static constexpr int32_t Type = NetConstants::ReqGatheringBrd;
};

/// 4583: another player's gathering ended.
struct ReqGatheringResultBrdMsg : ExtrasSignal {
    static constexpr int32_t Type = NetConstants::ReqGatheringResultBrd;
};

/// 4585: another player's gathering was cancelled.
struct ReqGatheringCancelBrdMsg : ExtrasSignal {
    static constexpr int32_t Type = NetConstants::ReqGatheringCancelBrd;
};

/// 4718: another player's item changed colour.
struct InvenItemColorChangeBrdMsg : ExtrasSignal {
    static constexpr int32_t Type = NetConstants::GctrlInvenItemColorChangeBrd;
};

/// 4582: the own gathering ended; 1 at 8, where the message has it, is a finished gathering.
struct ReqGatheringResultMsg {
    static constexpr int32_t Type = NetConstants::ReqGatheringResult;
    static constexpr size_t MinSize = 8;
    static constexpr int32_t Done = 1;

    bool Complete = false;

    void Read(ByteReader& r) { Complete = r.Holds(8, 4) && r.I32At(8) == Done; }
};

/// 4584: the own gathering was cancelled.
struct ReqGatheringCancelMsg : ExtrasSignal {
    static constexpr int32_t Type = NetConstants::ReqGatheringCancel;
};

/// 4610: the combat points; a message of 18 bytes or more with a non-zero i32 at 14 empties them.
struct UpdateCpMsg {
    static constexpr int32_t Type = NetConstants::GctrlUpdateCp;
    static constexpr size_t MinSize = 10;

    uint16_t Points = 0;
    bool Reset = false;

    void Read(ByteReader& r)
    {
        Points = r.U16At(8);
        Reset = r.Holds(14, 4) && r.I32At(14) != 0;
    }
};

/// 4625: the contribution points.
struct UpdateContributionPointMsg : ExtrasCounter {
    static constexpr int32_t Type = NetConstants::GctrlUpdateContributionPoint;
};

/// 4626: the activity points.
struct UpdateActivityPointMsg : ExtrasCounter {
    static constexpr int32_t Type = NetConstants::GctrlUpdateActivityPoint;
};

/// 4684: the answer to starting to craft; 0 is started, with its seconds at 20 in a message of 28 bytes or more.
struct ItemCompoundStartFbMsg : ExtrasResult {
    static constexpr int32_t Type = NetConstants::GctrlItemCompoundStartFb;

    std::optional<float> Seconds;

    void Read(ByteReader& r)
    {
        ExtrasResult::Read(r);
        if (r.Holds(20, 8))
            Seconds = r.F32At(20);
    }
};

/// 4685: the crafting's end; 0 is done.
struct ItemCompoundProcessFbMsg : ExtrasResult {
    static constexpr int32_t Type = NetConstants::GctrlItemCompoundProcessFb;
};

/// 4693: a badge changed.
struct CharacterBadgeChangeBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlCharacterBadgeChangeBrd;
    static constexpr size_t MinSize = 16;

    void Read(ByteReader&) {}
};

/// A PK tally at 8, with the other player's name at 12 in a message of 45 bytes or more.
struct PkTally {
    static constexpr size_t MinSize = 12;

    uint32_t Count = 0;
    std::string Name;

    void Read(ByteReader& r)
    {
        Count = r.U32At(8);
        if (r.Holds(12, ExtrasNameWidth))
            Name = r.CStrAt(12, ExtrasNameWidth);
    }
};

/// 4700: the own PK kills, with the victim's name.
struct UpdatePkKillMsg : PkTally {
    static constexpr int32_t Type = NetConstants::GctrlUpdatePkKill;
};

/// 4701: the own PK deaths, with the killer's name.
struct UpdatePkDeathMsg : PkTally {
    static constexpr int32_t Type = NetConstants::GctrlUpdatePkDeath;
};

/// 4717: the answer to an item colour card; 1 is done.
struct InvenItemColorChangeFbMsg : ExtrasResult {
    static constexpr int32_t Type = NetConstants::GctrlInvenItemColorChangeFb;
};

/// 4929: the war chips.
struct UpdateWarChipsMsg : ExtrasCounter {
    static constexpr int32_t Type = NetConstants::GctrlUpdateWarChips;
};

/// 4930: the game points.
struct UpdateGamePointsMsg : ExtrasCounter {
    static constexpr int32_t Type = NetConstants::GctrlUpdateGamePoints;
};

/// 5070: the seconds played.
struct UpdatePlayTimeMsg : ExtrasCounter {
    static constexpr int32_t Type = NetConstants::GctrlUpdatePlayTime;
};

/// 5072: the seconds played, from the agent server.
struct UpdatePlayTimeA2CMsg : ExtrasCounter {
    static constexpr int32_t Type = NetConstants::GctrlUpdatePlayTimeA2C;
};

/// 5071: the play points.
struct UpdatePlayPointMsg : ExtrasCounter {
    static constexpr int32_t Type = NetConstants::GctrlUpdatePlayPoint;
};

/// 5079: a PK combo: its kind at 8 and its count at 16.
struct UpdatePkComboMsg {
    static constexpr int32_t Type = NetConstants::GctrlUpdatePkCombo;
    static constexpr size_t MinSize = 20;

    int32_t Kind = 0;
    uint32_t Count = 0;

    void Read(ByteReader& r)
    {
        Kind = r.I32At(8);
        Count = r.U32At(16);
    }
};

/// 5084: the titles' data changed.
struct AwardTitleUpdateDataMsg : ExtrasSignal {
    static constexpr int32_t Type = NetConstants::GctrlA2CAwardTitleUpdateData;
};

/// 5085: the titles are all in.
struct AwardTitleUpdateDoneMsg : ExtrasSignal {
    static constexpr int32_t Type = NetConstants::GctrlA2CAwardTitleUpdateDone;
};

/// 5250: a player reached the highest level.
struct MaxLevelNoticeClientMsg {
    static constexpr int32_t Type = NetConstants::GctrlMaxLevelNoticeClient;
    static constexpr size_t MinSize = 41;

    std::string Name;

    void Read(ByteReader& r) { Name = r.CStrAt(8, ExtrasNameWidth); }
};

/// 5380: a player enchanted an item.
struct EnchantNotifyClientMsg {
    static constexpr int32_t Type = NetConstants::GctrlEnchantNotifyClient;
    static constexpr size_t MinSize = 45;

    std::string Name;

    void Read(ByteReader& r) { Name = r.CStrAt(8, ExtrasNameWidth); }
};

/// 5424: the combat record changed.
struct UpdateCombatRecordMsg : ExtrasSignal {
    static constexpr int32_t Type = NetConstants::GctrlUpdateCombatRecord;
};

/// 5630: a player's PK streak.
struct PkStreakMsg {
    static constexpr int32_t Type = NetConstants::GctrlPkStreak;
    static constexpr size_t MinSize = 45;

    std::string Name;
    uint32_t Counter = 0;

    void Read(ByteReader& r)
    {
        Name = r.CStrAt(8, ExtrasNameWidth);
        Counter = r.U32At(41);
    }
};

/// 5631: a player's PK streak was ended by another.
struct PkStreakKillMsg {
    static constexpr int32_t Type = NetConstants::GctrlPkStreakKill;
    static constexpr size_t MinSize = 78;

    std::string Victim;
    std::string Killer;
    uint32_t Counter = 0;

    void Read(ByteReader& r)
    {
        Victim = r.CStrAt(8, ExtrasNameWidth);
        Killer = r.CStrAt(41, ExtrasNameWidth);
        Counter = r.U32At(74);
    }
};

/// 6310: the answer to depositing points; 0 is done, 1 is the day's limit.
struct ReqVumPointsDepositFbMsg : ExtrasResult {
    static constexpr int32_t Type = NetConstants::GctrlReqVumPointsDepositFb;
};

/// 6311: the points deposited today and the day's limit.
struct VumPointsDailyLimitMsg {
    static constexpr int32_t Type = NetConstants::GctrlVumPointsDailyLimit;
    static constexpr size_t MinSize = 16;

    uint32_t Today = 0;
    uint32_t Limit = 0;

    void Read(ByteReader& r)
    {
        Today = r.U32At(8);
        Limit = r.U32At(12);
    }
};

} // namespace qel
