/*
 * Runs the player's own pet from one update call: it brings the pet back out when due, feeds
 * potions to its owner, fetches loot and otherwise walks after the avatar. UpdatePetFollow calls
 * these steps in that order, and a pickup under way holds back following. Loot rights asked for
 * here come back through Grant into the drop list in Pets, from which UpdatePetPickup takes one
 * target at a time. Each repeated job has its own next-allowed time, so updates may come far more
 * often than messages go out.
 */
#include "session/social/PetBehaviour.h"

#include "base/Time.h"
#include "character/CharacterAnimator.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/MapInfo.h"
#include "gamedata/SkillInfo.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/combat/CombatState.h"
#include "session/combat/CombatTopics.h"
#include "session/items/GroundLootMessages.h"
#include "session/items/GroundLootTable.h"
#include "session/items/ItemUse.h"
#include "session/items/ItemUseMessages.h"
#include "session/social/Pets.h"
#include "session/social/PetsMessages.h"
#include "world/CrowActor.h"
#include "world/Ground.h"
#include "world/GroundLoot.h"

#include <algorithm>

namespace qel {
namespace {

constexpr float GotoSnap = 30;
/// Below this share of a pool, any potion for it is welcome.
constexpr int64_t LowPercent = 20;

struct Pools {
    bool Hp = false, Mp = false, Sp = false;
};

// Tells which pools a drug type refills. A drug that only cures yields none here and is matched by
// its type in UpdatePetAutoMedicine.
Pools Restores(uint32_t drug)
{
    switch (drug) {
    case ItemUse::DrugHp:
    case ItemUse::DrugHpCure:
        return {.Hp = true};
    case ItemUse::DrugMp:
        return {.Mp = true};
    case ItemUse::DrugSp:
        return {.Sp = true};
    case ItemUse::DrugHpMp:
        return {.Hp = true, .Mp = true};
    case ItemUse::DrugMpSp:
        return {.Mp = true, .Sp = true};
    case ItemUse::DrugHpMpSp:
    case ItemUse::DrugHpMpSpCure:
        return {.Hp = true, .Mp = true, .Sp = true};
    default:
        return {};
    }
}

} // namespace

PetBehaviour::PetBehaviour(SessionContext& session) : _session(session)
{
    // One handler template serves both answers, so the message type has to be spelled out for each
    // registration.
    session.Messages.On<PetGetRightOfItemAFbMsg>(this, &PetBehaviour::OnPetDropsFb);
    session.Messages.On<PetGetRightOfItemBFbMsg>(this, &PetBehaviour::OnPetDropsFb);
}

void PetBehaviour::UpdatePetFollow()
{
    // This must come before the check for a pet below, since it works only while no pet is out.
    UpdatePetRegen();
    UpdatePetAutoMedicine();
    Pets& pets = _session.Get<Pets>();
    CrowActor* pet = pets.MyPetActor();
    const SceneObject* avatar = _session.Actors.Avatar.Get();
    if (!pet || !pets.MyPet || !avatar || _session.Dead)
        return;
    const Pets::PetInfo& mine = *pets.MyPet;
    // Speeds are taken over once, while the actor has no override; a pet whose Walk is 0 keeps the
    // actor's own.
    if (pet->WalkOverride <= 0 && mine.Walk > 0) {
        pet->WalkOverride = mine.Walk;
        pet->RunOverride = mine.Run;
    }
    if (UpdatePetPickup(*pet))
        return;
    const Vec3 me = avatar->Position();
    const Vec3 toPet = Flat(pet->Object().Position() - me);
    const float d = glm::length(toPet);
    const float now = Time::Game();
    // Returning when the pet is near also keeps d from being zero in the division below.
    if (d <= FollowNear || now < _petNextGoto)
        return;
    // The goal lies FollowGap from the avatar on the side where the pet already is, so the pet
    // stops short of its owner instead of walking through.
    const Vec3 target = Ground::Snap(me + FollowGap * (toPet / d));
    const CharacterAnimator* animator = avatar->Get<CharacterAnimator>();
    PetGoto(*pet, target, d > FollowRun || (animator && animator->Running), false);
    _petNextGoto = now + GotoSeconds;
}

// Returns true while a pickup claims the pet, which makes the caller skip following. With a target
// it waits for arrival and then asks for the item; without one it takes the next granted drop, or
// asks the server for more rights.
bool PetBehaviour::UpdatePetPickup(CrowActor& pet)
{
    Pets& pets = _session.Get<Pets>();
    const GroundLootTable& loot = _session.Get<GroundLootTable>();
    if (pets.Target) {
        // The loot may vanish while the pet is on its way. Returning false lets it follow again in
        // the same update.
        if (!loot.HasLoot(pets.Target->Kind, pets.Target->GlobId)) {
            pets.Target.reset();
            return false;
        }
        if (pet.Moving())
            return true;
        _session.Send(FieldToInvenMsg{.Kind = pets.Target->Kind, .GlobalId = pets.Target->GlobId, .ByPet = true});
        PetStop(pet);
        // Cleared without waiting for the server's answer, so the request goes out once per
        // target.
        pets.Target.reset();
        return true;
    }
    std::optional<Pets::PetDrop> next;
    // Takes the latest grant first and throws away entries whose loot is no longer on the ground.
    while (!pets.Drops.empty() && !next) {
        const Pets::PetDrop drop = pets.Drops.back();
        pets.Drops.pop_back();
        if (loot.HasLoot(drop.Kind, drop.GlobId))
            next = drop;
    }
    const Vec3 at = pet.Object().Position();
    if (!next) {
        const float now = Time::Game();
        if (now < _petNextPickupAsk)
            return false;
        // Set before the search, so looking through the loot is limited to this pace too, even
        // when nothing is near.
        _petNextPickupAsk = now + PickupAskSeconds;
        const auto drops = loot.Loot();
        const bool near = std::ranges::any_of(drops, [at](const GroundLoot* drop) {
            const Vec3 d = drop->Object().Position() - at;
            return glm::dot(d, d) < PickupLook * PickupLook;
        });
        if (const auto& mine = pets.MyPet; near && mine) {
            AskPetDrops<PetGetRightOfItemAMsg>(mine->SkillA);
            // The second skill counts only for a dual pet.
            if (mine->Dual)
                AskPetDrops<PetGetRightOfItemBMsg>(mine->SkillB);
        }
        return false;
    }
    const Vec3 v = Flat(Ground::Snap(next->Pos) - at);
    const float a = glm::length(v);
    // Stops PickupGap short of the drop: with a gap of 2 and a distance of 10 the pet walks 8.
    // Within the gap it stays put, which also avoids dividing by a zero distance.
    const Vec3 stop = a > PickupGap ? at + (a - PickupGap) * (v / a) : at;
    pets.Target = next;
    PetGoto(pet, Ground::Snap(stop), true, true);
    return true;
}

// Moves the pet locally and sends the server the same start and goal, so both work from one path.
void PetBehaviour::PetGoto(CrowActor& pet, Vec3 target, bool run, bool pickup)
{
    const Vec3 from = pet.Object().Position();
    pet.MoveTo(from, target, run, GotoSnap);
    _session.Send(PetReqGotoMsg{.Guid = PetGuid(), .From = from, .To = target, .Running = run, .PickingUp = pickup});
}

void PetBehaviour::PetStop(const CrowActor& pet)
{
    _session.Send(PetReqStopMsg{.Guid = PetGuid(), .At = pet.Object().Position()});
}

uint32_t PetBehaviour::PetGuid() const
{
    const std::optional<Pets::PetInfo>& pet = _session.Get<Pets>().MyPet;
    return pet ? pet->Guid : 0;
}

// Maps skill types 19 to 23 onto kinds 0 to 4, so 21 gives 2. Others give -1, for which
// AskPetDrops sends nothing.
int PetBehaviour::PickupKind(uint32_t skillKey)
{
    const int32_t type = Pets::PetSkillType(skillKey);
    return type >= 19 && type <= 23 ? type - 19 : -1;
}

template <class Ask>
void PetBehaviour::AskPetDrops(uint32_t skillKey)
{
    const int kind = PickupKind(skillKey);
    if (kind < 0)
        return;
    _session.Send(Ask{.Guid = PetGuid(), .Kind = kind});
}

template <class M>
void PetBehaviour::OnPetDropsFb(const M& msg)
{
    if (msg.Result == 0)
        Grant(msg.Entries);
}

void PetBehaviour::Grant(std::span<const PetDropEntry> granted)
{
    auto& drops = _session.Get<Pets>().Drops;
    for (const auto& entry : granted)
        drops.push_back({.Kind = entry.Kind, .GlobId = entry.GlobId, .Pos = entry.Pos});
    // Drops the oldest entries from the front: three over the limit lose the first three. Pickup
    // reads from the back, so the newest grants survive.
    if (drops.size() > Pets::MaxDrops)
        drops.erase(drops.begin(), drops.end() - static_cast<std::ptrdiff_t>(Pets::MaxDrops));
}

// True when the potion's whole effect fits into what is missing, so none is wasted. A ratio potion
// of 30 on a pool of 2000 restores 600 and needs at least 600 missing; a flat one compares its
// volume directly.
bool PetBehaviour::Heals(const ItemInfo& potion, int64_t poolMax, int64_t missing)
{
    if (missing <= 0)
        return false;
    if (potion.Ratio)
        return static_cast<double>(potion.CureVolume) / 100 * static_cast<double>(poolMax) <=
               static_cast<double>(missing);
    return missing >= potion.CureVolume;
}

bool PetBehaviour::HasBlow() const
{
    const float now = CombatState::Now();
    // Kind 0 marks an unused entry, and end times are measured on the fight's clock, not on
    // Time::Game.
    return std::ranges::any_of(_session.Get<CombatTopics>().State.Status.Blows,
                               [now](const auto& blow) { return blow.Kind != 0 && blow.EndsAt > now; });
}

float PetBehaviour::CooldownLeft(const ItemInfo& item) const
{
    // The server's cool-down notices fill the fight's two tables, by item and by item kind; the later end counts.
    const CombatState& combat = _session.Get<CombatState>();
    const float now = CombatState::Now();
    return std::max(combat.ItemCoolById.Left(item.Id(), now), combat.ItemCoolByType.Left(item.ItemType, now));
}

void PetBehaviour::UpdatePetAutoMedicine()
{
    const Pets& pets = _session.Get<Pets>();
    const float now = Time::Game();
    if (!pets.MyPet || !_session.Actors.Avatar.Get() || _session.Dead || now < _petNextMedicine)
        return;
    const bool medicine = Pets::PetSkillType(pets.MyPet->SkillA) == MedicineSkill ||
                          (pets.MyPet->Dual && Pets::PetSkillType(pets.MyPet->SkillB) == MedicineSkill);
    if (!medicine)
        return;
    // Set before the potions are looked through, so a round that finds nothing to use waits just
    // as long.
    _petNextMedicine = now + MedicineSeconds;
    const PlayerState& state = _session.State;
    if (state.HpMax <= 0)
        return;
    const ItemUse& use = _session.Get<ItemUse>();
    const auto wants = [](const ItemInfo& potion, int64_t current, int64_t max) {
        // The share is a whole-number percentage: 199 of 1000 gives 19 and counts as low, 200
        // gives 20 and doesn't. The low case allows a potion larger than the gap. Testing max
        // first prevents a division by zero.
        return max > 0 && (Heals(potion, max, max - current) || current * 100 / max < LowPercent);
    };
    // Slot order is the priority: the first potion that fits is used and the round ends.
    for (const uint32_t id : state.ActionQuick) {
        if (id == PlayerState::EmptySlot)
            continue;
        const auto found = std::ranges::find_if(state.Inventory, [id](const auto& item) { return item->Id == id; });
        if (found == state.Inventory.end())
            continue;
        const InvItem& item = **found;
        const ItemInfo* info = item.Info();
        if (!info || info->ItemType != ItemUse::ItemTypeDrug || CooldownLeft(*info) > 0 || use.PotionBlocked(*info))
            continue;
        const Pools pools = Restores(info->Drug);
        // One pool in need is enough for a mixed potion, even if its other pools are full.
        const bool useIt = (pools.Hp && wants(*info, state.HpNow, state.HpMax)) ||
                           (pools.Mp && wants(*info, state.MpNow, state.MpMax)) ||
                           (pools.Sp && wants(*info, state.SpNow, state.SpMax)) ||
                           (info->Drug == ItemUse::DrugCure && HasBlow());
        if (!useIt)
            continue;
        _session.Send(UseDrugMsg{.X = static_cast<uint16_t>(item.X), .Y = static_cast<uint16_t>(item.Y)});
        return;
    }
}

void PetBehaviour::UpdatePetRegen()
{
    Pets& pets = _session.Get<Pets>();
    if (pets.RegenDb == 0 || pets.MyPet || !_session.Actors.Avatar.Get() || _session.Dead || !_session.Field() ||
        pets.RegenAt <= 0 || Time::Game() < pets.RegenAt)
        return;
    const uint32_t dbId = pets.RegenDb;
    // Cleared before the remaining checks, so this is a single try: a map without pet activity or
    // a missing card ends it until RegenDb is set again.
    pets.RegenDb = 0;
    const MapInfo* map = GameData::FindMap(_session.Map.Mid, _session.Map.Sid);
    if (map && !map->PetActivity)
        return;
    const auto cards = pets.CardsInBag();
    std::shared_ptr<InvItem> card;
    const auto holder = std::ranges::find_if(cards, [dbId](const auto& c) { return Pets::CardHolds(*c, dbId); });
    // If no card is known to hold this pet, a lone card is taken as the one meant; with several,
    // nothing is sent rather than calling out a different pet.
    if (holder != cards.end())
        card = *holder;
    else if (cards.size() == 1)
        card = cards.front();
    if (!card)
        return;
    _session.Send(
        PetReqUseCardMsg{.Card = {static_cast<uint16_t>(card->X), static_cast<uint16_t>(card->Y)}, .Manual = false});
}

} // namespace qel
