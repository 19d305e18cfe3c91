#include "session/present/MenuPresenters.h"

#include "base/Log.h"
#include "session/SessionContext.h"
#include "session/present/InventoryMenuPresenter.h"
#include "session/present/MenuPresenter.h"
#include "session/present/QuestsMenuPresenter.h"

namespace qel {

MenuPresenters::MenuPresenters(SessionContext& session) : _session(session)
{
    _presenters.push_back(std::make_unique<QuestsMenuPresenter>(session));
    _presenters.push_back(std::make_unique<InventoryMenuPresenter>(session));
}

MenuPresenters::~MenuPresenters() = default;

void MenuPresenters::Present(const ViewMarks& changed)
{
    MenuPort* menu = _session.Menu;
    if (!menu)
        return;
    for (const auto& presenter : _presenters) {
        if (!changed.Has(presenter->Marked()) && !(presenter->ShowsBag() && changed.Has(View::MenuBag)))
            continue;
        // One screen that cannot be fed costs only itself.
        try {
            presenter->Present(*menu);
        } catch (const std::exception& error) {
            Log::Error("[LIVE] presenting the menu failed: {}", error.what());
        }
    }
    // A screen still built whole from the session draws the bag too (beside a locker, a shop, a trade): it is
    // rebuilt when the bag changes, as a screen drawn from a model is handed its model.
    if (changed.Has(View::MenuBag) && !menu->ViewOf(menu->CurrentTab()))
        menu->Refresh();
}

void MenuPresenters::PresentScreen(MenuTab tab)
{
    MenuPort* menu = _session.Menu;
    if (!menu)
        return;
    for (const auto& presenter : _presenters)
        if (presenter->Tab() == tab)
            presenter->Present(*menu);
}

} // namespace qel
