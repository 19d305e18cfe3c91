/*
 * Builds items from the server's bytes and names them. ReadInvenItem takes a bag entry inside a
 * message, while FromRecord and SetRecord take a lone record; each leaves the record in Raw and
 * copies its common fields into members. RawU32 and DisguiseOf read Raw itself, so a record should
 * be changed through SetRecord to keep the members in step with it.
 */
#include "model/InvItem.h"

#include "base/ByteReader.h"
#include "gamedata/GameData.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {

std::string UnknownItemName(uint32_t itemId)
{
    // The low half is the main id and the high half the sub id: 0x00050384 gives "Item 900/5".
    return fmt::format("Item {}/{}", itemId & 0xFFFF, itemId >> 16);
}

const ItemInfo* InvItem::Info() const
{
    return GameData::FindItem(Id & 0xFFFF, Id >> 16);
}

std::string InvItem::DisplayName() const
{
    const ItemInfo* info = Info();
    std::string name = info ? info->Name() : std::string();
    // A table name that starts with "Item " is treated as a placeholder, so the string table is
    // asked for a better one.
    if (!info || name.empty() || name.starts_with("Item ")) {
        const std::string key = ItemInfo::NameKeyFor(Id & 0xFFFF, Id >> 16);
        // A text equal to its key counts as not found. The record's own name then stays, even a
        // placeholder; the numbered name is used only when there is none.
        if (std::string text = GameData::ItemName(key); !text.empty() && text != key)
            name = std::move(text);
        else if (name.empty() || !info)
            name = UnknownItemName(Id);
    }
    if (Grade() > 0)
        name += fmt::format(" +{}", Grade());
    return name;
}

Bytes InvItem::ItemRaw(ByteSpan message, int64_t offset)
{
    Bytes record(ItemCustomBytes, 0);
    const auto size = static_cast<int64_t>(message.size());
    // An offset that is negative or at the end leaves all 74 bytes zero. At offset 50 of a
    // 100-byte message, 50 bytes are copied and the last 24 stay zero.
    if (offset >= 0 && offset < size) {
        const int64_t length = std::min(ItemCustomBytes, size - offset);
        std::copy_n(message.begin() + offset, length, record.begin());
    }
    return record;
}

std::shared_ptr<InvItem> InvItem::ReadInvenItem(ByteSpan message, int64_t offset)
{
    const ByteReader in(message);
    const int64_t record = offset + EntryRecord;
    auto item = std::make_shared<InvItem>();
    item->X = in.U16At(offset);
    item->Y = in.U16At(offset + 2);
    item->Id = in.U32At(record);
    item->Disguise = in.U32At(record + RecordCostume);
    item->Count = in.U16At(record + RecordCount);
    // Both grades or neither: the defence grade's byte decides.
    if (in.Holds(record + RecordDefenseGrade, 1)) {
        item->DamageGrade = in.U8At(record + RecordDamageGrade);
        item->DefenseGrade = in.U8At(record + RecordDefenseGrade);
    }
    item->Raw = ItemRaw(message, record);
    return item;
}

std::shared_ptr<InvItem> InvItem::FromRecord(Bytes record)
{
    // A longer record is accepted and kept whole in Raw.
    if (static_cast<int64_t>(record.size()) < ItemCustomBytes)
        return nullptr;
    auto item = std::make_shared<InvItem>();
    item->SetRecord(std::move(record));
    return item;
}

void InvItem::SetRecord(Bytes record)
{
    // Raw is set before the reader is made over it, because `record` is given up by the move. X
    // and Y are not part of the record, so an item already in the bag keeps its cell.
    Raw = std::move(record);
    const ByteReader in(Raw);
    Id = in.Holds(0, 4) ? in.U32At(0) : 0;
    Disguise = in.Holds(RecordCostume, 4) ? in.U32At(RecordCostume) : 0;
    Count = in.Holds(RecordCount, 2) ? in.U16At(RecordCount) : 0;
    DamageGrade = in.Holds(RecordDamageGrade, 1) ? in.U8At(RecordDamageGrade) : 0;
    DefenseGrade = in.Holds(RecordDefenseGrade, 1) ? in.U8At(RecordDefenseGrade) : 0;
}

uint32_t InvItem::RawU32(const InvItem* item, int64_t offset)
{
    if (!item)
        return 0;
    const ByteReader in(item->Raw);
    return in.Holds(offset, 4) ? in.U32At(offset) : 0;
}

const ItemInfo* InvItem::DisguiseOf(const InvItem* item)
{
    const uint32_t costume = RawU32(item, RecordCostume);
    if (costume == 0 || costume == 0xFFFFFFFF)
        return nullptr;
    return GameData::FindItem(costume & 0xFFFF, costume >> 16);
}

int32_t InvItem::CustomGrade(ByteSpan message, int64_t offset)
{
    const ByteReader in(message);
    // The two grades are neighbouring bytes, 37 and 38, so one two-byte check covers both. Grades
    // 3 and 7 give 7.
    if (!in.Holds(offset + RecordDamageGrade, 2))
        return 0;
    return std::max(in.U8At(offset + RecordDamageGrade), in.U8At(offset + RecordDefenseGrade));
}

} // namespace qel
