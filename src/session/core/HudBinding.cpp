#include "session/core/HudBinding.h"

#include "base/RichText.h"
#include "character/CharacterAnimator.h"
#include "combat/Progression.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "gamedata/GameData.h"
#include "session/LiveSession.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/SessionHost.h"
#include "session/combat/CombatTopics.h"
#include "session/core/MapTravel.h"
#include "session/core/MovementSync.h"
#include "session/core/Picking.h"
#include "session/core/Stance.h"
#include "session/items/ItemUse.h"
#include "session/items/NpcDialogue.h"
#include "session/social/Chat.h"
#include "session/social/Extras.h"
#include "session/social/Friends.h"
#include "session/social/PlayerMenu.h"
#include "session/social/Quests.h"
#include "session/social/Vehicle.h"
#include "ui/hud/ActionBar.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/Minimap.h"
#include "ui/hud/MinimapCamera.h"
#include "ui/hud/MinimapMap.h"
#include "ui/hud/ModeButtons.h"
#include "ui/hud/PlayerFrame.h"
#include "ui/hud/TalkPanel.h"
#include "ui/kit/NewsPanels.h"
#include "world/CrowActor.h"

#include <algorithm>

namespace qel {
namespace {

/// The top of everything drawn under the avatar; none without a renderer.
std::optional<float> RenderedTop(const SceneObject& avatar)
{
    std::optional<float> top;
    avatar.ForEachInChildren<Renderer>([&](const Renderer& renderer) {
        const float y = renderer.WorldBounds().Max.y;
        top = top ? std::max(*top, y) : y;
    });
    return top;
}

} // namespace

HudBinding::HudBinding(SessionContext& session) : _session(session), _minimap(session) {}

void HudBinding::BindHud()
{
    if (LiveSession* live = _session.Object().Get<LiveSession>())
        live->Bind();
    GameHud* hud = _session.Hud.Get();
    if (!hud) {
        hud = &GameHud::Create();
        _session.Hud = *hud;
        _madeHud = *hud;
        // The menu comes with the first HUD; the host makes it, as the menu stands above the session.
        if (!_session.Menu) {
            _session.Menu = _session.Host.MakeMenu(_session.State);
            if (auto* menu = dynamic_cast<Component*>(_session.Menu))
                _madeMenu = menu->Object();
        }
        Subscribe();
        hud->AddSystem("Welcome, " + RichText::Escape(_session.CharacterName) + ".");
        // The first map was entered before the HUD existed: its notice comes now, its label with the presenters.
        const MapTravel& travel = _session.Travel();
        if (!travel.PendingNotice().empty()) {
            hud->AddSystem(travel.PendingNotice());
            _session.Travel().ClearPendingNotice();
        }
    }
    // Also a HUD that the session did not make; once per HUD.
    _session.Use().BindHud();
    _session.Combat().RefreshHud();
    const PlayerState& state = _session.State;
    const auto& schools = Progression::SchoolNames;
    const std::string_view school =
        state.School >= 0 && static_cast<size_t>(state.School) < schools.size() ? schools[state.School] : "";
    hud->Player().SetPlayer(_session.CharacterName, state.ClassIndex, school, std::max(state.Level, 1));
    hud->Player().SetPremium(state.Premium);
    hud->Player().SetVumPointsPool(state.VumPointsPoolTotal, state.VumPointsPoolFound, state.VumPointsDropActive);
    _session.Ride().RefreshRideButton();
    hud->Modes().SetRide(state.VehicleActive);
    // The presenters draw everything anew after this frame's tick.
    _session.Changed.MarkAll();
    _session.Quest().RefreshQuestCard();
    _session.Get<Friends>().RequestFriends();
    _session.Get<Extras>().FlushPendingSuryonAsk();
    if (SceneObject* avatar = _session.Actors.Avatar.Get()) {
        const auto top = RenderedTop(*avatar);
        _playerTop = top ? *top - avatar->Position().y + 1.5f : DefaultPlayerTop;
        hud->SetNameplateTarget(*avatar, _playerTop);
        _session.Chats().SetPlayerTop(_playerTop);
        if (MinimapCamera* camera = _minimapCamera.Get())
            camera->Target = *avatar;
        else
            _minimapCamera = MinimapCamera::Create(*avatar, MinimapFeed::DefaultRange);
    }
}

void HudBinding::ShowHud() const
{
    if (GameHud* hud = _session.Hud.Get())
        if (Canvas* canvas = hud->Object().Get<Canvas>())
            canvas->SetEnabled(true);
}

void HudBinding::CloseTalk() const
{
    if (GameHud* hud = _session.Hud.Get())
        hud->Talk().HideTalk();
}

bool HudBinding::RunOn() const
{
    const GameHud* hud = _session.Hud.Get();
    return !hud || hud->RunOn;
}

void HudBinding::Release()
{
    if (SceneObject* menu = _madeMenu.Get()) {
        menu->Destroy();
        _session.Menu = nullptr;
    }
    if (GameHud* hud = _madeHud.Get())
        hud->Object().Destroy();
    if (MinimapCamera* camera = _minimapCamera.Get())
        camera->Object().Destroy();
}

void HudBinding::Subscribe()
{
    GameHud& hud = *_session.Hud;
    // The HUD may outlive the session; its buttons must then reach nothing.
    const Component& life = _session.Owner();
    hud.PortraitPressed.Connect(life, [this] {
        if (_session.Menu)
            _session.Menu->Open(MenuTab::Character);
    });
    hud.WindowRequested.Connect(life, [this](MenuTab tab) {
        if (_session.Menu)
            _session.Menu->Open(tab);
    });
    hud.QBoxPressed.Connect(life, [this] { _session.Quest().OnQBoxPressed(); });
    hud.MenuPressed.Connect(life, [this](const std::string& id) { OnMenuPressed(id); });
    hud.TargetCleared.Connect(life, [this] {
        _session.Combat().Melee.SelectTarget(nullptr);
        _session.Combat().Melee.StopAttack();
    });
    hud.TargetPressed.Connect(life, [this] { OnTargetPressed(); });
    hud.SkillTrayCyclePressed.Connect(life, [this] { _session.Posture().CycleSkillTray(); });
    hud.RunToggled.Connect(life, [this](bool run) { OnRunToggled(run); });
    hud.StancePressed.Connect(life, [this] { _session.Posture().ToggleStance(); });
    hud.RidePressed.Connect(life, [this] { _session.Ride().ToggleVehicle(); });
    hud.ChatSend.Connect(life, [this](int channel, const std::string& to, const std::string& text) {
        _session.Chats().SendChat(channel, to, text);
    });
    _session.Combat().BindHud(hud);
}

void HudBinding::OnTargetPressed()
{
    CrowActor* target = _session.Target();
    if (target && target->Info && target->Info->Kind == CrowKind::Pc && target->GlobId != _session.Actors.MyGaeaId)
        _session.PlayerActions().OpenPlayerMenu(target);
}

void HudBinding::OnMenuPressed(const std::string& id)
{
    if (id == "mail") {
        _session.Hud->AddSystem("Mail is not available.");
        return;
    }
    if (id == "lots") {
        _session.Extra().OpenDrawLots(-1);
        return;
    }
    if (id == "news") {
        NewsPanels::ShowNews(*_session.Hud->Object().Get<RectTransform>());
        return;
    }
    if (!_session.Menu)
        return;
    if (id == "bag")
        _session.Menu->Open(MenuTab::Inventory);
    else if (id == "quest")
        _session.Menu->Open(MenuTab::Quests);
    else if (id == "settings")
        _session.Menu->Open(MenuTab::Settings);
    else if (id != "auto")
        _session.Menu->Open(MenuTab::Social);
}

void HudBinding::OnRunToggled(bool run)
{
    _session.Movement().SetWalking(!run);
    _session.Ride().ApplyMoveSpeed(run);
    if (SceneObject* avatar = _session.Actors.Avatar.Get()) {
        if (auto* animator = avatar->Get<CharacterAnimator>())
            animator->Running = run;
    }
}

void HudBinding::UpdateHud()
{
    GameHud* hud = _session.Hud.Get();
    const SceneObject* avatar = _session.Actors.Avatar.Get();
    if (!hud || !avatar)
        return;
    // The NPC windows first: which NPC the talk button offers, then those left out of reach.
    _session.Talk().UpdateNearby();
    _session.Talk().CloseNpcWindowsOutOfReach();
    Minimap& minimap = hud->Mini();
    minimap.SetMinimapCenter(avatar->Position(), avatar->Forward());
    // A drawn minimap replaces the camera's picture.
    if (MinimapCamera* camera = _minimapCamera.Get())
        camera->SetEnabled(!minimap.HasMinimapMap());
    if (const CrowActor* target = _session.Target()) {
        const bool goneDead = target->Dead && target->Info && target->Info->Kind != CrowKind::Npc;
        const Vec3 d = target->Object().Position() - avatar->Position();
        if (goneDead || LengthSquared(d) > TargetRange * TargetRange)
            _session.SelectTarget(nullptr);
    }
    _session.Pick().UpdateSelectRing();
    _session.Pick().HandleTap();
    if (_minimap.Refresh()) {
        const float range = minimap.MinimapRange(MinimapFeed::DefaultRange);
        std::vector<Minimap::Blip> blips;
        blips.reserve(_minimap.Blips().size());
        for (const MinimapFeed::Blip& blip : _minimap.Blips())
            blips.push_back({blip.Offset, blip.Tint});
        std::vector<Minimap::PartyMarker> markers;
        markers.reserve(_minimap.Markers().size());
        for (const MinimapFeed::Marker& marker : _minimap.Markers())
            markers.push_back({marker.World, marker.Label, marker.Leader});
        minimap.SetMinimapBlips(blips, range);
        minimap.SetPartyMapMarkers(markers, avatar->Position(), range);
    }
    _session.Combat().Plates.UpdatePlates();
}

} // namespace qel
