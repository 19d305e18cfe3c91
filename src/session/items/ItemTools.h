#pragma once

#include "base/Bytes.h"
#include "model/Bag.h"
#include "session/items/CardResultMessages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qel {

class SessionContext;
struct InvItem;
struct ItemInfo;

/// Tool cards, whose use takes more than one request: a locker to rent, one or two bag items to pick, an item to
/// take out of a box, or a confirmation; and the trash can, which destroys items for good. Whatever a list or a
/// prompt remembered is found again by cell and id before its request goes out.
class ItemTools {
public:
    static constexpr uint32_t ItemTypeStamp = 85;
    static constexpr uint32_t ItemTypeTrashCard = 50;

    explicit ItemTools(SessionContext& session);

    /// The item kinds handled here.
    static const std::set<uint32_t>& ToolCards();

    /// True for every tool card, whose use has then started.
    bool UseToolCard(const std::shared_ptr<InvItem>& card);
    /// The inventory's trash-can button.
    void OpenInventoryTrash();
    /// A list of the bag's gear (item kind 0) but `excluded` that passes `filter`; the pick is found again before
    /// `then` gets it.
    void PickSuit(const std::string& title, const InvItem* excluded, const std::function<bool(const ItemInfo&)>& filter,
                  const std::function<void(const std::shared_ptr<InvItem>&)>& then);

    void ConfirmPos(const InvItem& card, const std::string& question, int32_t request);
    void SendPos(const InvItem& card, int32_t request);
    void PickTransferOld(const InvItem& card);
    void PickRebuildTarget(const InvItem& card);
    /// `keep` holds one bit per option 1..4.
    void SendRebuild(const InvItem& card, const InvItem& target, const InvItem* stamp, uint32_t keep);
    void ShowBoxSpecific(const InvItem& box);
    void SendBoxSpecific(const InvItem& box, int32_t index, uint32_t itemId);
    /// `locker` 1..3.
    void SendStorageCard(const InvItem& card, uint16_t locker);
    void ShowGarbagePicker();
    void SendGarbage(const InvItem& item);

private:
    /// A tool card's answer that is only its result line.
    template <int32_t Type>
    void OnLine(const CardCodeMsg<Type>& msg)
    {
        Line(Type, msg.Code);
    }
    void Line(int32_t type, std::optional<int32_t> code) const;
    void OnGarbageOpenFb(const GarbageOpenFbMsg& msg);
    void OnStorageCardFb(const StorageCardFbMsg& msg);
    void OnRebornBFb(const RebornBFbMsg& msg);
    void OnExchangeCardFb(const ExchangeCardFbMsg& msg);
    /// A Yes/No prompt; on Yes each remembered item is found again, and `then` runs only when all are there.
    void AskThen(std::string title, std::string body, const std::vector<const InvItem*>& items,
                 std::function<void(const std::vector<std::shared_ptr<InvItem>>&)> then);

    SessionContext& _session;
    /// The trash card in use, remembered by cell and id; none when the can was opened from the inventory.
    std::optional<Bag::Cell> _garbageCard;
    uint32_t _garbageCardId = 0;
    bool _garbageUseCard = false;
};

} // namespace qel
