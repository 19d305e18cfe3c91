#pragma once

#include "session/View.h"
#include "session/present/MenuPresenter.h"

namespace qel {

/// The Settings tab's model: a bound session is a live one.
class SettingsMenuPresenter : public MenuPresenter {
public:
    MenuTab Tab() const override { return MenuTab::Settings; }
    View Marked() const override { return View::MenuSettings; }
    void Present(MenuPort& menu) override;
};

} // namespace qel
