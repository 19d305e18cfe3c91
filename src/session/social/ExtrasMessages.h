#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qel {

/// 3467: the account's premium state; a bare header means no premium.
struct PremiumStateMsg {
    static constexpr int32_t Type = NetConstants::GctrlPremiumState;
    static constexpr size_t MinSize = 8;

    bool Premium = false;
    /// 0 when the message stops before it.
    uint8_t Tier = 0;

    void Read(ByteReader& r)
    {
        Premium = r.Size() > 8 && r.U8At(8) != 0;
        Tier = r.Size() > 9 ? r.U8At(9) : 0;
    }
};

/// 5251: the server offers a teleport to the Suryon event map.
struct SuryonEventAskMsg {
    static constexpr int32_t Type = NetConstants::GctrlSuryonEventAsk;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};

/// 5252: the answer to the teleport offer.
struct SuryonEventAnsMsg {
    static constexpr int32_t Type = NetConstants::GctrlSuryonEventAns;
    static constexpr Channel Link = Channel::Field;

    bool Yes = false;

    void Write(ByteWriter& w) const { w.I32(Yes ? 1 : 0); }
};

/// 6312: the pool of premium points that monsters drop.
struct VumPointsPoolMsg {
    static constexpr int32_t Type = NetConstants::GctrlVumPointsPool;
    static constexpr size_t MinSize = 16;

    uint32_t Total = 0;
    uint32_t Found = 0;
    /// True when the message stops before the flag.
    bool DropActive = true;

    void Read(ByteReader& r)
    {
        Total = r.U32At(8);
        Found = r.U32At(12);
        DropActive = r.Size() <= 16 || r.U8At(16) != 0;
    }
};

/// 6349: asks for the wheel's state of one kind (0 the EP draw, 1 the Gold draw).
struct DrawLotsInfoReqMsg {
    static constexpr int32_t Type = NetConstants::GctrlDrawLotsInfoReq;
    static constexpr Channel Link = Channel::Field;

    int16_t Kind = 0;

    void Write(ByteWriter& w) const { w.I16(Kind); }
};

/// 6351: spins the wheel 1..10 times.
struct DrawLotsSpinReqMsg {
    static constexpr int32_t Type = NetConstants::GctrlDrawLotsSpinReq;
    static constexpr Channel Link = Channel::Field;

    int16_t Kind = 0;
    int16_t Times = 1;

    void Write(ByteWriter& w) const { w.I16(Kind).I16(Times); }
};

/// 6350: the wheel's state and its prizes.
struct DrawLotsInfoMsg {
    static constexpr int32_t Type = NetConstants::GctrlDrawLotsInfoFb;
    static constexpr size_t MinSize = 60;
    static constexpr size_t MaxPrizes = 8;
    static constexpr int64_t PrizeBytes = 52;

    struct Prize {
        uint16_t ItemMain = 0;
        uint16_t ItemSub = 0;
        uint16_t Qty = 0;
        uint16_t IconMain = 0;
        uint16_t IconSub = 0;
        uint32_t Gold = 0;
        std::string Label;
    };

    bool Open = false;
    bool CanSpin = false;
    int32_t Kind = 0;
    uint32_t Cost = 0;
    int32_t SpinCount = 0;
    int32_t Pity = 0;
    int32_t PityNeed = 0;
    /// At most eight, and only those whose whole entry the message holds.
    std::vector<Prize> Prizes;

    void Read(ByteReader& r)
    {
        Open = r.I32At(8) != 0;
        CanSpin = r.I32At(12) != 0;
        Kind = r.I32At(16);
        Cost = r.U32At(20);
        SpinCount = r.I32At(40);
        Pity = r.I32At(44);
        PityNeed = r.I32At(48);
        const int32_t count = std::min<int32_t>(r.I32At(56), MaxPrizes);
        for (int32_t i = 0; i < count; ++i) {
            const int64_t at = 60 + i * PrizeBytes;
            if (!r.Holds(at, PrizeBytes))
                break;
            Prize& prize = Prizes.emplace_back();
            prize.ItemMain = r.U16At(at);
            prize.ItemSub = r.U16At(at + 2);
            prize.Qty = r.U16At(at + 4);
            prize.IconMain = r.U16At(at + 6);
            prize.IconSub = r.U16At(at + 8);
            prize.Gold = r.U32At(at + 12);
            r.Seek(at + 20);
            prize.Label = r.CStr(32);
        }
    }
};

/// 6352: the result of a spin.
struct DrawLotsSpinMsg {
    static constexpr int32_t Type = NetConstants::GctrlDrawLotsSpinFb;
    static constexpr size_t MinSize = 14;

    uint16_t Result = 0;
    int32_t Slot = 0;
    /// 1..10; 1 when the message stops before it.
    int Spins = 1;
    bool HasCounts = false;
    int32_t SpinCount = 0;
    int32_t Pity = 0;
    /// One a spin, for two or more spins when the message holds all of them.
    std::vector<int32_t> Slots;
    size_t Length = 0;

    void Read(ByteReader& r)
    {
        Length = static_cast<size_t>(r.Size());
        Result = r.U16At(8);
        Slot = r.I32At(10);
        if (r.Size() > 67)
            Spins = std::clamp<int>(r.U16At(66), 1, 10);
        HasCounts = r.Size() > 75;
        if (HasCounts) {
            SpinCount = r.I32At(68);
            Pity = r.I32At(72);
        }
        if (Spins >= 2 && r.Holds(76, 4 * static_cast<int64_t>(Spins))) {
            for (int i = 0; i < Spins; ++i)
                Slots.push_back(r.I32At(76 + 4 * static_cast<int64_t>(i)));
        }
    }
};

/// The rows of a PvP ranking update: at most 16, each read while its name is in the message.
struct RankingRows {
    static constexpr size_t MinSize = 12;
    static constexpr int MaxRows = 16;
    static constexpr int64_t RowBytes = 68;

    struct Row {
        /// Trailing blanks removed.
        std::string Name;
        /// 0 when beyond the message.
        uint16_t Kills = 0;
    };

    int Count = 0;
    std::vector<Row> Rows;

    void Read(ByteReader& r)
    {
        Count = std::min<int>(MaxRows, r.U16At(8));
        for (int i = 0; i < Count; ++i) {
            const int64_t at = RowBytes * i;
            if (!r.Holds(0, 47 + at))
                break;
            Row& row = Rows.emplace_back();
            r.Seek(14 + at);
            row.Name = r.CStr(33);
            while (!row.Name.empty() && row.Name.back() == ' ')
                row.Name.pop_back();
            row.Kills = r.Holds(56 + at, 2) ? r.U16At(56 + at) : 0;
        }
    }
};

/// A ranking update of one of the open war events (School Wars, Capture the Flag, PBG, War of Emperium).
template <int32_t MessageType>
struct RankingMsg : RankingRows {
    static constexpr int32_t Type = MessageType;
};

} // namespace qel
