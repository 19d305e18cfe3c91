/*
 * Lets the player pick gear, a refine stone and an optional protection necklace, and sends one
 * upgrade try to the Refining session. Taps on a slot open a picker, whose choice is stored in
 * _gear, _stone or _protect before the tab is shown again. Build first matches these picks with
 * the current bag, then works out grade, cost and rate; Confirm repeats the figures in a prompt
 * and sends the request. GearDestroyed, ProtectCharge and the Rebind methods bring the picks up to
 * date after a change. While a try is running, new picks and further tries are refused.
 */
#include "ui/menu/UpgradeScreen.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "base/Text.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/GameRules.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "model/PlayerState.h"
#include "session/core/OwnAvatar.h"
#include "session/items/Refining.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/Prompts.h"
#include "ui/kit/IconAtlas.h"
#include "ui/kit/UiKit.h"
#include "ui/menu/GameMenu.h"
#include "ui/menu/MenuLive.h"
#include "ui/menu/MenuParts.h"
#include "ui/tooltip/ItemText.h"
#include "ui/tooltip/ItemTooltip.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
constexpr float SlotY = 72;
const std::string_view Highlight = "#E8C26A";

// UINT32_MAX stands for no item or an item without data, so one comparison covers both cases. Code
// that has matched a type this way may use Info() without a further null check, as
// StoneMatchesGear does.
uint32_t TypeOf(const InvItem* item)
{
    const ItemInfo* info = item ? item->Info() : nullptr;
    return info ? info->ItemType : UINT32_MAX;
}

// The item type alone is not enough: a piece without a suit is not offered as gear to upgrade.
bool IsGear(const InvItem& item)
{
    const ItemInfo* info = item.Info();
    return info && info->ItemType == UpgradeScreen::ItemTypeGear && info->Suit != ItemInfo::None;
}

bool IsArmour(const InvItem* gear)
{
    const ItemInfo* info = gear ? gear->Info() : nullptr;
    return info && info->NeedsClothGrindStone();
}

// A stack whose count is 0 or less still counts as one stone, because the item itself is there; no
// stone gives 0.
int Have(const InvItem* stone)
{
    return stone ? std::max(1, stone->Count) : 0;
}

bool SameCell(const InvItem& a, const InvItem& b)
{
    return a.X == b.X && a.Y == b.Y;
}

// Without a session nothing can be running, so the answer is false.
bool IsBusy()
{
    const SessionContext* live = MenuLive::Session();
    return live && live->Get<Refining>().IsGrindBusy();
}

/// "+3 → +4" with the stones one try needs and those at hand, or the note that the gear is done.
std::string ProgressLine(int grade, int needed, int have, bool enough, float rate)
{
    return fmt::format("Now +{0} → +{1} · Needs <color={6}>{2}</color> refine(s) · Have <color={3}>{4}</color> · "
                       "Success {5}% (live server)",
                       grade, grade + 1, needed, enough ? "#9BBB7A" : "#E07070", have, FormatShort(rate, 2), Highlight);
}

} // namespace

// The stone may be null, as when the gear cards are made before a stone is looked at.
int UpgradeScreen::GrindGrade(const InvItem* gear, const InvItem* stone)
{
    return Refining::GrindGradeForStone(gear, stone);
}

// Class 1 goes with gear that needs the cloth grind stone and class 0 with other gear. A negative
// class fits both, and without known gear a stone of whatever class passes, so stones can be
// picked first.
bool UpgradeScreen::StoneMatchesGear(const InvItem* stone, const InvItem* gear)
{
    if (TypeOf(stone) != ItemTypeStone)
        return false;
    const ItemInfo* gearInfo = gear ? gear->Info() : nullptr;
    const int32_t grindClass = stone->Info()->GrindClass;
    if (!gearInfo || grindClass < 0)
        return true;
    return grindClass == (gearInfo->NeedsClothGrindStone() ? 1 : 0);
}

// Some of these stones are told by name, so a "Protection Potion" counts for armour even when its
// class is not 1.
bool UpgradeScreen::IsArmorRefinePotion(const InvItem& item)
{
    const ItemInfo* info = item.Info();
    return info && info->ItemType == ItemTypeStone &&
           (info->GrindClass == 1 || ContainsIgnoreCase(info->Name(), "Protection Potion"));
}

