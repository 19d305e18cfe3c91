#include "session/items/Lockers.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "gamedata/ItemInfo.h"
#include "model/Bag.h"
#include "model/InvItem.h"
#include "model/TradeRights.h"
#include "net/NetConstants.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/items/NpcReply.h"
#include "session/items/PinLock.h"
#include "world/CrowActor.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr uint32_t ItemTypeAlwaysTradeable = 77;

std::string RefusalFor(bool club)
{
    return club ? "That item can't go in the club locker." : "That item can't go in the locker.";
}

} // namespace

Lockers::Lockers(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(NetConstants::GctrlReqGetStorageFb, this, &Lockers::OnGetStorageFb);
    t.On(NetConstants::GctrlReqGetStorageItem, this, &Lockers::OnStorageInsert);
    t.On(NetConstants::GctrlStorageInsert, this, &Lockers::OnStorageInsert);
    t.On(NetConstants::GctrlStorageDelete, this, &Lockers::OnStorageDelete);
    t.On(NetConstants::GctrlStorageDelInsert, this, &Lockers::OnStorageDelInsert);
    t.On(NetConstants::GctrlStorageDrugUpdate, this, &Lockers::OnStorageDrugUpdate);
    t.On(NetConstants::GctrlStorageItemUpdate, this, &Lockers::OnStorageItemUpdate);
    t.On(NetConstants::GctrlStorageUpdateMoney, this, &Lockers::OnStorageMoney);
    t.On(NetConstants::GctrlStorageState, this, &Lockers::OnStorageState);
    t.On(NetConstants::GctrlClubGetStorageItem, this, &Lockers::OnClubInsert);
    t.On(NetConstants::GctrlClubStorageInsert, this, &Lockers::OnClubInsert);
    t.On(NetConstants::GctrlClubStorageDelIns, this, &Lockers::OnClubDelIns);
    t.On(NetConstants::GctrlClubStorageDelete, this, &Lockers::OnClubDelete);
    t.On(NetConstants::GctrlClubStorageUpdateItem, this, &Lockers::OnClubUpdateItem);
    t.On(NetConstants::GctrlClubStorageUpdateMoney, this, &Lockers::OnClubMoney);
    t.On(NetConstants::GctrlClubStorageReset, this, &Lockers::OnClubReset);
}

const std::array<std::optional<ItemList>, PlayerState::LockerPages>& Lockers::LockerPages() const
{
    return LockerIsClub ? _session.State.ClubStorage : _session.State.Storage;
}

bool Lockers::LockerInReach() const
{
    return _session.Actors.Avatar && NpcReply::InReach(_session, LockerNpc.Get());
}

uint32_t Lockers::KeeperId() const
{
    const CrowActor* keeper = LockerNpc.Get();
    return keeper ? keeper->GlobId : 0;
}

void Lockers::ForgetKeeper()
{
    LockerNpc = nullptr;
    _keeperSet = false;
}

void Lockers::OpenLocker(CrowActor* keeper)
{
    CloseRemoteLockerSession(true);
    LockerNpc = keeper;
    _keeperSet = keeper != nullptr;
    LockerIsClub = false;
    LockerRemote = false;
    RequestAllLockerChannels(keeper ? keeper->GlobId : 0);
    if (_session.Menu)
        _session.Menu->Open(MenuTab::Locker);
}

void Lockers::OpenClubLocker(CrowActor* keeper)
{
    LockerNpc = keeper;
    _keeperSet = keeper != nullptr;
    LockerIsClub = true;
    for (auto& page : _session.State.ClubStorage)
        if (!page)
            page.emplace();
    _session.SendField(NetConstants::GctrlClubGetStorage);
    if (_session.Menu)
        _session.Menu->Open(MenuTab::Locker);
}

void Lockers::RequestAllLockerChannels(uint32_t keeperGlobalId)
{
    for (int32_t page = 0; page <= MaxPage; ++page) {
        if (_session.State.Storage[static_cast<size_t>(page)])
            continue;
        ByteWriter body;
        body.U32(static_cast<uint32_t>(page)).U32(keeperGlobalId);
        _session.SendField(NetConstants::GctrlReqGetStorage, body.Data());
    }
}

void Lockers::CloseRemoteLockerSession(bool sendClose)
{
    if (!LockerRemote)
        return;
    if (sendClose)
        _session.SendField(NetConstants::GctrlInvenStorageClose);
    LockerRemote = false;
}

bool Lockers::CheckLocker() const
{
    if (CanUseLocker())
        return true;
    _session.Say("Stand next to a locker keeper, or use a Locker Link card.");
    return false;
}

