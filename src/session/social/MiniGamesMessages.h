#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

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

} // namespace qel
