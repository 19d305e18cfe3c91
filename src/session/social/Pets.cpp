/*
 * Keeps the own pet's state, MyPet, in step with the server's messages and sends the player's pet
 * actions the other way. Most actions only ask; the state follows when the reply or broadcast
 * arrives. The figure in the world is separate from MyPet: QueuePet places it under a key made
 * from the guid, and it is looked up afresh when needed, so it can be absent while MyPet is set.
 * Items that have to be applied to a pet card are handed to PetCards. Handlers mark the views that
 * show what they changed.
 */
#include "session/social/Pets.h"

#include "base/ByteWriter.h"
#include "base/GameEncoding.h"
#include "base/RichText.h"
#include "base/Text.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/CrowInfo.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/SkillInfo.h"
#include "model/Bag.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/social/PetCards.h"
#include "session/social/PetCardsMessages.h"
#include "session/social/PetsMessages.h"
#include "world/ActorRegistry.h"
#include "world/CrowActor.h"
#include "world/Ground.h"

#include <algorithm>

#include <fmt/format.h>

namespace qel {
namespace {

constexpr float GotoSnap = 30;
/// Farther than this from the avatar, a pet is placed beside it instead.
constexpr float NearAvatar = 120;

// An empty skill slot can hold either 0 or NoSkill, so both are tested.
bool HasSkill(uint32_t key)
{
    return key != 0 && key != Pets::NoSkill;
}

const SkillInfo* SkillOf(uint32_t key)
{
    // The key packs two 16-bit halves: 0x00020005 is looked up as FindSkill(5, 2).
    return HasSkill(key) ? GameData::FindSkill(key & 0xFFFF, key >> 16) : nullptr;
}

PetCell CellOf(const InvItem& item)
{
    return {static_cast<uint16_t>(item.X), static_cast<uint16_t>(item.Y)};
}

} // namespace

Pets::Pets(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    // Related messages share one template handler. Where it matters, the handler compares the
    // message's Type constant, for instance to tell skill slot A from B.
    t.On(this, &Pets::OnPetDrop<PetDropPetMsg>);
    t.On(this, &Pets::OnPetDrop<PetCreateAnyMsg>);
    t.On(this, &Pets::OnPetUseFb);
    t.On(this, &Pets::OnUnuseFb);
    t.On(this, &Pets::OnDisappear<PetReqDisappearMsg>);
    t.On(this, &Pets::OnGotoBrd);
    t.On(this, &Pets::OnStopBrd);
    t.On(this, &Pets::OnDualSkillFb);
    t.On(this, &Pets::OnNotEnoughInven<PetNotEnoughInvenMsg>);
    t.On(this, &Pets::OnRenameFb);
    t.On(this, &Pets::OnRenameBrd);
    t.On(this, &Pets::OnColorFb<PetReqChangeColorFbMsg>);
    t.On(this, &Pets::OnIgnored<PetReqChangeColorBrdMsg>);
    t.On(this, &Pets::OnColorFb<PetReqChangeStyleFbMsg>);
    t.On(this, &Pets::OnStyleBrd);
    t.On(this, &Pets::OnUpdateFull);
    t.On(this, &Pets::OnAccessoryFb<PetReqSlotExHoldFbMsg>);
    t.On(this, &Pets::OnAccessoryFb<PetReqHoldToSlotFbMsg>);
    t.On(this, &Pets::OnAccessoryFb<PetReqSlotToHoldFbMsg>);
    t.On(this, &Pets::OnAccessoryChanged<PetReqSlotExHoldBrdMsg>);
    t.On(this, &Pets::OnAccessoryChanged<PetAccessoryDeleteMsg>);
    t.On(this, &Pets::OnAccessoryChanged<PetAccessoryDeleteBrdMsg>);
    t.On(this, &Pets::OnPetLearnSkillFb);
    t.On(this, &Pets::OnAttack<PetAttackOwnMsg>);
    t.On(this, &Pets::OnAttack<PetAttackBrdMsg>);
    t.On(this, &Pets::OnSad);
    t.On(this, &Pets::OnSadBrd);
    t.On(this, &Pets::OnPetReviveInfo);
    t.On(this, &Pets::OnReviveFb);
    t.On(this, &Pets::OnSkillChange<PetReqSkillChangeAFbMsg>);
    t.On(this, &Pets::OnSkillChange<PetAddSkillFactAMsg>);
    t.On(this, &Pets::OnSkillChange<PetReqSkillChangeBFbMsg>);
    t.On(this, &Pets::OnSkillChange<PetAddSkillFactBMsg>);
    t.On(this, &Pets::OnSkillRemove<PetRemoveSkillFactAMsg>);
    t.On(this, &Pets::OnSkillRemove<PetRemoveSkillFactBMsg>);
    t.On(this, &Pets::OnSkinPackFb<PetSkinPackOpenFbMsg>);
}

// The added bit keeps pets apart from other actors in the same registry. A raw guid has to pass
// through here before the registry is asked to find, remove or queue a pet.
uint32_t Pets::PetKey(uint32_t guid)
{
    return guid | ActorRegistry::PetKeyBit;
}

CrowActor* Pets::MyPetActor() const
{
    return MyPet ? _session.Actors.Find(PetKey(MyPet->Guid)) : nullptr;
}

std::string Pets::MyPetSkin() const
{
    const CrowActor* pet = MyPetActor();
    return pet && pet->Info ? pet->Info->SkinChf : std::string();
}

std::string Pets::PetTypeName(int type)
{
    if (type >= 0 && static_cast<size_t>(type) < PetTypeNames.size())
        return std::string(PetTypeNames[static_cast<size_t>(type)]);
    return "Type " + std::to_string(type);
}

// Gives -1 both for an empty slot and for a key the game data does not know, so a caller cannot
// tell the two apart.
int32_t Pets::PetSkillType(uint32_t skillKey)
{
    const SkillInfo* skill = SkillOf(skillKey);
    return skill ? skill->BasicType : -1;
}

void Pets::RefreshPetSkillHud()
{
    _session.Mark(View::PetSkills);
}

const SkillInfo* Pets::PetSkill(uint32_t skillKey)
{
    return SkillOf(skillKey);
}

void Pets::System(std::string_view text) const
{
    _session.Say(text);
}

std::vector<std::shared_ptr<InvItem>> Pets::CardsInBag() const
{
    std::vector<std::shared_ptr<InvItem>> cards;
    // Null entries and items without game data are passed over.
    for (const auto& item : _session.State.Inventory)
        if (const ItemInfo* info = item ? item->Info() : nullptr; info && info->ItemType == ItemTypePetCard)
            cards.push_back(item);
    return cards;
}

bool Pets::CardHolds(const InvItem& card, uint32_t dbId)
{
    // The length is tested before the id is read, so a card with a short record simply does not
    // match.
    return card.Raw.size() >= 60 && InvItem::RawU32(&card, CardDbIdAt) == dbId;
}

bool Pets::IsMyPetCard(const InvItem& item) const
{
    const ItemInfo* info = item.Info();
    // A database id of 0 is ruled out, or a card whose record holds 0 there would pass for the own
    // pet's.
    return MyPet && MyPet->DbId != 0 && info && info->ItemType == ItemTypePetCard && CardHolds(item, MyPet->DbId);
}

// True means the item was dealt with here, even if the player was only told why it cannot be used.
// False is for a null item, one without game data or one of another type. The first switch serves
// what works without a summoned pet, the second what needs one.
bool Pets::UsePetItem(const std::shared_ptr<InvItem>& item)
{
    const ItemInfo* info = item ? item->Info() : nullptr;
    if (!info)
        return false;
    PetCards& cards = _session.Get<PetCards>();
    switch (info->ItemType) {
    case ItemTypeRevive: {
        // Reviving takes two steps: the item is kept until OnPetReviveInfo brings the list of dead
        // pets, and its cell then goes into the request.
        _petReviveCard = item;
        // Without a login, or with a negative character id, 0 is sent, as the field is unsigned.
        const LoginClient* login = _session.Login();
        _session.Send(
            PetReqPetReviveInfoMsg{.CharId = static_cast<uint32_t>(login ? std::max(login->JoinCharacterId, 0) : 0)});
        return true;
    }
    case ItemTypeFood:
        // Fullness is known only for the pet that is out. With none out, the food can still go to
        // a pet whose card is in the bag.
        if (MyPet && MyPet->Full >= FullMax)
            System("Your pet is full.");
        else
            cards.FeedPet(item);
        return true;
    case ItemTypeRename:
    case ItemTypeSkillBook:
    case ItemTypeSkinPack:
    case ItemTypeDualSkill:
        break;
    default:
        return false;
    }
    if (!MyPet) {
        System("Summon your pet first.");
        return true;
    }
    switch (info->ItemType) {
    case ItemTypeRename:
        AskRename(*item);
        break;
    case ItemTypeSkillBook: {
        // Kept as a fallback for OnPetLearnSkillFb, which may not find the book in the bag when
        // the reply comes.
        _pendingPetSkillId = info->SkillBookId;
        _session.Send(PetReqLearnSkillMsg{.Book = CellOf(*item)});
        break;
    }
    case ItemTypeSkinPack: {
        // The request goes out some frames later, so the callback carries the pack's id rather
        // than a reference to this call's locals.
        const uint32_t pack = item->Id;
        cards.OntoPetCard(
            item,
            [&session = _session, pack](const InvItem& card) {
                session.Send(PetSkinPackOpenMsg{.Card = CellOf(card), .PackId = pack});
            },
            true);
        break;
    }
    // Only ItemTypeDualSkill gets here, as the first switch lets just four types through and the
    // other three have their own case.
    default: {
        // The type is read now because the pet may be gone, and MyPet empty, by the time the
        // request is sent.
        const int32_t type = MyPet->Type;
        cards.OntoPetCard(
            item,
            [&session = _session, type](const InvItem& card) {
                session.Send(PetReqEnableDualSkillMsg{PetCards::PetCardBody(card, type)});
            },
            true);
        break;
    }
    }
    return true;
}

void Pets::AskRename(const InvItem& card)
{
    // The cell is copied because the prompt is answered later, when the reference to the card may
    // no longer hold.
    const PetCell cell = CellOf(card);
    _session.Ask().ShowInput("New pet name", "Name", false, [this, cell](const std::string& typed) {
        const std::string name(Trim(typed));
        const Bytes encoded = GameEncoding::Encode(name);
        // The limit applies to the encoded bytes, not the typed characters: a letter that encodes
        // to two bytes counts as two.
        if (name.empty() || encoded.size() > NameMax) {
            System("Pet names are 1 to 12 letters.");
            return;
        }
        _session.Send(PetReqRenameMsg{.Name = name, .Card = cell});
    });
}

// With a pet out, any card puts that pet away, even the card of another one. Summoning the other
// takes a second use, once the first pet is gone.
void Pets::UsePetCard(const InvItem& card)
{
    if (MyPet) {
        DismissPetRequest();
        return;
    }
    _session.Send(PetReqUseCardMsg{.Card = CellOf(card)});
}

// Only asks for the change; the slot in MyPet is set when OnSkillChange gets the server's message.
// Chosen is set here, while SendPetSkillChange leaves it at its default.
void Pets::SetPetSkill(uint32_t skillKey, bool slotB)
{
    if (!MyPet)
        return;
    if (slotB)
        _session.Send(PetReqSkillChangeBMsg{.Skill = skillKey, .Chosen = true});
    else
        _session.Send(PetReqSkillChangeAMsg{.Skill = skillKey, .Chosen = true});
}

void Pets::SendPetSkillChange(uint32_t skillKey, bool slotB)
{
    if (slotB)
        _session.Send(PetReqSkillChangeBMsg{.Skill = skillKey});
    else
        _session.Send(PetReqSkillChangeAMsg{.Skill = skillKey});
}

void Pets::ActivatePetSkills(const PetInfo& pet)
{
    if (HasSkill(pet.SkillA))
        SendPetSkillChange(pet.SkillA, false);
    // Slot B is sent only for a pet with two slots and a different skill in each. With the same
    // key in A and B, one request goes out.
    if (pet.Dual && HasSkill(pet.SkillB) && pet.SkillB != pet.SkillA)
        SendPetSkillChange(pet.SkillB, true);
}

// Leaves MyPet as it is. The pet goes when OnUnuseFb or OnDisappear hears from the server.
void Pets::DismissPetRequest()
{
    if (!MyPet)
        return;
    _session.Send(PetReqUnuseCardMsg{.Guid = MyPet->Guid, .DbId = MyPet->DbId});
}

// Drops is emptied in either case, Target only on request: a skill change keeps it, while a full
// bag or a departing pet clears both.
void Pets::ClearPickup(bool target)
{
    Drops.clear();
    if (target)
        Target.reset();
}

void Pets::DismissMyPet()
{
    if (!MyPet)
        return;
    // The figure is removed first, since its key comes from MyPet, which the next line empties.
    _session.Actors.RemoveCrow(PetKey(MyPet->Guid), true);
    MyPet.reset();
    ClearPickup(true);
    RefreshPetSkillHud();
    _session.Mark(View::MenuPet);
}

// Shows a pet near the given point, or moves its figure there if it has one. The point is replaced
// by one beside the avatar, 10 to its right and 4 behind, when it is too far off or was never set.
// Without an avatar it is used as it came.
void Pets::QueuePet(uint32_t guid, uint32_t crowId, Vec3 position, Vec3 direction)
{
    Vec3 point = Ground::Snap(position);
    if (const SceneObject* avatar = _session.Actors.Avatar.Get()) {
        const Vec3 me = avatar->Position();
        const bool far = glm::distance(point, me) > NearAvatar;
        // A point within 1 of the origin counts as unset. The distance test alone would miss it
        // near the origin: with the avatar at (50, 0, 0) and the point at (0, 0, 0), the distance
        // is 50, which is below NearAvatar.
        const bool unplaced = glm::length(point) <= 1 && glm::length(me) > 1;
        if (far || unplaced)
            point = Ground::Snap(me + 10.f * avatar->Right() - 4.f * avatar->Forward());
    }
    const uint32_t key = PetKey(guid);
    // One key has one figure, so an existing one is only moved. It keeps its look, and a different
    // crowId has no effect on it.
    if (CrowActor* actor = _session.Actors.Find(key)) {
        actor->Teleport(point);
        return;
    }
    // The crow id is split like a skill key: 0x00010007 gives Mid 7 and Sid 1.
    _session.Actors.QueueCrow({.Summon = true,
                               .GlobId = key,
                               .Mid = static_cast<uint16_t>(crowId & 0xFFFF),
                               .Sid = static_cast<uint16_t>(crowId >> 16),
                               .Pos = point,
                               .Dir = direction});
}

void Pets::OnMapEntered()
{
    // RegenDb is set only when OnUnuseFb was told that the pet comes back. The due time is set
    // here, 2.5 seconds of game time after the map is entered, because it is not known when the
    // pet leaves.
    if (RegenDb != 0)
        RegenAt = Time::Game() + 2.5f;
}

// The own pet is left out because PetBehaviour moves it from this side; following the broadcasts
// as well would disturb that movement.
CrowActor* Pets::OtherPet(uint32_t guid) const
{
    CrowActor* actor = _session.Actors.Find(PetKey(guid));
    return actor && actor != MyPetActor() ? actor : nullptr;
}

template <class Drop>
void Pets::OnPetDrop(const Drop& msg)
{
    // The map id carries Mid in its low half and Sid in its high half. A pet dropped on another
    // map is ignored.
    if ((msg.MapId & 0xFFFF) != _session.Map.Mid || (msg.MapId >> 16) != _session.Map.Sid)
        return;
    // OnPetUseFb has already placed the own pet, and QueuePet would teleport it if it were placed
    // again.
    if (MyPet && MyPet->Guid == msg.Guid)
        return;
    QueuePet(msg.Guid, msg.CrowId, msg.Position, msg.Direction);
}

void Pets::OnPetUseFb(const PetReqUseCardFbMsg& msg)
{
    if (!msg.HasResult) {
        System("Could not summon that pet.");
        return;
    }
    if (msg.Result != 0) {
        // Result 0 has no use for its table entry, as success does not come this way. Negative
        // codes and those past the table's end are shown as numbers.
        if (msg.Result > 0 && static_cast<size_t>(msg.Result) < PetUseFbText.size())
            System(PetUseFbText[static_cast<size_t>(msg.Result)]);
        else
            System(fmt::format("The pet couldn't be summoned ({}).", msg.Result));
        return;
    }
    // Success alone is not enough: without the whole body there is nothing reliable to fill
    // PetInfo with, so MyPet stays as it was.
    if (!msg.Whole) {
        System("Could not summon that pet.");
        return;
    }
    PetInfo pet{.Name = msg.Name,
                .Type = msg.PetType,
                .Guid = msg.Guid,
                .CrowId = msg.CrowId,
                .DbId = msg.DbId,
                .SkillA = msg.SkillA,
                .SkillB = msg.SkillB,
                .Dual = msg.Dual,
                .Full = msg.Full,
                .Walk = msg.Walk,
                .Run = msg.Run,
                .Skills = msg.Skills};
    // The old pet goes before the new one is stored, because DismissMyPet removes whatever MyPet
    // names at that moment.
    DismissMyPet();
    MyPet = pet;
    QueuePet(pet.Guid, pet.CrowId, msg.Position, msg.Direction);
    ActivatePetSkills(pet);
    RefreshPetSkillHud();
    System((pet.Name.empty() ? std::string("Your pet") : RichText::Escape(pet.Name)) + " came out.");
    _session.Mark(View::MenuPet);
}

void Pets::OnUnuseFb(const PetReqUnuseCardFbMsg& msg)
{
    // The database id has to be saved before DismissMyPet empties MyPet. RegenAt stays 0 until
    // OnMapEntered sets the time.
    if (MyPet && msg.ComesBack) {
        RegenDb = MyPet->DbId;
        RegenAt = 0;
    }
    DismissMyPet();
}

template <class Gone>
void Pets::OnDisappear(const Gone&)
{
    DismissMyPet();
}

void Pets::OnGotoBrd(const PetGotoBrdMsg& msg)
{
    if (CrowActor* pet = OtherPet(msg.Guid))
        pet->MoveTo(msg.From, Ground::Snap(msg.To), msg.Running(), GotoSnap);
}

void Pets::OnStopBrd(const PetStopBrdMsg& msg)
{
    if (CrowActor* pet = OtherPet(msg.Guid))
        pet->Teleport(Ground::Snap(msg.Position));
}

void Pets::OnDualSkillFb(const PetReqEnableDualSkillFbMsg& msg)
{
    // The slot state is taken from the reply whatever its result, but only if the card belongs to
    // the pet that is out.
    if (MyPet && msg.DbId == MyPet->DbId)
        MyPet->Dual = msg.Dual;
    switch (msg.Result) {
    case 0:
        System("Your pet can now use two skills at once.");
        break;
    case 4:
        System("Your pet already has two skill slots.");
        break;
    case 5:
        System("Summon the pet first.");
        break;
    default:
        System("The card couldn't be used.");
    }
    _session.Mark(View::MenuPet);
}

template <class Full>
void Pets::OnNotEnoughInven(const Full&)
{
    System("Your bag is full; your pet stopped picking up.");
    // The target goes too, so the pet does not carry on towards loot the bag has no room for.
    ClearPickup(true);
}

void Pets::OnRenameFb(const PetReqRenameFbMsg& msg)
{
    // Both 1 and 5 count as renamed. The reply may come without a name; MyPet then keeps the old
    // one until OnRenameBrd brings the new.
    if (msg.Result == 1 || msg.Result == 5) {
        if (MyPet && msg.Name)
            MyPet->Name = *msg.Name;
        System("Your pet has a new name.");
        _session.Mark(View::MenuPet);
        return;
    }
    if (msg.Result == 4)
        System("That name is too long.");
    else if (msg.Result == 9)
        System("That name can't be used.");
    else if (msg.Result == 2)
        System("You don't have the rename card.");
    else
        System("The pet couldn't be renamed.");
}

void Pets::OnRenameBrd(const PetReqRenameBrdMsg& msg)
{
    if (MyPet && msg.Guid == MyPet->Guid) {
        MyPet->Name = msg.Name;
        _session.Mark(View::MenuPet);
    }
    System("Pet renamed to " + RichText::Escape(msg.Name) + ".");
}

template <class Result>
void Pets::OnColorFb(const Result& msg)
{
    // One handler serves colour and style replies, and the message type picks the wording.
    const bool style = Result::Type == NetConstants::PetReqChangeStyleFb;
    if (msg.Result == 0) {
        System(style ? "Pet style changed." : "Pet colour changed.");
    } else {
        const std::string reason = msg.Result == 1   ? "invalid card"
                                   : msg.Result == 2 ? "summon the pet first"
                                                     : "code " + std::to_string(msg.Result);
        System("Couldn't do that: " + reason + ".");
    }
    // Only a style reply touches the equipment, and it does so whatever the result.
    if (style)
        _session.EquipDirty = true;
}

template <class Broadcast>
void Pets::OnIgnored(const Broadcast&)
{
}

void Pets::OnStyleBrd(const PetReqChangeStyleBrdMsg& msg)
{
    if (!MyPet || msg.Guid != MyPet->Guid)
        return;
    MyPet->CrowId = msg.CrowId;
    // The old figure has to go first, or QueuePet would find it and only move it, keeping the old
    // look.
    _session.Actors.RemoveCrow(PetKey(MyPet->Guid), true);
    const SceneObject* avatar = _session.Actors.Avatar.Get();
    QueuePet(MyPet->Guid, MyPet->CrowId, avatar ? avatar->Position() : Vec3{}, {0, 0, 1});
}

void Pets::OnUpdateFull(const PetUpdateClientFullMsg& msg)
{
    if (!MyPet)
        return;
    MyPet->Full = msg.Full;
    _session.Mark(View::MenuPet);
}

template <class Result>
void Pets::OnAccessoryFb(const Result& msg)
{
    System(msg.Result == 0 ? "Pet accessory updated." : "Pet accessory change failed.");
}

template <class Broadcast>
void Pets::OnAccessoryChanged(const Broadcast&)
{
    System("Pet accessory changed.");
}

void Pets::OnPetLearnSkillFb(const PetReqLearnSkillFbMsg& msg)
{
    // Here 1 is success and 0 a failure, the reverse of replies such as the accessory or colour
    // ones.
    if (msg.Result != 1) {
        std::string reason;
        switch (msg.Result) {
        case 0:
            reason = "failed";
            break;
        case 2:
            reason = "you don't have the skill card";
            break;
        case 3:
            reason = "that isn't a pet skill card";
            break;
        case 4:
            reason = "your pet already knows it";
            break;
        case 5:
            reason = "invalid storage";
            break;
        default:
            reason = "code " + std::to_string(msg.Result);
        }
        System("Couldn't do that: " + reason + ".");
        _pendingPetSkillId = NoSkill;
        return;
    }
    // The id remembered at the request is the starting value. A book still lying in the cell the
    // reply names takes precedence, provided it has a skill of its own.
    uint32_t skill = _pendingPetSkillId;
    if (msg.Book)
        if (const auto book = Bag::BagItemAt(_session.State, msg.Book->X, msg.Book->Y))
            if (const ItemInfo* info = book->Info(); info && info->SkillBookId != NoSkill)
                skill = info->SkillBookId;
    // Cleared once used, so a later reply cannot teach the same skill again by mistake.
    _pendingPetSkillId = NoSkill;
    // A skill already in the list is not added twice, and an unknown one is not added at all; the
    // player still gets the general message.
    if (MyPet && skill != NoSkill &&
        std::ranges::none_of(MyPet->Skills, [skill](const auto& learned) { return learned.first == skill; }))
        MyPet->Skills.emplace_back(skill, 0);
    const SkillInfo* info = skill != NoSkill ? SkillOf(skill) : nullptr;
    System(info ? "Your pet learned " + RichText::Escape(info->Name()) + "." : "Your pet learned a new skill.");
    _session.Mark(View::MenuPet);
}

template <class Attack>
void Pets::OnAttack(const Attack& msg)
{
    // Own and other pets alike are looked up here, since the own pet's attacks come from the
    // server too.
    CrowActor* pet = _session.Actors.Find(PetKey(msg.Guid));
    if (!pet || pet->Dead)
        return;
    // A target that has no figure here gives null, and the attack is then not shown.
    if (SceneObject* target = _session.Actors.CrowTransform(msg.TargetKind, msg.TargetId))
        pet->Attack(target);
}

void Pets::OnSad(const PetSadMsg& msg)
{
    // No guid is compared, so this one is taken to be about the own pet; the broadcast below has
    // to name it.
    if (MyPet)
        ApplySad(msg.Sad);
}

void Pets::OnSadBrd(const PetSadBrdMsg& msg)
{
    if (MyPet && msg.Guid == MyPet->Guid)
        ApplySad(msg.Sad);
}

void Pets::ApplySad(bool sad)
{
    _session.State.PetSad = sad;
    System(sad ? "Your pet looks sad. Feed it." : "Your pet cheers up.");
    _session.Mark(View::MenuPet);
}

void Pets::OnPetReviveInfo(const PetReqPetReviveInfoFbMsg& msg)
{
    // The list is stored even when no revive item has been used; only the question to the player
    // depends on the item.
    DeadPets = msg.Pets;
    if (!_petReviveCard)
        return;
    if (DeadPets.empty()) {
        System("You have no pets to revive.");
        return;
    }
    const PetCell cell = CellOf(*_petReviveCard);
    std::vector<PromptAction> actions;
    for (const auto& [dbId, name] : DeadPets) {
        // The action keeps its own id, because dbId refers into DeadPets and the next reply
        // replaces that list.
        const uint32_t id = dbId;
        actions.push_back({name.empty() ? "Pet " + std::to_string(id) : RichText::Escape(name),
                           [this, id, cell] { _session.Send(PetReqReviveMsg{.DbId = id, .Card = cell}); }});
    }
    _session.Ask().ShowActions("Revive which pet?", std::move(actions));
}

void Pets::OnReviveFb(const PetReqReviveFbMsg& msg)
{
    System(msg.Result == 1 ? "Your pet was revived." : "The pet couldn't be revived.");
}

template <class Skill>
void Pets::OnSkillChange(const Skill& msg)
{
    const bool slotB =
        Skill::Type == NetConstants::PetReqSkillChangeBFb || Skill::Type == NetConstants::PetAddSkillFactB;
    // Without a pet there is no slot to write to, so the message is dropped.
    if (!MyPet)
        return;
    (slotB ? MyPet->SkillB : MyPet->SkillA) = msg.Skill;
    // Loot is granted for a particular skill, so the drops waiting under the old one go. Target
    // stays.
    ClearPickup(false);
    RefreshPetSkillHud();
    _session.Mark(View::MenuPet);
}

template <class Gone>
void Pets::OnSkillRemove(const Gone&)
{
    // The slot becomes NoSkill rather than 0; HasSkill treats both as empty.
    const bool slotB = Gone::Type == NetConstants::PetRemoveSkillFactB;
    if (!MyPet)
        return;
    (slotB ? MyPet->SkillB : MyPet->SkillA) = NoSkill;
    RefreshPetSkillHud();
    _session.Mark(View::MenuPet);
}

template <class Result>
void Pets::OnSkinPackFb(const Result& msg)
{
    // Success is 2 here, not 0 or 1. Code 3 reports that a skin has ended, so this message is more
    // than the answer to a pack just used.
    switch (msg.Result) {
    case 2:
        System("Pet skin applied.");
        break;
    case 3:
        System("The pet skin wore off.");
        break;
    case 1:
        System("Use it on a pet card.");
        break;
    default:
        System("The skin pack couldn't be used.");
    }
}

} // namespace qel