bool Lockers::LockerUsable(const PlayerState& player, int32_t page)
{
    if (page == 0)
        return true;
    if (page >= 1 && page <= 3)
        return player.StorageRented[static_cast<size_t>(page - 1)];
    if (page == 4)
        return player.Storage[4].has_value();
    return false;
}

bool Lockers::LockerPageUsable(int32_t page) const
{
    if (LockerIsClub)
        return page >= 0 && page <= MaxPage;
    return LockerUsable(_session.State, page);
}

bool Lockers::CanStoreInLocker(const InvItem* item, bool club)
{
    const ItemInfo* info = item ? item->Info() : nullptr;
    if (!info)
        return false;
    if (info->ItemType == ItemTypeAlwaysTradeable)
        return true;
    const TradeRights rights = TradeRights::Of(item);
    return club ? rights.ClubLocker : rights.Locker;
}

std::optional<std::pair<int32_t, int32_t>> Lockers::FreeLockerCell(int32_t page) const
{
    if (page < 0 || page > MaxPage)
        return std::nullopt;
    const auto& list = LockerPages()[static_cast<size_t>(page)];
    if (!list)
        return std::nullopt;
    for (int32_t y = 0; y < LockerRows(); ++y)
        for (int32_t x = 0; x < Columns; ++x)
            if (!At(*list, x, y))
                return std::pair(x, y);
    return std::nullopt;
}

Bytes Lockers::StorageBody(int32_t page, int32_t x, int32_t y) const
{
    ByteWriter w;
    w.U32(static_cast<uint32_t>(page)).U32(KeeperId()).U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y));
    return w.Take();
}

Bytes Lockers::ClubBody(int32_t page, int32_t x, int32_t y)
{
    ByteWriter w;
    w.U32(static_cast<uint32_t>(page)).U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y));
    return w.Take();
}

Bytes Lockers::InvenCellBody(int32_t x, int32_t y)
{
    ByteWriter w;
    w.U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y));
    return w.Take();
}

Bytes Lockers::HoldToInvenBody(int32_t x, int32_t y)
{
    ByteWriter w;
    w.U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y)).Zeros(4);
    return w.Take();
}

void Lockers::SendLockerPick(int32_t page, int32_t x, int32_t y) const
{
    if (LockerIsClub)
        _session.SendField(NetConstants::GctrlClubStorageToHold, ClubBody(page, x, y));
    else
        _session.SendField(NetConstants::GctrlReqStorageToHold, StorageBody(page, x, y));
}

void Lockers::SendLockerPut(int32_t page, int32_t x, int32_t y, bool swap) const
{
    if (LockerIsClub)
        _session.SendField(swap ? NetConstants::GctrlClubStorageExHold : NetConstants::GctrlClubHoldToStorage,
                           ClubBody(page, x, y));
    else
        _session.SendField(swap ? NetConstants::GctrlReqStorageExHold : NetConstants::GctrlReqHoldToStorage,
                           StorageBody(page, x, y));
}

void Lockers::MoveLockerItem(int32_t page, const std::shared_ptr<InvItem>& item, int32_t x, int32_t y)
{
    if (!item || !CheckLocker() || _session.Pins().PinLocked(PinLock::Locker))
        return;
    if (!LockerPageUsable(page) || !LockerPages()[static_cast<size_t>(page)])
        return;
    if (!InGrid(x, y) || (item->X == x && item->Y == y))
        return;
    const bool occupied = At(*LockerPages()[static_cast<size_t>(page)], x, y) != nullptr;
    SendLockerPick(page, item->X, item->Y);
    SendLockerPut(page, x, y, occupied);
    SendLockerPut(page, item->X, item->Y, false);
}

void Lockers::TakeFromLocker(int32_t page, const std::shared_ptr<InvItem>& item, int32_t bagX, int32_t bagY)
{
    if (!item || !CheckLocker() || _session.Pins().PinLocked(PinLock::Locker))
        return;
    if (page < 0 || page > MaxPage)
        return;
    const PlayerState& state = _session.State;
    if (bagX < 0 || bagY < 0) {
        const auto free = Bag::FreeBagCell(state);
        if (!free) {
            _session.Say("Your bag is full.");
            return;
        }
        bagX = free->X;
        bagY = free->Y;
    } else if (bagX >= Bag::BagColumns || bagY >= Bag::UsableBagRows(state)) {
        return;
    }
    const std::shared_ptr<InvItem> displaced = Bag::BagItemAt(state, bagX, bagY);
    // The bag item on that cell goes into the locker in exchange: it needs the locker right like any stored item.
    if (displaced && !CanStoreInLocker(displaced.get(), LockerIsClub)) {
        _session.Say(RefusalFor(LockerIsClub));
        return;
    }
    SendLockerPick(page, item->X, item->Y);
    if (displaced)
        _session.SendField(NetConstants::GctrlReqInvenExHold, InvenCellBody(bagX, bagY));
    else
        _session.SendField(NetConstants::GctrlReqHoldToInven, HoldToInvenBody(bagX, bagY));
    SendLockerPut(page, item->X, item->Y, false);
}

