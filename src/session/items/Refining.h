#pragma once

#include "base/Bytes.h"
#include "base/Task.h"
#include "base/TaskRunner.h"
#include "model/Bag.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace qel {

class SessionContext;
struct GrindingFbMsg;
struct InvItem;

/// Refining gear with refine stones, the way the server expects it by hand: the stones go into the hand, the
/// hand is used on the gear, and whatever is left in the hand goes back to the bag. An anti-destroy necklace may
/// be worn for the attempt and is taken off again afterwards, the previous necklace put back on. Every step
/// waits in real time for the server and holds only cells and ids.
class Refining {
public:
    static constexpr uint32_t ItemTypeStone = 6;
    static constexpr uint32_t ItemTypeNecklace = 43;
    static constexpr int NecklaceSlot = 7;
    static constexpr uint32_t NoItem = 0xFFFFFFFF;

    // Waits, in real seconds.
    static constexpr float NecklaceWearSeconds = 0.5f;
    /// The stones' pick-up may take as long as any other hold.
    static constexpr float StoneHoldSeconds = 1.5f;
    static constexpr float ResultSeconds = 1.2f;
    static constexpr float NecklaceBackSeconds = 0.6f;
    static constexpr float StoneRebindSeconds = 0.35f;

    explicit Refining(SessionContext& session);

    /// The menu's Upgrade tab; `protect` may be a necklace, a refine stone (then used as the stone) or null.
    void RequestGrindUpgrade(const std::shared_ptr<InvItem>& gear, const std::shared_ptr<InvItem>& stone,
                             const std::shared_ptr<InvItem>& protect);
    /// A refine is running; the menu keeps its Upgrade tab open meanwhile.
    bool IsGrindBusy() const { return _grindUpgradeCo.IsRunning(); }

    /// Why that stone cannot refine that gear, or none when it can.
    static std::optional<std::string> TryValidateGrindStone(const InvItem* gear, const InvItem* stone);
    /// The grade that the stone raises on the gear.
    static int32_t GrindGradeForStone(const InvItem* gear, const InvItem* stone);

    /// A refine stone used as a card: the stone is already in the hand and goes back to `stoneCell`.
    void StartCardRefine(Bag::Cell stoneCell, const InvItem& gear, const InvItem& stone);

    // The state of the last refine, for the menu and for tests.
    int32_t GradeBefore() const { return _grindGradeBefore; }
    bool HoldReturnPending() const { return _grindHoldReturnPending; }

private:
    void OnGrindingFb(const GrindingFbMsg& msg);

    Task<> GrindUpgradeFlow(Bag::Cell gearCell, uint32_t gearId, Bag::Cell stoneCell, uint32_t stoneId,
                            std::optional<Bag::Cell> protectCell, uint32_t protectId);
    Task<> ApplyGrindCardAfterHold(Bag::Cell gearCell);
    void BeginGrindHoldReturn(Bag::Cell stoneCell);
    /// Puts the hand back into the bag; false when the bag is full.
    bool ReturnGrindHoldToBag();
    Task<> ReturnGrindHoldToBagDelayed();
    Task<> FlushGrindHoldBeforeNeckRestore();
    Task<> RestoreTempNeckIfNeeded();
    /// Waits until the bag holds a necklace at the cell; gives whether it came.
    Task<bool> WaitBagAntiDisappear(Bag::Cell cell);
    /// Takes the worn necklace off into `cell`, waits for it and hands it to the menu.
    Task<> TakeNecklaceOffTo(Bag::Cell cell);
    void RebindProtectAt(Bag::Cell cell, bool arrived);
    /// Ends the refine; a hand still full goes back to the bag through the usual put-back.
    Task<> EndGrindBusy();
    void AnnounceGrind(std::string_view title, std::string_view body, bool success, std::string_view notice,
                       bool celebrate);
    void ApplyProtectNecklaceCharge();
    uint32_t WornNecklaceId() const;

    SessionContext& _session;
    TaskHandle _grindUpgradeCo;
    TaskHandle _grindHoldReturnCo;
    bool _grindHoldReturnPending = false;
    Bag::Cell _grindHoldReturn{-1, -1};
    bool _grindGotFb = false;
    int32_t _grindNeedCount = 1;
    int32_t _grindGradeBefore = 0;
    bool _grindTempNeck = false;
    uint32_t _grindNeckRestoreId = NoItem;
    Bag::Cell _grindNeckRestoreBag{-1, -1};
};

} // namespace qel
