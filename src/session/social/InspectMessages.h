/*
 * The request carries only a character id, and the reply is decoded into a result code, the
 * message length and, for a long enough success, a full character sheet. Read fills these and
 * calls ReadSheet only after the length check, because most of the sheet's reads use fixed offsets
 * without testing the size. Offsets count from the start of the message, with the result at byte
 * 8. The sheet runs from identity and basic values through the worn items to the detailed stats
 * and the badge.
 */
#pragma once

#include "model/ClassNames.h"
#include "model/InvItem.h"
#include "model/PlayerRecords.h"
#include "net/NetConstants.h"
#include "session/Wire.h"
#include "session/social/SocialWire.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <optional>
#include <string_view>

namespace qel {

/// 4979: asks for a character's information by its gaea id; the own id gives the own detailed stats.
struct ReqCharInfoGaeaMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqCharInfoGaea;
    static constexpr Channel Link = Channel::Agent;

    uint32_t GaeaId = 0;

    void Write(ByteWriter& w) const { w.U32(GaeaId); }
};

/// 4982: the answer: 3 success with the sheet, 2 cooling down, 1 refused. A success shorter than `MinSheet`
/// carries no sheet.
struct ReqCharInfoFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqCharInfoFb;
    static constexpr size_t MinSize = 13;
    static constexpr int32_t Refused = 1, CoolingDown = 2, Success = 3;
    /// The shortest sheet read, and the whole message.
    static constexpr int64_t MinSheet = 1766, FullSheet = 1804;
    static constexpr std::array<std::string_view, 3> SchoolTitles = {"Sacred Gate", "Mystic Peak", "Phoenix"};

    int32_t Result = 0;
    // Kept for every result, so that the handler can report how long a success without a sheet
    // was.
    int64_t Length = 0;
    // Empty unless the result is Success and the message has at least MinSheet bytes.
    std::optional<InspectInfo> Sheet;

    void Read(ByteReader& r)
    {
        Result = r.I32At(8);
        Length = r.Size();
        if (Result == Success && Length >= MinSheet)
            Sheet = ReadSheet(r);
    }

    /// The sheet of a success at least `MinSheet` long.
    static InspectInfo ReadSheet(ByteReader& r)
    {
        // The slots span 124 + 20 * 80 = 1724 bytes, which is where the detailed stats begin.
        constexpr int64_t NameWidth = 33, SlotsAt = 124, SlotSize = 80, SlotCount = 20;
        // A worn slot is read only when this much of it is in the message.
        constexpr int64_t SlotLeast = 40;
        InspectInfo info;
        info.GaeaId = r.U32At(16);
        info.Name = TextUpTo(r, 20, NameWidth);
        const uint32_t classBits = r.U32At(56);
        // The class is a bit mask with one bit expected: 4 gives index 2. No bit, several bits as
        // in 6, or a bit from 16 up give index 1.
        const bool single = classBits != 0 && std::has_single_bit(classBits) && std::countr_zero(classBits) < 16;
        const size_t classIndex = single ? static_cast<size_t>(std::countr_zero(classBits)) : 1;
        info.ClassName = classIndex < CharClassNames.size() ? std::string(CharClassNames[classIndex]) : "";
        const uint16_t school = r.U16At(60);
        // Values 0 to 2 pick a title; a higher one leaves the school empty instead of reading past
        // the table.
        info.School = school < SchoolTitles.size() ? std::string(SchoolTitles[school]) : "";
        info.Level = r.U16At(68);
        info.Reborn = r.U16At(70);
        info.Club = TextUpTo(r, 72, NameWidth);
        info.DmgLow = r.U16At(108);
        info.DmgHigh = r.U16At(110);
        info.Hp = r.U16At(112);
        info.Mp = r.U16At(114);
        info.Sp = r.U16At(116);
        // The shortest sheet leaves 1766 - 124 = 1642 bytes, so the minimum is 1600 and all 20
        // slots are visited.
        const int64_t slots = std::min(SlotCount * SlotSize, r.Size() - SlotsAt) / SlotSize;
        for (int64_t k = 0; k < slots; ++k) {
            const int64_t at = SlotsAt + SlotSize * k;
            if (r.Size() - at < SlotLeast)
                break;
            const uint32_t id = r.U32At(at);
            // Both values mark an empty slot. The loop goes on, since later slots may be filled.
            if (id == 0 || id == 0xFFFFFFFF)
                continue;
            auto item = std::make_shared<InvItem>();
            const ByteSpan raw = r.BytesAt(at, InvItem::ItemCustomBytes);
            // The item keeps its own copy of the slot's leading bytes, next to the fields decoded
            // from them below.
            item->Raw.assign(raw.begin(), raw.end());
            item->Id = id;
            item->Disguise = r.U32At(at + 4);
            item->Count = r.U16At(at + 32);
            item->DamageGrade = r.U8At(at + 37);
            item->DefenseGrade = r.U8At(at + 38);
            // Stored under the slot's number on the wire, so empty slots leave gaps and the
            // position still tells where the item is worn.
            info.Items[static_cast<size_t>(k)] = std::move(item);
        }
        // The array's order is the wire order, two bytes each from 1724 (Pow) to 1734 (Sta);
        // reordering it would swap stats.
        int32_t* stats[] = {&info.Pow, &info.Str, &info.Spi, &info.Dex, &info.Int, &info.Sta};
        for (size_t i = 0; i < std::size(stats); ++i)
            *stats[i] = r.U16At(1724 + 2 * static_cast<int64_t>(i));
        info.Pa = r.U16At(1736);
        info.Sa = r.U16At(1738);
        info.Ma = r.U16At(1740);
        // Resistances are signed, unlike the stats before them. Five of them fit before Def at
        // 1752.
        for (size_t i = 0; i < info.Resist.size(); ++i)
            info.Resist[i] = r.I16At(1742 + 2 * static_cast<int64_t>(i));
        info.Def = r.Holds(1752, 4) ? r.I32At(1752) : 0;
        info.Hit = r.Holds(1756, 4) ? r.I32At(1756) : 0;
        info.Avoid = r.Holds(1760, 4) ? r.I32At(1760) : 0;
        // Byte 1765 is the last one of the shortest sheet.
        info.StatsPrivate = r.Holds(1765, 1) && r.U8At(1765) != 0;
        // The badge starts just past the shortest sheet, so a message of exactly 1766 bytes gives
        // an empty one.
        info.Badge = r.Size() >= 1767 ? TextUpTo(r, 1766, NameWidth) : "";
        return info;
    }
};

} // namespace qel
