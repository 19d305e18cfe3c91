#pragma once

#include "base/Handle.h"
#include "base/Math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qel {

class CrowActor;
class SessionContext;
struct InvItem;
struct PetGotoBrdMsg;
struct PetReqEnableDualSkillFbMsg;
struct PetReqChangeStyleBrdMsg;
struct PetReqLearnSkillFbMsg;
struct PetReqPetReviveInfoFbMsg;
struct PetReqRenameBrdMsg;
struct PetReqRenameFbMsg;
struct PetReqReviveFbMsg;
struct PetReqUnuseCardFbMsg;
struct PetReqUseCardFbMsg;
struct PetSadBrdMsg;
struct PetSadMsg;
struct PetStopBrdMsg;
struct PetUpdateClientFullMsg;
struct SkillInfo;

/// The player's own pet and the pets of others in view. A pet lives on the server as a pet card in the bag and
/// comes out as an actor (registry key: its id with ActorRegistry::PetKeyBit) that follows the player, fetches
/// loot and may use two skills. This topic keeps the summoned pet's record, reads every pet message, and sends
/// the commands of the bag, the HUD and the pet screen. Its following, fetching and medicine are PetBehaviour,
/// its feeding and card items PetCards. Every pet request goes on the field link.
class Pets : public Tracked {
public:
    static constexpr uint32_t NoSkill = 0xFFFFFFFF;
    // Item kinds that act on a pet.
    static constexpr uint32_t ItemTypePetCard = 35;
    static constexpr uint32_t ItemTypeFood = 36;
    static constexpr uint32_t ItemTypeRename = 37;
    static constexpr uint32_t ItemTypeSkillBook = 40;
    static constexpr uint32_t ItemTypeRevive = 42;
    static constexpr uint32_t ItemTypeSkinPack = 52;
    static constexpr uint32_t ItemTypeDualSkill = 59;
    /// Full fullness, in tenths of a per cent.
    static constexpr int32_t FullMax = 1000;
    /// The pet card's record holds the pet's database id here.
    static constexpr int64_t CardDbIdAt = 56;
    static constexpr size_t NameMax = 12;

    static constexpr std::array<std::string_view, 28> PetTypeNames = {
        "Type_A(Siberian Husky)", "Type_B(Turtle)",        "Type_C(White Baby Tiger)",
        "Type_D(Qeli Bear)",      "Type_E(Owl)",           "Type_F(Parrot)",
        "Type_G(Qeli Stone)",     "Type_H(Wooden Doll)",   "Type_I(Monkey)",
        "Type_J(Fairy)",          "Type_K(Fox)",           "Type_L(Leopard)",
        "Type_M(Dinosaur)",       "Type_N(Snake)",         "Type_014(Phoenix)",
        "Type_015(Fafnir)",       "Type_016(Jormungandr)", "Type_017(Sphinx)",
        "Type_018(Behemoth)",     "Type_019(Gaia)",        "Type_020(Dragon)",
        "Type_021(Love Choco)",   "Type_022(Lonely Pop)",  "Type_023(Vampire)",
        "Type_024(Chloe)",        "Type_025(Firebird)",    "Type_026(Mummy)",
        "Type_027(Minty)"};
    /// By summon result code.
    static constexpr std::array<std::string_view, 9> PetUseFbText = {
        "",
        "The pet couldn't be summoned.",
        "That pet card is invalid.",
        "You don't have the pet card.",
        "Your pet is too hungry to come out. Feed it first.",
        "Pets can't be summoned here.",
        "That pet's data is missing.",
        "You can't summon a pet right now.",
        "Wait a moment before summoning again."};

    /// The own summoned pet.
    struct PetInfo {
        std::string Name;
        int32_t Type = 0;
        uint32_t Guid = 0;
        /// Main id | sub id << 16 of its body's monster record.
        uint32_t CrowId = 0;
        uint32_t DbId = 0;
        uint32_t SkillA = NoSkill;
        uint32_t SkillB = NoSkill;
        bool Dual = false;
        int32_t Full = 0;
        /// 0: the body's own speeds.
        float Walk = 0;
        float Run = 0;
        /// Learned skills: key and level.
        std::vector<std::pair<uint32_t, int32_t>> Skills;
    };

    /// Loot the server granted the pet: kind (3 item, 4 money), global id and where it lies.
    struct PetDrop {
        int32_t Kind = 0;
        uint32_t GlobId = 0;
        Vec3 Pos{};
    };

    explicit Pets(SessionContext& session);