std::shared_ptr<InvItem> UpgradeScreen::EquippedNecklace() const
{
    const SessionContext* live = MenuLive::Session();
    if (!live)
        return nullptr;
    std::shared_ptr<InvItem> worn = live->Get<OwnAvatar>().WornInvItem(NecklaceSlot);
    // The slot's content is checked by type as well, so something else worn there does not count
    // as protection.
    return TypeOf(worn.get()) == ItemTypeNecklace ? worn : nullptr;
}

// Finds the bag item that a pick now stands for, or null when the pick is to be dropped. The same
// cell with the same id is the sure match and comes first; the steps after it handle an item that
// has moved, is worn or is gone.
std::shared_ptr<InvItem> UpgradeScreen::RefreshUpgradePick(const std::shared_ptr<InvItem>& pick) const
{
    if (!pick)
        return nullptr;
    const PlayerState& state = _menu.State();
    for (const auto& item : state.Inventory)
        if (item->X == pick->X && item->Y == pick->Y && item->Id == pick->Id)
            return item;
    // During a try the bag may briefly lack the items in use. The pick is held as it is until the
    // try ends, so the slots do not empty in between.
    if (IsBusy())
        return pick;
    const uint32_t type = TypeOf(pick.get());
    // Stones and necklaces are not searched for in other cells: once the stack has left its cell
    // the pick is dropped.
    if (type == ItemTypeStone || type == ItemTypeNecklace) {
        // A necklace that the try put on is still the pick while it is worn.
        const std::shared_ptr<InvItem> worn = EquippedNecklace();
        return type == ItemTypeNecklace && worn && worn->Id == pick->Id ? pick : nullptr;
    }
    // Moved gear is followed by its id, but just while one such piece is in the bag. If a sword
    // moves to another cell it is found again; with two swords of that id it is unclear which was
    // meant, so the pick is dropped.
    if (type == ItemTypeGear) {
        std::shared_ptr<InvItem> only;
        for (const auto& item : state.Inventory) {
            if (item->Id != pick->Id)
                continue;
            if (only)
                return nullptr;
            only = item;
        }
        return only;
    }
    return nullptr;
}

// Tells whether the screen may be left, and explains a refusal to the player itself, so the caller
// need not show a message.
bool UpgradeScreen::MayLeave()
{
    if (!IsBusy())
        return true;
    MenuLive::Say(Busy);
    return false;
}

// Showing the tab builds the screen anew with the current picks. That is done just when it is the
// tab in view, as Show would otherwise switch the player over to it.
void UpgradeScreen::Redraw()
{
    if (_menu.ShownTab() == GameMenu::Tab::Upgrade)
        _menu.Show(GameMenu::Tab::Upgrade);
    else
        _menu.Refresh();
}

void UpgradeScreen::GearDestroyed()
{
    // Cleared before the redraw, because RefreshUpgradePick would otherwise look for the lost
    // piece by its id and could settle on another one of the same kind.
    _gear = nullptr;
    Redraw();
}

// Takes over the charges left on the picked necklace; without such a pick just the redraw remains.
void UpgradeScreen::ProtectCharge(int left)
{
    if (_protect && TypeOf(_protect.get()) == ItemTypeNecklace) {
        _protect->Count = left;
        // The number is also kept in the raw item bytes, low byte first, and both places must
        // agree. With 300 left, byte 32 becomes 44 and byte 33 becomes 1. Shorter records are left
        // alone, as writing would run past their end.
        if (_protect->Raw.size() >= 34) {
            _protect->Raw[32] = static_cast<uint8_t>(left & 0xFF);
            _protect->Raw[33] = static_cast<uint8_t>(left >> 8 & 0xFF);
        }
    }
    using Tab = GameMenu::Tab;
    const Tab shown = _menu.ShownTab();
    // These three tabs are built anew in place; on other tabs a refresh has to do.
    if (shown == Tab::Character || shown == Tab::Inventory || shown == Tab::Upgrade)
        _menu.Show(shown);
    else
        _menu.Refresh();
}

// Points the pick at the bag's current stone object. Null or an item of another type leaves the
// old pick alone, but the screen is redrawn in either case.
void UpgradeScreen::RebindStone(const std::shared_ptr<InvItem>& bagItem)
{
    if (TypeOf(bagItem.get()) == ItemTypeStone)
        _stone = bagItem;
    Redraw();
}

