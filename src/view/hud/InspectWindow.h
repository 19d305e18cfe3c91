#pragma once

#include "base/Handle.h"
#include "model/CombatRatings.h"
#include "model/PlayerRecords.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

class ModalStack;
class RectTransform;
struct InvItem;
struct PlayerState;

/// The character sheet of another player as the server sent it: name, class, school, level, badge and club,
/// the worn equipment in the character screen's slot layout, and a table of levels, stats and combat values,
/// each compared with the player's own. Its buttons whisper to, befriend, invite or re-inspect that player.
/// The caller hands in the player's own values and the actions when it opens the window. Names in it are
/// shown as they are, never as markup. Main thread only.
class InspectWindow {
public:
    /// One cell of the equipment layout: its caption, worn slot and top-left corner in the layout.
    struct EquipSlot {
        std::string_view Label;
        int Slot;
        float X, Y;
    };
    /// The worn slots as the character screen lays them out.
    static constexpr std::array<EquipSlot, 18> EquipSlots{{{"Head", 0, 212, 12},
                                                           {"Earring", 15, 306, 12},
                                                           {"Ammo", 6, 118, 12},
                                                           {"Ring R", 9, 24, 76},
                                                           {"Weapon", 5, 118, 76},
                                                           {"Armor", 1, 212, 76},
                                                           {"Wings", 19, 306, 76},
                                                           {"Ring L", 10, 24, 140},
                                                           {"Gloves", 3, 118, 140},
                                                           {"Pants", 2, 212, 140},
                                                           {"Necklace", 7, 306, 140},
                                                           {"Vehicle", 13, 24, 204},
                                                           {"Belt", 14, 118, 204},
                                                           {"Boots", 4, 212, 204},
                                                           {"Bracelet", 8, 306, 204},
                                                           {"Acc. R", 16, 400, 12},
                                                           {"Acc. L", 17, 400, 76},
                                                           {"Decor", 18, 400, 140}}};

    /// The player's own values that each row is compared with.
    struct Mine {
        /// The player's own sheet; when present every own value comes from it.
        std::optional<InspectInfo> Sheet;
        /// Without a player every fallback is 0.
        bool HasPlayer = false;
        int64_t Level = 0, HpMax = 0, MpMax = 0, SpMax = 0;
        CombatRatings Ratings;

        /// From the player's state (none for no player) and worn table, with the own sheet when fetched.
        static Mine From(const PlayerState* player, const WornTable* worn, std::optional<InspectInfo> sheet);
    };

    /// What the buttons ask for; an empty one does nothing.
    struct Actions {
        std::function<void(const std::string& name)> AddFriend;
        std::function<void(uint32_t gaeaId)> InviteParty;
        /// Asks the server for a new sheet, which comes back through ShowInspect.
        std::function<void(uint32_t gaeaId)> Refresh;
    };

    /// `whisper` opens the chat input addressed to a name; `showItem` the detail window of a worn item.
    InspectWindow(ModalStack& modals, std::function<void(std::string_view)> whisper,
                  std::function<void(std::shared_ptr<const InvItem>)> showItem)
        : _modals(modals), _whisper(std::move(whisper)), _showItem(std::move(showItem))
    {
    }

    /// Builds the window afresh over the other modal windows.
    void ShowInspect(const InspectInfo& sheet, Mine mine, Actions actions);
    /// Builds the open window again from the last sheet with fresh own values, where it lies in the stack, so
    /// that a window opened from it stays on top. Nothing while it is hidden.
    void RefreshInspectIfOpen(Mine mine);
    void HideInspect();
    bool Shown() const;

private:
    void Build(RectTransform& panel);
    void BuildSlots(RectTransform& box);
    void BuildTable(RectTransform& box);
    void BuildButtons(RectTransform& box);

    ModalStack& _modals;
    std::function<void(std::string_view)> _whisper;
    std::function<void(std::shared_ptr<const InvItem>)> _showItem;
    Handle<RectTransform> _inspectPanel;
    std::optional<InspectInfo> _inspectShown;
    Mine _mine;
    Actions _actions;
};

} // namespace qel
