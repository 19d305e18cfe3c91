/*
 * Connects the signals of the menu and its screens to the session services that carry them out.
 * The constructor first lets the presenters fill a tab as it is being built, then runs one Hear
 * method per group of signals; those for a screen look it up by tab and connect nothing if it
 * isn't there. A handler fetches its service from the session when the tap comes and keeps no
 * state of its own. Where a tap needs an amount, a choice or a confirmation, the handler opens a
 * prompt, picker or item window first and calls the service from its callback.
 */
#include "screens/menu/MenuBinding.h"

#include "base/RichText.h"
#include "base/Time.h"
#include "combat/SkillBar.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/SkillInfo.h"
#include "model/InvItem.h"
#include "screens/menu/BagItemActions.h"
#include "screens/menu/CharacterScreen.h"
#include "screens/menu/GameMenu.h"
#include "screens/menu/GamesScreen.h"
#include "screens/menu/InventoryScreen.h"
#include "screens/menu/ItemBankScreens.h"
#include "screens/menu/LockerScreen.h"
#include "screens/menu/PetScreen.h"
#include "screens/menu/QuestsScreen.h"
#include "screens/menu/SettingsScreen.h"
#include "screens/menu/StatsScreen.h"
#include "screens/menu/TradeScreen.h"
#include "screens/menu/WorldScreens.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/combat/ProgressionMessages.h"
#include "session/combat/QuickSlots.h"
#include "session/core/LinkWatch.h"
#include "session/core/OwnAvatar.h"
#include "session/items/Attendance.h"
#include "session/items/BagSync.h"
#include "session/items/Costumes.h"
#include "session/items/Equipping.h"
#include "session/items/ItemBank.h"
#include "session/items/ItemCards.h"
#include "session/items/ItemTools.h"
#include "session/items/ItemUse.h"
#include "session/items/Lockers.h"
#include "session/items/PrivateShop.h"
#include "session/items/Remodel.h"
#include "session/items/SellQueue.h"
#include "session/items/SkillShop.h"
#include "session/items/SplitDrop.h"
#include "session/items/Trade.h"
#include "session/present/MenuPresenters.h"
#include "session/present/PetMenuPresenter.h"
#include "session/present/WhileAlive.h"
#include "session/social/Account.h"
#include "session/social/Chat.h"
#include "session/social/FieldBosses.h"
#include "session/social/Inspect.h"
#include "session/social/MiniGames.h"
#include "session/social/Pets.h"
#include "session/social/Quests.h"
#include "session/social/Rankings.h"
#include "session/social/Records.h"
#include "view/hud/GameHud.h"
#include "view/hud/ItemPicker.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fmt/format.h>
#include <optional>