void UpgradeScreen::RebindProtect(const std::shared_ptr<InvItem>& bagItem)
{
    if (TypeOf(bagItem.get()) == ItemTypeNecklace)
        _protect = bagItem;
    Redraw();
}

void UpgradeScreen::Build(RectTransform& content)
{
    // This must come before the rest, as the slots, costs and button below rely on picks that
    // match the present bag.
    _gear = RefreshUpgradePick(_gear);
    _stone = RefreshUpgradePick(_stone);
    _protect = RefreshUpgradePick(_protect);
    if (TypeOf(_protect.get()) != ItemTypeNecklace)
        _protect = nullptr;
    const std::shared_ptr<InvItem> equipped = EquippedNecklace();
    const GameRules& rules = GameRules::Current();

    UiKit::Place(UiKit::Label(content, "Title", "Upgrade weapon / armor", 13, UiKit::Gold, TextAnchor::MiddleLeft, true,
                              UiKit::Serif())
                     .Layout(),
                 TL, 16, 8, 400, 22);
    UiKit::Place(
        UiKit::Label(content, "Hint",
                     fmt::format("Armor refine = Protection Potion / Luxury (Refine). Weapon = Burr. Anti-destroy: "
                                 "equip a Protection Necklace (auto-attached), or leave neck empty and pick one from "
                                 "the bag (used for the try only — not left equipped). Live rates 100% through +{}.",
                                 rules.GradeMax),
                     8, UiKit::TextDim, TextAnchor::UpperLeft)
            .Layout(),
        TL, 16, 32, 750, 28);

    // A necklace picked from the bag takes precedence over the worn one. The worn one is shown in
    // the slot but not stored in _protect, so the request later carries no bag necklace.
    const bool showEquipped = !_protect && equipped;
    BuildSlot(content, "Gear", "Gear", _gear, 40, false, false);
    BuildSlot(content, "Stone", "Refine stone", _stone, 220, true, false);
    BuildSlot(content, "Prot", showEquipped ? "Anti-destroy (equipped)" : "Anti-destroy",
              showEquipped ? equipped : _protect, 400, true, showEquipped);

    // The grade is asked for with the stone, as the stone can decide which grade of the gear
    // counts.
    const int grade = GrindGrade(_gear.get(), _stone.get());
    const int needed = _gear ? rules.StonesNeededForGrade(grade) : 1;
    // Up to grade 3 the try is shown as certain; from grade 4 the rules give the rate. Confirm
    // uses the same split, so the prompt and this line agree.
    const float rate = grade > 3 ? rules.GradeSuccessRate(grade) : 100.f;
    const int have = Have(_stone.get());
    const bool enough = _stone && have >= needed;
    const bool maxed = _gear && grade >= rules.GradeMax;
    const bool busy = IsBusy();

    // Stays true while gear or stone is missing, since there is nothing to refuse yet; the button
    // checks for both picks on its own.
    bool valid = true;
    std::string meta;
    const std::string maxLine = fmt::format("Already at +{0} (max +{1}).", grade, rules.GradeMax);
    if (!_gear) {
        meta = "Choose gear to see grade / stone cost.";
    } else if (_stone) {
        // The result is a refusal, so no value means the stone fits. An empty text is a refusal
        // without a reason and gets the general wording, and reaching the top grade is reported
        // ahead of both.
        const auto refusal = Refining::TryValidateGrindStone(_gear.get(), _stone.get());
        valid = !refusal;
        meta = maxed   ? maxLine
               : valid ? ProgressLine(grade, needed, have, enough, rate)
                       : (refusal->empty() ? "That refine stone is too low for this grade." : *refusal);
    } else {
        meta = maxed ? maxLine : ProgressLine(grade, needed, have, enough, rate);
    }
    UiKit::Place(UiKit::Label(content, "Meta", meta, 8.5f, UiKit::TextMain, TextAnchor::MiddleLeft, true).Layout(), TL,
                 40, 200, 720, 20);

    // The first state that applies gives the caption. With 2 stones where 3 are needed it reads
    // "Need 3x", and the same without a stone, as enough is then false.
    std::string caption = busy               ? "Upgrading…"
                          : maxed            ? "Maxed"
                          : valid || !_stone ? (enough ? "Upgrade" : fmt::format("Need {}x", needed))
                                             : "Wrong stone";
    // The caption alone does not tell whether the button works: with a stone but no gear it reads
    // "Upgrade" and stays inactive.
    const bool active = !busy && MenuLive::Session() && _gear && _stone && !maxed && valid && enough;
    MenuParts::ActionButton(content, "DoUpgrade", std::move(caption), 580, 100, 160, 40, active, [this] { Confirm(); });

    std::string note = "From +8 upward PC spends multiple stones per try (wUSE_GRADE_NUM). ";
    if (_gear && _gear->Info())
        note += IsArmour(_gear.get()) ? "Armor: Protection Potion up to +4; Fine/Luxury from +4; Luxury from +8."
                                      : "Weapons/gauntlets: Burr up to +4; Fine Burr from +4; Luxury from +8.";
    else
        note += "Armor: Protection Potion / Luxury… in Refine. Weapon: Burr. Equip Protection Necklace, or pick one in "
                "Anti-destroy from the bag.";
    UiKit::Place(UiKit::Label(content, "Note2", std::move(note), 7.5f, UiKit::TextDim).Layout(), TL, 40, 228, 720, 28);
}

