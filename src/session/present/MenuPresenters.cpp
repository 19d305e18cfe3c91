/*
 * Owns the presenters of the menu's screens and decides which of them runs. Present serves the
 * screen on show when a frame's marks concern it, while PresentScreen feeds a given tab regardless
 * of marks. Both look the presenter up by its tab and go through PresentSafely, which keeps a
 * failure from reaching the caller. The menu is read from the session at every call, so it may
 * come and go between calls.
 */
#include "session/present/MenuPresenters.h"

#include "base/Log.h"
#include "session/SessionContext.h"
#include "session/present/AttendanceMenuPresenter.h"
#include "session/present/BossesMenuPresenter.h"
#include "session/present/CharacterMenuPresenter.h"
#include "session/present/EventsMenuPresenter.h"
#include "session/present/GamesMenuPresenter.h"
#include "session/present/InventoryMenuPresenter.h"
#include "session/present/ItemBankMenuPresenter.h"
#include "session/present/ItemShopMenuPresenter.h"
#include "session/present/LockerMenuPresenter.h"
#include "session/present/MarketMenuPresenter.h"
#include "session/present/MenuPresenter.h"
#include "session/present/PetMenuPresenter.h"
#include "session/present/QuestsMenuPresenter.h"
#include "session/present/RankingsMenuPresenter.h"
#include "session/present/RecordsMenuPresenter.h"
#include "session/present/SettingsMenuPresenter.h"
#include "session/present/ShopMenuPresenter.h"
#include "session/present/SkillsMenuPresenter.h"
#include "session/present/SocialMenuPresenter.h"
#include "session/present/StatsMenuPresenter.h"
#include "session/present/TradeMenuPresenter.h"
#include "session/present/UpgradeMenuPresenter.h"

namespace qel {

// Registers the presenters by hand: a tab without an entry here is never given a model, so a new
// screen needs its line. The lookups run through the whole list without stopping at a match, so
// order matters only between presenters that name the same tab.
MenuPresenters::MenuPresenters(SessionContext& session) : _session(session)
{
    _presenters.push_back(std::make_unique<QuestsMenuPresenter>(session));
    _presenters.push_back(std::make_unique<InventoryMenuPresenter>(session));
    _presenters.push_back(std::make_unique<CharacterMenuPresenter>(session));
    _presenters.push_back(std::make_unique<StatsMenuPresenter>(session));
    _presenters.push_back(std::make_unique<TradeMenuPresenter>(session));
    _presenters.push_back(std::make_unique<LockerMenuPresenter>(session));
    _presenters.push_back(std::make_unique<ItemBankMenuPresenter>(session));
    _presenters.push_back(std::make_unique<ItemShopMenuPresenter>(session));
    _presenters.push_back(std::make_unique<UpgradeMenuPresenter>(session));
    _presenters.push_back(std::make_unique<MarketMenuPresenter>(session));
    _presenters.push_back(std::make_unique<MyShopMenuPresenter>(session));
    _presenters.push_back(std::make_unique<ShopMenuPresenter>(session));
    // The one presenter made without the session.
    _presenters.push_back(std::make_unique<SettingsMenuPresenter>());
    _presenters.push_back(std::make_unique<GamesMenuPresenter>(session));
    _presenters.push_back(std::make_unique<PetMenuPresenter>(session));
    _presenters.push_back(std::make_unique<BossesMenuPresenter>(session));
    _presenters.push_back(std::make_unique<RankingsMenuPresenter>(session));
    _presenters.push_back(std::make_unique<RecordsMenuPresenter>(session));
    _presenters.push_back(std::make_unique<SkillsMenuPresenter>(session));
    _presenters.push_back(std::make_unique<EventsMenuPresenter>(session));
    _presenters.push_back(std::make_unique<RewardsMenuPresenter>(session));
    _presenters.push_back(std::make_unique<AttendanceMenuPresenter>(session));
    _presenters.push_back(std::make_unique<VoteMenuPresenter>(session));
    _presenters.push_back(std::make_unique<PartyMenuPresenter>(session));
    _presenters.push_back(std::make_unique<FriendsMenuPresenter>(session));
    _presenters.push_back(std::make_unique<ClubMenuPresenter>(session));
}

// Defined here, where MenuPresenter is a complete type, as deleting the list's elements requires.
MenuPresenters::~MenuPresenters() = default;

void MenuPresenters::Present(const ViewMarks& changed)
{
    MenuPort* menu = _session.Menu;
    // A screen gets its model when it is built (PresentScreen), so only the one on show follows the marks: a server
    // that changes what a hidden screen lists (a thousand records, say) in every message costs it nothing.
    if (!menu || !menu->IsOpen())
        return;
    const MenuTab shown = menu->CurrentTab();
    // The tab is compared first, so Follows is asked only of the screen on show. For the locker
    // that means its own mark, the bag's or the purse's.
    for (const auto& presenter : _presenters)
        if (presenter->Tab() == shown && presenter->Follows(changed))
            PresentSafely(*presenter, *menu);
}

// Unlike Present, this does not ask whether the menu is open or what changed. A screen being built
// needs its model even when no mark is set, and marks that came while it was hidden were passed
// over.
void MenuPresenters::PresentScreen(MenuTab tab)
{
    MenuPort* menu = _session.Menu;
    if (!menu)
        return;
    for (const auto& presenter : _presenters)
        if (presenter->Tab() == tab)
            PresentSafely(*presenter, *menu);
}

// Presenters such as the locker's and the market's call their view only with a finished model, so
// an exception while making it leaves the screen's last model in place. Only exceptions derived
// from std::exception are caught and logged; others still reach the caller.
void MenuPresenters::PresentSafely(MenuPresenter& presenter, MenuPort& menu)
{
    // One screen that cannot be fed costs only itself: the menu opens on it all the same, with what it showed.
    try {
        presenter.Present(menu);
    } catch (const std::exception& error) {
        Log::Error("[LIVE] presenting the menu failed: {}", error.what());
    }
}

} // namespace qel
