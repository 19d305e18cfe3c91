#pragma once

#include "model/MenuTab.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace qel {

/// The menu's 28 screens, their titles and the groups whose tabs are offered as chips under the header.
struct MenuTabs {
    /// The values are the ones the session and the HUD pass (`MenuTab` names the ones they use).
    enum class Tab : int32_t {
        Character,
        Skills,
        Inventory,
        Trade,
        Quests,
        Social,
        Shop,
        Locker,
        ItemBank,
        ItemShop,
        Vote,
        Attendance,
        Market,
        MyShop,
        Club,
        Events,
        Rewards,
        Rankings,
        Bosses,
        Records,
        Pet,
        Games,
        PartyFinder,
        Settings,
        Upgrade,
        Friends,
        Stats,
        Randomize,
    };
    static constexpr size_t Count = 28;
    static constexpr size_t GroupCount = 9;

    /// Titles, indexed by tab.
    static const std::array<std::string_view, Count> TabNames;
    /// The tabs' own names, which name their chips ("Sub" + name).
    static const std::array<std::string_view, Count> Ids;
    /// Each group's tabs in chip order.
    static const std::array<std::span<const Tab>, GroupCount> Groups;

    static std::string_view NameOf(Tab tab);
    /// The first group that holds `tab`; 0 for the three tabs that belong to none (Vote, PartyFinder,
    /// Randomize), which nothing opens.
    static int GroupOf(Tab tab);
    static constexpr Tab From(MenuTab tab) { return static_cast<Tab>(tab); }
    static constexpr size_t Index(Tab tab) { return static_cast<size_t>(tab); }
};

} // namespace qel