// Draws one pick slot. The key names the panel and tells OpenPicker which pick the tap is about,
// so it must be "Gear", "Stone" or "Prot".
void UpgradeScreen::BuildSlot(RectTransform& content, std::string key, std::string caption,
                              const std::shared_ptr<InvItem>& item, float x, bool showQty, bool equipped)
{
    RectTransform& slot = UiKit::Panel(content, key, 8, UiKit::SlotFill, UiKit::GoldLine);
    UiKit::Place(slot, TL, x, SlotY, 150, 120);
    UiKit::Place(UiKit::Label(slot, "Cap", caption, 8, UiKit::TextDim, TextAnchor::MiddleCenter).Layout(), TL, 4, 4,
                 142, 16);
    if (SpritePtr icon = item ? IconAtlas::ForItem(item->Info()) : nullptr) {
        ImageWidget& image = UiKit::Image(slot, "I", icon, Color::White);
        image.SetPreserveAspect(true);
        UiKit::PlaceCenter(image.Layout(), TL, 75, 48, 44, 44);
    } else {
        UiKit::Place(UiKit::Label(slot, "Empty", "Tap to choose", 8, UiKit::TextDim, TextAnchor::MiddleCenter).Layout(),
                     TL, 8, 36, 134, 40);
    }
    // The badge shows at least x1, while the name below gets its count from 2 upward. Gear is
    // drawn with showQty off and has neither.
    if (item && showQty) {
        RectTransform& badge = UiKit::Panel(slot, "Qty", 4, Color{0.12f, 0.1f, 0.06f, 0.92f}, UiKit::GoldLineFaint);
        UiKit::Place(badge, TL, 98, 28, 44, 18);
        UiKit::Fill(UiKit::Label(badge, "T", fmt::format("x{}", std::max(1, item->Count)), 8, UiKit::Gold,
                                 TextAnchor::MiddleCenter, true)
                        .Layout());
    }
    if (equipped) {
        // Stands at the left on the height of the quantity badge: it ends at 78 and the other
        // starts at 98, so both fit for a worn necklace.
        RectTransform& badge = UiKit::Panel(slot, "Eq", 3, Color{0.12f, 0.22f, 0.14f, 0.95f}, UiKit::GoldLineFaint);
        UiKit::Place(badge, TL, 6, 28, 72, 16);
        UiKit::Fill(
            UiKit::Label(badge, "T", "Equipped", 7, Color{0.65f, 0.9f, 0.65f, 1}, TextAnchor::MiddleCenter, true)
                .Layout());
    }
    std::string name = "—";
    if (item) {
        name = RichText::Escape(item->DisplayName());
        if (showQty && item->Count > 1)
            name += fmt::format("  <color={}>x{}</color>", Highlight, item->Count);
    }
    UiKit::Place(
        UiKit::Label(slot, "N", std::move(name), 7.5f, UiKit::TextMain, TextAnchor::MiddleCenter, true).Layout(), TL, 4,
        88, 142, 28);
    // Key and caption are moved into the handler, so they must not be used after this line.
    UiKit::Clickable(slot, [this, key = std::move(key), caption = std::move(caption)] { OpenPicker(key, caption); });
}

