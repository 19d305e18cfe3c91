#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

#include <array>
#include <string>
#include <vector>

namespace qel {

/// 5765: opens a Pandora box: 0 one for gold, 1 ten for gold, 2 one for points, 3 ten for points.
struct PandoraBoxOpenReqMsg {
    static constexpr int32_t Type = NetConstants::PandoraBoxOpenReq;
    static constexpr Channel Link = Channel::Field;

    int32_t Kind = 0;

    void Write(ByteWriter& w) const { w.I32(Kind); }
};

/// 5768: buys an offered prize or throws it away.
struct PandoraBoxBuyItemMsg {
    static constexpr int32_t Type = NetConstants::PandoraBoxBuyItem;
    static constexpr Channel Link = Channel::Field;
    enum Action : int32_t { BuyForGold = 0, BuyForPoints = 1, Remove = 2 };

    int32_t Do = BuyForGold;
    uint16_t Index = 0;

    void Write(ByteWriter& w) const { w.I32(Do).U16(Index); }
};

/// 5771: throws every offered prize away; the header alone.
struct PandoraBoxClearResultsReqMsg {
    static constexpr int32_t Type = NetConstants::PandoraBoxClearResultsReq;
    static constexpr Channel Link = Channel::Field;

    void Write(ByteWriter&) const {}
};

/// 5825: starts a Mines game with a bet.
struct ReqStartMinesGameMsg {
    static constexpr int32_t Type = NetConstants::ReqStartMinesGame;
    static constexpr Channel Link = Channel::Field;

    /// The bet option as chosen, from 0.
    int32_t BetOption = 0;
    int32_t Level = 0;

    void Write(ByteWriter& w) const { w.I32(0).I32(BetOption + 1).I32(Level); }
};

/// 5826: opens one cell of the running game.
struct ReqPickMinesGameMsg {
    static constexpr int32_t Type = NetConstants::ReqPickMinesGame;
    static constexpr Channel Link = Channel::Field;

    uint16_t Cell = 0;

    void Write(ByteWriter& w) const { w.U16(Cell).Zeros(2); }
};

/// 5827: takes the winnings of the running game.
struct ReqCashOutMinesGameMsg {
    static constexpr int32_t Type = NetConstants::ReqCashOutMinesGame;
    static constexpr Channel Link = Channel::Field;

    void Write(ByteWriter& w) const { w.Zeros(2); }
};

/// 5734: draws a prize with a gacha coupon.
struct OpenGachaMsg {
    static constexpr int32_t Type = NetConstants::OpenGacha;
    static constexpr Channel Link = Channel::Field;

    uint32_t ItemId = 0;

    void Write(ByteWriter& w) const { w.U32(ItemId); }
};

/// 5764: the prices of opening a box.
struct PandoraBoxSettingInfoMsg {
    static constexpr int32_t Type = NetConstants::PandoraBoxSettingInfo;
    static constexpr size_t MinSize = 26;

    int64_t Gold = 0;
    uint16_t Points = 0;

    void Read(ByteReader& r)
    {
        Gold = BoundedGold(r.I64At(8));
        Points = r.U16At(16);
    }
};

/// A reply that is a result code at 8 alone.
template <int32_t MessageType>
struct ResultMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 12;

    int32_t Result = 0;

    void Read(ByteReader& r) { Result = r.I32At(8); }
};
/// 5766: whether the box opened.
using PandoraBoxOpenFbMsg = ResultMsg<NetConstants::PandoraBoxOpenFb>;
/// 5769: whether a prize was bought or thrown away.
using PandoraBoxBuyItemFbMsg = ResultMsg<NetConstants::PandoraBoxBuyItemFb>;
/// 5772: 0 when every prize was thrown away.
using PandoraBoxClearResultsFbMsg = ResultMsg<NetConstants::PandoraBoxClearResultsFb>;

/// 5767: the prizes a box offers, and how long the next box must wait.
struct PandoraBoxResultMsg {
    static constexpr int32_t Type = NetConstants::PandoraBoxResult;
    static constexpr size_t MinSize = 260;
    static constexpr int Entries = 10;
    static constexpr int64_t EntryBytes = 24;

    struct Entry {
        int32_t Index = 0;
        uint32_t ItemId = 0;
        int64_t Gold = 0;
        uint16_t Points = 0;
        float Rate = 0;
    };
    /// All ten, the empty ones included.
    std::array<Entry, Entries> Offered{};
    float WaitSeconds = 0;

    void Read(ByteReader& r)
    {
        for (int i = 0; i < Entries; ++i) {
            const int64_t at = 8 + EntryBytes * i;
            Offered[static_cast<size_t>(i)] = {.Index = r.I32At(at),
                                               .ItemId = r.U32At(at + 4),
                                               .Gold = BoundedGold(r.I64At(at + 8)),
                                               .Points = r.U16At(at + 16),
                                               .Rate = r.F32At(at + 20)};
        }
        WaitSeconds = r.F32At(252);
    }
};

/// 5770: a player won a rare prize from a box.
struct PandoraBoxRewardRareBrdMsg {
    static constexpr int32_t Type = NetConstants::PandoraBoxRewardRareBrd;
    static constexpr size_t MinSize = 54;

    std::string Name;
    uint32_t ItemId = 0;

    void Read(ByteReader& r)
    {
        r.Seek(12);
        Name = r.CStr(34);
        ItemId = r.U32At(50);
    }
};

/// 5824: the state of the own Mines game after a move.
struct GetMinesGameInfoFbMsg {
    static constexpr int32_t Type = NetConstants::GetMinesGameInfoFb;
    static constexpr size_t MinSize = 130;
    static constexpr size_t Cells = 25;

    int32_t Code = 0;
    uint16_t Cell = 0;
    int64_t Win = 0;
    /// 0 where a mine lies, as the end of a game shows them.
    std::array<int32_t, Cells> Grid{};
    uint16_t BetLevel = 0;

    void Read(ByteReader& r)
    {
        Code = r.I32At(8);
        Cell = r.U16At(16);
        Win = BoundedGold(r.I64At(18));
        for (size_t i = 0; i < Cells; ++i)
            Grid[i] = r.I32At(26 + 4 * static_cast<int64_t>(i));
        BetLevel = r.U16At(128);
    }
};

/// 5828: someone won at Mines.
struct MinesGameAnnounceBrdMsg {
    static constexpr int32_t Type = NetConstants::MinesGameAnnounceBrd;
    static constexpr size_t MinSize = 49;

    std::string Name;
    int64_t Win = 0;

    void Read(ByteReader& r)
    {
        r.Seek(8);
        Name = r.CStr(33);
        Win = BoundedGold(r.I64At(41));
    }
};

} // namespace qel