    /// The pet's registry key.
    static uint32_t PetKey(uint32_t guid);
    CrowActor* MyPetActor() const;
    /// The character file of the own pet's body; empty without one.
    std::string MyPetSkin() const;
    static std::string PetTypeName(int type);
    /// The skill's basic type; -1 for none or an unknown skill.
    static int32_t PetSkillType(uint32_t skillKey);
    /// The record of a pet skill key; null for no skill or an unknown one.
    static const SkillInfo* PetSkill(uint32_t skillKey);
    /// Redraws the action bar's pet skills.
    void RefreshPetSkillHud();

    /// Handles a used pet item (food, rename, skill book, revive, skin pack, dual-skill card); false for any
    /// other item.
    bool UsePetItem(const std::shared_ptr<InvItem>& item);
    /// A used pet card: dismisses the pet that is out, else summons the card's pet.
    void UsePetCard(const InvItem& card);
    void SetPetSkill(uint32_t skillKey, bool slotB);
    void SendPetSkillChange(uint32_t skillKey, bool slotB);
    /// After a summon, sends the pet's active skills again.
    void ActivatePetSkills(const PetInfo& pet);
    void DismissPetRequest();
    /// Removes the own pet locally; nothing without one.
    void DismissMyPet();
    /// Places a pet's actor beside the avatar when the given point is far off, or queues it for the builder.
    void QueuePet(uint32_t guid, uint32_t crowId, Vec3 position, Vec3 direction);
    /// The pet cards in the bag, in bag order.
    std::vector<std::shared_ptr<InvItem>> CardsInBag() const;
    /// Whether a card's record holds the database id.
    static bool CardHolds(const InvItem& card, uint32_t dbId);
    /// Whether the item is the card of the pet that is out; such a card may not leave the bag. False while the
    /// pet's database id is unknown (0).
    bool IsMyPetCard(const InvItem& item) const;
    /// Each map entry: a pet put away by the server for the change comes out again shortly after.
    void OnMapEntered();

    std::optional<PetInfo> MyPet;
    std::vector<std::pair<uint32_t, std::string>> DeadPets;
    // The pet's pickup work and its return after a map change, shared with PetBehaviour.
    std::vector<PetDrop> Drops;
    /// Granted loot kept at most: past it the oldest grants go (the newest are fetched first).
    static constexpr size_t MaxDrops = 60;
    std::optional<PetDrop> Target;
    /// The pet to summon again after a map change; 0 for none.
    uint32_t RegenDb = 0;
    /// Game time of that summon; 0 while not due.
    float RegenAt = 0;
    /// Clears the pickup work; with `target` also the loot being walked to.
    void ClearPickup(bool target);

private:
    template <class Drop>
    void OnPetDrop(const Drop& msg);
    void OnPetUseFb(const PetReqUseCardFbMsg& msg);
    void OnUnuseFb(const PetReqUnuseCardFbMsg& msg);
    template <class Gone>
    void OnDisappear(const Gone& msg);
    void OnGotoBrd(const PetGotoBrdMsg& msg);
    void OnStopBrd(const PetStopBrdMsg& msg);
    void OnDualSkillFb(const PetReqEnableDualSkillFbMsg& msg);
    template <class Full>
    void OnNotEnoughInven(const Full& msg);
    void OnRenameFb(const PetReqRenameFbMsg& msg);
    void OnRenameBrd(const PetReqRenameBrdMsg& msg);
    /// The colour and the style card's result.
    template <class Result>
    void OnColorFb(const Result& msg);
    /// Owned so that no later reader takes it; nothing to do.
    template <class Broadcast>
    void OnIgnored(const Broadcast& msg);
    void OnStyleBrd(const PetReqChangeStyleBrdMsg& msg);
    void OnUpdateFull(const PetUpdateClientFullMsg& msg);
    template <class Result>
    void OnAccessoryFb(const Result& msg);
    template <class Broadcast>
    void OnAccessoryChanged(const Broadcast& msg);
    void OnPetLearnSkillFb(const PetReqLearnSkillFbMsg& msg);
    template <class Attack>
    void OnAttack(const Attack& msg);
    void OnSad(const PetSadMsg& msg);
    void OnSadBrd(const PetSadBrdMsg& msg);
    void ApplySad(bool sad);
    void OnPetReviveInfo(const PetReqPetReviveInfoFbMsg& msg);
    void OnReviveFb(const PetReqReviveFbMsg& msg);
    /// The active skill of slot A or B, by the message's type.
    template <class Skill>
    void OnSkillChange(const Skill& msg);
    template <class Gone>
    void OnSkillRemove(const Gone& msg);
    template <class Result>
    void OnSkinPackFb(const Result& msg);

    void AskRename(const InvItem& card);
    void System(std::string_view text) const;
    /// Another player's pet actor under the guid; never the own pet's.
    CrowActor* OtherPet(uint32_t guid) const;

    SessionContext& _session;
    std::shared_ptr<InvItem> _petReviveCard;
    uint32_t _pendingPetSkillId = NoSkill;
};

} // namespace qel