void Lockers::StoreInLocker(int32_t page, const std::shared_ptr<InvItem>& item, int32_t x, int32_t y)
{
    if (!item || !CheckLocker() || _session.Pins().PinLocked(PinLock::Locker))
        return;
    if (!CanStoreInLocker(item.get(), LockerIsClub)) {
        _session.Say(RefusalFor(LockerIsClub));
        return;
    }
    if (!LockerPageUsable(page) || !LockerPages()[static_cast<size_t>(page)]) {
        _session.Say(fmt::format("Locker {} isn't available.", page + 1));
        return;
    }
    if (x < 0 || y < 0) {
        const auto free = FreeLockerCell(page);
        if (!free) {
            _session.Say(fmt::format("Locker {} is full.", page + 1));
            return;
        }
        std::tie(x, y) = *free;
    } else if (!InGrid(x, y)) {
        return;
    }
    const bool occupied = At(*LockerPages()[static_cast<size_t>(page)], x, y) != nullptr;
    _session.SendField(NetConstants::GctrlReqInvenToHold, InvenCellBody(item->X, item->Y));
    SendLockerPut(page, x, y, occupied);
    _session.SendField(NetConstants::GctrlReqHoldToInven, HoldToInvenBody(item->X, item->Y));
}

void Lockers::MoveBagItem(const std::shared_ptr<InvItem>& item, int32_t x, int32_t y)
{
    if (!item || _session.Pins().PinLocked(PinLock::BagLock))
        return;
    const PlayerState& state = _session.State;
    if (x < 0 || x >= Bag::BagColumns || y < 0 || y >= std::max(Bag::UsableBagRows(state), Bag::BagDefRows) ||
        (item->X == x && item->Y == y))
        return;
    const bool occupied = Bag::BagItemAt(state, x, y) != nullptr;
    _session.SendField(NetConstants::GctrlReqInvenToHold, InvenCellBody(item->X, item->Y));
    if (occupied)
        _session.SendField(NetConstants::GctrlReqInvenExHold, InvenCellBody(x, y));
    else
        _session.SendField(NetConstants::GctrlReqHoldToInven, HoldToInvenBody(x, y));
    _session.SendField(NetConstants::GctrlReqHoldToInven, HoldToInvenBody(item->X, item->Y));
}

void Lockers::LockerGold(bool deposit, int64_t amount)
{
    if (amount <= 0)
        return;
    const PlayerState& state = _session.State;
    const int64_t source = deposit ? state.Money : (LockerIsClub ? state.ClubStorageMoney : state.StorageMoney);
    if (source < amount) {
        if (source <= 0)
            return;
        amount = source;
    }
    ByteWriter body;
    body.I64(amount);
    if (LockerIsClub) {
        _session.SendField(deposit ? NetConstants::GctrlClubStorageSaveMoney : NetConstants::GctrlClubStorageDrawMoney,
                           body.Data());
        return;
    }
    body.U32(KeeperId());
    _session.SendField(deposit ? NetConstants::GctrlStorageSaveMoney : NetConstants::GctrlStorageDrawMoney,
                       body.Data());
}

ItemList* Lockers::PageFor(Pages& pages, uint32_t page)
{
    if (page > static_cast<uint32_t>(MaxPage))
        return nullptr;
    auto& list = pages[page];
    if (!list)
        list.emplace();
    return &*list;
}

std::shared_ptr<InvItem> Lockers::At(const ItemList& page, int32_t x, int32_t y)
{
    const auto found = std::ranges::find_if(page, [&](const auto& item) { return item->X == x && item->Y == y; });
    return found != page.end() ? *found : nullptr;
}

void Lockers::RemoveAt(ItemList& page, int32_t x, int32_t y)
{
    std::erase_if(page, [&](const auto& item) { return item->X == x && item->Y == y; });
}

void Lockers::Replace(ItemList& page, std::shared_ptr<InvItem> item)
{
    RemoveAt(page, item->X, item->Y);
    page.push_back(std::move(item));
}

