#pragma once

#include "model/PlayerRecords.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

using ItemList = std::vector<std::shared_ptr<InvItem>>;

/// The logged-in character and its account: what the server reports, shared by the session, which writes it,
/// and the HUD and the menu, which read it. Level, class and the gauges live here and nowhere else.
struct PlayerState {
    static constexpr uint32_t EmptySlot = 0xFFFFFFFF;
    static constexpr int SkillQuickSlots = 40;
    static constexpr int ActionQuickSlots = 6;
    static constexpr int LockerPages = 5;
    /// The six stats, in the order of Stats.
    static constexpr std::array<std::string_view, 6> StatNames = {"Power",     "Vitality",     "Spirit",
                                                                  "Dexterity", "Intelligence", "Stamina"};

    std::string Name;
    /// 0..15; -1 until the join.
    int32_t ClassIndex = -1;
    int32_t School = -1;
    int32_t Level = 0;
    int64_t Money = 0;
    int64_t ExpNow = 0;
    int64_t ExpMax = 0;
    /// Null without a club.
    std::shared_ptr<ClubInfo> Club;
    bool Dueling = false;
    int64_t HpNow = 0, HpMax = 0, MpNow = 0, MpMax = 0, SpNow = 0, SpMax = 0;
    std::array<int32_t, 6> Stats{};
    int32_t StatPoints = 0;
    int32_t SkillPoints = 0;
    /// Extra bag rows beyond the first 10.
    int32_t InvenLines = 0;
    ItemList Inventory;
    std::vector<LearnedSkill> Skills;
    /// Skill ids; EmptySlot for none.
    std::array<uint32_t, SkillQuickSlots> SkillQuick = FilledSlots<SkillQuickSlots>();
    /// Item ids; EmptySlot for none.
    std::array<uint32_t, ActionQuickSlots> ActionQuick = FilledSlots<ActionQuickSlots>();
    bool HasQuickSlots = false;
    /// Locker pages 0..4; a page is absent until its contents arrive, which is not the same as empty.
    std::array<std::optional<ItemList>, LockerPages> Storage;
    int64_t StorageMoney = 0;
    /// Whether locker pages 1, 2 and 3 are rented.
    std::array<bool, 3> StorageRented{};
    std::array<std::optional<ItemList>, LockerPages> ClubStorage;
    int64_t ClubStorageMoney = 0;
    std::vector<BankItem> ItemBank;
    std::vector<ShopOffer> ItemShop;
    bool ItemShopLoaded = false;
    /// -1 until the server reports it.
    int64_t PremiumPoints = -1;
    int64_t VotePoints = -1;
    std::shared_ptr<DuzoVoteInfo> DuzoVote;
    std::optional<std::string> MyShopTitle;
    bool MyShopOpen = false;
    std::vector<MyShopItem> MyShop;
    std::vector<int64_t> AttendDays;
    int32_t AttendCombo = 0;
    int64_t AttendLoginTime = 0;
    /// Minutes of play before checking in; -1 until reported.
    int32_t AttendMinutes = -1;
    std::vector<QuestEntry> Quests;
    std::vector<PartyMember> Party;
    /// 0 is no party.
    uint32_t PartyId = 0;
    uint32_t PartyMasterId = 0;
    uint32_t ClubId = 0;
    std::vector<FriendEntry> Friends;
    bool Premium = false;
    /// Above 0 shows the premium aura.
    int32_t PremiumTier = 0;
    uint32_t VumPointsPoolTotal = 0;
    uint32_t VumPointsPoolFound = 0;
    bool VumPointsDropActive = true;
    int32_t LivingPoints = 0;
    /// The PK alignment value.
    int32_t Bright = 0;
    int32_t CombatPoints = 0;
    uint32_t ContributionPoints = 0, ActivityPoints = 0, WarChips = 0, GamePoints = 0, PlayPoints = 0;
    uint32_t PlayTimeSeconds = 0;
    uint32_t PkKills = 0, PkDeaths = 0, PkCombo = 0;
    float ClubCommission = 0;
    bool VehicleActive = false;
    bool VehicleDataReady = false;
    /// -1 for none.
    int32_t VehicleType = -1;
    /// -1 until reported.
    int32_t VehicleFuel = -1;
    bool VehicleBooster = false;
    bool VehicleBoosting = false;
    std::array<uint16_t, 12> VehicleColors{};
    bool PetSad = false;
    bool Trading = false;
    uint32_t TradePartner = 0;
    int64_t TradeMoney = 0;
    int64_t TradeTheirMoney = 0;
    bool TradeLocked = false, TradeTheyLocked = false, TradeAgreed = false, TradeTheyAgreed = false;
    std::vector<TradeSlot> TradeOurs;
    std::vector<TradeSlot> TradeTheirs;
    bool DrawLotsOpen = false;
    bool DrawLotsCanSpin = false;
    int32_t DrawLotsKind = 0, DrawLotsSpinCount = 0, DrawLotsPity = 0, DrawLotsPityNeed = 0;
    uint32_t DrawLotsCost = 0;
    std::vector<DrawLotsPrize> DrawLotsPrizes;

    /// The first learned skill, in list order, whose record has that id; null when none.
    const LearnedSkill* FindSkill(uint32_t skillId) const;
    /// How many of an item the bag holds; an entry with a count of 0 counts as one.
    int32_t CountOf(uint32_t itemId) const;

    /// Clears what belongs to a vehicle, when the vehicle slot is emptied.
    void ClearVehicle();

private:
    template <size_t N>
    static constexpr std::array<uint32_t, N> FilledSlots()
    {
        std::array<uint32_t, N> slots{};
        slots.fill(EmptySlot);
        return slots;
    }
};

} // namespace qel
