#pragma once

#include "model/MenuTab.h"
#include "session/View.h"

namespace qel {

class MenuPort;

/// Hands one screen of the menu its model from the session's state. It presents when a topic marked its view,
/// whether the screen is shown or not, and at once when the menu is about to build the screen, so that a screen
/// is always built from the state of that moment.
class MenuPresenter {
public:
    virtual ~MenuPresenter() = default;

    /// The tab whose screen it feeds, and the view whose mark makes it present.
    virtual MenuTab Tab() const = 0;
    virtual View Marked() const = 0;
    /// Whether the frame's marks call for a new model: its own view's, and those of the parts it shares with
    /// others (the bag, the HUD's gauges).
    virtual bool Follows(const ViewMarks& changed) const { return changed.Has(Marked()); }
    virtual void Present(MenuPort& menu) = 0;
};

/// A presenter whose screen draws the bag beside its own part: it presents on the bag's mark as on its own.
class BagScreenPresenter : public MenuPresenter {
public:
    bool Follows(const ViewMarks& changed) const override
    {
        return changed.Has(Marked()) || changed.Has(View::MenuBag);
    }
};

} // namespace qel
