#include "session/present/Presenters.h"

#include "session/SessionContext.h"
#include "session/present/BarsPresenter.h"
#include "session/present/PingPresenter.h"
#include "session/present/TargetPresenter.h"
#include "session/present/WeatherPresenter.h"
#include "ui/hud/GameHud.h"

namespace qel {

Presenters::Presenters(SessionContext& session) : _session(session)
{
    // The character and the links.
    _presenters.push_back(std::make_unique<BarsPresenter>(session));
    _presenters.push_back(std::make_unique<TargetPresenter>(session));
    _presenters.push_back(std::make_unique<PingPresenter>(session));
    _presenters.push_back(std::make_unique<WeatherPresenter>(session));
    // Fighting.
    // Items.
    // Social and events.
}

Presenters::~Presenters() = default;

void Presenters::Present()
{
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    // Taken before drawing: a presenter that changes state marks the next frame, not this one.
    const ViewMarks changed = _session.Changed;
    _session.Changed.Clear();
    for (const auto& presenter : _presenters)
        presenter->Present(*hud, changed);
}

} // namespace qel