namespace qel {

namespace {

// Labels by quick slot number, so slot 0 is "Q" and slot 3 is "A". Loops up to
// PlayerState::ActionQuickSlots index this array, so it needs at least that many entries.
constexpr std::string_view QuickKeys[] = {"Q", "W", "E", "A", "S", "D"};

// Accepts a text that is a number from start to end. Empty text, "12a", " 12", "-5" and a number
// too large for 64 bits give nullopt; "0" is accepted.
std::optional<int64_t> ParseGold(std::string_view text)
{
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use without calling that an error, so the
    // end position has to be checked too: "12a" yields 12 with end at the "a".
    if (error != std::errc{} || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// Like ParseGold, but spaces around the number are cut first and negative numbers pass, so the
// caller has to check the range. " 12 " gives 12, while "1 2" and a text of spaces give nullopt.
std::optional<int> ParseWhole(std::string_view text)
{
    // isspace is undefined for negative values, which a plain char can hold for text outside
    // ASCII, hence the cast to unsigned char.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

// The session is kept by reference and must outlive the binding. The menu is used just for
// connecting here; handlers that close it later go through _session.Menu.
MenuBinding::MenuBinding(SceneObject& object, SessionContext& session, GameMenu& menu)
    : Component(object), _session(session)
{
    // The tab crosses from the menu's enum to the presenters' enum by its number, so GameMenu::Tab
    // and MenuTab must give the same tab the same value. A tab added to one of them alone would
    // present the wrong screen.
    menu.Building.Connect(
        *this, [this](GameMenu::Tab tab) { _session.Get<MenuPresenters>().PresentScreen(static_cast<MenuTab>(tab)); });
    HearFrame(menu);
    HearQuests(menu);
    HearInventory(menu);
    HearCharacter(menu);
    HearStats(menu);
    HearTrade(menu);
    HearLocker(menu);
    HearItemBank(menu);
    HearItemShop(menu);
    HearUpgrade(menu);
    HearMarket(menu);
    HearMyShop(menu);
    HearShop(menu);
    HearSettings(menu);
    HearGames(menu);
    HearPet(menu);
    HearBosses(menu);
    HearRankings(menu);
    HearRecords(menu);
    HearSkills(menu);
    HearEvents(menu);
    HearRewards(menu);
    HearAttendance(menu);
    HearVote(menu);
    HearParty(menu);
    HearFriends(menu);
    HearClub(menu);
}

// Creates the binding as a component of the session's own object and returns a reference, so the
// caller has nothing to keep or delete.
MenuBinding& MenuBinding::Attach(SessionContext& session, GameMenu& menu)
{
    return session.Object().Add<MenuBinding>(session, menu);
}

// Handles the signals of the menu as a whole: opening a tab, closing, closing in the middle of a
// trade, and the randomizer button.
void MenuBinding::HearFrame(GameMenu& menu)
{
    using Tab = GameMenu::Tab;
    // These three tabs ask their service for something on opening; other tabs pass through without
    // a call here.
    menu.Opening.Connect(*this, [this](Tab tab) {
        if (tab == Tab::ItemShop)
            _session.Get<ItemBank>().OpenItemShop(true, false);
        else if (tab == Tab::Vote)
            _session.Get<Attendance>().RequestDuzoVote();
        else if (tab == Tab::Attendance)
            _session.Get<Attendance>().RequestAttendance();
    });
    // What belongs to the shown tab ends with it; a remote locker, a rebuild window and the shop chip end with any
    // close.
    menu.Closing.Connect(*this, [this](Tab tab) {
        if (tab == Tab::ItemShop)
            _session.Get<ItemBank>().CloseItemShop();
        _session.Get<Lockers>().CloseRemoteLockerSession(true);
        _session.Get<Remodel>().CloseRebuild();
        // Closing from the Shop tab empties the sell queue before the chip ends; from another tab
        // the queue is left alone and just the chip ends.
        if (tab == Tab::Shop)
            _session.Get<SellQueue>().SellQueueClear();
        _session.Get<SellQueue>().EndShopChip();
    });
    menu.CloseDuringTrade.Connect(*this, [this] {
        // The trade may be over by the time the menu asks. Then there is nothing to confirm and
        // the window closes at once.
        if (!_session.State.Trading) {
            if (_session.Menu)
                _session.Menu->Close();
            return;
        }
        // The partner's name is escaped because the prompt text is rich text; markup characters in
        // a name would otherwise be read as formatting.
        _session.Ask().ShowConfirm("Cancel trade?",
                                   "Closing this window cancels the trade with " +
                                       RichText::Escape(_session.Get<Trade>().TradePartnerName()) + ".",
                                   [this](bool yes) {
                                       // Declining leaves both the trade and the window as they
                                       // were.
                                       if (!yes)
                                           return;
                                       _session.Get<Trade>().TradeCancel();
                                       // Looked up again here because the answer comes some time
                                       // after the question, and the menu may be gone by then.
                                       if (_session.Menu)
                                           _session.Menu->Close();
                                   });
    });
    menu.RandomizeAsked.Connect(*this, [this] { _session.Say("Option Randomizer is not available."); });
}

void MenuBinding::HearQuests(GameMenu& menu)
{
    // The cast gives null for a missing screen as well as for one of another type, so a single
    // check covers both. The other Hear methods here rely on the same pattern.
    auto* quests = dynamic_cast<QuestsScreen*>(menu.ScreenOf(GameMenu::Tab::Quests));
    if (!quests)
        return;
    quests->TrackTapped.Connect(*this,
                                [this](uint32_t id, bool on) { _session.Get<Quests>().SetQuestOnScreen(id, on); });
    quests->CompleteTapped.Connect(*this, [this](uint32_t id) { _session.Get<Quests>().RequestQuestComplete(id); });
    quests->GiveUpTapped.Connect(*this, [this](uint32_t id) { _session.Get<Quests>().GiveUpQuest(id); });
}

void MenuBinding::HearInventory(GameMenu& menu)
{
    auto* bag = dynamic_cast<InventoryScreen*>(menu.ScreenOf(GameMenu::Tab::Inventory));
    if (!bag)
        return;
    using Item = InventoryScreen::Item;
    bag->TrashTapped.Connect(*this, [this] { _session.Get<ItemTools>().OpenInventoryTrash(); });
    bag->SortTapped.Connect(*this, [this] { _session.Get<BagSync>().SortBag(); });
    // The slot number picks the key name for the prompt, so it must lie within QuickKeys. The tap
    // itself changes nothing; the slot is cleared when the player chooses that action.
    bag->QuickSlotTapped.Connect(*this, [this](int slot) {
        _session.Ask().ShowActions(
            fmt::format("Quick {}", QuickKeys[slot]),
            {{"Clear slot", [this, slot] { _session.Get<QuickSlots>().ClearActionQuick(slot); }}});
    });
    // Moves inside the bag go to Lockers::MoveBagItem from each screen here that shows the bag, so
    // inventory, character, locker and item bank share one path.
    bag->MovedInBag.Connect(*this, [this](const Item& item, int column, int row) {
        _session.Get<Lockers>().MoveBagItem(item, column, row);
    });
    // The item is checked by its info first, so one that doesn't qualify gets a message and the
    // slot keeps what it had.
    bag->DroppedOnQuickSlot.Connect(*this, [this](const Item& item, int slot) {
        if (ActionQuickQueue::CanActionQuick(item->Info()))
            _session.Get<QuickSlots>().SetActionQuick(slot, item.get());
        else
            _session.Say("That item can't go on a quick slot.");
    });
    // An item let go outside the bag is a request to drop it; CanDrop decides whether it goes
    // ahead or the player is told no.
    bag->DroppedOutside.Connect(*this, [this](const Item& item) {
        if (_session.Get<SplitDrop>().CanDrop(item.get()))
            _session.Get<SplitDrop>().DropItem(item);
        else
            _session.Say("That can't be dropped.");
    });
    bag->LinkTapped.Connect(*this, [this](const Item& item) { _session.Get<Chat>().LinkItemInChat(*item); });
    bag->ApplyCardTapped.Connect(*this, [this](const Item& item) { _session.Get<ItemCards>().ApplyCard(item); });
    bag->CancelCardTapped.Connect(*this, [this] { _session.Get<ItemCards>().CancelCard(); });
    bag->AddTradeTapped.Connect(*this, [this](const Item& item) { _session.Get<Trade>().TradeAdd(item); });
    // A tap names no slot, so -1 goes where the character screen's drop passes the slot the item
    // was dropped on.
    bag->EquipTapped.Connect(*this, [this](const Item& item) { _session.Get<Equipping>().EquipItem(item, -1); });
    bag->BindTapped.Connect(*this, [this](const Item& item) { _session.Get<Costumes>().ChooseCostumeTarget(item); });
    bag->UseTapped.Connect(*this, [this](const Item& item) { _session.Get<ItemUse>().UseItem(item); });
    bag->DropTapped.Connect(*this, [this](const Item& item) { _session.Get<SplitDrop>().DropItem(item); });
    bag->SplitTapped.Connect(*this, [this](const Item& item) { AskSplit(item); });
    bag->QuickTapped.Connect(*this, [this](const Item& item) { AskQuickSlot(item); });
    bag->ListTapped.Connect(*this, [this](const Item& item) { _session.Get<PrivateShop>().ListInMyShop(item); });
    // The page is known but no cell was picked, so -1, -1 stand in for the column and row that a
    // drop on the locker would give.
    bag->StoreTapped.Connect(
        *this, [this](const Item& item, int page) { _session.Get<Lockers>().StoreInLocker(page, item, -1, -1); });
}

void MenuBinding::HearCharacter(GameMenu& menu)
{
    auto* doll = dynamic_cast<CharacterScreen*>(menu.ScreenOf(GameMenu::Tab::Character));
    if (!doll)
        return;
    using Item = CharacterScreen::Item;
    // An empty slot has no worn item and the tap does nothing. The button's action holds the slot
    // number and not the item, so it works on that slot at the moment it is pressed.
    doll->WornTapped.Connect(*this, [this](int slot) {
        if (const std::shared_ptr<InvItem> worn = _session.Get<OwnAvatar>().WornInvItem(slot))
            ShowItem(worn, "Take off", [this, slot] { _session.Get<Equipping>().UnequipSlot(slot); });
    });
    doll->TakeOffDropped.Connect(*this, [this](int slot) { _session.Get<Equipping>().UnequipSlot(slot); });
    doll->EquipDropped.Connect(*this,
                               [this](const Item& item, int slot) { _session.Get<Equipping>().EquipItem(item, slot); });
    // Opens the same list of actions as a tap on a bag item in the item bank, so a change to
    // ShowBagItemActions shows up on both screens.
    doll->BagItemTapped.Connect(*this, [this](const Item& item) { ShowBagItemActions(_session, item); });
    doll->MovedInBag.Connect(*this, [this](const Item& item, int column, int row) {
        _session.Get<Lockers>().MoveBagItem(item, column, row);
    });
}

void MenuBinding::HearStats(GameMenu& menu)
{
    auto* stats = dynamic_cast<StatsScreen*>(menu.ScreenOf(GameMenu::Tab::Stats));
    if (!stats)
        return;
    stats->RaiseTapped.Connect(*this, [this] {
        // The upgrade window belongs to the HUD, so without a HUD the tap has no effect.
        GameHud* hud = _session.Hud.Get();
        if (!hud)
            return;
        const PlayerState& state = _session.State;
        // The window gets the free points and the totals as they are at the tap, worked out from
        // the player state, the worn items and the player's own stats. The chosen amounts come
        // back together and are sent in one call.
        hud->ShowStatUpgrade(state.StatPoints,
                             StatUpgradeWindow::StatTotals(state, &_session.Worn, _session.Get<Inspect>().SelfStats()),
                             WhileAlive(_session, [this](const StatUpgradeWindow::Amounts& amounts) {
                                 _session.Get<ProgressionMessages>().RaiseStatsModern(amounts);
                             }));
    });
}

void MenuBinding::HearTrade(GameMenu& menu)
{
    auto* trade = dynamic_cast<TradeScreen*>(menu.ScreenOf(GameMenu::Tab::Trade));
    if (!trade)
        return;
    trade->SetGoldTapped.Connect(*this, [this] {
        // An answer that ParseGold refuses is dropped without a message and the offered gold stays
        // as it was. 0 is passed on like other amounts.
        _session.Ask().ShowInput("Gold to trade", "Amount", true, [this](const std::string& answer) {
            if (const std::optional<int64_t> gold = ParseGold(answer))
                _session.Get<Trade>().TradeSetMoney(*gold);
        });
    });
    trade->LockTapped.Connect(*this, [this] { _session.Get<Trade>().TradeLock(); });
    trade->AgreeTapped.Connect(*this, [this] { _session.Get<Trade>().TradeAgree(); });
    trade->CancelTapped.Connect(*this, [this] { _session.Get<Trade>().TradeCancel(); });
    trade->RemoveTapped.Connect(*this, [this](const TradeSlot& slot) { _session.Get<Trade>().TradeRemove(slot); });
    trade->OfferTapped.Connect(*this, [this](const TradeSlot& slot, bool removable) {
        // A trade slot holds an id and a count but no InvItem, which the item window needs. This
        // stand-alone item carries just those two values for display and never enters the bag.
        auto shown = std::make_shared<InvItem>();
        shown->Id = slot.ItemId;
        // A slot with count 0 is shown as one item.
        shown->Count = std::max(1, slot.Count);
        // Removing works on the captured copy of the slot, not on the display item, so the trade
        // gets the slot it knows.
        if (removable)
            ShowItem(shown, "Remove", [this, slot] { _session.Get<Trade>().TradeRemove(slot); });
        else
            ShowItem(shown, {}, {});
    });
    // An item that can't be added still opens its window, but without a button: the empty action
    // tells ShowItem to leave it out.
    trade->BagTapped.Connect(*this, [this](const std::shared_ptr<InvItem>& item, bool addable) {
        if (addable)
            ShowItem(item, "Add to trade", [this, item] { _session.Get<Trade>().TradeAdd(item); });
        else
            ShowItem(item, {}, {});
    });
}

// The page comes along with the signals that need one, so the binding doesn't have to track which
// locker page is showing.
void MenuBinding::HearLocker(GameMenu& menu)
{
    auto* locker = dynamic_cast<LockerScreen*>(menu.ScreenOf(GameMenu::Tab::Locker));
    if (!locker)
        return;
    using Item = LockerScreen::Item;
    locker->StoreDropped.Connect(*this, [this](int32_t page, const Item& item, int x, int y) {
        _session.Get<Lockers>().StoreInLocker(page, item, x, y);
    });
    locker->MovedInLocker.Connect(*this, [this](int32_t page, const Item& item, int x, int y) {
        _session.Get<Lockers>().MoveLockerItem(page, item, x, y);
    });
    locker->TakeDropped.Connect(*this, [this](int32_t page, const Item& item, int x, int y) {
        _session.Get<Lockers>().TakeFromLocker(page, item, x, y);
    });
    // Depositing from the item window has no target cell and passes -1, -1; the page is the one
    // from the tap, even if another is showing when the button is pressed.
    locker->BagItemTapped.Connect(*this, [this](int32_t page, const Item& item) {
        ShowItem(item, "Deposit", [this, page, item] { _session.Get<Lockers>().StoreInLocker(page, item, -1, -1); });
    });
    // The way back: the locker page says where the item is taken from, and -1, -1 means that no
    // bag cell was picked.
    locker->LockerItemTapped.Connect(*this, [this](int32_t page, const Item& item) {
        ShowItem(item, "Withdraw", [this, page, item] { _session.Get<Lockers>().TakeFromLocker(page, item, -1, -1); });
    });
    locker->MovedInBag.Connect(*this, [this](const Item& item, int column, int row) {
        _session.Get<Lockers>().MoveBagItem(item, column, row);
    });
    // The amount arrives as a number, so unlike the trade gold it needs no parsing here; the flag
    // tells a deposit from a withdrawal.
    locker->GoldTapped.Connect(
        *this, [this](bool deposit, int64_t amount) { _session.Get<Lockers>().LockerGold(deposit, amount); });
}

void MenuBinding::HearItemBank(GameMenu& menu)
{
    auto* bank = dynamic_cast<ItemBankScreen*>(menu.ScreenOf(GameMenu::Tab::ItemBank));
    if (!bank)
        return;
    bank->RefreshTapped.Connect(*this, [this] { _session.Get<ItemBank>().RefreshItemBank(); });
    bank->TakeTapped.Connect(*this, [this](const BankItem& entry) {
        // The tap may come after the list changed: take the entry that is still there.
        const auto& entries = _session.State.ItemBank;
        // Four fields have to agree: purchase key, item id, X and Y. An entry with the same item
        // under another key is therefore not mistaken for the tapped one.
        const auto it = std::ranges::find_if(entries, [&](const BankItem& b) {
            return b.PurKey == entry.PurKey && b.ItemId == entry.ItemId && b.X == entry.X && b.Y == entry.Y;
        });
        // Passes a pointer to the element in the session's own list and not to the screen's entry.
        // It is valid only as long as that list isn't changed. If the entry is gone, the tap ends
        // here.
        if (it != entries.end())
            _session.Get<ItemBank>().TakeFromBank(&*it);
    });
    bank->BagItemTapped.Connect(*this,
                                [this](const std::shared_ptr<InvItem>& item) { ShowBagItemActions(_session, item); });
    bank->MovedInBag.Connect(*this, [this](const std::shared_ptr<InvItem>& item, int column, int row) {
        _session.Get<Lockers>().MoveBagItem(item, column, row);
    });
}

void MenuBinding::HearSettings(GameMenu& menu)
{
    auto* settings = dynamic_cast<SettingsScreen*>(menu.ScreenOf(GameMenu::Tab::Settings));
    if (!settings)
        return;
    using Change = SettingsScreen::Account;
    settings->AccountTapped.Connect(*this, [this](Change change) {
        struct Question {
            // Views of string literals, which live as long as the program, so the callback can
            // keep the placeholder after this handler has returned.
            std::string_view Title, Placeholder;
            bool Masked;
        };
        // Indexed by the number of the account change, so the rows must stay in the order of
        // SettingsScreen::Account. A new change needs a row here and a case in the switch below.
        // The flag hides the typed text wherever a password or PIN is part of it.
        static constexpr Question Questions[] = {{"Change password (old|new)", "old|new", true},
                                                 {"Change PIN (old|new)", "old|new", true},
                                                 {"Change email (pass|mail)", "password|email", true},
                                                 {"Forgot password (user|email)", "user|email", false}};
        const Question& question = Questions[static_cast<size_t>(change)];
        _session.Ask().ShowInput(
            std::string(question.Title), std::string(question.Placeholder), false,
            WhileAlive(_session,
                       [this, change, placeholder = question.Placeholder](const std::string& answer) {
                           // One text field carries both values, joined by "|". The result is
                           // empty if the text doesn't split into two parts.
                           const auto parts = SettingsScreen::SplitPair(answer);
                           if (!parts) {
                               // Cutting at every "|" would set a shorter password than the one typed: send nothing.
                               _session.Say(fmt::format("Type exactly two parts: {}.", placeholder));
                               return;
                           }
                           Account& account = _session.Get<Account>();
                           const auto& [a, b] = *parts;
                           // The meaning of a and b depends on the change: old and new for the
                           // password and PIN, password and address for the email, user and email
                           // for a forgotten password.
                           switch (change) {
                           case Change::Password:
                               account.ChangePassword(a, b);
                               break;
                           case Change::Pin:
                               account.ChangeAccountPin(a, b);
                               break;
                           case Change::Email:
                               account.ChangeEmail(a, b);
                               break;
                           case Change::Forgot:
                               account.ForgotPassword(a, b);
                               break;
                           }
                       }),
            question.Masked);
    });
    settings->TopUpTapped.Connect(*this, [this] {
        _session.Ask().ShowInput("Top-up", "code", false, WhileAlive(_session, [this](const std::string& code) {
                                     _session.Get<Account>().TopUp(code);
                                 }));
    });
    settings->DepositTapped.Connect(*this, [this] {
        _session.Ask().ShowInput("Deposit VumPoints", "amount", true,
                                 WhileAlive(_session, [this](const std::string& answer) {
                                     // An empty result covers whatever DepositAmount refuses; the
                                     // player gets the message and nothing is deposited.
                                     const std::optional<uint32_t> amount = SettingsScreen::DepositAmount(answer);
                                     if (!amount) {
                                         _session.Say("Type a whole number of points above 0.");
                                         return;
                                     }
                                     _session.Get<GatherBar>().DepositVumPoints(*amount);
                                 }));
    });
    // Leaving is a request to LinkWatch, for the character select as for the exit below; nothing
    // here closes the menu or ends the session itself.
    settings->CharacterSelectTapped.Connect(*this, [this] { _session.Get<LinkWatch>().RequestCharacterSelect(); });
    settings->ExitTapped.Connect(*this, [this] { _session.Get<LinkWatch>().RequestExitGame(); });
}

// Joins two games on one screen: the Pandora draw with its prizes, and Mines with its cells and
// cash-out. Both are run by MiniGames.
void MenuBinding::HearGames(GameMenu& menu)
{
    auto* games = dynamic_cast<GamesScreen*>(menu.ScreenOf(GameMenu::Tab::Games));
    if (!games)
        return;
    games->DrawTapped.Connect(*this, [this](int32_t kind) { _session.Get<MiniGames>().OpenPandora(kind); });
    games->PrizeTapped.Connect(*this, [this](int32_t index, bool remove) {
        // The prize as the server offers it now; one taken off since the screen was drawn is let go.
        MiniGames& minis = _session.Get<MiniGames>();
        // Searches by the prize's own Index field and not by its place in the list. If prizes 0, 1
        // and 2 were offered and 1 is gone, index 2 still finds the right one, though it now
        // stands second.
        const auto prize = std::ranges::find(minis.PandoraResults, index, &MiniGames::PandoraItem::Index);
        if (prize != minis.PandoraResults.end())
            minis.PandoraItemAction(*prize, remove);
    });
    games->ClearTapped.Connect(*this, [this] { _session.Get<MiniGames>().ClearPandora(); });
    games->StartTapped.Connect(
        *this, [this](int32_t bet, int32_t level) { _session.Get<MiniGames>().StartMines(bet, level); });
    games->CellTapped.Connect(*this, [this](int32_t cell) { _session.Get<MiniGames>().PickMines(cell); });
    games->CashOutTapped.Connect(*this, [this] { _session.Get<MiniGames>().CashOutMines(); });
}

void MenuBinding::HearRankings(GameMenu& menu)
{
    auto* rankings = dynamic_cast<RankingsScreen*>(menu.ScreenOf(GameMenu::Tab::Rankings));
    if (!rankings)
        return;
    rankings->Opened.Connect(*this, [this] {
        // Opening the tab asks for new rankings only once the wait is over. With RankingWaitUntil
        // at 120, opening at 115 sends nothing and opening at 120 does, so switching tabs back and
        // forth doesn't repeat the request.
        if (Rankings& ranks = _session.Get<Rankings>(); Time::Game() >= ranks.RankingWaitUntil)
            ranks.RequestRankings();
    });
    rankings->RefreshTapped.Connect(*this, [this] { _session.Get<Rankings>().RequestRankings(); });
}

void MenuBinding::HearRecords(GameMenu& menu)
{
    auto* records = dynamic_cast<RecordsScreen*>(menu.ScreenOf(GameMenu::Tab::Records));
    if (!records)
        return;
    // Putting a title on and taking it off share one call: taking it off sends 0xFFFFFFFF in place
    // of the id.
    records->TitleTapped.Connect(
        *this, [this](uint32_t id, bool wear) { _session.Get<Records>().SetBadge(wear ? id : 0xFFFFFFFF); });
    records->RegisterTapped.Connect(
        *this, [this](uint32_t id, int slot) { _session.Get<Records>().RegisterCodexItem(id, slot); });
}

void MenuBinding::HearBosses(GameMenu& menu)
{
    if (auto* bosses = dynamic_cast<BossesScreen*>(menu.ScreenOf(GameMenu::Tab::Bosses)))
        bosses->MapTapped.Connect(*this, [this](uint32_t map) { _session.Get<FieldBosses>().RequestBosses(map); });
}

void MenuBinding::HearPet(GameMenu& menu)
{
    auto* pet = dynamic_cast<PetScreen*>(menu.ScreenOf(GameMenu::Tab::Pet));
    if (!pet)
        return;
    // Summoning is nothing more than using the pet's card, so it takes the same path as Use in the
    // inventory.
    pet->SummonTapped.Connect(*this,
                              [this](const std::shared_ptr<InvItem>& card) { _session.Get<ItemUse>().UseItem(card); });
    pet->DismissTapped.Connect(*this, [this] { _session.Get<Pets>().DismissPetRequest(); });
    // The screen reports that it is waiting for the pet's body; presenting the tab again gives it
    // a fresh model.
    pet->BodyAwaited.Connect(*this, [this] { _session.Get<MenuPresenters>().PresentScreen(MenuTab::Pet); });
    pet->SkillsTapped.Connect(*this, [this] { ShowPetSkills(); });
    // The flag chooses the slot: false for skill A, true for skill B.
    pet->SlotTapped.Connect(*this, [this](bool slotB) { AskPetSkill(slotB); });
}

namespace {

// A key packs two numbers: the low 16 bits and the high 16 bits. 0x00030012 looks up skill 0x12
// with 3 as the second number. A key of 0 or NoSkill gives null without a lookup, so callers must
// accept a card without a skill.
const SkillInfo* PetSkillOf(uint32_t key)
{
    return key == 0 || key == Pets::NoSkill ? nullptr : GameData::FindSkill(key & 0xFFFF, key >> 16);
}

} // namespace

// Shows the learned skills for reading. The cards get no Pick callback, unlike those in
// AskPetSkill, so this list changes nothing.
void MenuBinding::ShowPetSkills()
{
    const Pets& pets = _session.Get<Pets>();
    if (!pets.MyPet)
        return;
    const Pets::PetInfo& pet = *pets.MyPet;
    std::vector<PickCard> cards;
    for (const auto& [key, level] : pet.Skills) {
        PickCard card;
        card.Skill = PetSkillOf(key);
        card.Title = PetMenuPresenter::PetSkillName(key);
        card.Sub = "Pet skill";
        // Slot A is tested first, so a skill found in both slots gets the badge "A". SkillB counts
        // only for a pet with Dual set.
        if (key == pet.SkillA) {
            card.Selected = true;
            card.Badge = "A";
        } else if (pet.Dual && key == pet.SkillB) {
            card.Selected = true;
            card.Badge = "B";
        }
        cards.push_back(std::move(card));
    }
    // Tested before the HUD is fetched, so a player whose pet knows nothing gets the message
    // instead of an empty picker.
    if (cards.empty()) {
        _session.Say("Your pet hasn't learned any skills yet. Use a pet skill card on it.");
        return;
    }
    if (GameHud* hud = _session.Hud.Get())
        hud->ShowItemPicker("Pet skills", "Learned skills. Use the Skill A / B lists to equip them.", std::move(cards));
}

// Lets the player choose the skill for slot A or B. It does nothing without a HUD or a pet, or
// when slot B is asked for and the pet isn't Dual.
void MenuBinding::AskPetSkill(bool slotB)
{
    GameHud* hud = _session.Hud.Get();
    const Pets& pets = _session.Get<Pets>();
    if (!hud || !pets.MyPet || (slotB && !pets.MyPet->Dual))
        return;
    const Pets::PetInfo& pet = *pets.MyPet;
    // cur is the skill in the slot being changed and other the one in the opposite slot. Both are
    // copies from the moment of asking, and the cards work with them until the picker is done.
    const uint32_t cur = slotB ? pet.SkillB : pet.SkillA;
    const uint32_t other = slotB ? pet.SkillA : pet.SkillB;
    // Wrapped once and then copied into the cards, so they share the same guard and the same slot.
    const auto send =
        WhileAlive(_session, [this, slotB](uint32_t key) { _session.Get<Pets>().SetPetSkill(key, slotB); });
    std::vector<PickCard> cards;
    // Comes first and doesn't depend on the skill list, so a slot can be switched off even if the
    // pet has learned nothing.
    PickCard none;
    none.Title = "None";
    none.Sub = "Turn this skill off";
    // An empty slot can read as 0 or as NoSkill, and both mark this card as the current choice.
    none.Selected = cur == 0 || cur == Pets::NoSkill;
    none.Pick = [send] { send(Pets::NoSkill); };
    cards.push_back(std::move(none));
    for (const auto& [key, level] : pet.Skills) {
        PickCard card;
        card.Skill = PetSkillOf(key);
        card.Title = PetMenuPresenter::PetSkillName(key);
        card.Sub = "Pet skill";
        card.Selected = key == cur;
        // Keeps one skill out of both slots. If A holds skill 5 and the player is choosing for B,
        // picking 5 gives the message and picking 7 sends it. NoSkill is exempt, since both slots
        // may be off together.
        card.Pick = [this, send, key, other] {
            if (key == Pets::NoSkill || key != other)
                send(key);
            else
                _session.Say("That skill is already active in the other slot.");
        };
        cards.push_back(std::move(card));
    }
    hud->ShowItemPicker(slotB ? "Skill B" : "Skill A", "Choose a pet skill", std::move(cards));
}

// The shared way to open an item window with at most one button. Callers can pass a plain lambda,
// because the WhileAlive wrapping is done here.
void MenuBinding::ShowItem(const std::shared_ptr<InvItem>& item, std::string label, std::function<void()> action)
{
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    ItemInfoWindow::Actions actions;
    // An empty action leaves actions at its defaults and the label unused, which is how callers
    // ask for a window without a button.
    if (action)
        actions = {.ActionLabel = std::move(label), .OnAction = WhileAlive(_session, std::move(action))};
    hud->ShowItemInfo(item, std::move(actions), &_session.State);
}

void MenuBinding::AskSplit(const std::shared_ptr<InvItem>& item)
{
    // The highest amount and the suggested one both come from the stack's count at this moment.
    // The highest is copied into the callback, so the answer is checked against the same range the
    // prompt showed.
    const InventoryScreen::SplitRange range = InventoryScreen::SplitRangeOf(item->Count);
    _session.Ask().ShowInput(fmt::format("Split stack (1–{})", range.Max), std::to_string(range.Proposal), true,
                             [this, item, max = range.Max](const std::string& answer) {
                                 const std::optional<int> amount = ParseWhole(answer);
                                 // With a highest amount of 9, the answers "0", "10", "-1" and
                                 // "abc" all end in the same message and nothing is split.
                                 if (!amount || *amount < 1 || *amount > max) {
                                     _session.Say(fmt::format("Enter 1 to {}.", max));
                                     return;
                                 }
                                 // The callback holds a shared pointer, so the item object still
                                 // exists when the answer arrives, even if the bag has let go of
                                 // it.
                                 _session.Get<SplitDrop>().SplitInventory(item, *amount);
                             });
}

// Offers the slots to put the item on, followed by one Clear entry for each slot that already
// holds it.
void MenuBinding::AskQuickSlot(const std::shared_ptr<InvItem>& item)
{
    // The info supplies the name in the heading; an item without it gets no prompt.
    const ItemInfo* info = item->Info();
    if (!info)
        return;
    const auto& slots = _session.State.ActionQuick;
    std::vector<PromptAction> actions;
    for (int s = 0; s < PlayerState::ActionQuickSlots; ++s) {
        // Slots store item ids, so another stack of the same item counts as the same too.
        const bool same = slots[static_cast<size_t>(s)] == item->Id;
        actions.push_back({fmt::format("Slot {}{}", QuickKeys[s], same ? " (same)" : ""),
                           [this, s, item] { _session.Get<QuickSlots>().SetActionQuick(s, item.get()); }});
    }
    // A second pass, so that the Clear entries come after the whole list of slots. An item on
    // slots 0 and 3 adds "Clear Q" and "Clear A" at the end; one on no slot adds nothing.
    for (int s = 0; s < PlayerState::ActionQuickSlots; ++s)
        if (slots[static_cast<size_t>(s)] == item->Id)
            actions.push_back(
                {fmt::format("Clear {}", QuickKeys[s]), [this, s] { _session.Get<QuickSlots>().ClearActionQuick(s); }});
    _session.Ask().ShowActions(fmt::format("Put {} on", info->Name()), std::move(actions));
}

} // namespace qel
