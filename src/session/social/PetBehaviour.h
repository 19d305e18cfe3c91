#pragma once

#include "base/Bytes.h"
#include "base/Math.h"
#include "session/social/PetBehaviourMessages.h"

#include <cstdint>
#include <span>

namespace qel {

class CrowActor;
class SessionContext;
struct ItemInfo;

/// What the own pet does by itself, once a frame: it keeps near the avatar, walks to the loot the server grants
/// it and asks for it, lets a pet with a medicine skill drink the player's quick-slot potions, and comes out
/// again after a map change. Its requests go on the field link; its times are game time.
class PetBehaviour {
public:
    /// Within this horizontal distance the pet stays where it is.
    static constexpr float FollowNear = 30;
    /// Beyond this it runs.
    static constexpr float FollowRun = 60;
    /// Where it walks to: this far from the avatar, on its side.
    static constexpr float FollowGap = 20;
    /// It stops this far short of the loot.
    static constexpr float PickupGap = 10;
    /// Loot this close to the pet makes it ask for pickup rights.
    static constexpr float PickupLook = 50;
    static constexpr float GotoSeconds = 1;
    static constexpr float PickupAskSeconds = 1.5f;
    static constexpr float MedicineSeconds = 0.4f;
    /// The skill kind of a medicine pet.
    static constexpr int32_t MedicineSkill = 28;

    explicit PetBehaviour(SessionContext& session);

    /// The per-frame entry point.
    void UpdatePetFollow();
    void UpdatePetRegen();
    void UpdatePetAutoMedicine();
    /// True while the pet is busy with loot this frame.
    bool UpdatePetPickup(CrowActor& pet);
    /// Moves the pet at once and tells the server.
    void PetGoto(CrowActor& pet, Vec3 target, bool run, bool pickup);
    void PetStop(const CrowActor& pet);
    /// The pickup kind 0..4 of a pickup skill; -1 for none.
    static int PickupKind(uint32_t skillKey);
    /// Asks which loot the pet's pickup skill may fetch (`Ask` names slot A or B); nothing for another skill.
    template <class Ask>
    void AskPetDrops(uint32_t skillKey);
    /// Whether the potion's whole effect fits into what is missing of the pool.
    static bool Heals(const ItemInfo& potion, int64_t poolMax, int64_t missing);

private:
    /// The own pet's guid; 0 without one.
    uint32_t PetGuid() const;
    /// 4163 and 4165: what the server lets the pet fetch for skill A or B.
    template <class M>
    void OnPetDropsFb(const M& msg);
    /// Appends the server's grants to the pet's work, the oldest going past the bound.
    void Grant(std::span<const PetDropEntry> granted);
    bool HasBlow() const;
    /// Seconds until the server lets the item be used again; 0 when it may be used now.
    float CooldownLeft(const ItemInfo& item) const;

    SessionContext& _session;
    float _petNextGoto = 0;
    float _petNextPickupAsk = 0;
    float _petNextMedicine = 0;
};

} // namespace qel
