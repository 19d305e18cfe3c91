#pragma once

#include "base/Task.h"
#include "model/Bag.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qel {

class SessionContext;
struct InvItem;
struct ItemInfo;

/// Costumes stamped onto gear and the detergents that take them off again (the cleanser destroys the costume, the
/// splitter gives it back as an item). Like any hand-held use, the costume or detergent goes into the hand, the
/// request names the gear's cell and the hand goes back; worn gear is taken off into the bag first and put back on
/// afterwards.
class Costumes {
public:
    static constexpr uint32_t ItemTypeCleanser = 13;
    static constexpr uint32_t ItemTypeSplitter = 23;
    static constexpr uint32_t ItemTypeExtender = 96;

    static constexpr int32_t CostumeRequest = 3507;

    explicit Costumes(SessionContext& session);

    static bool IsCostume(const ItemInfo* info);
    /// Whether a costume may go on a target that carries `targetCostume` now.
    static bool FitsCostume(const ItemInfo* costume, const ItemInfo* target, uint32_t targetCostume);
    static std::string_view SuitName(uint32_t suit);

    void ChooseCostumeTarget(const std::shared_ptr<InvItem>& costume);
    void ChooseDetergentTarget(const std::shared_ptr<InvItem>& detergent);
    /// Yes/No before a costume is stamped on; `action` runs on Yes.
    void ConfirmCostumeBind(const InvItem& costume, const std::string& targetLabel, std::function<void()> action);
    void CostumeOnBagItem(Bag::Cell costume, uint32_t costumeId, Bag::Cell target, uint32_t targetId);
    void CostumeOnWorn(Bag::Cell costume, uint32_t costumeId, int slot);
    void DetergentOnBagItem(Bag::Cell detergent, uint32_t detergentId, Bag::Cell target, uint32_t targetId, bool split);
    void DetergentOnWorn(Bag::Cell detergent, uint32_t detergentId, int slot, bool split);
    /// The extender waits for a target as a pending card.
    bool UseCostumeExtender(const std::shared_ptr<InvItem>& card);

private:
    /// Takes the slot's piece off, stamps the costume on it, and wears it again.
    Task<> CostumeOnWornCo(Bag::Cell held, uint32_t heldId, int slot, int32_t request = CostumeRequest);
    /// The same with a detergent's request.
    Task<> DetergentOnWornCo(Bag::Cell held, uint32_t heldId, int slot, bool split);
    /// The three requests of a hand-held use: pick up, use on the target, put back.
    void SendTriple(Bag::Cell held, int32_t request, Bag::Cell target);
    bool Locked(bool worn);

    SessionContext& _session;
};

} // namespace qel