bool UpgradeScreen::Accepts(std::string_view key, const InvItem& item) const
{
    if (key == "Gear")
        return IsGear(item);
    // A stone has to suit the kind of gear and also pass the check of Refining, where no refusal
    // means accepted. Without gear the second check is left out, so every stone that passes the
    // first is listed.
    if (key == "Stone")
        return StoneMatchesGear(&item, _gear.get()) && (!_gear || !Refining::TryValidateGrindStone(_gear.get(), &item));
    return TypeOf(&item) == ItemTypeNecklace;
}

// Changing the gear puts the stone to the test again, so a Burr picked for a weapon does not stay
// in the slot when armour is chosen.
void UpgradeScreen::ChooseGear(std::shared_ptr<InvItem> gear)
{
    _gear = std::move(gear);
    if (_stone &&
        !(StoneMatchesGear(_stone.get(), _gear.get()) && !Refining::TryValidateGrindStone(_gear.get(), _stone.get())))
        _stone = nullptr;
}

void UpgradeScreen::OpenPicker(const std::string& key, const std::string& caption)
{
    if (IsBusy()) {
        MenuLive::Say(Busy);
        return;
    }
    const bool prot = key == "Prot";
    const bool stone = key == "Stone";
    const std::shared_ptr<InvItem> equipped = prot ? EquippedNecklace() : nullptr;
    // A reference to the member itself, which serves to read the present pick. The handlers below
    // get the key instead and choose the member again, as they run after this method has returned.
    const std::shared_ptr<InvItem>& current = key == "Gear" ? _gear : stone ? _stone : _protect;
    std::vector<PickCard> cards;
    for (const auto& item : _menu.State().Inventory) {
        if (!item->Info() || !Accepts(key, *item))
            continue;
        PickCard card = UpgradeCard(key, item, !(key == "Gear"));
        // Marks the card of the present pick by its bag cell. A pick that is the worn necklace
        // itself is left out, so that a bag item with equal cell numbers is not marked in its
        // place.
        card.Selected = current && current != equipped && SameCell(*current, *item);
        card.Pick = [this, key, item] {
            // Gear goes through ChooseGear so that the stone is checked against it; the other two
            // picks can be stored directly.
            if (key == "Gear")
                ChooseGear(item);
            else if (key == "Stone")
                _stone = item;
            else
                _protect = item;
            _menu.Show(GameMenu::Tab::Upgrade);
        };
        cards.push_back(std::move(card));
    }
    if (cards.empty()) {
        MenuLive::Say(prot && equipped ? "Using the Protection Necklace you have equipped. Unequip it to pick a bag "
                                         "stack instead."
                                       : "No matching items in your bag.");
        return;
    }
    std::string subtitle;
    if (key == "Gear")
        subtitle = "Pick the weapon or armor to upgrade";
    else if (stone)
        subtitle = !_gear                  ? "Pick a refine stone"
                   : IsArmour(_gear.get()) ? "Armor refine stones (Protection Potion / Luxury)"
                                           : "Weapon refine stones (Burr)";
    else
        subtitle = equipped ? "Bag stack overrides equipped for this try only (returned after). Clear to use "
                              "equipped again."
                            : "Pick a Protection Necklace from the bag (used for the try only — not left equipped)";
    // Stays empty when the slot has no pick, so the picker is given a clear action just when there
    // is something to clear. For a necklace, clearing brings the worn one back into use.
    std::function<void()> clear;
    if (prot ? _protect != nullptr : current != nullptr)
        clear = [this, key] {
            if (key == "Gear")
                ChooseGear(nullptr);
            else if (key == "Stone")
                _stone = nullptr;
            else
                _protect = nullptr;
            _menu.Show(GameMenu::Tab::Upgrade);
        };
    if (GameHud* hud = MenuLive::Hud())
        hud->ShowItemPicker(caption, std::move(subtitle), std::move(cards), std::move(clear));
}

