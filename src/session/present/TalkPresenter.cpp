/*
 * Draws the NPC dialogue and the nearby NPC's talk button, each when its own mark is set. The
 * session numbers its dialogue content, and `_drawn` remembers the last number drawn, so a mark
 * without new content leaves the panel alone.
 */
#include "session/present/TalkPresenter.h"

#include "base/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/items/NpcDialogue.h"
#include "view/hud/GameHud.h"
#include "view/hud/TalkPanel.h"

#include <utility>

namespace qel {

void TalkPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    NpcDialogue& talk = _session.Get<NpcDialogue>();
    TalkPanel& panel = hud.Talk();
    if (changed.Has(View::Talk)) {
        const NpcDialogue::Panel& shown = talk.PanelShown();
        if (!shown.Open) {
            panel.HideTalk();
        } else if (shown.Shown != _drawn) {
            _drawn = shown.Shown;
            std::vector<TalkPanel::Option> options;
            options.reserve(shown.Options.size());
            // Each answer carries a handle to the session's owner, because the panel can outlive
            // the session and still be tapped.
            for (const NpcDialogue::Option& option : shown.Options)
                options.push_back({option.Label, [life = Handle<Component>(_session.Owner()), run = option.Run] {
                                       if (life && run)
                                           run();
                                   }});
            panel.ShowTalk(shown.Speaker, shown.Text, std::move(options));
        }
    }
    if (changed.Has(View::NpcInteract)) {
        const NpcDialogue::Nearby& nearby = talk.NearbyShown();
        // The body may be gone by now; the button then gets an empty name, no object and height 0.
        SceneObject* body = nearby.Body.Get();
        panel.SetNpcInteract(body ? nearby.Name : std::string(), body, body ? nearby.HeadHeight : 0);
    }
}

} // namespace qel
