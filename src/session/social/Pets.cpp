#include "session/social/Pets.h"

#include "base/ByteReader.h"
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
#include "session/social/PetCards.h"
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
constexpr float PetScale = 1.15f;
/// The skills learned, as the summon reply lists them.
constexpr int LearnedSlots = 11;
constexpr size_t NameWidth = 13;

bool HasSkill(uint32_t key)
{
    return key != 0 && key != Pets::NoSkill;
}

const SkillInfo* SkillOf(uint32_t key)
{
    return HasSkill(key) ? GameData::FindSkill(key & 0xFFFF, key >> 16) : nullptr;
}

Bytes CellBody(const InvItem& item)
{
    ByteWriter w;
    w.U16(static_cast<uint16_t>(item.X)).U16(static_cast<uint16_t>(item.Y));
    return w.Take();
}

} // namespace

Pets::Pets(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(NetConstants::PetDropPet, this, &Pets::OnPetDrop);
    t.On(NetConstants::PetCreateAny, this, &Pets::OnPetDrop);
    t.On(NetConstants::PetReqUseCardFb, this, &Pets::OnPetUseFb);
    t.On(NetConstants::PetReqUnuseCardFb, this, &Pets::OnUnuseFb);
    t.Own(NetConstants::PetReqDisappear, [this](ByteSpan) { DismissMyPet(); });
    t.On(NetConstants::PetGotoBrd, this, &Pets::OnGotoBrd);
    t.On(NetConstants::PetStopBrd, this, &Pets::OnStopBrd);
    t.On(NetConstants::PetReqEnableDualSkillFb, this, &Pets::OnDualSkillFb);
    t.On(NetConstants::PetNotEnoughInven, this, &Pets::OnNotEnoughInven);
    t.On(NetConstants::PetReqRenameFb, this, &Pets::OnRenameFb);
    t.On(NetConstants::PetReqRenameBrd, this, &Pets::OnRenameBrd);
    t.Own(NetConstants::PetReqChangeColorFb, [this](ByteSpan msg) { OnColorFb(msg, "Pet colour changed."); });
    t.Own(NetConstants::PetReqChangeColorBrd, [](ByteSpan) {});
    t.Own(NetConstants::PetReqChangeStyleFb, [this](ByteSpan msg) {
        OnColorFb(msg, "Pet style changed.");
        _session.EquipDirty = true;
    });
    t.On(NetConstants::PetReqChangeStyleBrd, this, &Pets::OnStyleBrd);
    t.On(NetConstants::PetUpdateClientFull, this, &Pets::OnUpdateFull);
    for (const int32_t type :
         {NetConstants::PetReqSlotExHoldFb, NetConstants::PetReqHoldToSlotFb, NetConstants::PetReqSlotToHoldFb})
        t.On(type, this, &Pets::OnAccessoryFb);
    for (const int32_t type :
         {NetConstants::PetReqSlotExHoldBrd, NetConstants::PetAccessoryDelete, NetConstants::PetAccessoryDeleteBrd})
        t.Own(type, [this](ByteSpan) { System("Pet accessory changed."); });
    t.On(NetConstants::PetReqLearnSkillFb, this, &Pets::OnPetLearnSkillFb);
    t.On(NetConstants::PetAttack, this, &Pets::OnAttack);
    t.On(NetConstants::PetAttackBrd, this, &Pets::OnAttack);
    t.Own(NetConstants::PetSad, [this](ByteSpan msg) { OnSad(msg, false); });
    t.Own(NetConstants::PetSadBrd, [this](ByteSpan msg) { OnSad(msg, true); });
    t.On(NetConstants::PetReqPetReviveInfoFb, this, &Pets::OnPetReviveInfo);
    t.On(NetConstants::PetReqReviveFb, this, &Pets::OnReviveFb);
    for (const int32_t type : {NetConstants::PetReqSkillChangeAFb, NetConstants::PetAddSkillFactA})
        t.Own(type, [this](ByteSpan msg) { OnSkillChange(msg, false); });
    for (const int32_t type : {NetConstants::PetReqSkillChangeBFb, NetConstants::PetAddSkillFactB})
        t.Own(type, [this](ByteSpan msg) { OnSkillChange(msg, true); });
    t.Own(NetConstants::PetRemoveSkillFactA, [this](ByteSpan) { OnSkillRemove(false); });
    t.Own(NetConstants::PetRemoveSkillFactB, [this](ByteSpan) { OnSkillRemove(true); });
    t.On(NetConstants::PetSkinPackOpenFb, this, &Pets::OnSkinPackFb);
}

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
    for (const auto& item : _session.State.Inventory)
        if (const ItemInfo* info = item ? item->Info() : nullptr; info && info->ItemType == ItemTypePetCard)
            cards.push_back(item);
    return cards;
}

