#pragma once

#include "base/Handle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace qel {

class SessionContext;
struct InvItem;
struct ItemInfo;

/// Using a bag item, from the menu or from one of the HUD's six item quick slots: what can be used now is
/// decided here, and the use goes to the server as a request; its effects come back as ordinary messages.
class ItemUse : public Tracked {
public:
    // Recovery kinds (ItemInfo::Drug of a kind-2 item).
    static constexpr uint32_t DrugHp = 1;
    static constexpr uint32_t DrugMp = 2;
    static constexpr uint32_t DrugSp = 3;
    static constexpr uint32_t DrugHpMp = 4;
    static constexpr uint32_t DrugMpSp = 5;
    static constexpr uint32_t DrugHpMpSp = 6;
    static constexpr uint32_t DrugCure = 7;
    static constexpr uint32_t DrugHpCure = 12;
    static constexpr uint32_t DrugHpMpSpCure = 13;
    static constexpr uint32_t DrugCp = 15;

    // Item kinds with a use of their own.
    static constexpr uint32_t ItemTypeDrug = 2;
    static constexpr uint32_t ItemTypeBox = 12;
    static constexpr uint32_t ItemTypeLoudspeaker = 14;
    static constexpr uint32_t ItemTypePremiumSet = 20;
    static constexpr uint32_t ItemTypePrivateMarket = 21;
    static constexpr uint32_t ItemTypeRandomItem = 22;
    static constexpr uint32_t ItemTypeQuestionBox = 26;
    static constexpr uint32_t ItemTypePetCard = 35;
    static constexpr uint32_t ItemTypeVehicle = 45;
    /// The chat channel of the loudspeaker.
    static constexpr int LoudspeakerChannel = 6;

    explicit ItemUse(SessionContext& session);

    static bool IsUsable(const ItemInfo* info);
    /// Whether a recovery item would do anything now.
    bool DrugNeeded(const ItemInfo& info) const;
    static std::string_view DrugFullMessage(const ItemInfo& info);
    /// Seconds until the item may be used again: the later end of the server's cool-downs by item id and by item
    /// kind; 0 without a definition or a cool-down.
    float ItemCooldownLeft(const ItemInfo* info) const;
    /// Why a recovery item may not be used now, or none.
    std::optional<std::string> PotionBlocked(const ItemInfo& info) const;
    /// Why the item may not be used now (fallen, cooling down, a potion rule), or none; says nothing. What uses
    /// items on its own, like the pet's medicine, asks this before each use.
    std::optional<std::string> Refusal(const ItemInfo& info) const;

    void UseItem(const std::shared_ptr<InvItem>& item);
    /// The HUD's item quick slot 0..5.
    void OnItemSlotPressed(int slot);

    /// A duel's recovery items: the limit (NoDuelLimit for none) and how many were used; set by the duel.
    static constexpr uint32_t NoDuelLimit = 0xFFFF;
    uint32_t DuelRecoverMax = NoDuelLimit;
    uint32_t DuelRecoverUsed = 0;

private:
    /// The fallen, PIN lock, cool-down and potion checks that the menu and the quick slots share; false with a line
    /// said.
    bool MayUseNow(const ItemInfo& info);
    /// An ailment is on the character: one of its status blows is set.
    bool Ailing() const;

    SessionContext& _session;
};

} // namespace qel
