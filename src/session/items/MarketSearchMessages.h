#pragma once

#include "base/Math.h"
#include "net/NetConstants.h"
#include "session/Wire.h"

#include <string>
#include <vector>

namespace qel {

/// 4509: search the map's shops for an item; the name's bytes at 8, the rest of the 120-byte body zero.
struct MarketSearchItemMsg {
    static constexpr int32_t Type = NetConstants::GctrlPMarketSearchItem;
    static constexpr Channel Link = Channel::Field;
    static constexpr size_t BodyBytes = 120;

    /// At most 49 bytes, already encoded.
    Bytes Name;

    void Write(ByteWriter& w) const { w.Raw(Name).Zeros(BodyBytes - Name.size()); }
};

/// 4511: another page of the last search.
struct MarketSearchPageMsg {
    static constexpr int32_t Type = NetConstants::GctrlPMarketSearchResultReq;
    static constexpr Channel Link = Channel::Field;

    uint32_t Page = 0;

    void Write(ByteWriter& w) const { w.U32(Page); }
};

/// 4510: one page of hits: the total at 8, 80-byte hit records from 12 as far as 4 bytes before the end (at most
/// ten), and the page number in the last 4 bytes. Empty records, records without a title and records whose
/// position is not a number are passed over.
struct MarketSearchResultMsg {
    static constexpr int32_t Type = NetConstants::GctrlPMarketSearchResult;
    static constexpr size_t MinSize = 16;
    static constexpr int64_t HitsFrom = 12;
    static constexpr int64_t HitBytes = 80;
    static constexpr size_t PageHits = 10;
    static constexpr int64_t TitleWidth = 50;
    static constexpr uint32_t EmptyRecord = 0xFFFFFFFF;

    struct Hit {
        std::string Shop;
        Vec3 Pos{};
        uint32_t ItemId = 0;
        int64_t Price = 0;
    };

    uint32_t Total = 0;
    std::vector<Hit> Hits;
    uint32_t Page = 0;

    void Read(ByteReader& r)
    {
        const int64_t end = r.Size();
        Total = r.U32At(8);
        Page = r.U32At(end - 4);
        size_t read = 0;
        for (int64_t at = HitsFrom; at + HitBytes <= end - 4 && read < PageHits; at += HitBytes, ++read) {
            const uint32_t id = r.U32At(at + 64);
            const Vec3 pos = r.V3At(at + 52);
            if (id == EmptyRecord || r.U8At(at) == 0 || !IsFinite(pos))
                continue;
            Hits.push_back(
                {.Shop = r.CStrAt(at, TitleWidth), .Pos = pos, .ItemId = id, .Price = BoundedGold(r.I64At(at + 72))});
        }
    }
};

} // namespace qel