bool Pets::CardHolds(const InvItem& card, uint32_t dbId)
{
    return card.Raw.size() >= 60 && InvItem::RawU32(&card, CardDbIdAt) == dbId;
}

bool Pets::IsMyPetCard(const InvItem& item) const
{
    const ItemInfo* info = item.Info();
    return MyPet && MyPet->DbId != 0 && info && info->ItemType == ItemTypePetCard && CardHolds(item, MyPet->DbId);
}

bool Pets::UsePetItem(const std::shared_ptr<InvItem>& item)
{
    const ItemInfo* info = item ? item->Info() : nullptr;
    if (!info)
        return false;
    PetCards& cards = _session.Get<PetCards>();
    switch (info->ItemType) {
    case ItemTypeRevive: {
        _petReviveCard = item;
        const LoginClient* login = _session.Login();
        ByteWriter body;
        body.U32(static_cast<uint32_t>(login ? std::max(login->JoinCharacterId, 0) : 0));
        _session.SendField(NetConstants::PetReqPetReviveInfo, body.Data());
        return true;
    }
    case ItemTypeFood:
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
        _pendingPetSkillId = info->SkillBookId;
        ByteWriter body;
        body.Raw(CellBody(*item)).Zeros(5);
        _session.SendField(NetConstants::PetReqLearnSkill, body.Data());
        break;
    }
    case ItemTypeSkinPack: {
        const uint32_t pack = item->Id;
        cards.OntoPetCard(
            item,
            [pack](const InvItem& card) {
                Bytes body = PetCards::PetCardBody(card, 0);
                ByteWriter w;
                w.U32(pack);
                std::ranges::copy(w.Data(), body.begin() + 4);
                return body;
            },
            NetConstants::PetSkinPackOpen, true);
        break;
    }
    default: {
        const int32_t type = MyPet->Type;
        cards.OntoPetCard(
            item, [type](const InvItem& card) { return PetCards::PetCardBody(card, type); },
            NetConstants::PetReqEnableDualSkill, true);
        break;
    }
    }
    return true;
}

void Pets::AskRename(const InvItem& card)
{
    const Bytes cell = CellBody(card);
    _session.Ask().ShowInput("New pet name", "Name", false, [this, cell](const std::string& typed) {
        const std::string name(Trim(typed));
        const Bytes encoded = GameEncoding::Encode(name);
        if (name.empty() || encoded.size() > NameMax) {
            System("Pet names are 1 to 12 letters.");
            return;
        }
        ByteWriter body;
        body.CStr(name, NameWidth).Raw(cell);
        _session.SendField(NetConstants::PetReqRename, body.Data());
    });
}

void Pets::UsePetCard(const InvItem& card)
{
    if (MyPet) {
        DismissPetRequest();
        return;
    }
    ByteWriter body;
    body.Raw(CellBody(card)).I32(1);
    _session.SendField(NetConstants::PetReqUseCard, body.Data());
}

void Pets::SetPetSkill(uint32_t skillKey, bool slotB)
{
    if (!MyPet)
        return;
    ByteWriter body;
    body.U32(skillKey).I32(1);
    _session.SendField(slotB ? NetConstants::PetReqSkillChangeB : NetConstants::PetReqSkillChangeA, body.Data());
}

void Pets::SendPetSkillChange(uint32_t skillKey, bool slotB)
{
    ByteWriter body;
    body.U32(skillKey).I32(0);
    _session.SendField(slotB ? NetConstants::PetReqSkillChangeB : NetConstants::PetReqSkillChangeA, body.Data());
}

void Pets::ActivatePetSkills(const PetInfo& pet)
{
    if (HasSkill(pet.SkillA))
        SendPetSkillChange(pet.SkillA, false);
    if (pet.Dual && HasSkill(pet.SkillB) && pet.SkillB != pet.SkillA)
        SendPetSkillChange(pet.SkillB, true);
}

