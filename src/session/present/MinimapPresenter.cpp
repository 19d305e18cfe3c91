#include "session/present/MinimapPresenter.h"

#include "engine/scene/SceneObject.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/core/HudBinding.h"
#include "session/core/MinimapFeed.h"
#include "view/hud/GameHud.h"
#include "view/hud/Minimap.h"
#include "view/hud/MinimapCamera.h"

namespace qel {

void MinimapPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    const SceneObject* avatar = _session.Actors.Avatar.Get();
    if (!avatar)
        return;
    Minimap& minimap = hud.Mini();
    // The avatar moves on its own: the picture follows it every frame.
    minimap.SetMinimapCenter(avatar->Position(), avatar->Forward());
    // A drawn minimap replaces the camera's picture.
    if (MinimapCamera* camera = _session.Get<HudBinding>().Camera())
        camera->SetEnabled(!minimap.HasMinimapMap());
    if (!changed.Has(View::Minimap))
        return;
    const MinimapFeed& feed = _session.Get<MinimapFeed>();
    const float range = minimap.MinimapRange(MinimapFeed::DefaultRange);
    minimap.SetMinimapBlips(feed.Blips(), range);
    minimap.SetPartyMapMarkers(feed.Markers(), avatar->Position(), range);
}

} // namespace qel
