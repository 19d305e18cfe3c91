/*
 * Applies items to a pet card in two steps: the item goes into the hand, then a request names the
 * card in the bag. The card is settled first, by the player if several remain, and the work then
 * runs as one frame-stepped task. StartTask also clears up a hold that a stopped task left behind.
 * A meal ends only with the server's reply, where OnPetFoodFb reads the flags the task left and
 * decides what goes from the hand back into the bag.
 */
#include "session/social/PetCards.h"
#include "session/View.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/RichText.h"
#include "base/Time.h"
#include "gamedata/ItemInfo.h"
#include "model/Bag.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/items/BagSync.h"
#include "session/items/ItemMoves.h"
#include "session/social/PetCardsMessages.h"
#include "session/social/Pets.h"

#include <fmt/format.h>

namespace qel {
namespace {

Bag::Cell CellOf(const InvItem& item)
{
    return {item.X, item.Y};
}

} // namespace

PetCards::PetCards(SessionContext& session) : _session(session)
{
    session.Messages.On(this, &PetCards::OnPetFoodFb);
}

PetCardRef PetCards::PetCardBody(const InvItem& card, int32_t petType)
{
    return {.CardX = static_cast<uint16_t>(card.X), .CardY = static_cast<uint16_t>(card.Y), .PetType = petType};
}

void PetCards::ChooseCard(const std::function<void(std::shared_ptr<InvItem>)>& start)
{
    Pets& pets = _session.Get<Pets>();
    std::vector<std::shared_ptr<InvItem>> cards = pets.CardsInBag();
    if (cards.empty()) {
        _session.Say("You need the pet's card in your bag.");
        return;
    }
    // With several cards, the one holding the summoned pet's database id settles the choice. If
    // none matches, the player is asked.
    if (cards.size() > 1 && pets.MyPet) {
        const uint32_t dbId = pets.MyPet->DbId;
        const auto mine =
            std::ranges::find_if(cards, [dbId](const auto& card) { return Pets::CardHolds(*card, dbId); });
        if (mine != cards.end())
            cards = {*mine};
    }
    if (cards.size() == 1) {
        start(cards.front());
        return;
    }
    std::vector<PromptAction> actions;
    actions.reserve(cards.size());
    // Each action owns a copy of the callback and a share of the card, so it does not depend on
    // this call's locals when the player answers.
    for (const auto& card : cards)
        actions.push_back({RichText::Escape(card->DisplayName()), [start, card] { start(card); }});
    _session.Ask().ShowActions("Which pet?", std::move(actions));
}

void PetCards::StartTask(Task<> task)
{
    // The task clears _holding only after its request, so the flag still tells below whether the
    // stop fell between the two.
    _petOntoCardCo.Stop();
    if (_holding) {
        // The task was stopped between the hold and its request: the item goes back before the next is held.
        _holding = false;
        _petOntoCardCo = _session.StartTask(AfterStrandedHold(std::move(task)));
        return;
    }
    _petOntoCardCo = _session.StartTask(std::move(task));
}

// Both parts run under one handle, so Busy() covers the return as well, and `next` does not begin
// before the hand has been dealt with.
Task<> PetCards::AfterStrandedHold(Task<> next)
{
    co_await ReturnStrandedHold();
    co_await std::move(next);
}

void PetCards::FeedPet(const std::shared_ptr<InvItem>& food)
{
    ChooseCard([this, food](std::shared_ptr<InvItem> card) { StartTask(FeedPetOne(food, std::move(card))); });
}

void PetCards::OntoPetCard(const std::shared_ptr<InvItem>& held, CardRequest send, bool restoreHold)
{
    ChooseCard([this, held, send = std::move(send), restoreHold](std::shared_ptr<InvItem> card) {
        StartTask(OntoPetCardAfterHold(held, std::move(card), send, restoreHold));
    });
}

Task<> PetCards::FeedPetOne(std::shared_ptr<InvItem> food, std::shared_ptr<InvItem> card)
{
    _petFoodReturn = false;
    std::shared_ptr<InvItem> unit = food;
    if (food->Count > 1) {
        if (const std::optional<Bag::Cell> cell = Bag::FreeBagCell(_session.State)) {
            // The silence is set before the split is asked for, because the next insert takes it
            // and that must be the split-off unit.
            _session.Get<BagSync>().SilenceNextInsert();
            _session.Get<ItemMoves>().InvenSplit(CellOf(*food), 1);
            const float since = Time::Real();
            co_await NextFrame();
            for (;;) {
                const std::shared_ptr<InvItem> split = Bag::BagItemAt(_session.State, cell->X, cell->Y);
                // The new unit is known by its cell, its id and a count of 1; anything else
                // turning up in that cell is not taken for it.
                if (split && split->Id == food->Id && split->Count == 1) {
                    unit = split;
                    break;
                }
                if (Time::Real() - since >= SplitWaitSeconds) {
                    // Nothing was split off, so no insert is coming to take the silence.
                    _session.Get<BagSync>().EndSilence();
                    _session.Say("Couldn't split one pet food off the stack.");
                    _petOntoCardCo = {};
                    co_return;
                }
                co_await NextFrame();
            }
        } else {
            // Without a free cell the whole stack is held, and its cell is remembered for the
            // rest.
            _petFoodReturn = true;
            _petFoodX = food->X;
            _petFoodY = food->Y;
        }
    }
    _session.Get<ItemMoves>().InvenToHold(CellOf(*unit));
    // From here until the request is sent, stopping the task would strand the item in the hand.
    _holding = true;
    co_await NextFrame();
    co_await NextFrame();
    const Pets& pets = _session.Get<Pets>();
    // The request names only the card and the pet's type, not the food, so the hold has to go out
    // before it.
    PetReqGiveFoodMsg meal;
    meal.CardX = static_cast<uint16_t>(card->X);
    meal.CardY = static_cast<uint16_t>(card->Y);
    meal.PetType = pets.MyPet ? pets.MyPet->Type : 0;
    _session.Send(meal);
    _holding = false;
    // Exactly one of the two flags is now set: a held stack goes back after whatever reply comes,
    // a single food only after a refusal.
    _petFoodHeld = !_petFoodReturn;
    _petOntoCardCo = {};
}

Task<> PetCards::OntoPetCardAfterHold(std::shared_ptr<InvItem> held, std::shared_ptr<InvItem> card, CardRequest send,
                                      bool restoreHold)
{
    const Bag::Cell from = CellOf(*held);
    _session.Get<ItemMoves>().InvenToHold(from);
    _holding = true;
    co_await NextFrame();
    co_await NextFrame();
    send(*card);
    _holding = false;
    // Unlike a meal, the put-back follows the request at once and does not wait for a reply.
    if (restoreHold)
        _session.Get<ItemMoves>().HoldToInven(from);
    _petOntoCardCo = {};
}

Task<> PetCards::ReturnStrandedHold()
{
    ItemMoves& moves = _session.Get<ItemMoves>();
    // The hold may still be under way when its task is stopped, so the hand is given time to fill;
    // if it never does, nothing is sent back.
    if (co_await WaitUntil([&moves] { return moves.HoldActive(); }, ItemMoves::HoldGuardSeconds))
        co_await moves.ReturnHoldCo();
}

Task<> PetCards::ReturnPetFoodHold(int32_t x, int32_t y)
{
    co_await NextFrame();
    co_await NextFrame();
    _session.Get<BagSync>().SilenceNextInsert();
    _session.Get<ItemMoves>().HoldToInven({x, y});
}

void PetCards::OnPetFoodFb(const PetReqGiveFoodFbMsg& msg)
{
    const int32_t full = msg.Full;
    const int32_t result = msg.Result;
    Pets& pets = _session.Get<Pets>();
    // The card fed may belong to a pet that is not out, whose fullness is not kept here.
    if (pets.MyPet && pets.MyPet->DbId == msg.PetDbId) {
        pets.MyPet->Full = full;
        _session.Mark(View::MenuPet);
    }
    if (result != 0)
        _session.Say("Your pet couldn't eat that.");
    else
        _session.Say(fmt::format("Your pet ate. Fullness {}%.", static_cast<float>(full) / 10));
    if (_petFoodReturn) {
        _petFoodReturn = false;
        _session.StartTask(ReturnPetFoodHold(_petFoodX, _petFoodY));
    } else if (_petFoodHeld && result != 0) {
        // The refused single food is still in the hand.
        _session.StartTask(_session.Get<ItemMoves>().ReturnHoldCo());
    }
    _petFoodHeld = false;
    _session.RefreshMenu();
}

} // namespace qel