void Pets::DismissPetRequest()
{
    if (!MyPet)
        return;
    ByteWriter body;
    body.U32(MyPet->Guid).U32(MyPet->DbId);
    _session.SendField(NetConstants::PetReqUnuseCard, body.Data());
}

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
    _session.Actors.RemoveCrow(PetKey(MyPet->Guid), true);
    MyPet.reset();
    ClearPickup(true);
    RefreshPetSkillHud();
    _session.RefreshMenu();
}

void Pets::QueuePet(uint32_t guid, uint32_t crowId, Vec3 position, Vec3 direction)
{
    Vec3 point = Ground::Snap(position);
    if (const SceneObject* avatar = _session.Actors.Avatar.Get()) {
        const Vec3 me = avatar->Position();
        const bool far = glm::distance(point, me) > NearAvatar;
        const bool unplaced = glm::length(point) <= 1 && glm::length(me) > 1;
        if (far || unplaced)
            point = Ground::Snap(me + 10.f * avatar->Right() - 4.f * avatar->Forward());
    }
    const uint32_t key = PetKey(guid);
    if (CrowActor* actor = _session.Actors.Find(key)) {
        actor->Teleport(point);
        return;
    }
    _session.Actors.PendingCrows().push_back({.Summon = true,
                                              .GlobId = key,
                                              .Mid = static_cast<uint16_t>(crowId & 0xFFFF),
                                              .Sid = static_cast<uint16_t>(crowId >> 16),
                                              .Pos = point,
                                              .Dir = direction,
                                              .Scale = PetScale,
                                              .Hp = 1});
}

void Pets::OnMapEntered()
{
    if (RegenDb != 0)
        RegenAt = Time::Game() + 2.5f;
}

CrowActor* Pets::OtherPet(uint32_t guid) const
{
    CrowActor* actor = _session.Actors.Find(PetKey(guid));
    return actor && actor != MyPetActor() ? actor : nullptr;
}

void Pets::OnPetDrop(ByteSpan msg)
{
    if (msg.size() < 284)
        return;
    ByteReader r(msg);
    const uint32_t guid = r.U32At(28);
    const uint32_t map = r.U32At(216);
    if ((map & 0xFFFF) != _session.Map.Mid || (map >> 16) != _session.Map.Sid)
        return;
    if (MyPet && MyPet->Guid == guid)
        return;
    const uint32_t crowId = r.U8At(280) == 0 ? r.U32At(32) : r.U32At(268);
    QueuePet(guid, crowId, r.V3At(224), r.V3At(236));
}

void Pets::OnPetUseFb(ByteSpan msg)
{
    // The fields reach to byte 153: a shorter success cannot be read whole.
    constexpr size_t Least = 153;
    if (msg.size() <= 140) {
        System("Could not summon that pet.");
        return;
    }
    ByteReader r(msg);
    const int64_t length = r.Size();
    const int32_t result = r.I32At(length - 8);
    if (result != 0) {
        if (result > 0 && static_cast<size_t>(result) < PetUseFbText.size())
            System(PetUseFbText[static_cast<size_t>(result)]);
        else
            System(fmt::format("The pet couldn't be summoned ({}).", result));
        return;
    }
    if (msg.size() < Least) {
        System("Could not summon that pet.");
        return;
    }
    PetInfo pet;
    pet.Name = r.CStrAt(8, NameWidth);
    pet.Type = r.I32At(21);
    pet.Guid = r.U32At(25);
    pet.CrowId = r.U32At(29);
    pet.SkillA = r.U32At(33);
    pet.SkillB = r.U32At(37);
    pet.Dual = r.I32At(41) != 0;
    for (int i = 0; i < LearnedSlots; ++i) {
        const int64_t at = 45 + 8 * i;
        const uint32_t key = r.U32At(at);
        if (HasSkill(key))
            pet.Skills.emplace_back(key, r.U16At(at + 4));
    }
    pet.Walk = r.F32At(141);
    pet.Run = r.F32At(145);
    pet.Full = r.I32At(149);
    const Vec3 position = length >= 335 ? r.V3At(323) : Vec3{};
    const Vec3 direction = length >= 347 ? r.V3At(335) : Vec3{0, 0, 1};
    if (length > 360 && r.U8At(359) != 0)
        pet.CrowId = r.U32At(347);
    pet.DbId = r.U32At(length - 4);
    DismissMyPet();
    MyPet = pet;
    QueuePet(pet.Guid, pet.CrowId, position, direction);
    ActivatePetSkills(pet);
    RefreshPetSkillHud();
    System((pet.Name.empty() ? std::string("Your pet") : RichText::Escape(pet.Name)) + " came out.");
    _session.RefreshMenu();
}

