/*
 * Builds the Upgrade screen's model from the bag, the worn necklace and the game rules. The view
 * owns the picks; Present reads them, finds each one again in the current inventory, and derives
 * the slots, cost, rate and button from the refreshed picks. ConfirmText works out grade, cost and
 * rate in the same way for the question put to the player, but takes its picks as given, so a
 * change to one calculation belongs in both.
 */
#include "session/present/UpgradeMenuPresenter.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "gamedata/GameRules.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "session/SessionContext.h"
#include "session/core/OwnAvatar.h"
#include "session/items/Refining.h"
#include "session/present/UpgradeMenuView.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {

namespace {

using Model = UpgradeMenuModel;
const std::string_view Highlight = "#E8C26A";

int Have(const InvItem* stone)
{
    // A stone whose count is below 1 still counts as one; no stone counts as 0.
    return stone ? std::max(1, stone->Count) : 0;
}

/// "+3 → +4" with the stones one try needs and those at hand, or the note that the gear is done.
std::string ProgressLine(int grade, int needed, int have, bool enough, float rate)
{
    return fmt::format("Now +{0} → +{1} · Needs <color={6}>{2}</color> refine(s) · Have <color={3}>{4}</color> · "
                       "Success {5}% (live server)",
                       grade, grade + 1, needed, enough ? "#9BBB7A" : "#E07070", have, FormatShort(rate, 2), Highlight);
}

/// The pick's current bag object, the pick itself while a try runs, or none once it is gone.
std::shared_ptr<InvItem> RefreshUpgradePick(const SessionContext& session, const std::shared_ptr<InvItem>& pick)
{
    if (!pick)
        return nullptr;
    const PlayerState& state = session.State;
    // Cell and id must both match, so another item that has moved into the cell is not taken for
    // the pick. The object from the inventory is returned, which carries the current count and
    // grade data.
    for (const auto& item : state.Inventory)
        if (item->X == pick->X && item->Y == pick->Y && item->Id == pick->Id)
            return item;
    // During a try a pick missing from the bag is kept as it was, or its slot would empty before
    // the result is known.
    if (session.Get<Refining>().IsGrindBusy())
        return pick;
    const uint32_t type = Model::TypeOf(pick.get());
    // A stone gone from its cell is dropped, even if the same kind lies elsewhere in the bag.
    if (type == Model::ItemTypeStone || type == Model::ItemTypeNecklace) {
        // A necklace that the try put on is still the pick while it is worn.
        const std::shared_ptr<InvItem> worn = UpgradeMenuPresenter::EquippedNecklace(session);
        return type == Model::ItemTypeNecklace && worn && worn->Id == pick->Id ? pick : nullptr;
    }
    // Gear may have changed cells, so it is looked for by id alone. One match is taken as the
    // pick; with two, nothing tells which was meant, and the pick is dropped rather than risk
    // upgrading the other.
    if (type == Model::ItemTypeGear) {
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

Model::Slot SlotOf(std::string caption, const std::shared_ptr<InvItem>& item, bool showQty, bool equipped)
{
    // With `showQty`, a stack of 5 gets "x5" both after its name and as its badge, while a single
    // item gets just the badge "x1". An empty slot keeps the dash and has no badge.
    Model::Slot slot{.Caption = std::move(caption), .Item = item, .Name = "—", .Equipped = equipped};
    if (item) {
        slot.Name = RichText::Escape(item->DisplayName());
        if (showQty && item->Count > 1)
            slot.Name += fmt::format("  <color={}>x{}</color>", Highlight, item->Count);
        if (showQty)
            slot.Quantity = fmt::format("x{}", std::max(1, item->Count));
    }
    return slot;
}

} // namespace

uint32_t UpgradeMenuModel::TypeOf(const InvItem* item)
{
    const ItemInfo* info = item ? item->Info() : nullptr;
    // UINT32_MAX equals none of the item type constants, so a missing or unlisted item fails each
    // type test without a separate null check.
    return info ? info->ItemType : UINT32_MAX;
}

bool UpgradeMenuModel::IsArmour(const InvItem* gear)
{
    const ItemInfo* info = gear ? gear->Info() : nullptr;
    return info && info->NeedsClothGrindStone();
}

bool UpgradeMenuModel::Slot::operator==(const Slot& other) const
{
    // Items count as the same by pointer or by id; a changed count still shows as a difference
    // through the name and quantity texts.
    const bool sameItem = Item == other.Item || (Item && other.Item && Item->Id == other.Item->Id);
    return sameItem && Caption == other.Caption && Name == other.Name && Quantity == other.Quantity &&
           Equipped == other.Equipped;
}

std::shared_ptr<InvItem> UpgradeMenuPresenter::EquippedNecklace(const SessionContext& session)
{
    std::shared_ptr<InvItem> worn = session.Get<OwnAvatar>().WornInvItem(Model::NecklaceSlot);
    // The slot's content is checked by type, since another kind of item worn there gives no
    // protection.
    return Model::TypeOf(worn.get()) == Model::ItemTypeNecklace ? worn : nullptr;
}

std::string UpgradeMenuPresenter::ConfirmText(const SessionContext& session, const UpgradePicks& picks)
{
    const GameRules& rules = GameRules::Current();
    const int grade = Refining::GrindGradeForStone(picks.Gear.get(), picks.Stone.get());
    const int needed = rules.StonesNeededForGrade(grade);
    // Grades up to 3 are shown as 100% without asking the rules; the first rate looked up is for
    // grade 4, the try from +4 to +5.
    const float rate = grade > 3 ? rules.GradeSuccessRate(grade) : 100.f;
    // A bag necklace is named ahead of a worn one, the same precedence Present uses for the slot.
    const std::string_view protection = picks.Protect               ? "Anti-destroy: bag necklace (for this try only)."
                                        : EquippedNecklace(session) ? "Anti-destroy: equipped Protection Necklace."
                                                                    : "Anti-destroy: none (item can be destroyed).";
    return fmt::format("Upgrade {0} from +{1} → +{2}?\nSuccess {3}% · Costs {4} refine(s).\n{5}",
                       picks.Gear ? picks.Gear->DisplayName() : std::string(), grade, grade + 1, FormatShort(rate, 2),
                       needed, protection);
}

void UpgradeMenuPresenter::Present(MenuPort& menu)
{
    UpgradeMenuView* view = menu.ScreenView<UpgradeMenuView>();
    if (!view)
        return;
    const GameRules& rules = GameRules::Current();
    const UpgradePicks chosen = view->Picks();
    UpgradeMenuModel model{.Live = true, .Busy = _session.Get<Refining>().IsGrindBusy()};
    UpgradePicks& picks = model.Picks;
    picks.Gear = RefreshUpgradePick(_session, chosen.Gear);
    picks.Stone = RefreshUpgradePick(_session, chosen.Stone);
    picks.Protect = RefreshUpgradePick(_session, chosen.Protect);
    // This runs after the refresh, so it also drops a pick of the wrong type that is still in the
    // bag.
    if (Model::TypeOf(picks.Protect.get()) != Model::ItemTypeNecklace)
        picks.Protect = nullptr;
    const std::shared_ptr<InvItem> equipped = EquippedNecklace(_session);
    const InvItem* gear = picks.Gear.get();
    const InvItem* stone = picks.Stone.get();

    model.Hint = fmt::format("Armor refine = Protection Potion / Luxury (Refine). Weapon = Burr. Anti-destroy: "
                             "equip a Protection Necklace (auto-attached), or leave neck empty and pick one from "
                             "the bag (used for the try only — not left equipped). Live rates 100% through +{}.",
                             rules.GradeMax);
    // The worn necklace fills the slot only for display: `picks.Protect` stays empty, which is how
    // ConfirmText tells a worn necklace from a bag one.
    const bool showEquipped = !picks.Protect && equipped;
    model.Slots = {SlotOf("Gear", picks.Gear, false, false), SlotOf("Refine stone", picks.Stone, true, false),
                   SlotOf(showEquipped ? "Anti-destroy (equipped)" : "Anti-destroy",
                          showEquipped ? equipped : picks.Protect, true, showEquipped)};

    const int grade = Refining::GrindGradeForStone(gear, stone);
    // Without gear the need is 1, so a stone alone gives the caption "Upgrade", while the missing
    // gear keeps the button inactive.
    const int needed = gear ? rules.StonesNeededForGrade(grade) : 1;
    const float rate = grade > 3 ? rules.GradeSuccessRate(grade) : 100.f;
    const int have = Have(stone);
    const bool enough = stone && have >= needed;
    const bool maxed = gear && grade >= rules.GradeMax;

    bool valid = true;
    const std::string maxLine = fmt::format("Already at +{0} (max +{1}).", grade, rules.GradeMax);
    if (!gear) {
        model.Meta = "Choose gear to see grade / stone cost.";
    } else if (stone) {
        // An engaged result means the stone is refused, and its text is the reason; an empty
        // reason gets the general line below. Gear at its maximum shows that instead, whatever the
        // stone.
        const auto refusal = Refining::TryValidateGrindStone(gear, stone);
        valid = !refusal;
        model.Meta = maxed   ? maxLine
                     : valid ? ProgressLine(grade, needed, have, enough, rate)
                             : (refusal->empty() ? "That refine stone is too low for this grade." : *refusal);
    } else {
        model.Meta = maxed ? maxLine : ProgressLine(grade, needed, have, enough, rate);
    }
    // The first matching state names the button. With 2 stones of 3 needed it reads "Need 3x", but
    // a refused stone reads "Wrong stone" whatever its count.
    model.Button = model.Busy        ? "Upgrading…"
                   : maxed           ? "Maxed"
                   : valid || !stone ? (enough ? "Upgrade" : fmt::format("Need {}x", needed))
                                     : "Wrong stone";
    // Each condition is tested here again, because the caption alone does not tell whether a try
    // can start.
    model.Active = !model.Busy && gear && stone && !maxed && valid && enough;

    model.Note = "From +8 upward PC spends multiple stones per try (wUSE_GRADE_NUM). ";
    // The rule record is checked first, since IsArmour is also false for unknown gear, which would
    // then get the weapon advice.
    if (gear && gear->Info())
        model.Note += Model::IsArmour(gear) ? "Armor: Protection Potion up to +4; Fine/Luxury from +4; Luxury from +8."
                                            : "Weapons/gauntlets: Burr up to +4; Fine Burr from +4; Luxury from +8.";
    else
        model.Note += "Armor: Protection Potion / Luxury… in Refine. Weapon: Burr. Equip Protection Necklace, or pick "
                      "one in Anti-destroy from the bag.";
    view->Present(std::move(model));
}

} // namespace qel