// Makes the card for one bag item. Gear shows its grade and the cost of the next step, a stone
// with gear chosen shows needed against owned, and the rest show the first line of their
// description.
PickCard UpgradeScreen::UpgradeCard(std::string_view key, const std::shared_ptr<InvItem>& item, bool showQty) const
{
    const ItemInfo* info = item->Info();
    const GameRules& rules = GameRules::Current();
    PickCard card;
    card.Info = info;
    card.Title = info ? info->Name() : item->DisplayName();
    if (key == "Gear") {
        const int grade = GrindGrade(item.get(), nullptr);
        if (grade > 0)
            card.Badge = fmt::format("+{}", grade);
        card.Sub = ItemText::TypeLine(info, item.get());
        if (info && info->ReqLevelDw > 0)
            card.Sub += fmt::format(" · Lv.{}", info->ReqLevelDw);
        // The cost belongs to the step from the present grade: a piece at +4 reads "Next +5" with
        // the stones needed for grade 4.
        const std::string next = grade < rules.GradeMax
                                     ? fmt::format("Next +{0}: <color={2}>{1}</color> stone(s)", grade + 1,
                                                   rules.StonesNeededForGrade(grade), Highlight)
                                     : fmt::format("<color={}>Max grade</color>", Highlight);
        const std::string stats = ItemTooltip::CardStats(info, item.get());
        card.Stat = stats.empty() ? next : stats + "\n" + next;
        return card;
    }
    if (showQty)
        card.Badge = fmt::format("x{}", std::max(1, item->Count));
    if (info && info->ItemType == ItemTypeStone) {
        // The range test guards the lookup in the name table; a level outside 0 to 2 leaves the
        // name out.
        if (info->GrindLevel >= 0 && info->GrindLevel <= 2)
            card.Sub = std::string(GrindLevelNames[info->GrindLevel]) + " · ";
        // Armour is tested first, so a potion known by name is not labelled by its class. Of the
        // others, class 0 is for weapons, and a stone of another class, such as a negative one
        // that fits both kinds, gets the neutral label.
        card.Sub += info->GrindClass == 1 || IsArmorRefinePotion(*item) ? "Armor refine"
                    : info->GrindClass != 0                             ? "Refine stone"
                                                                        : "Weapon refine";
    } else {
        card.Sub = "Anti-destroy";
    }
    if (key == "Stone" && _gear) {
        const int grade = GrindGrade(_gear.get(), item.get());
        const int needed = rules.StonesNeededForGrade(grade);
        const int have = Have(item.get());
        card.Stat = grade < rules.GradeMax
                        ? fmt::format("+{0} → +{1}: needs <color={5}>{2}</color> · you have <color={3}>{4}</color>",
                                      grade, grade + 1, needed, have < needed ? "#E07070" : "#9BBB7A", have, Highlight)
                        : "Gear is at max grade";
        return card;
    }
    std::string text = info ? ItemText::Clean(info->Description()) : std::string();
    // Cuts the description after its first line. A text that starts with a line break is kept
    // whole, as the cut would leave nothing.
    if (const size_t cut = text.find('\n'); cut != std::string::npos && cut > 0)
        text.resize(cut);
    card.Stat = text == "No description." ? std::string() : text;
    return card;
}

void UpgradeScreen::Confirm()
{
    // The conditions are tested again, because the button may have been built before the session
    // ended, a try began or a pick was dropped.
    if (!MenuLive::Session() || IsBusy() || !_gear || !_stone)
        return;
    GameHud* hud = MenuLive::Hud();
    if (!hud)
        return;
    const GameRules& rules = GameRules::Current();
    const int grade = GrindGrade(_gear.get(), _stone.get());
    const int needed = rules.StonesNeededForGrade(grade);
    const float rate = grade > 3 ? rules.GradeSuccessRate(grade) : 100.f;
    // Follows the order Build uses for the slot: the bag pick first, then the worn necklace, then
    // none.
    const std::string_view protection = _protect             ? "Anti-destroy: bag necklace (for this try only)."
                                        : EquippedNecklace() ? "Anti-destroy: equipped Protection Necklace."
                                                             : "Anti-destroy: none (item can be destroyed).";
    // The necklace goes as chosen at the tap; an equipped one the session uses by itself.
    hud->Ask().ShowConfirm("Confirm upgrade",
                           fmt::format("Upgrade {0} from +{1} → +{2}?\nSuccess {3}% · Costs {4} refine(s).\n{5}",
                                       _gear->DisplayName(), grade, grade + 1, FormatShort(rate, 2), needed,
                                       protection),
                           [this, gear = _gear, stone = _stone, protect = _protect](bool yes) {
                               SessionContext* live = MenuLive::Session();
                               if (!yes || !live || live->Get<Refining>().IsGrindBusy())
                                   return;
                               live->Get<Refining>().RequestGrindUpgrade(gear, stone, protect);
                               _menu.Show(GameMenu::Tab::Upgrade);
                           });
}

} // namespace qel
