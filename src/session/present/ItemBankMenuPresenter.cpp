/*
 * Builds the Item Bank screen's model from a copy of the player's bank entries, sorted into
 * reading order, with texts for one picked entry only. The view's pick is found again by its
 * fields on every call, because the entries may have changed since it was made.
 */
#include "session/present/ItemBankMenuPresenter.h"

#include "base/RichText.h"
#include "gamedata/ItemInfo.h"
#include "session/SessionContext.h"
#include "session/present/BagMenu.h"
#include "session/present/ItemBankMenuView.h"
#include "view/tooltip/ItemText.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {

namespace {

// The position counts too, so two entries with the same key and item in different cells stay
// apart.
bool SameEntry(const BankItem& a, const BankItem& b)
{
    return a.PurKey == b.PurKey && a.ItemId == b.ItemId && a.X == b.X && a.Y == b.Y;
}

} // namespace

void ItemBankMenuPresenter::Present(MenuPort& menu)
{
    ItemBankMenuView* view = menu.ScreenView<ItemBankMenuView>();
    if (!view)
        return;
    ItemBankMenuModel model{
        .Live = true, .Entries = _session.State.ItemBank, .Bag = BagMenu::Of(_session.State, &_session)};
    // Must come before the pick is looked up, as Index refers to the sorted list. Cells (X 2, Y
    // 0), (X 0, Y 1), (X 1, Y 0) become (1, 0), (2, 0), (0, 1).
    std::ranges::stable_sort(model.Entries, [](const BankItem& a, const BankItem& b) {
        return std::pair{a.Y, a.X} < std::pair{b.Y, b.X};
    });
    if (!model.Entries.empty()) {
        // Stays 0, the first entry, when the view has no pick or its entry is gone.
        size_t index = 0;
        if (const std::optional<BankItem> pick = view->PickedEntry())
            if (const auto it =
                    std::ranges::find_if(model.Entries, [&](const BankItem& b) { return SameEntry(b, *pick); });
                it != model.Entries.end())
                index = static_cast<size_t>(it - model.Entries.begin());
        const BankItem& entry = model.Entries[index];
        const ItemInfo* info = entry.Info();
        // An entry without a usable name shows its two id halves: 65541 becomes "Item 5/1".
        const std::string name = info && !info->Name().empty()
                                     ? info->Name()
                                     : fmt::format("Item {}/{}", entry.ItemId & 0xFFFF, entry.ItemId >> 16);
        model.Picked = ItemBankMenuModel::Pick{
            .Index = index,
            .Name = RichText::Escape(name),
            .Detail = info ? ItemText::FormatItemDetail(info, nullptr, &_session.State) : std::string()};
    }
    // The entry above refers into the model, so the move has to wait until its texts are made.
    view->Present(std::move(model));
}

} // namespace qel