void Pets::OnUnuseFb(ByteSpan msg)
{
    if (MyPet && msg.size() >= 13 && msg[12] != 0) {
        RegenDb = MyPet->DbId;
        RegenAt = 0;
    }
    DismissMyPet();
}

void Pets::OnGotoBrd(ByteSpan msg)
{
    if (msg.size() < 40)
        return;
    ByteReader r(msg);
    if (CrowActor* pet = OtherPet(r.U32At(8)))
        pet->MoveTo(r.V3At(12), Ground::Snap(r.V3At(24)), (r.U32At(36) & 0x10) != 0, GotoSnap);
}

void Pets::OnStopBrd(ByteSpan msg)
{
    if (msg.size() < 24)
        return;
    ByteReader r(msg);
    if (CrowActor* pet = OtherPet(r.U32At(8)))
        pet->Teleport(Ground::Snap(r.V3At(12)));
}

void Pets::OnDualSkillFb(ByteSpan msg)
{
    if (msg.size() < 24)
        return;
    ByteReader r(msg);
    if (MyPet && r.U32At(8) == MyPet->DbId)
        MyPet->Dual = r.I32At(16) != 0;
    switch (r.I32At(20)) {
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
    _session.RefreshMenu();
}

void Pets::OnNotEnoughInven(ByteSpan)
{
    System("Your bag is full; your pet stopped picking up.");
    ClearPickup(true);
}

void Pets::OnRenameFb(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    ByteReader r(msg);
    const int32_t result = r.I32At(8);
    if (result == 1 || result == 5) {
        if (MyPet && msg.size() > 24)
            MyPet->Name = r.CStrAt(12, NameWidth);
        System("Your pet has a new name.");
        _session.RefreshMenu();
        return;
    }
    if (result == 4)
        System("That name is too long.");
    else if (result == 9)
        System("That name can't be used.");
    else if (result == 2)
        System("You don't have the rename card.");
    else
        System("The pet couldn't be renamed.");
}

void Pets::OnRenameBrd(ByteSpan msg)
{
    if (msg.size() < 45)
        return;
    ByteReader r(msg);
    const std::string name = r.CStrAt(12, NameWidth);
    if (MyPet && r.U32At(8) == MyPet->Guid) {
        MyPet->Name = name;
        _session.RefreshMenu();
    }
    System("Pet renamed to " + RichText::Escape(name) + ".");
}

void Pets::OnColorFb(ByteSpan msg, std::string_view done)
{
    if (msg.size() < 12)
        return;
    const int32_t result = ByteReader(msg).I32At(8);
    if (result == 0) {
        System(done);
        return;
    }
    const std::string reason = result == 1   ? "invalid card"
                               : result == 2 ? "summon the pet first"
                                             : "code " + std::to_string(result);
    System("Couldn't do that: " + reason + ".");
}

void Pets::OnStyleBrd(ByteSpan msg)
{
    if (msg.size() < 16)
        return;
    ByteReader r(msg);
    if (!MyPet || r.U32At(8) != MyPet->Guid)
        return;
    MyPet->CrowId = r.U32At(12);
    _session.Actors.RemoveCrow(PetKey(MyPet->Guid), true);
    const SceneObject* avatar = _session.Actors.Avatar.Get();
    QueuePet(MyPet->Guid, MyPet->CrowId, avatar ? avatar->Position() : Vec3{}, {0, 0, 1});
}

void Pets::OnUpdateFull(ByteSpan msg)
{
    if (!MyPet || msg.size() < 12)
        return;
    MyPet->Full = ByteReader(msg).I32At(8);
    _session.RefreshMenu();
}

void Pets::OnAccessoryFb(ByteSpan msg)
{
    if (msg.size() >= 12)
        System(ByteReader(msg).I32At(8) == 0 ? "Pet accessory updated." : "Pet accessory change failed.");
}

void Pets::OnPetLearnSkillFb(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    ByteReader r(msg);
    const int32_t result = r.I32At(8);
    if (result != 1) {
        std::string reason;
        switch (result) {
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
            reason = "code " + std::to_string(result);
        }
        System("Couldn't do that: " + reason + ".");
        _pendingPetSkillId = NoSkill;
        return;
    }
    uint32_t skill = _pendingPetSkillId;
    if (msg.size() >= 16)
        if (const auto book = Bag::BagItemAt(_session.State, r.U16At(12), r.U16At(14)))
            if (const ItemInfo* info = book->Info(); info && info->SkillBookId != NoSkill)
                skill = info->SkillBookId;
    _pendingPetSkillId = NoSkill;
    if (MyPet && skill != NoSkill &&
        std::ranges::none_of(MyPet->Skills, [skill](const auto& learned) { return learned.first == skill; }))
        MyPet->Skills.emplace_back(skill, 0);
    const SkillInfo* info = skill != NoSkill ? SkillOf(skill) : nullptr;
    System(info ? "Your pet learned " + RichText::Escape(info->Name()) + "." : "Your pet learned a new skill.");
    _session.RefreshMenu();
}

void Pets::OnAttack(ByteSpan msg)
{
    if (msg.size() < 20)
        return;
    ByteReader r(msg);
    CrowActor* pet = _session.Actors.Find(PetKey(r.U32At(8)));
    if (!pet || pet->Dead)
        return;
    if (SceneObject* target = _session.Actors.CrowTransform(r.I32At(12), r.U32At(16)))
        pet->Attack(target);
}

void Pets::OnSad(ByteSpan msg, bool broadcast)
{
    bool sad = false;
    if (broadcast) {
        const uint32_t guid = msg.size() >= 12 ? ByteReader(msg).U32At(8) : 0;
        if (!MyPet || guid != MyPet->Guid)
            return;
        sad = msg.size() > 12 && msg[12] != 0;
    } else {
        if (!MyPet)
            return;
        sad = msg.size() > 8 && msg[8] != 0;
    }
    _session.State.PetSad = sad;
    System(sad ? "Your pet looks sad. Feed it." : "Your pet cheers up.");
    _session.RefreshMenu();
}

void Pets::OnPetReviveInfo(ByteSpan msg)
{
    if (msg.size() < 570)
        return;
    ByteReader r(msg);
    DeadPets.clear();
    const int count = std::min<int>(20, r.U16At(568));
    for (int i = 0; i < count; ++i) {
        const int64_t at = 8 + 28 * i;
        DeadPets.emplace_back(r.U32At(at), r.CStrAt(at + 4, NameWidth));
    }
    if (!_petReviveCard)
        return;
    if (DeadPets.empty()) {
        System("You have no pets to revive.");
        return;
    }
    const Bytes cell = CellBody(*_petReviveCard);
    std::vector<PromptAction> actions;
    for (const auto& [dbId, name] : DeadPets) {
        const uint32_t id = dbId;
        actions.push_back({name.empty() ? "Pet " + std::to_string(id) : RichText::Escape(name), [this, id, cell] {
                               ByteWriter body;
                               body.U32(id).Raw(cell);
                               _session.SendField(NetConstants::PetReqRevive, body.Data());
                           }});
    }
    _session.Ask().ShowActions("Revive which pet?", std::move(actions));
}

void Pets::OnReviveFb(ByteSpan msg)
{
    if (msg.size() > 15)
        System(ByteReader(msg).I32At(12) == 1 ? "Your pet was revived." : "The pet couldn't be revived.");
}

void Pets::OnSkillChange(ByteSpan msg, bool slotB)
{
    if (!MyPet || msg.size() < 12)
        return;
    (slotB ? MyPet->SkillB : MyPet->SkillA) = ByteReader(msg).U32At(8);
    ClearPickup(false);
    RefreshPetSkillHud();
    _session.RefreshMenu();
}

void Pets::OnSkillRemove(bool slotB)
{
    if (!MyPet)
        return;
    (slotB ? MyPet->SkillB : MyPet->SkillA) = NoSkill;
    RefreshPetSkillHud();
    _session.RefreshMenu();
}

void Pets::OnSkinPackFb(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    switch (ByteReader(msg).I32At(8)) {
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
