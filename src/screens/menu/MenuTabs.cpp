/*
 * Holds the tables that tie a tab to its title, its name and its group, with the lookups over
 * them. TabNames and Ids are indexed by the numeric value of Tab, so both must keep the order of
 * the enum, while Groups lists tabs by value in chip order.
 */
#include "screens/menu/MenuTabs.h"

#include <algorithm>

namespace qel {

namespace {

using Tab = MenuTabs::Tab;

constexpr Tab Group0[] = {Tab::Character, Tab::Stats, Tab::Pet, Tab::Records};
constexpr Tab Group1[] = {Tab::Skills};
constexpr Tab Group2[] = {Tab::Inventory, Tab::Trade, Tab::Upgrade};
constexpr Tab Group3[] = {Tab::ItemBank, Tab::Locker};
constexpr Tab Group4[] = {Tab::Quests, Tab::Attendance, Tab::Vote, Tab::Rewards, Tab::Events};
constexpr Tab Group5[] = {Tab::Social, Tab::Friends, Tab::Club};
constexpr Tab Group6[] = {Tab::Shop, Tab::ItemShop, Tab::Market, Tab::MyShop};
constexpr Tab Group7[] = {Tab::Rankings, Tab::Bosses, Tab::Games};
constexpr Tab Group8[] = {Tab::Settings};

} // namespace

// A title may differ from the tab's own name in Ids: Social is titled "Party".
const std::array<std::string_view, MenuTabs::Count> MenuTabs::TabNames = {
    "Character", "Skills",       "Inventory", "Trade",     "Quests",     "Party",         "Shop",
    "Locker",    "Item Bank",    "Item Shop", "DUZO Vote", "Attendance", "Market Search", "My Shop",
    "Club",      "Events",       "Rewards",   "Rankings",  "Bosses",     "Record",        "Pet",
    "Games",     "Party Finder", "Settings",  "Upgrade",   "Friends",    "Stats",         "Randomize",
};

const std::array<std::string_view, MenuTabs::Count> MenuTabs::Ids = {
    "Character", "Skills",      "Inventory", "Trade",    "Quests",     "Social",  "Shop",
    "Locker",    "ItemBank",    "ItemShop",  "Vote",     "Attendance", "Market",  "MyShop",
    "Club",      "Events",      "Rewards",   "Rankings", "Bosses",     "Records", "Pet",
    "Games",     "PartyFinder", "Settings",  "Upgrade",  "Friends",    "Stats",   "Randomize",
};

// The spans only point at the arrays above, which live as long as the program.
const std::array<std::span<const MenuTabs::Tab>, MenuTabs::GroupCount> MenuTabs::Groups = {
    Group0, Group1, Group2, Group3, Group4, Group5, Group6, Group7, Group8,
};

std::string_view MenuTabs::NameOf(Tab tab)
{
    // A negative tab turns into a huge unsigned index, so one comparison catches both ends.
    const size_t index = Index(tab);
    return index < Count ? TabNames[index] : std::string_view{};
}

int MenuTabs::GroupOf(Tab tab)
{
    for (size_t group = 0; group < GroupCount; ++group)
        if (std::ranges::find(Groups[group], tab) != Groups[group].end())
            return static_cast<int>(group);
    // 0 is also the real group of Character, so the result alone doesn't tell that a tab was not
    // found.
    return 0;
}

} // namespace qel
