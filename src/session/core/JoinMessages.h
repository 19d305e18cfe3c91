#pragma once

#include "model/InvItem.h"
#include "model/WornTable.h"
#include "net/NetConstants.h"
#include "session/Wire.h"

#include <memory>
#include <optional>
#include <vector>

namespace qel {

/// 2451: one bag item of the join burst: u16 column, u16 row, 4 bytes not read, then the 74-byte item record.
struct CharItemMsg {
    static constexpr int32_t Type = NetConstants::LobbyCharItem;
    static constexpr size_t MinSize = 50;

    std::shared_ptr<InvItem> Item;
    size_t Length = 0;

    void Read(ByteReader& r)
    {
        Item = InvItem::ReadInvenItem(r.All(), 8);
        Length = r.All().size();
    }
};

/// 2453: the learned skills, a count and entries of an equal length: main and sub id, and the level at +8 when
/// the entries are long enough to hold it. A count below 1 or entries shorter than 6 bytes carry nothing.
struct CharSkillsMsg {
    static constexpr int32_t Type = NetConstants::LobbyCharSkill;
    static constexpr size_t MinSize = 12;
    static constexpr size_t EntryMinSize = 6;
    /// Entries of this length or more hold the level.
    static constexpr size_t EntryWithLevel = 10;

    struct Entry {
        uint16_t MainId = 0;
        uint16_t SubId = 0;
        int32_t Level = 0;
    };
    std::vector<Entry> Entries;

    void Read(ByteReader& r)
    {
        const int32_t count = r.I32At(8);
        if (count < 1)
            return;
        const auto payload = static_cast<size_t>(r.Size()) - MinSize;
        const size_t stride = payload / static_cast<size_t>(count);
        if (stride < EntryMinSize)
            return;
        Entries.resize(static_cast<size_t>(count));
        for (size_t k = 0; k < Entries.size(); ++k) {
            const auto at = static_cast<int64_t>(MinSize + k * stride);
            Entries[k].MainId = r.U16At(at);
            Entries[k].SubId = r.U16At(at + 2);
            // A shorter entry has no level: reading there would take the next entry's bytes.
            if (stride >= EntryWithLevel)
                Entries[k].Level = r.U16At(at + 8);
        }
    }
};

/// One worn slot as the worn messages carry it.
struct WornRecord {
    int32_t Slot = 0;
    uint32_t Id = 0;
    uint32_t Disguise = 0;
    uint8_t Grade = 0;
    std::optional<Bytes> Raw;
};

/// 2457: the whole worn list, 21 records of an equal length; grades from 40 bytes a record on, the whole item
/// record from 74. A list of any other size carries no record (`Records` empty).
struct PutOnMsg {
    static constexpr int32_t Type = NetConstants::LobbyCharPuton;
    static constexpr size_t MinSize = 8;
    static constexpr size_t RecordCount = WornTable::SlotCount;
    static constexpr size_t RecordWithGrade = 40;
    static constexpr size_t RecordWhole = 74;

    size_t Length = 0;
    std::vector<WornRecord> Records;

    void Read(ByteReader& r)
    {
        Length = static_cast<size_t>(r.Size());
        const size_t payload = Length - 8;
        if (payload == 0 || payload % RecordCount != 0)
            return;
        const size_t record = payload / RecordCount;
        Records.resize(RecordCount);
        for (size_t slot = 0; slot < RecordCount; ++slot) {
            const auto at = static_cast<int64_t>(8 + slot * record);
            WornRecord& worn = Records[slot];
            worn.Slot = static_cast<int32_t>(slot);
            worn.Id = r.U32At(at);
            worn.Disguise = r.U32At(at + 4);
            if (record >= RecordWithGrade)
                worn.Grade = static_cast<uint8_t>(InvItem::CustomGrade(r.All(), at));
            if (record >= RecordWhole)
                worn.Raw = InvItem::ItemRaw(r.All(), at);
        }
    }
};

/// 2493: one worn slot: the slot, then the item record (id, disguise, grades).
struct PutOnExMsg {
    static constexpr int32_t Type = NetConstants::LobbyCharPutonEx;
    static constexpr size_t MinSize = 20;

    size_t Length = 0;
    WornRecord Worn;

    void Read(ByteReader& r)
    {
        Length = static_cast<size_t>(r.Size());
        Worn.Slot = r.I32At(8);
        Worn.Id = r.U32At(12);
        Worn.Disguise = r.U32At(16);
        Worn.Grade = static_cast<uint8_t>(InvItem::CustomGrade(r.All(), 12));
        Worn.Raw = InvItem::ItemRaw(r.All(), 12);
    }
};

} // namespace qel
