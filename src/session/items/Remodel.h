#pragma once

#include "base/Bytes.h"
#include "model/Bag.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace qel {

class SessionContext;
struct RebuildCostMoneyMsg;
struct RebuildInputMoneyMsg;
struct RebuildMoveItemMsg;
struct RebuildResultMsg;
struct RemodelOpenFbMsg;
struct InvItem;

/// Rerolling a piece of gear's random options for gold, which may break it. The server runs it as a small
/// session: open, put the item on the slot, hear the price, accept it and commit, close. It opens at an NPC or
/// from the menu's randomize screen with a randomizer card.
class Remodel {
public:
    // The steps of the session's request.
    static constexpr int32_t StepOpen = 1;
    static constexpr int32_t StepCommit = 2;
    static constexpr int32_t StepClose = 5;

    explicit Remodel(SessionContext& session);

    /// The NPC's service.
    void OpenRebuild(uint32_t npcGlobalId);
    /// The menu's randomize screen: rerolls `gear` with `card`, opening the session first when needed.
    void RequestRandomize(const std::shared_ptr<InvItem>& card, const std::shared_ptr<InvItem>& gear);
    void CommitRandomize();
    /// Also when the menu closes.
    void CloseRebuild();
    void MoveRebuildItem(const std::shared_ptr<InvItem>& item);
    void SendRebuildResult(int32_t step);

    bool RandomizeReady() const { return _rebuildActive && _randCost >= 0; }
    /// The price the server named; -1 while unknown.
    int64_t RandomizeCost() const { return _randCost; }
    bool Active() const { return _rebuildActive; }

private:
    void OnOpenFb(const RemodelOpenFbMsg& msg);
    void OnMoveItemFb(const RebuildMoveItemMsg& msg);
    void OnInputMoneyFb(const RebuildInputMoneyMsg& msg);
    void OnResult(const RebuildResultMsg& msg);
    void OnCostMoney(const RebuildCostMoneyMsg& msg);
    void SendPrice(int64_t price);
    /// The item on the slot, found again by its cell and id; null when it has gone.
    std::shared_ptr<InvItem> RebuildItemNow() const;

    SessionContext& _session;
    uint32_t _rebuildNpc = 0;
    bool _rebuildActive = false;
    std::optional<Bag::Cell> _rebuildItem;
    uint32_t _rebuildItemId = 0;
    bool _randWindow = false;
    bool _randCommit = false;
    bool _randBusy = false;
    int64_t _randCost = -1;
};

} // namespace qel
