/*
 * Owns the session's presenters and runs them once a frame. The constructor fills the list, whose
 * order is the drawing order, and sets up the menu's presenters apart from it. Each frame the
 * gathered marks are copied and cleared, then the same copy goes to every HUD presenter and last
 * to the menu. Without a HUD the marks stay where they are and the presenters only drop their
 * passing events.
 */
#include "session/present/Presenters.h"

#include "base/Log.h"
#include "session/SessionContext.h"
#include "session/present/AutoPresenter.h"
#include "session/present/BarsPresenter.h"
#include "session/present/BonusTimePresenter.h"
#include "session/present/BuffsPresenter.h"
#include "session/present/CaptchaPresenter.h"
#include "session/present/ChatPresenter.h"
#include "session/present/CooldownPresenter.h"
#include "session/present/DeathPresenter.h"
#include "session/present/DrawLotsPresenter.h"
#include "session/present/DuelPresenter.h"
#include "session/present/EventBannerPresenter.h"
#include "session/present/FriendMovePresenter.h"
#include "session/present/GatePromptPresenter.h"
#include "session/present/InspectPresenter.h"
#include "session/present/LightningPresenter.h"
#include "session/present/LootPresenter.h"
#include "session/present/MapDestinationPresenter.h"
#include "session/present/MapPresenter.h"
#include "session/present/MenuPresenters.h"
#include "session/present/MinimapPresenter.h"
#include "session/present/PartyPresenter.h"
#include "session/present/PetSkillsPresenter.h"
#include "session/present/PingPresenter.h"
#include "session/present/PkPresenter.h"
#include "session/present/PlatesPresenter.h"
#include "session/present/PopupsPresenter.h"
#include "session/present/PremiumPresenter.h"
#include "session/present/QItemPresenter.h"
#include "session/present/QuestsPresenter.h"
#include "session/present/RidePresenter.h"
#include "session/present/SkillSlotsPresenter.h"
#include "session/present/StancePresenter.h"
#include "session/present/StatUpgradePresenter.h"
#include "session/present/StatusStripPresenter.h"
#include "session/present/TalkPresenter.h"
#include "session/present/TargetPresenter.h"
#include "session/present/WarPresenter.h"
#include "session/present/WeatherPresenter.h"
#include "view/hud/GameHud.h"

namespace qel {

// A presenter added here draws after those above it. All of them get the same marks, so the order
// decides what is drawn first, not what a presenter learns about the others' changes.
Presenters::Presenters(SessionContext& session) : _session(session)
{
    // The character and the links.
    _presenters.push_back(std::make_unique<BarsPresenter>(session));
    _presenters.push_back(std::make_unique<TargetPresenter>(session));
    _presenters.push_back(std::make_unique<PingPresenter>(session));
    _presenters.push_back(std::make_unique<WeatherPresenter>(session));
    _presenters.push_back(std::make_unique<MapPresenter>(session));
    // Does work on unmarked frames too, as it follows the avatar, so its Present must be called
    // every frame.
    _presenters.push_back(std::make_unique<MinimapPresenter>(session));
    _presenters.push_back(std::make_unique<StancePresenter>(session));
    _presenters.push_back(std::make_unique<GatePromptPresenter>(session));
    // Fighting.
    _presenters.push_back(std::make_unique<DeathPresenter>(session));
    _presenters.push_back(std::make_unique<BuffsPresenter>(session));
    _presenters.push_back(std::make_unique<AutoPresenter>(session));
    _presenters.push_back(std::make_unique<MapDestinationPresenter>(session));
    _presenters.push_back(std::make_unique<CaptchaPresenter>(session));
    _presenters.push_back(std::make_unique<SkillSlotsPresenter>(session));
    _presenters.push_back(std::make_unique<CooldownPresenter>(session));
    _presenters.push_back(std::make_unique<PkPresenter>(session));
    // Reads no marks: it empties its queue in Present, or in Drop while there is no HUD.
    _presenters.push_back(std::make_unique<PopupsPresenter>(session));
    _presenters.push_back(std::make_unique<StatUpgradePresenter>(session));
    _presenters.push_back(std::make_unique<StatusStripPresenter>(session));
    _presenters.push_back(std::make_unique<LightningPresenter>(session));
    _presenters.push_back(std::make_unique<PlatesPresenter>(session));
    // Items.
    _presenters.push_back(std::make_unique<TalkPresenter>(session));
    _presenters.push_back(std::make_unique<LootPresenter>(session));
    // Social and events.
    _presenters.push_back(std::make_unique<DuelPresenter>(session));
    _presenters.push_back(std::make_unique<EventBannerPresenter>(session));
    _presenters.push_back(std::make_unique<PremiumPresenter>(session));
    _presenters.push_back(std::make_unique<BonusTimePresenter>(session));
    // Remembers the last pick-up count it showed, so the same instance has to live on from frame
    // to frame.
    _presenters.push_back(std::make_unique<QItemPresenter>(session));
    _presenters.push_back(std::make_unique<FriendMovePresenter>(session));
    _presenters.push_back(std::make_unique<PartyPresenter>(session));
    _presenters.push_back(std::make_unique<PetSkillsPresenter>(session));
    _presenters.push_back(std::make_unique<DrawLotsPresenter>(session));
    _presenters.push_back(std::make_unique<RidePresenter>(session));
    _presenters.push_back(std::make_unique<QuestsPresenter>(session));
    _presenters.push_back(std::make_unique<ChatPresenter>(session));
    _presenters.push_back(std::make_unique<WarPresenter>(session));
    _presenters.push_back(std::make_unique<InspectPresenter>(session));

    // Kept out of the list because its Present takes the marks alone, without a HUD. The session
    // is given the object itself, not ownership, which stays with the member here.
    _menus = std::make_unique<MenuPresenters>(session);
    session.Provide(*_menus);
}

// Defined here because the header only declares the presenter types, and the unique_ptr members
// need them complete to delete them.
Presenters::~Presenters() = default;

void Presenters::Present()
{
    GameHud* hud = _session.Hud.Get();
    if (!hud) {
        // Leaving before the marks are cleared is what lets them pile up: the first frame with a
        // HUD then draws everything marked until then.
        for (const auto& presenter : _presenters)
            presenter->Drop();
        return;
    }
    // Taken before drawing: a presenter that changes state marks the next frame, not this one.
    const ViewMarks changed = _session.Changed;
    // The copy above is untouched by this. Clearing after the loop instead would wipe marks that
    // presenters set while drawing.
    _session.Changed.Clear();
    // One part that cannot be drawn costs only itself: the others still draw, every frame.
    for (const auto& presenter : _presenters) {
        // The try sits inside the loop, so a throw ends one presenter's turn and the loop goes on
        // with the next.
        try {
            presenter->Present(*hud, changed);
        } catch (const std::exception& error) {
            Log::Error("[LIVE] drawing the HUD failed: {}", error.what());
        }
    }
    // The menu comes last but sees the same copy: a mark set by a HUD presenter in this frame
    // reaches it in the next.
    _menus->Present(changed);
}

} // namespace qel
