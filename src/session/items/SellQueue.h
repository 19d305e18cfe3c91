#pragma once

#include "base/Bytes.h"
#include "base/Handle.h"
#include "base/Task.h"
#include "model/Bag.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class CrowActor;
class SessionContext;
struct SaleBulkFbMsg;
struct InvItem;

/// Selling bag items to the merchant whose shop is open in its sale mode: at once, or collected in a queue and
/// sold together, always as one bulk request naming the merchant and the cells. Part of a stack is split off
/// first. While a sale runs its cells are hidden and the shown money holds still until the answer or a
/// time-out ends it with one line.
class SellQueue {
public:
    /// How far the merchant may stand (flat units).
    static constexpr float SellReach = 50;
    /// Game seconds a sale may wait for its answer.
    static constexpr float ResultSeconds = 4;
    /// Real seconds a split may take to show its new stack.
    static constexpr float SplitSeconds = 1.2f;
    /// Said when a queue is sold whose items have all left their cells.
    static constexpr std::string_view StaleQueueText = "The queued items are no longer in your bag — nothing sold.";

    struct Entry {
        int32_t X = 0;
        int32_t Y = 0;
        uint32_t ItemId = 0;
    };

    explicit SellQueue(SessionContext& session);

    // The open shop, set by whoever opens it.
    Handle<CrowActor> ShopNpc;
    bool ShopActive = false;
    /// 0 is the sale mode.
    int CurrentShopMode = 0;
    /// The shop window closed.
    void EndShopChip();

    bool CanSell() const;
    /// Why the merchant will not buy the item, or none.
    std::optional<std::string> NpcSellRefusal(const InvItem* item) const;
    std::optional<std::string> SellRefusal(const InvItem* item) const { return NpcSellRefusal(item); }

    /// The item's cell is queued for this very item.
    bool IsQueuedForSell(const InvItem& item) const;
    bool IsSellHidden(const InvItem& item) const;
    size_t SellQueueCount() const { return _sellQueue.size(); }
    bool SellBusy() const { return _sellBusy; }
    const std::vector<Entry>& Queue() const { return _sellQueue; }

    void SellQueueToggle(const std::shared_ptr<InvItem>& item);
    void SellQueueAdd(const std::shared_ptr<InvItem>& item, int32_t count);
    void SellDirect(const std::shared_ptr<InvItem>& item, int32_t count);
    void SellQueueClear();
    void SellQueueConfirm();

    /// Once a frame: ends a sale whose answer is overdue.
    void UpdateSellQueue();
    /// The money handler's hook: while a sale runs a new figure is kept back and the shown money holds still.
    /// Gives whether it was kept back.
    bool HoldMoney(int64_t money);

    static int64_t Key(int32_t x, int32_t y)
    {
        return static_cast<int64_t>(static_cast<uint64_t>(x) << 32 | static_cast<uint32_t>(y));
    }

private:
    void OnSaleBulkFb(const SaleBulkFbMsg& msg);
    void SendSaleBulk(const std::vector<Entry>& cells, bool directOnly);
    void SellQueueFinish(std::optional<std::string> error);
    Task<> SplitThenSell(Entry source, int32_t countBefore, int32_t count, bool direct);
    /// Drops queued entries whose cell no longer holds their item or now holds one the merchant refuses.
    void DropStale();
    bool Refuses(const std::shared_ptr<InvItem>& item);
    /// Queues the item's cell for it, in place of whatever was queued there.
    void Enqueue(const InvItem& item);

    SessionContext& _session;
    std::vector<Entry> _sellQueue;
    std::set<int64_t> _sellHidden;
    bool _sellBusy = false;
    bool _sellDirectOnly = false;
    int64_t _sellMoneyHold = -1;
    int64_t _sellMoneyServer = -1;
    Handle<CrowActor> _sellNpc;
    float _sellFbDeadline = 0;
};

} // namespace qel
