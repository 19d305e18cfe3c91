#include "session/present/Presenters.h"

#include "session/SessionContext.h"
#include "session/present/BarsPresenter.h"
#include "session/present/BonusTimePresenter.h"
#include "session/present/EventBannerPresenter.h"
#include "session/present/PingPresenter.h"
#include "session/present/PremiumPresenter.h"
#include "session/present/TargetPresenter.h"
#include "ui/hud/GameHud.h"

namespace qel {

Presenters::Presenters(SessionContext& session) : _session(session)
{
    // The character and the links.
    _presenters.push_back(std::make_unique<BarsPresenter>(session));
    _presenters.push_back(std::make_unique<TargetPresenter>(session));
    _presenters.push_back(std::make_unique<PingPresenter>(session));
    // Fighting.
    // Items.
    // Social and events.
    _presenters.push_back(std::make_unique<EventBannerPresenter>(session));
    _presenters.push_back(std::make_unique<PremiumPresenter>(session));
    _presenters.push_back(std::make_unique<BonusTimePresenter>(session));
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
