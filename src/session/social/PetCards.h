#pragma once

#include "base/Bytes.h"
#include "base/Handle.h"
#include "base/Task.h"
#include "base/TaskRunner.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace qel {

struct PetCardRef;
struct PetReqGiveFoodFbMsg;
class SessionContext;
struct InvItem;

/// Feeding the pet and applying skin packs and dual-skill cards to a pet card. On the server these are item
/// moves: the item goes into the hand, and the request then names the pet card in the bag. One food is split off
/// a stack first when the bag has room; with a full bag the whole stack is held and its rest put back after the
/// reply. The steps run as frame-stepped tasks, one at a time; a new one stops the one before. An item left in
/// the hand by a refusal or a stopped task goes back into the bag.
class PetCards : public Tracked {
public:
    /// How long the split of one food may take (real seconds).
    static constexpr float SplitWaitSeconds = 1.2f;

    /// Sends the request that applies the held item to the pet card.
    using CardRequest = std::function<void(const InvItem& card)>;

    explicit PetCards(SessionContext& session);

    /// The card's cell and the pet's type: the body of a request onto a card.
    static PetCardRef PetCardBody(const InvItem& card, int32_t petType);

    /// Feeds the pet the food, choosing the pet card first (asking when there are several).
    void FeedPet(const std::shared_ptr<InvItem>& food);
    /// Applies the held item to a pet card with the request that `send` makes for the card; with `restoreHold`
    /// the item is put back into its cell afterwards.
    void OntoPetCard(const std::shared_ptr<InvItem>& held, CardRequest send, bool restoreHold);

    /// A pet-card task is running.
    bool Busy() const { return _petOntoCardCo.IsRunning(); }

private:
    void OnPetFoodFb(const PetReqGiveFoodFbMsg& msg);
    /// Runs `start` with the one pet card to use, asking the player when there are several.
    void ChooseCard(const std::function<void(std::shared_ptr<InvItem>)>& start);
    void StartTask(Task<> task);
    Task<> FeedPetOne(std::shared_ptr<InvItem> food, std::shared_ptr<InvItem> card);
    Task<> OntoPetCardAfterHold(std::shared_ptr<InvItem> held, std::shared_ptr<InvItem> card, CardRequest send,
                                bool restoreHold);
    Task<> ReturnPetFoodHold(int32_t x, int32_t y);
    /// After the task that held an item was stopped: once the hand has it, back into the bag.
    Task<> ReturnStrandedHold();
    Task<> AfterStrandedHold(Task<> next);

    SessionContext& _session;
    TaskHandle _petOntoCardCo;
    /// The whole stack was held; its rest goes back to (_petFoodX, _petFoodY) after the reply.
    bool _petFoodReturn = false;
    int32_t _petFoodX = -1;
    int32_t _petFoodY = -1;
    /// A single food (or one split off) is in the hand or on its way there until the reply.
    bool _petFoodHeld = false;
    /// The running task has asked for the hold and not yet sent its request.
    bool _holding = false;
};

} // namespace qel
