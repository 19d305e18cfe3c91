#include "session/items/BagSync.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Time.h"
#include "gamedata/ItemInfo.h"
#include "model/Bag.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr size_t InsertMin = 56;
constexpr size_t DeleteMin = 12;
constexpr size_t DelInsertMin = 64;
constexpr size_t DrugUpdateMin = 18;
constexpr size_t ItemUpdateMin = 52;
constexpr size_t SortUpdateMin = 16;
/// A sort update whose entries are closer together than this cannot hold an entry's ids and count.
constexpr int64_t SortStrideMin = 48;

// Where a record keeps what the bag entry repeats.
constexpr int64_t RecordCostume = 4;
constexpr int64_t RecordCount = 32;
constexpr int64_t RecordDamageGrade = 37;
constexpr int64_t RecordDefenseGrade = 38;

} // namespace

BagSync::BagSync(SessionContext& session) : _session(session)
{
    MessageTable& table = session.Messages;
    table.On(NetConstants::GctrlInvenInsert, this, &BagSync::OnInvenInsert);
    table.On(NetConstants::GctrlInvenDelete, this, &BagSync::OnInvenDelete);
    table.On(NetConstants::GctrlInvenDelInsert, this, &BagSync::OnInvenDelInsert);
    table.On(NetConstants::GctrlInvenDrugUpdate, this, &BagSync::OnInvenDrugUpdate);
    table.On(NetConstants::GctrlInvenItemUpdate, this, &BagSync::OnInvenItemUpdate);
    table.On(NetConstants::GctrlInvenItemSortUpdate, this, &BagSync::OnSortUpdate);
}

void BagSync::SortBag()
{
    ByteWriter body;
    body.U32(static_cast<uint32_t>(_session.State.Inventory.size()));
    _session.SendField(NetConstants::GctrlInvenItemSort, body.Data());
}

void BagSync::SilenceNextInsert()
{
    _silentUntil = Time::Real() + SilenceSeconds;
}

void BagSync::BagChanged()
{
    _session.RefreshMenu();
}

void BagSync::RemoveAt(int32_t x, int32_t y)
{
    ItemList& bag = _session.State.Inventory;
    std::erase_if(bag, [x, y](const std::shared_ptr<InvItem>& item) { return item->X == x && item->Y == y; });
}

void BagSync::OnInvenInsert(ByteSpan message)
{
    if (message.size() < InsertMin)
        return;
    std::shared_ptr<InvItem> item = InvItem::ReadInvenItem(message, 8);
    Bag::PutInBag(_session.State, item);
    BagChanged();
    const bool silent = _silentUntil >= 0 && Time::Real() <= _silentUntil;
    _silentUntil = -1;
    if (silent)
        return;
    if (const ItemInfo* info = item->Info()) {
        const std::string count = item->Count >= 2 ? fmt::format(" x{}", item->Count) : "";
        _session.Say(fmt::format("Obtained {}{}.", info->Name(), count));
    }
}

void BagSync::OnInvenDelete(ByteSpan message)
{
    if (message.size() < DeleteMin)
        return;
    const ByteReader in(message);
    RemoveAt(in.U16At(8), in.U16At(10));
    BagChanged();
}

void BagSync::OnInvenDelInsert(ByteSpan message)
{
    if (message.size() < DelInsertMin)
        return;
    const ByteReader in(message);
    RemoveAt(in.U16At(8), in.U16At(10));
    Bag::PutInBag(_session.State, InvItem::ReadInvenItem(message, 16));
    BagChanged();
}

void BagSync::OnInvenDrugUpdate(ByteSpan message)
{
    if (message.size() < DrugUpdateMin)
        return;
    const ByteReader in(message);
    // The record keeps its old count bytes; only the shown count follows.
    if (const auto item = Bag::BagItemAt(_session.State, in.U16At(8), in.U16At(10))) {
        item->Count = in.U16At(16);
        BagChanged();
    }
}

void BagSync::OnInvenItemUpdate(ByteSpan message)
{
    if (message.size() < ItemUpdateMin)
        return;
    const ByteReader in(message);
    const auto item = Bag::BagItemAt(_session.State, in.U16At(8), in.U16At(10));
    if (!item)
        return;
    item->Raw = InvItem::ItemRaw(message, 12);
    const ByteReader record(item->Raw);
    item->Id = record.U32At(0);
    item->Disguise = record.U32At(RecordCostume);
    item->Count = record.U16At(RecordCount);
    item->DamageGrade = record.U8At(RecordDamageGrade);
    item->DefenseGrade = record.U8At(RecordDefenseGrade);
    BagChanged();
}

void BagSync::OnSortUpdate(ByteSpan message)
{
    if (message.size() < SortUpdateMin)
        return;
    const ByteReader in(message);
    if (in.I32At(8) != 0)
        _session.State.Inventory.clear();
    const int32_t count = in.I32At(12);
    if (count <= 0)
        return;
    const int64_t stride = (static_cast<int64_t>(message.size()) - 16) / count;
    if (stride < SortStrideMin)
        return;
    for (int32_t i = 0; i < std::min(count, SortEntriesMax); ++i)
        Bag::PutInBag(_session.State, InvItem::ReadInvenItem(message, 16 + i * stride));
    BagChanged();
}

} // namespace qel