void Lockers::OnGetStorageFb(ByteSpan message)
{
    if (message.size() < 24)
        return;
    const ByteReader r(message);
    _session.State.StorageMoney = r.I64At(8);
    const uint32_t page = r.U32At(16);
    if (page <= static_cast<uint32_t>(MaxPage))
        _session.State.Storage[page].emplace();
    _session.RefreshMenu();
}

void Lockers::OnStorageInsert(ByteSpan message)
{
    if (message.size() < 60)
        return;
    if (ItemList* page = PageFor(_session.State.Storage, ByteReader(message).U32At(8)))
        Replace(*page, InvItem::ReadInvenItem(message, 12));
    _session.RefreshMenu();
}

void Lockers::OnStorageDelete(ByteSpan message)
{
    if (message.size() < 16)
        return;
    const ByteReader r(message);
    if (ItemList* page = PageFor(_session.State.Storage, r.U32At(8)))
        RemoveAt(*page, r.U16At(12), r.U16At(14));
    _session.RefreshMenu();
}

void Lockers::OnStorageDelInsert(ByteSpan message)
{
    if (message.size() < 64)
        return;
    const ByteReader r(message);
    if (ItemList* page = PageFor(_session.State.Storage, r.U32At(8))) {
        RemoveAt(*page, r.U16At(12), r.U16At(14));
        Replace(*page, InvItem::ReadInvenItem(message, 16));
    }
    _session.RefreshMenu();
}

void Lockers::OnStorageDrugUpdate(ByteSpan message)
{
    if (message.size() < 18)
        return;
    const ByteReader r(message);
    if (ItemList* page = PageFor(_session.State.Storage, r.U32At(8)))
        if (const auto item = At(*page, r.U16At(12), r.U16At(14)))
            item->Count = r.U16At(16);
    _session.RefreshMenu();
}

void Lockers::OnStorageItemUpdate(ByteSpan message)
{
    if (message.size() < 50)
        return;
    const ByteReader r(message);
    if (ItemList* page = PageFor(_session.State.Storage, r.U32At(8)))
        if (const auto item = At(*page, r.U16At(12), r.U16At(14))) {
            item->Id = r.U32At(16);
            item->Disguise = r.U32At(20);
            item->Count = r.U16At(48);
        }
    _session.RefreshMenu();
}

void Lockers::OnStorageMoney(ByteSpan message)
{
    if (message.size() < 16)
        return;
    _session.State.StorageMoney = ByteReader(message).I64At(8);
    _session.RefreshMenu();
}

void Lockers::OnStorageState(ByteSpan message)
{
    for (size_t i = 0; i < 3 && 8 + i < message.size(); ++i)
        _session.State.StorageRented[i] = message[8 + i] != 0;
    _session.RefreshMenu();
}

void Lockers::OnClubInsert(ByteSpan message)
{
    if (message.size() < 60)
        return;
    if (ItemList* page = PageFor(_session.State.ClubStorage, ByteReader(message).U32At(8)))
        Replace(*page, InvItem::ReadInvenItem(message, 12));
    _session.RefreshMenu();
}

void Lockers::OnClubDelIns(ByteSpan message)
{
    if (message.size() < 64)
        return;
    const ByteReader r(message);
    if (ItemList* page = PageFor(_session.State.ClubStorage, r.U32At(8))) {
        RemoveAt(*page, r.U16At(12), r.U16At(14));
        Replace(*page, InvItem::ReadInvenItem(message, 16));
    }
    _session.RefreshMenu();
}

void Lockers::OnClubDelete(ByteSpan message)
{
    if (message.size() < 16)
        return;
    const ByteReader r(message);
    if (ItemList* page = PageFor(_session.State.ClubStorage, r.U32At(8)))
        RemoveAt(*page, r.U16At(12), r.U16At(14));
    _session.RefreshMenu();
}

void Lockers::OnClubUpdateItem(ByteSpan message)
{
    if (message.size() < 18)
        return;
    const ByteReader r(message);
    if (ItemList* page = PageFor(_session.State.ClubStorage, r.U32At(8)))
        if (const auto item = At(*page, r.U16At(12), r.U16At(14)))
            item->Count = r.U16At(16);
    _session.RefreshMenu();
}

void Lockers::OnClubMoney(ByteSpan message)
{
    if (message.size() < 16)
        return;
    _session.State.ClubStorageMoney = ByteReader(message).I64At(8);
    _session.RefreshMenu();
}

void Lockers::OnClubReset(ByteSpan)
{
    for (auto& page : _session.State.ClubStorage)
        page.reset();
    _session.RefreshMenu();
}

} // namespace qel
