#pragma once

#include "model/InvItem.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel {

struct ItemInfo;
struct SkillInfo;

/// The rule record of an item id, or null.
const ItemInfo* ItemInfoOf(uint32_t itemId);

/// An item bought in the item shop, waiting in the item bank.
struct BankItem {
    std::string PurKey;
    uint32_t ItemId = 0;
    int32_t X = 0;
    int32_t Y = 0;

    const ItemInfo* Info() const { return ItemInfoOf(ItemId); }
};

/// An offer of the item shop.
struct ShopOffer {
    std::string PurKey;
    uint32_t ItemId = 0;
    int32_t Price = 0;
    int32_t Stock = 0;
    int32_t Category = 0;
    int32_t Currency = 0;

    const ItemInfo* Info() const { return ItemInfoOf(ItemId); }
};

/// A listing of the own private shop.
struct MyShopItem {
    uint32_t SalePos = 0;
    uint32_t ItemId = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Num = 0;
    int64_t Price = 0;
    bool Sold = false;

    const ItemInfo* Info() const { return ItemInfoOf(ItemId); }
};

struct DuzoCandidate {
    /// Character id.
    uint32_t ChaNum = 0;
    uint32_t PkScore = 0;
    uint32_t Votes = 0;
    int32_t Level = 0;
    std::string Name;
};

/// The duzo election of the character's school.
struct DuzoVoteInfo {
    int32_t School = 0;
    int32_t SeasonId = 0;
    bool Open = false;
    bool HasVoted = false;
    bool CanVote = false;
    uint32_t DuzoChaNum = 0;
    std::string DuzoName;
    int64_t Start = 0;
    int64_t End = 0;
    std::vector<DuzoCandidate> Candidates;
};

struct LearnedSkill {
    /// Null when the skill table lacks the skill.
    const SkillInfo* Info = nullptr;
    int32_t Level = 0;
};

/// A quest in progress.
struct QuestEntry {
    uint32_t Id = 0;
    int32_t Step = 0;
    int32_t Kills = 0;
    bool Done = false;
    std::vector<std::string> Objectives;
    int32_t QuestItems = 0;
    /// Seconds on the quest's timer; -1 for none.
    float Elapsed = -1;
    /// Game time at which Elapsed was set.
    float ElapsedAt = 0;

    /// The quest list's title.
    std::string Title() const;
};

struct PartyMember {
    static constexpr uint16_t NoMap = 0xFFFF;

    uint32_t GaeaId = 0;
    std::string Name;
    int32_t ClassIndex = -1;
    int32_t School = 0;
    /// Fraction of full.
    float Hp = 1;
    int32_t Level = 0;
    /// NoMap while the server has not reported the member's map.
    uint16_t MapMid = NoMap;
    uint16_t MapSid = NoMap;
    float PosX = 0;
    float PosZ = 0;
    bool HasPos = false;
};

struct ClubMember {
    uint32_t CharId = 0;
    uint32_t Flags = 0;
    uint32_t MapId = 0;
    std::string Name;
    bool Devuro = false;
};

struct ClubInfo {
    uint32_t Id = 0;
    uint32_t MasterId = 0;
    /// Version of the club mark.
    uint32_t MarkVer = 0;
    std::string Name;
    std::string Nick;
    std::string MasterName;
    std::string Notice;
    int32_t Rank = 0;
    float Commission = 0;
    std::vector<ClubMember> Members;
};

struct FriendEntry {
    std::string Name;
    bool Devuro = false;
    bool Blocked = false;
};

/// A slot of the trade window.
struct TradeSlot {
    uint32_t ItemId = 0;
    int32_t Count = 0;
    /// The slot in the trade grid.
    int32_t X = 0;
    int32_t Y = 0;
    /// The bag cell it came from; -1 for none.
    int32_t BagX = -1;
    int32_t BagY = -1;

    const ItemInfo* Info() const { return ItemInfoOf(ItemId); }
    /// The rule record's name, or "Item M/S"; no grade.
    std::string DisplayName() const;
};

/// A prize on the draw-lots wheel.
struct DrawLotsPrize {
    /// 0 for no item.
    uint32_t ItemId = 0;
    /// The item whose icon shows the prize; 0 for none.
    uint32_t IconId = 0;
    int32_t Qty = 0;
    uint32_t Gold = 0;
    std::string Label;

    const ItemInfo* Info() const { return ItemId == 0 ? nullptr : ItemInfoOf(ItemId); }
    /// The item whose icon the wheel shows; the protection box shows as its own picture item.
    const ItemInfo* Face() const;
    static bool IsProtectionBox(const ItemInfo* item);
};

/// The sheet of an inspected character.
struct InspectInfo {
    std::optional<std::string> Name;
    std::optional<std::string> Club;
    std::optional<std::string> Badge;
    std::optional<std::string> ClassName;
    std::optional<std::string> School;
    uint32_t GaeaId = 0;
    int32_t Level = 0;
    int32_t Reborn = 0;
    int32_t Hp = 0, Mp = 0, Sp = 0;
    int32_t DmgLow = 0, DmgHigh = 0, Def = 0, Hit = 0, Avoid = 0;
    int32_t Pa = 0, Sa = 0, Ma = 0;
    int32_t Pow = 0, Str = 0, Spi = 0, Dex = 0, Int = 0, Sta = 0;
    std::array<int32_t, 5> Resist{};
    /// The owner hides the stats.
    bool StatsPrivate = false;
    /// The 20 worn slots; null is empty.
    std::array<std::shared_ptr<InvItem>, 20> Items;
};

} // namespace qel
