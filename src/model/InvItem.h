#pragma once

#include "base/Bytes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace qel {

struct ItemInfo;

/// An item instance as the server reports it: in the bag, a locker page, a worn slot, a trade or an inspect
/// sheet. Screens hold these by shared pointer and select them by identity.
struct InvItem {
    /// The wire's item record.
    static constexpr int64_t ItemCustomBytes = 74;
    /// A bag or locker entry: u16 x, u16 y, 4 bytes, then the record.
    static constexpr int64_t EntrySize = 82;
    /// Where the record starts in an entry.
    static constexpr int64_t EntryRecord = 8;
    /// The generation kind (record byte 34) of an item that a game master made; it cannot be sold, dropped or
    /// traded.
    static constexpr uint8_t GenTypeGmEdit = 6;
    // Fields of the record, from its start (the id is at 0).
    static constexpr int64_t RecordCostume = 4;
    static constexpr int64_t RecordCount = 32;
    static constexpr int64_t RecordGenType = 34;
    static constexpr int64_t RecordDamageGrade = 37;
    static constexpr int64_t RecordDefenseGrade = 38;
    /// The grade raised by a refine stone of grind type t (1..7) is the byte at RecordGradeBase + t.
    static constexpr int64_t RecordGradeBase = 36;
    /// A pet card's pet, and a registered vehicle; 0 for none.
    static constexpr int64_t RecordPetDbId = 56;
    static constexpr int64_t RecordVehicleDbId = 60;

    /// The cell (column, row) of the bag or locker page.
    int32_t X = 0;
    int32_t Y = 0;
    /// Main id | sub id << 16.
    uint32_t Id = 0;
    /// The costume shown over it; 0 for none.
    uint32_t Disguise = 0;
    /// As sent; 0 counts as one item.
    int32_t Count = 0;
    int32_t DamageGrade = 0;
    int32_t DefenseGrade = 0;
    /// The whole 74-byte record, for the features that read more of it.
    Bytes Raw;

    /// The rule record; null when the item table lacks the id.
    const ItemInfo* Info() const;
    int32_t Grade() const { return DamageGrade > DefenseGrade ? DamageGrade : DefenseGrade; }
    bool IsGmGenItem() const
    {
        return std::cmp_greater(Raw.size(), RecordGenType) && Raw[RecordGenType] == GenTypeGmEdit;
    }
    /// Takes a new record and reads the id, costume, count and both grades from it again; a field past the
    /// record's end reads 0.
    void SetRecord(Bytes record);
    /// The item's name, from the table's record or the string table's key, with " +grade" when upgraded.
    std::string DisplayName() const;

    /// Reads a bag entry at `offset` of a whole message (header included). The record is zero-filled where the
    /// message is shorter, and the grades read 0 unless byte offset + 46 lies inside it. The caller checks that
    /// the cell and ids are inside.
    static std::shared_ptr<InvItem> ReadInvenItem(ByteSpan message, int64_t offset);
    /// An item rebuilt from its 74-byte record alone (no bag cell); null for a shorter record.
    static std::shared_ptr<InvItem> FromRecord(Bytes record);
    /// The 74 bytes of a record at `offset`, zero-filled past the end of `message`.
    static Bytes ItemRaw(ByteSpan message, int64_t offset);
    /// A u32 of the item's record; 0 without a record or past its end.
    static uint32_t RawU32(const InvItem* item, int64_t offset);
    /// The costume's rule record, or null for no item, a costume id of 0 or 0xFFFFFFFF, or an unknown one.
    static const ItemInfo* DisguiseOf(const InvItem* item);
    /// The larger of the damage and defence grades of a record at `offset`; 0 when they lie outside.
    static int32_t CustomGrade(ByteSpan message, int64_t offset);
};

/// "Item M/S", the name of an item that no table knows.
std::string UnknownItemName(uint32_t itemId);

} // namespace qel
