/*
 * Hands the Settings screen a live model whenever the menu returns a view for it.
 */
#include "session/present/SettingsMenuPresenter.h"

#include "session/present/SettingsMenuView.h"

namespace qel {

void SettingsMenuPresenter::Present(MenuPort& menu)
{
    if (SettingsMenuView* view = menu.ScreenView<SettingsMenuView>())
        view->Present({.Live = true});
}

} // namespace qel
