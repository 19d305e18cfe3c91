/*
 * Turns the state of the open locker into the Locker screen's model. The screen is asked which
 * page it shows, then that page's items, the gold and the bag are gathered and handed over in a
 * single call. With no locker open, the model goes out early carrying only its flags.
 */
#include "session/present/LockerMenuPresenter.h"

#include "base/NumberFormat.h"
#include "model/InvItem.h"
#include "session/SessionContext.h"
#include "session/items/Lockers.h"
#include "session/present/BagMenu.h"
#include "session/present/LockerMenuView.h"

#include <fmt/format.h>

namespace qel {

void LockerMenuPresenter::Present(MenuPort& menu)
{
    LockerMenuView* view = menu.ScreenView<LockerMenuView>();
    if (!view)
        return;
    const Lockers& locker = _session.Get<Lockers>();
    const PlayerState& state = _session.State;
    LockerMenuModel model{.Open = locker.LockerRemote || locker.LockerIsClub || locker.LockerNpc.Get(),
                          .Club = locker.LockerIsClub,
                          .Remote = locker.LockerRemote};
    if (!model.Open) {
        view->Present(std::move(model));
        return;
    }
    // The loop runs to the topic's last page but writes into an array sized by the model, so the
    // two counts must agree or it would write past the end.
    static_assert(LockerMenuModel::Pages == Lockers::MaxPage + 1);
    for (int32_t k = 0; k <= Lockers::MaxPage; ++k)
        model.PageUsable[static_cast<size_t>(k)] = locker.LockerPageUsable(k);
    const int32_t page = view->Page();
    // The screen's page is only a wish: with five pages, 7, -1 or a page not yet usable all become
    // 0, which keeps the index into LockerPages below in range.
    model.Page = page >= 0 && page <= Lockers::MaxPage && locker.LockerPageUsable(page) ? page : 0;
    model.Usable = locker.CanUseLocker();
    model.Columns = Lockers::Columns;
    model.Rows = std::max(1, locker.LockerRows());
    if (const std::optional<ItemList>& items = locker.LockerPages()[static_cast<size_t>(model.Page)]) {
        model.Items.emplace(items->begin(), items->end());
        // With 6 columns and 8 rows, three items read "3/48". A page that has not arrived leaves
        // both Items and Count unset.
        model.Count = fmt::format("{}/{}", items->size(), model.Columns * model.Rows);
    }
    model.Stored = fmt::format("{} g", FormatGrouped(model.Club ? state.ClubStorageMoney : state.StorageMoney));
    model.Carried = fmt::format("{} g", FormatGrouped(state.Money));
    model.Bag = BagMenu::Of(state, &_session);
    view->Present(std::move(model));
}

} // namespace qel
