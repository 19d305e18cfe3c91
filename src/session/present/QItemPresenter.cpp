/*
 * Shows the question-item effect in four places from one topic. A pick-up counter tells a new pick
 * from a mere change of the lasting effect.
 */
#include "session/present/QItemPresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "session/social/QItemEffect.h"
#include "view/hud/GameHud.h"
#include "view/hud/InfoFrames.h"
#include "view/hud/MenuButtons.h"

#include <string>

namespace qel {

void QItemPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!changed.Has(View::QItem))
        return;
    const QItemEffect& qitem = _session.Get<QItemEffect>();
    // Only a difference counts, so several picks between two draws show one word.
    if (qitem.Picks() != _picks) {
        _picks = qitem.Picks();
        hud.ShowQuestionText(qitem.PickedType());
    }
    hud.SetQuestionKeep(qitem.Type());
    const std::string banner = qitem.BannerText();
    hud.Info().SetQItem(banner);
    // An empty banner means no effect on the button: type 0.
    hud.Menus().SetQBoxEffect(banner.empty() ? 0 : qitem.Type(), qitem.ShareLeft());
}

} // namespace qel
