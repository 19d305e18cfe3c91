/*
 * Hands the gate watch's current offer to the HUD each time the gate prompt is marked as changed.
 */
#include "session/present/GatePromptPresenter.h"

#include "engine/widgets/RectTransform.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/core/GateWatch.h"
#include "view/hud/GameHud.h"
#include "view/hud/GatePrompt.h"

namespace qel {

void GatePromptPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!changed.Has(View::GatePrompt))
        return;
    const GateWatch::Prompt& prompt = _session.Get<GateWatch>().Offered();
    // The exits are rebuilt in the widget's own type, in the watch's order. An empty list is
    // passed on too, with its text; nothing is decided here.
    std::vector<GatePrompt::Exit> exits;
    exits.reserve(prompt.Exits.size());
    for (const GateWatch::Exit& exit : prompt.Exits)
        exits.push_back({exit.Name, exit.Go});
    hud.Gate().ShowGatePrompt(prompt.Text, std::move(exits));
}

} // namespace qel
