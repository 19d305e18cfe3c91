/*
 * Turns the use of a card item into the right request, after whatever question the card needs.
 * UseCard first offers the card to the special cases and to other session services, then looks its
 * type up in the Cards table, whose mode decides between sending at once, a prompt, or holding the
 * card until a target is chosen. Prompts are answered later, when the bag may have changed, so
 * most paths remember a cell and an item id and find the item again before sending. SendCard then
 * picks the message layout. Cards with a target take the other route: HoldCard stores the card,
 * ApplyCard checks both items and ApplyRefound sends.
 */
#include "session/items/ItemCards.h"

#include "base/Text.h"
#include "base/Utf8.h"
#include "combat/PkLogic.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "session/AskPort.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/core/CharacterJoin.h"
#include "session/items/Costumes.h"
#include "session/items/GroundLootTable.h"
#include "session/items/ItemCardMessages.h"
#include "session/items/ItemMoves.h"
#include "session/items/ItemToolMessages.h"
#include "session/items/ItemTools.h"
#include "session/items/PinLock.h"
#include "session/items/Refining.h"
#include "session/items/TaxiTravel.h"
#include "session/social/MiniGames.h"
#include "session/social/Pets.h"

#include <algorithm>
#include <fmt/format.h>
#include <set>

namespace qel {
namespace {

namespace N = NetConstants;
using M = ItemCards::Mode;

// Tested against ItemInfo::Flags, not ItemType: costumes are recognised by this bit whatever their
// type is.
constexpr uint32_t CostumeFlag = 1u << 4;
// The constants from here to Splitter are ItemType values that need code of their own. Those that
// also have a row in Cards(), such as CardRecall and CardGender, must stay equal to the row's key.
constexpr uint32_t CardQBox = 26;
constexpr uint32_t CardFriendMove = 28;
constexpr uint32_t CardTaxi = 54;
constexpr uint32_t CardSetOption = 90;
constexpr uint32_t CardSetOptionReroll = 91;
constexpr uint32_t CardRecall = 4;
constexpr uint32_t CardTeleport = 51;
constexpr uint32_t CardGender = 49;
constexpr uint32_t CardScale = 75;
constexpr uint32_t Cleanser = 13;
constexpr uint32_t Splitter = 23;
constexpr int32_t GenderRequest = N::GctrlInvenGenderChange;
constexpr int32_t WrapRequest = N::GctrlInvenWrap;
constexpr int32_t GrindRequest = N::GctrlInvenGrinding;

// This function and the three after it share one signature so that a row of the table can point to
// its list. The list is built when the prompt opens, so the looks follow the class and the current
// face or hair of that moment.
std::vector<ItemCards::Choice> HairStyles(const ItemCards& cards)
{
    return cards.LookChoices(true);
}

std::vector<ItemCards::Choice> Faces(const ItemCards& cards)
{
    return cards.LookChoices(false);
}

std::vector<ItemCards::Choice> HairColors(const ItemCards&)
{
    return ItemCards::HairColorChoices();
}

std::vector<ItemCards::Choice> Schools(const ItemCards&)
{
    return ItemCards::SchoolChoices();
}

std::string CardName(const InvItem& card)
{
    const ItemInfo* info = card.Info();
    return info ? info->Name() : UnknownItemName(card.Id);
}

} // namespace

ItemCards::ItemCards(SessionContext& session) : _session(session) {}

const std::map<uint32_t, ItemCards::CardAction>& ItemCards::Cards()
{
    // Keyed by ItemType. A row holds the request's type, the mode and the prompt, then, for
    // Choose, the function that lists the choices, and last the SchoolOnly flag. For Target rows
    // the prompt is a verb phrase that HoldCard puts into a sentence: "wrap" becomes "Choose the
    // item to wrap with ...".
    static const std::map<uint32_t, CardAction> cards = {
        {3, {N::GctrlReqLearnSkill, M::SendAtOnce}},
        {4, {N::GctrlReqRecall, M::Confirm, "Return to your recall point?"}},
        {51, {N::GctrlReqTeleport, M::Confirm, "Teleport with this card?"}},
        {11, {N::GctrlInvenResetSkst, M::Confirm, "Reset all your skills and stat points?"}},
        {16, {N::GctrlInvenCharCard, M::Confirm, "Use this character card (adds a character slot)?"}},
        {17, {N::GctrlInvenInvenLine, M::Confirm, "Add a row to your bag?"}},
        {19, {N::GctrlInvenStorageOpen, M::SendAtOnce}},
        {24, {N::GctrlInvenHairChange, M::Confirm, "Change to this hairstyle?"}},
        {25, {N::GctrlInvenFaceChange, M::Confirm, "Change to this face?"}},
        {31, {N::GctrlInvenRename, M::Name, "New character name"}},
        {32, {N::GctrlInvenHairStyleChange, M::Choose, "Choose a hairstyle", &HairStyles}},
        {33, {N::GctrlInvenHairColorChange, M::Choose, "Choose a hair colour", &HairColors}},
        {53, {N::GctrlInvenFaceStyleChange, M::Choose, "Choose a face", &Faces}},
        {49, {N::GctrlInvenGenderChange, M::Confirm, "Change gender?"}},
        {58, {N::GctrlInvenConsumeFood, M::SendAtOnce}},
        {67, {N::GctrlInvenUnlockFood, M::Confirm, "Unlock a food slot?"}},
        {77, {N::GctrlInvenUnwrap, M::Confirm, "Unwrap this item?"}},
        {78, {N::GctrlInvenChangeSchool, M::Choose, "Move to which school?", &Schools, true}},
        {26, {N::GctrlReqUseInvenQItem, M::SendAtOnce}},
        {6, {N::GctrlInvenGrinding, M::Target, "upgrade"}},
        {13, {N::GctrlInvenCleanser, M::Target, "clean"}},
        {23, {N::GctrlInvenDisjunction, M::Target, "split the costume off"}},
        {71, {N::GctrlInvenRandomOptionChange, M::Target, "reroll an option on"}},
        {72, {N::GctrlInvenNonDropCard, M::Target, "make non-drop"}},
        {76, {N::GctrlInvenWrap, M::Target, "wrap"}},
    };
    return cards;
}

const std::vector<ItemCards::Choice>& ItemCards::HairColorChoices()
{
    // SendCard narrows the value to int16_t, so a new colour has to stay at or below 32767; the
    // highest here is 31188.
    static const std::vector<Choice> colors = {
        {"Black", 3171}, {"Dark brown", 10435}, {"Brown", 16709}, {"Blonde", 30476}, {"Silver", 25370},
        {"Red", 26821},  {"Pink", 31188},       {"Blue", 6556},   {"Green", 8906},   {"Purple", 18714},
    };
    return colors;
}

const std::vector<ItemCards::Choice>& ItemCards::SchoolChoices()
{
    static const std::vector<Choice> schools = {{"Sacred Gate", 0}, {"Mystic Peak", 1}, {"Phoenix", 2}};
    return schools;
}

bool ItemCards::IsToolCard(const ItemInfo* info)
{
    return info && ItemTools::ToolCards().contains(info->ItemType);
}

bool ItemCards::IsCard(const ItemInfo* info)
{
    if (!info)
        return false;
    // Types that count as cards without having a row in Cards(). UseCard deals with 28, 54, 75, 90
    // and 91 by name. A true result here doesn't promise that UseCard will take the item.
    static const std::set<uint32_t> others = {28, 54, 36, 37, 40, 42, 52, 59, 75, 97, 79, 80, 88, 89, 90, 91, 96};
    return Cards().contains(info->ItemType) || others.contains(info->ItemType) || IsToolCard(info) ||
           (info->Flags & CostumeFlag) != 0;
}

int32_t ItemCards::OppositeGenderClassIndex(int32_t classIndex)
{
    // Indexed by class and its own inverse: 0 gives 6 and 6 gives 0, 4 gives 5 and 5 gives 4. A
    // new pair has to be entered in both places. An index outside 0 to 15 comes back unchanged.
    static constexpr std::array<int32_t, 16> Other = {6, 7, 8, 9, 5, 4, 0, 1, 2, 3, 11, 10, 13, 12, 15, 14};
    return classIndex >= 0 && classIndex < 16 ? Other[static_cast<size_t>(classIndex)] : classIndex;
}

void ItemCards::QBoxLockedNotice() const
{
    _session.Say("Q box is locked. Tap Q to unlock it first.");
}

// Returns the text to show when recall is refused, or nullopt when it may go ahead.
std::optional<std::string> ItemCards::PkRecallBlocked() const
{
    if (PkLogic::BlocksRecall(_session.State.Bright))
        return "Your PK level is too high to use that.";
    return std::nullopt;
}

// True means that the card was dealt with, even if that was just a notice of refusal; false means
// that the item is null, has no item data or matches nothing here, so the caller may treat it in
// another way.
bool ItemCards::UseCard(const std::shared_ptr<InvItem>& card)
{
    const ItemInfo* info = card ? card->Info() : nullptr;
    if (!info)
        return false;
    switch (info->ItemType) {
    case CardQBox:
        // With the box enabled the case breaks out of the switch, and the card goes on to its
        // SendAtOnce row in the table.
        if (!_session.Get<GroundLootTable>().QBoxEnabled) {
            QBoxLockedNotice();
            return true;
        }
        break;
    case CardFriendMove:
        _session.Say("Tap Move beside an online friend to use " + info->Name() + ".");
        if (_session.Menu)
            _session.Menu->Open(MenuTab::Friends);
        return true;
    case CardTaxi:
        _session.Get<TaxiTravel>().ShowTaxiMaps(card);
        return true;
    case CardSetOption:
        // Types 90 and 91 have no row in Cards(), so the request and the verb are given here; from
        // then on they follow the same path as Target cards.
        HoldCard(card, N::GctrlInvenSetOptionInsert, "add a set option to");
        return true;
    case CardSetOptionReroll:
        HoldCard(card, N::GctrlInvenSetOptionReroll, "reroll the set option of");
        return true;
    default:
        break;
    }
    // The first service that returns true ends the chain, so the order decides who gets an item
    // that two of them would accept. The card can be dereferenced here because info is null for a
    // null card.
    if (_session.Get<ItemTools>().UseToolCard(card) || _session.Get<Pets>().UsePetItem(card) ||
        _session.Get<MiniGames>().UseGacha(*card) || UseScaleCard(card) || _session.Get<PinLock>().UseLockCard(card))
        return true;
    if ((info->Flags & CostumeFlag) != 0) {
        _session.Get<Costumes>().ChooseCostumeTarget(card);
        return true;
    }
    // Stands before the table lookup, so these two types have their target chosen through Costumes
    // and not through HoldCard.
    if (info->ItemType == Splitter || info->ItemType == Cleanser) {
        _session.Get<Costumes>().ChooseDetergentTarget(card);
        return true;
    }
    if (_session.Get<Costumes>().UseCostumeExtender(card))
        return true;
    const auto found = Cards().find(info->ItemType);
    if (found == Cards().end())
        return false;
    const CardAction& row = found->second;
    // Checked before the prompt, so that a player who is refused isn't asked to confirm first.
    if (info->ItemType == CardRecall || info->ItemType == CardTeleport) {
        if (const auto blocked = PkRecallBlocked()) {
            _session.Say(*blocked);
            return true;
        }
    }
    // The face and the hairstyle have to be picked before anything can be confirmed, so the row's
    // Confirm mode is bypassed; BeginGenderChange still uses the row for its request type.
    if (info->ItemType == CardGender) {
        BeginGenderChange(card);
        return true;
    }
    // Copied for the callbacks below, which run after this method has returned. They carry the
    // type rather than the row, and SendRefound looks the row up again.
    const Bag::Cell cell{card->X, card->Y};
    const uint32_t id = card->Id, kind = info->ItemType;
    switch (row.How) {
    case M::SendAtOnce:
        // In these calls -1 stands for "no value chosen"; 0 can't, because it is a real choice
        // such as the first hairstyle.
        SendCard(row, *card, std::nullopt, -1);
        break;
    case M::Confirm:
        ConfirmThen(*card, info->Name(), row.Prompt,
                    [this, row](const std::shared_ptr<InvItem>& now) { SendCard(row, *now, std::nullopt, -1); });
        break;
    case M::Name:
        _session.Ask().ShowInput(row.Prompt, "Name", false, [this, cell, id, kind](const std::string& typed) {
            // Trimmed here, so a name made up of blanks reaches SendCard empty and is turned down
            // there.
            SendRefound(cell, id, kind, std::string(Trim(typed)), -1);
        });
        break;
    case M::Choose:
        if (row.Choices) {
            std::vector<PromptAction> actions;
            // Every label gets a callback with its own copy of the value, so the list itself
            // needn't outlive the loop.
            for (const auto& [label, value] : row.Choices(*this))
                actions.push_back({label, [this, cell, id, kind, value] { SendRefound(cell, id, kind, {}, value); }});
            _session.Ask().ShowActions(row.Prompt, std::move(actions));
        }
        break;
    case M::Target:
        HoldCard(card, row.Msg, row.Prompt);
        break;
    }
    return true;
}

// Asks, and on yes hands `then` the item as it is found at that moment, not the one the question
// was opened for. If the remembered cell no longer holds an item with that id, the player is told
// so and `then` isn't called. On no, nothing happens.
void ItemCards::ConfirmThen(const InvItem& card, std::string title, std::string body,
                            std::function<void(const std::shared_ptr<InvItem>&)> then)
{
    const Bag::Cell cell{card.X, card.Y};
    const uint32_t id = card.Id;
    _session.Ask().ShowConfirm(std::move(title), std::move(body), [this, cell, id, then = std::move(then)](bool yes) {
        if (!yes)
            return;
        if (const auto now = Bag::Refind(_session.State, cell, id))
            then(now);
        else
            _session.Say(MovedText);
    });
}

// The counterpart of ConfirmThen for prompts whose answer is itself the choice: finds the card
// again by cell and id, then sends it with the name or value given. An unknown type sends nothing.
void ItemCards::SendRefound(Bag::Cell cell, uint32_t id, uint32_t kind, const std::optional<std::string>& name,
                            int32_t value)
{
    const auto now = Bag::Refind(_session.State, cell, id);
    if (!now) {
        _session.Say(MovedText);
        return;
    }
    if (const auto row = Cards().find(kind); row != Cards().end())
        SendCard(row->second, *now, name, value);
}

// Picks the layout by row. The order of the tests matters: SchoolOnly and Name come before the
// general case, which would send a cell and an optional value instead. A name of nullopt and a
// negative value mean that none was given.
void ItemCards::SendCard(const CardAction& row, const InvItem& card, const std::optional<std::string>& name,
                         int32_t value)
{
    const auto x = static_cast<uint16_t>(card.X), y = static_cast<uint16_t>(card.Y);
    if (row.SchoolOnly) {
        // This message has no cell, so the position of the card isn't sent; a missing value goes
        // out as 0.
        _session.Send(CardValueMsg{.Type = row.Msg, .Value = static_cast<int16_t>(std::max(0, value))});
    } else if (row.How == M::Name) {
        std::string text = name.value_or("");
        if (text.empty() || Utf8::Length(text) > NameField) {
            _session.Say("That name won't fit.");
            return;
        }
        _session.Send(CardNameMsg{.Type = row.Msg, .Name = std::move(text), .X = x, .Y = y});
    } else if (row.Msg == GenderRequest) {
        // The value holds the face in the upper 16 bits and the hairstyle in the lower 16, as
        // packed by BeginGenderChange. Without a choice both fields are 0.
        const bool chosen = value >= 0;
        _session.Send(InvenGenderChangeMsg{.X = x,
                                           .Y = y,
                                           .Face = chosen ? static_cast<uint16_t>(value >> 16) : uint16_t{0},
                                           .Hairstyle = chosen ? static_cast<uint16_t>(value & 0xFFFF) : uint16_t{0}});
    } else {
        CellRequestMsg request{.Type = row.Msg, .X = x, .Y = y};
        // The value is added to the message for 0 and up, so the first choice of a list is still
        // written, while a plain Confirm card sends its cell alone.
        if (value >= 0)
            request.Value = static_cast<int16_t>(value);
        _session.Send(request);
    }
}

// Sends nothing yet: it remembers the card, its request and the verb until ApplyCard or
// CancelCard. A card held earlier is replaced. The card must not be null, since its name is read
// for the notice.
void ItemCards::HoldCard(const std::shared_ptr<InvItem>& card, int32_t request, std::string verb)
{
    _pendingCard = card;
    _pendingCardMsg = request;
    _pendingCardVerb = std::move(verb);
    _session.Say("Choose the item to " + _pendingCardVerb + " with " + CardName(*card) + ".");
    _session.Mark(View::MenuInventory);
}

void ItemCards::CancelCard()
{
    // Clearing the card is enough; the request and the verb may stay, because ApplyCard does
    // nothing without a card.
    _pendingCard = nullptr;
    _session.Mark(View::MenuInventory);
}

// Second half of a Target card, called with the item chosen for it. The held card is given up
// before any check, so a failed attempt has to start again from UseCard.
void ItemCards::ApplyCard(const std::shared_ptr<InvItem>& target)
{
    const std::shared_ptr<InvItem> card = std::move(_pendingCard);
    _pendingCard = nullptr;
    // Choosing the card itself as its target counts as a change of mind: the choice ends without a
    // message. Cell and id are compared, not pointers, so a different object for the same item
    // still matches.
    if (!card || !target || (card->X == target->X && card->Y == target->Y && card->Id == target->Id)) {
        _session.Mark(View::MenuInventory);
        return;
    }
    // Both were chosen a while ago: they must still lie where they lay.
    const auto cardNow = Bag::Refind(_session.State, card.get());
    const auto targetNow = Bag::Refind(_session.State, target.get());
    if (!cardNow || !targetNow) {
        _session.Say(MovedText);
        _session.Mark(View::MenuInventory);
        return;
    }
    // _pendingCardMsg is still the one set by HoldCard, as taking the card out of _pendingCard
    // leaves it alone.
    ApplyRefound(cardNow, targetNow, _pendingCardMsg);
    _session.Mark(View::MenuInventory);
}

// Expects both items as just found in the bag. Refining and wrapping have their own endings; the
// other requests are sent at once.
void ItemCards::ApplyRefound(const std::shared_ptr<InvItem>& card, const std::shared_ptr<InvItem>& target,
                             int32_t request)
{
    const Bag::Cell cardCell{card->X, card->Y};
    const Bag::Cell targetCell{target->X, target->Y};
    ItemMoves& moves = _session.Get<ItemMoves>();
    // The card goes through the hand; whatever happens next, it is put back unless a refine takes it on.
    moves.InvenToHold(cardCell);
    if (request == GrindRequest) {
        Refining& refine = _session.Get<Refining>();
        // The busy check comes first, and the stone is validated only when no upgrade is running.
        // An empty optional means that the refine may start.
        const std::optional<std::string> refusal =
            refine.IsGrindBusy() ? std::optional<std::string>("Upgrade already in progress — wait for it to finish.")
                                 : Refining::TryValidateGrindStone(target.get(), card.get());
        if (refusal) {
            _session.Say(*refusal);
            moves.HoldToInven(cardCell);
            return;
        }
        // From here the refine has the card, which is why this path returns without HoldToInven.
        refine.StartCardRefine(cardCell, *target, *card);
        return;
    }
    if (request == WrapRequest) {
        // The card stays in the hand while the question is open. The target is found again on yes,
        // by cell and id, and the card goes back after yes, no or a moved target alike; an early
        // return in this callback would leave it in the hand.
        _session.Ask().ShowConfirm(
            "Wrap", "Wrap " + target->DisplayName() + "?",
            [this, cardCell, targetCell, targetId = target->Id](bool yes) {
                if (yes) {
                    if (Bag::Refind(_session.State, targetCell, targetId))
                        _session.Send(CellRequestMsg{.Type = WrapRequest,
                                                     .X = static_cast<uint16_t>(targetCell.X),
                                                     .Y = static_cast<uint16_t>(targetCell.Y)});
                    else
                        _session.Say(MovedText);
                }
                _session.Get<ItemMoves>().HoldToInven(cardCell);
            },
            AskPort::IfUnseen::Decline);
        return;
    }
    // Names the target's cell alone. The card isn't part of the message, so the request is sent
    // while the card is in the hand and before it is put back.
    _session.Send(CellRequestMsg{
        .Type = request, .X = static_cast<uint16_t>(targetCell.X), .Y = static_cast<uint16_t>(targetCell.Y)});
    moves.HoldToInven(cardCell);
}

std::vector<ItemCards::Choice> ItemCards::LookChoices(bool hair) const
{
    // Keeps the lookup within the 16 class indices, so -1 reads as class 0 and 20 as class 15.
    const int32_t classIndex = std::clamp(_session.State.ClassIndex, 0, 15);
    const auto& looks = GameData::ClassLooks(classIndex);
    const auto& names = hair ? looks.Hairs : looks.Heads;
    const int32_t current = hair ? _session.Get<CharacterJoin>().Hair() : _session.Get<CharacterJoin>().Face();
    std::vector<Choice> choices;
    for (size_t i = 0; i < names.size(); ++i) {
        // Labels count from 1 and values from 0: "Hairstyle 1" sends 0. The names in the table
        // serve just for their number and aren't shown.
        const auto index = static_cast<int32_t>(i);
        std::string label = fmt::format("{}{}", hair ? "Hairstyle " : "Face ", index + 1);
        if (index == current)
            label += " (current)";
        choices.emplace_back(std::move(label), index);
    }
    return choices;
}

// Runs a chain of prompts: face, hairstyle, confirmation, send. Each step is a callback opened by
// the one before, so the choices travel as captured copies and cancelling at any point leaves
// nothing to undo. The face and hair counts are those of the class for the other gender, not the
// current one.
void ItemCards::BeginGenderChange(const std::shared_ptr<InvItem>& card)
{
    if (!card)
        return;
    const int32_t other = OppositeGenderClassIndex(std::clamp(_session.State.ClassIndex, 0, 15));
    // At least one row is offered, even if the class data gives a count of 0, so neither prompt
    // opens empty.
    const int32_t faces = std::max(1, GameData::ClassFaceChoices(other));
    const int32_t hairs = std::max(1, GameData::ClassHairChoices(other));
    const Bag::Cell cell{card->X, card->Y};
    const uint32_t id = card->Id;
    std::vector<PromptAction> faceRows;
    faceRows.reserve(static_cast<size_t>(faces));
    for (int32_t f = 0; f < faces; ++f)
        faceRows.push_back({fmt::format("Face {}", f + 1), [this, cell, id, f, hairs] {
                                std::vector<PromptAction> hairRows;
                                hairRows.reserve(static_cast<size_t>(hairs));
                                for (int32_t h = 0; h < hairs; ++h)
                                    hairRows.push_back(
                                        {fmt::format("Hairstyle {}", h + 1), [this, cell, id, f, h] {
                                             // Found again here because two prompts have passed
                                             // since the card was used; ConfirmThen does the same
                                             // once more after its own question.
                                             const auto now = Bag::Refind(_session.State, cell, id);
                                             if (!now) {
                                                 _session.Say(MovedText);
                                                 return;
                                             }
                                             const ItemInfo* info = now->Info();
                                             const std::string title =
                                                 info && !info->Name().empty() ? info->Name() : "Gender Card";
                                             // A reference can be kept in the callback because
                                             // Cards() returns a static map that isn't changed
                                             // after it is built.
                                             const CardAction& row = Cards().at(CardGender);
                                             ConfirmThen(*now, title,
                                                         fmt::format("Change gender with Face {} and "
                                                                     "Hairstyle {}?",
                                                                     f + 1, h + 1),
                                                         [this, &row, f, h](const auto& again) {
                                                             // Packs both choices into one value, zero-based:
                                                             // "Face 3" and "Hairstyle 6" are f = 2 and h = 5, so
                                                             // 2 << 16 | 5 = 131077. SendCard takes it apart
                                                             // again.
                                                             SendCard(row, *again, std::nullopt, f << 16 | h);
                                                         });
                                         }});
                                _session.Ask().ShowActions("Choose a hairstyle for your new look", std::move(hairRows));
                            }});
    _session.Ask().ShowActions("Choose a face for your new look", std::move(faceRows));
}

// Returns false for any other item so that the chain in UseCard goes on. For a scale card it
// returns true as soon as the list is shown, whether or not a size is then picked.
bool ItemCards::UseScaleCard(const std::shared_ptr<InvItem>& card)
{
    const ItemInfo* info = card ? card->Info() : nullptr;
    if (!info || info->ItemType != CardScale)
        return false;
    std::vector<PromptAction> rows;
    // The label is the factor in whole percent, 0.88 as "88%", while the message carries the
    // factor itself. It has no cell or id, so this callback doesn't look for the card again.
    for (const float scale : {0.88f, 0.92f, 0.96f, 1.00f, 1.04f, 1.08f, 1.12f})
        rows.push_back({fmt::format("{:.0f}%", scale * 100),
                        [this, scale] { _session.Send(InvenScaleChangeMsg{.Scale = scale}); }});
    _session.Ask().ShowActions("Character size", std::move(rows));
    return true;
}

} // namespace qel
