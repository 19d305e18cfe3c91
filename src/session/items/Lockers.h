#pragma once

#include "base/Handle.h"
#include "model/PlayerState.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace qel {

class CrowActor;
class SessionContext;
struct ClubStorageResetMsg;
struct InvItem;
struct ReqGetStorageFbMsg;
struct StorageItemUpdateMsg;
struct StorageStateMsg;

/// The player's locker (five pages of 6 x 8 cells and its gold) and the club's locker (five pages of 6 x 4 and
/// its own gold), kept by the field server. Every move is three requests sent back to back: pick the item up into
/// the hand, put or swap it into the destination, and put the hand back into the source, which returns a swapped
/// item to where the moved one was. The pages change only by the server's updates.
class Lockers {
public:
    static constexpr int Columns = 6;
    static constexpr int PlayerRows = 8;
    static constexpr int ClubRows = 4;
    static constexpr int32_t MaxPage = PlayerState::LockerPages - 1;

    explicit Lockers(SessionContext& session);

    Handle<CrowActor> LockerNpc;
    bool LockerIsClub = false;
    /// Opened by a remote locker card: no keeper needed.
    bool LockerRemote = false;

    int LockerRows() const { return LockerIsClub ? ClubRows : PlayerRows; }
    /// The club pages while the club locker is open, else the player's.
    const std::array<std::optional<ItemList>, PlayerState::LockerPages>& LockerPages() const;
    bool LockerInReach() const;
    bool CanUseLocker() const { return LockerInReach() || LockerRemote; }
    /// A keeper was set; one that is gone since reads as none.
    bool LockerNpcSet() const { return _keeperSet; }

    /// No keeper any more (the remote locker has none).
    void ForgetKeeper();
    void OpenLocker(CrowActor* keeper);
    void OpenClubLocker(CrowActor* keeper);
    /// Asks for every player page not received yet.
    void RequestAllLockerChannels(uint32_t keeperGlobalId);
    void CloseRemoteLockerSession(bool sendClose);
    /// Says why not when the locker cannot be used from here.
    bool CheckLocker() const;

    void MoveLockerItem(int32_t page, const std::shared_ptr<InvItem>& item, int32_t x, int32_t y);
    /// A negative coordinate takes the first free bag cell.
    void TakeFromLocker(int32_t page, const std::shared_ptr<InvItem>& item, int32_t bagX, int32_t bagY);
    /// A negative coordinate takes the first free cell of the page.
    void StoreInLocker(int32_t page, const std::shared_ptr<InvItem>& item, int32_t x, int32_t y);
    void MoveBagItem(const std::shared_ptr<InvItem>& item, int32_t x, int32_t y);
    void LockerGold(bool deposit, int64_t amount);

    static bool CanStoreInLocker(const InvItem* item, bool club);
    std::optional<std::pair<int32_t, int32_t>> FreeLockerCell(int32_t page) const;
    bool LockerPageUsable(int32_t page) const;
    static bool LockerUsable(const PlayerState& player, int32_t page);

private:
    /// Marks the screens that show the locker or offer to store in it.
    void LockerChanged() const;
    using Pages = std::array<std::optional<ItemList>, PlayerState::LockerPages>;

    /// The page that an update names, made empty when it was never received; null for a page above 4.
    ItemList* PageFor(Pages& pages, uint32_t page);
    /// Puts the item in its cell of a player (or club) locker page; a cell off the page is refused.
    static void Replace(ItemList& page, std::shared_ptr<InvItem> item, bool club);
    static void RemoveAt(ItemList& page, int32_t x, int32_t y);
    static std::shared_ptr<InvItem> At(const ItemList& page, int32_t x, int32_t y);

    Pages& PagesOf(bool club);
    void OnGetStorageFb(const ReqGetStorageFbMsg& msg);
    /// The updates that the player's and the club's lockers share, for either.
    template <class M>
    void OnStorageInsert(const M& msg);
    template <class M>
    void OnStorageDelete(const M& msg);
    template <class M>
    void OnStorageDelInsert(const M& msg);
    template <class M>
    void OnStorageCount(const M& msg);
    template <class M>
    void OnStorageMoney(const M& msg);
    void OnStorageItemUpdate(const StorageItemUpdateMsg& msg);
    void OnStorageState(const StorageStateMsg& msg);
    void OnClubReset(const ClubStorageResetMsg& msg);

    /// A request naming a cell of the open locker's page.
    template <class M>
    M StorageAt(int32_t page, int32_t x, int32_t y) const;
    /// A request naming a bag cell.
    template <class M>
    static M BagAt(int32_t x, int32_t y);
    uint32_t KeeperId() const;
    bool InGrid(int32_t x, int32_t y) const { return x >= 0 && x < Columns && y >= 0 && y < LockerRows(); }
    /// The locker's three requests for picking up from, putting into and putting back into a page cell.
    void SendLockerPick(int32_t page, int32_t x, int32_t y) const;
    void SendLockerPut(int32_t page, int32_t x, int32_t y, bool swap) const;

    SessionContext& _session;
    bool _keeperSet = false;
};

} // namespace qel
