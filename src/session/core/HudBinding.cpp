/*
 * Connects the session to its HUD in both directions: session state is pushed to the screen, and
 * button signals are passed to the session part that handles them. BindHud is the main path and
 * may run many times: it makes a HUD if there is none, subscribes, then pushes everything that
 * depends on the avatar. The subscriptions are guarded by handles that remember which HUD was last
 * heard, so a repeated bind does not connect that HUD twice. Separate handles remember what was
 * made here, and Release destroys just that. UpdateHud covers a HUD that reached the session by
 * another way.
 */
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
#include "session/combat/AutoPotion.h"
#include "session/combat/DeathRevive.h"
#include "session/combat/MeleeLoop.h"
#include "session/combat/PkSwitch.h"
#include "session/combat/QuickSlots.h"
#include "session/combat/SkillUse.h"
#include "session/core/CharacterJoin.h"
#include "session/core/MapTravel.h"
#include "session/core/MinimapFeed.h"
#include "session/core/MovementSync.h"
#include "session/core/OwnAvatar.h"
#include "session/core/Stance.h"
#include "session/items/GroundLootTable.h"
#include "session/items/ItemUse.h"
#include "session/items/NpcDialogue.h"
#include "session/items/WalkPoint.h"
#include "session/social/Chat.h"
#include "session/social/Extras.h"
#include "session/social/Friends.h"
#include "session/social/PlayerMenu.h"
#include "session/social/Quests.h"
#include "session/social/Vehicle.h"
#include "view/hud/ActionBar.h"
#include "view/hud/GameHud.h"
#include "view/hud/InfoFrames.h"
#include "view/hud/MinimapCamera.h"
#include "view/hud/ModeButtons.h"
#include "view/hud/PlayerFrame.h"
#include "view/hud/TalkPanel.h"
#include "view/kit/NewsPanels.h"
#include "world/CrowActor.h"

#include <algorithm>

namespace qel {
namespace {

/// The top of everything drawn under the avatar; none without a renderer.
std::optional<float> RenderedTop(const SceneObject& avatar)
{
    // Stays empty until a renderer is found, so "nothing drawn" differs from a top at height 0 or
    // below it.
    std::optional<float> top;
    avatar.ForEachInChildren<Renderer>([&](const Renderer& renderer) {
        const float y = renderer.WorldBounds().Max.y;
        top = top ? std::max(*top, y) : y;
    });
    return top;
}

} // namespace

HudBinding::HudBinding(SessionContext& session) : _session(session) {}

// Safe to repeat: the part that makes things runs only while the session has no HUD, and
// everything after it is a refresh. The order matters, as the HUD must be in the session before
// BindItemSlots, which looks it up there.
void HudBinding::BindHud()
{
    if (LiveSession* live = _session.Object().Get<LiveSession>())
        live->Bind();
    GameHud* hud = _session.Hud.Get();
    if (!hud) {
        hud = &GameHud::Create();
        _session.Hud = *hud;
        // Set only on this path, so a HUD that was already in the session is never destroyed by
        // Release.
        _madeHud = *hud;
        // The menu comes with the first HUD; the host makes it, as the menu stands above the session.
        if (!_session.Menu) {
            // The session holds the menu as an interface. The cast finds the scene object behind
            // it, which Release needs to destroy it; a menu that is no Component leaves _madeMenu
            // empty and Release then leaves it alone.
            _session.Menu = _session.Host.MakeMenu(_session);
            if (auto* menu = dynamic_cast<Component*>(_session.Menu))
                _madeMenu = menu->Object();
        }
        // The line is rich text, so the name is escaped to keep characters in it from being read
        // as markup.
        hud->AddSystem("Welcome, " + RichText::Escape(_session.CharacterName) + ".");
        // The first map was entered before the HUD existed: its notice comes now, its label with the presenters.
        const MapTravel& travel = _session.Get<MapTravel>();
        // Cleared once shown, so that a HUD made later does not repeat the notice.
        if (!travel.PendingNotice().empty()) {
            hud->AddSystem(travel.PendingNotice());
            _session.Get<MapTravel>().ClearPendingNotice();
        }
    }
    Hear(*hud);
    BindItemSlots();
    // The PK switch, the own name's colour and the slots depend on the avatar, which may be new.
    _session.Get<PkSwitch>().RefreshPkToggleUi();
    _session.Get<PkSwitch>().RefreshOwnPkVisuals();
    _session.Get<QuickSlots>().RefreshSkillBar();
    const PlayerState& state = _session.State;
    const CharacterJoin& join = _session.Get<CharacterJoin>();
    // A join that ended before the gauges left the character's school and level unset: the frame shows what the
    // join read of them.
    const int32_t schoolIndex = state.School >= 0 ? state.School : join.School();
    const auto& schools = Progression::SchoolNames;
    // An index outside the table gives an empty school name instead of reading past its end; this
    // also covers a school that neither source knows, when the index is still negative.
    const std::string_view school =
        schoolIndex >= 0 && static_cast<size_t>(schoolIndex) < schools.size() ? schools[schoolIndex] : "";
    // The level comes from the state if positive, else from the join, and is at least 1. State 0
    // and join 12 show 12; 0 and 0 show 1.
    hud->Player().SetPlayer(_session.CharacterName, state.ClassIndex, school,
                            std::max(state.Level > 0 ? state.Level : join.Level(), 1));
    hud->Player().SetPremium(state.Premium);
    hud->Player().SetVumPointsPool(state.VumPointsPoolTotal, state.VumPointsPoolFound, state.VumPointsDropActive);
    // The presenters draw everything anew after this frame's tick.
    _session.Changed.MarkAll();
    _session.Get<Quests>().RefreshQuestCard();
    _session.Get<Friends>().RequestFriends();
    _session.Get<Extras>().FlushPendingSuryonAsk();
    if (SceneObject* avatar = _session.Actors.Avatar.Get()) {
        if (state.PremiumTier > 0)
            _session.Get<OwnAvatar>().RefreshPremiumAura();
        const auto top = RenderedTop(*avatar);
        // A height above the avatar's position, not a world height, so it stays right as the
        // avatar moves. With the rendered top at 31.5 and the position at 12 it is 31.5 - 12 + 1.5
        // = 21.
        _playerTop = top ? *top - avatar->Position().y + 1.5f : DefaultPlayerTop;
        hud->SetNameplateTarget(*avatar, _playerTop);
        _session.Get<Chat>().SetPlayerTop(_playerTop);
        // A camera that still exists is kept and only pointed at the current avatar, since a
        // rebuild may have replaced the one it followed.
        if (MinimapCamera* camera = _minimapCamera.Get())
            camera->Target = *avatar;
        else
            _minimapCamera = MinimapCamera::Create(*avatar, MinimapFeed::DefaultRange);
    }
}

void HudBinding::AvatarRebuilt()
{
    // Without this check BindHud would make the HUD here.
    if (_session.Hud)
        BindHud();
}

void HudBinding::BindItemSlots()
{
    GameHud* hud = _session.Hud.Get();
    // BindHud comes here on every avatar rebuild. Connecting again each time would make one press
    // use the item slot several times.
    if (!hud || _itemSlotsHud.Get() == hud)
        return;
    _itemSlotsHud = *hud;
    hud->ItemSlotPressed.Connect(_session.Owner(),
                                 [this](int slot) { _session.Get<ItemUse>().OnItemSlotPressed(slot); });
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

bool HudBinding::QuestCardOn() const
{
    GameHud* hud = _session.Hud.Get();
    return hud && hud->Info().QuestTrackerShown();
}

void HudBinding::SetQuestCardOn(bool on) const
{
    if (GameHud* hud = _session.Hud.Get())
        hud->Info().SetQuestTrackerShown(on);
}

void HudBinding::Release()
{
    // The session's menu pointer is cleared together with the object, because the button handlers
    // test that pointer before they use it.
    if (SceneObject* menu = _madeMenu.Get()) {
        menu->Destroy();
        _session.Menu = nullptr;
    }
    if (GameHud* hud = _madeHud.Get())
        hud->Object().Destroy();
    if (MinimapCamera* camera = _minimapCamera.Get())
        camera->Object().Destroy();
}

void HudBinding::Hear(GameHud& hud)
{
    // Also a HUD that the session did not make; once per HUD.
    if (_heard.Get() == &hud)
        return;
    // Only the latest HUD is remembered: a different one is subscribed to as well, and it then
    // takes this place.
    _heard = hud;
    Subscribe(hud);
}

void HudBinding::Subscribe(GameHud& hud)
{
    // The HUD may outlive the session; its buttons must then reach nothing.
    const Component& life = _session.Owner();
    // The menu is tested at the press, not at subscription, as it can be made later or be gone by
    // then.
    hud.PortraitPressed.Connect(life, [this] {
        if (_session.Menu)
            _session.Menu->Open(MenuTab::Character);
    });
    hud.WindowRequested.Connect(life, [this](MenuTab tab) {
        if (_session.Menu)
            _session.Menu->Open(tab);
    });
    hud.QBoxPressed.Connect(life, [this] { _session.Get<Quests>().OnQBoxPressed(); });
    hud.MenuPressed.Connect(life, [this](const std::string& id) { OnMenuPressed(id); });
    // Clearing the target also ends the attack, in that order.
    hud.TargetCleared.Connect(life, [this] {
        _session.Get<MeleeLoop>().SelectTarget(nullptr);
        _session.Get<MeleeLoop>().StopAttack();
    });
    hud.TargetPressed.Connect(life, [this] { OnTargetPressed(); });
    hud.SkillTrayCyclePressed.Connect(life, [this] { _session.Get<Stance>().CycleSkillTray(); });
    hud.RunToggled.Connect(life, [this](bool run) { OnRunToggled(run); });
    hud.StancePressed.Connect(life, [this] { _session.Get<Stance>().ToggleStance(); });
    hud.RidePressed.Connect(life, [this] { _session.Get<Vehicle>().ToggleVehicle(); });
    hud.ChatSend.Connect(life, [this](int channel, const std::string& to, const std::string& text) {
        _session.Get<Chat>().SendChat(channel, to, text);
    });
    hud.NpcInteractPressed.Connect(life, [this] { _session.Get<NpcDialogue>().TalkPressed(); });
    hud.LootPicked.Connect(life, [this](uint64_t key) { _session.Get<GroundLootTable>().OnLootPicked(key); });
    hud.LootTakeAll.Connect(life, [this] { _session.Get<GroundLootTable>().OnLootTakeAll(); });
    hud.LootPressed.Connect(life, [this] { _session.Get<GroundLootTable>().OnLootPressed(); });
    hud.MapWalkRequested.Connect(life, [this](Vec2 at) { _session.Get<WalkPoint>().WalkToMapPoint(at.x, at.y); });
    hud.AttackPressed.Connect(life, [this] { _session.Get<MeleeLoop>().OnAttackPressed(); });
    hud.SkillSlotPressed.Connect(life, [this](int slot) { _session.Get<SkillUse>().OnSkillPressed(slot); });
    // The button flips the HUD's own switch first; the session's switch follows the wish, or refuses it.
    hud.PkToggled.Connect(life, [this, &hud] { _session.Get<PkSwitch>().OnPkToggled(hud.PkOn); });
    hud.RevivePressed.Connect(life, [this] { _session.Get<DeathRevive>().RequestRevive(); });
}

void HudBinding::OnTargetPressed()
{
    CrowActor* target = _session.Target();
    // Opens for player characters only. Targets without a record, other kinds and the player's own
    // character are passed over.
    if (target && target->Info && target->Info->Kind == CrowKind::Pc && target->GlobId != _session.Actors.MyGaeaId)
        _session.Get<PlayerMenu>().OpenPlayerMenu(target);
}

// The first four ids are answered without the session menu, so they work even when there is none;
// the rest need it.
void HudBinding::OnMenuPressed(const std::string& id)
{
    if (id == "auto") {
        _session.Get<AutoPotion>().OpenAutoMenu();
        return;
    }
    if (id == "mail") {
        _session.Hud->AddSystem("Mail is at the post office NPC. The PC client never finished those packets.");
        return;
    }
    if (id == "lots") {
        _session.Get<Extras>().OpenDrawLots(-1);
        return;
    }
    if (id == "news") {
        NewsPanels::ShowNews(*_session.Hud->Object().Get<RectTransform>());
        return;
    }
    if (!_session.Menu)
        return;
    // An id not named here opens the Social tab.
    if (id == "bag")
        _session.Menu->Open(MenuTab::Inventory);
    else if (id == "quest")
        _session.Menu->Open(MenuTab::Quests);
    else if (id == "settings")
        _session.Menu->Open(MenuTab::Settings);
    else
        _session.Menu->Open(MenuTab::Social);
}

void HudBinding::OnRunToggled(bool run)
{
    // The switch means running while MovementSync takes walking, hence the negation. Movement and
    // speed are set even without an avatar; only the animation needs one.
    _session.Get<MovementSync>().SetWalking(!run);
    _session.Get<Vehicle>().ApplyMoveSpeed(run);
    if (SceneObject* avatar = _session.Actors.Avatar.Get()) {
        if (auto* animator = avatar->Get<CharacterAnimator>())
            animator->Running = run;
    }
}

// Cheap to run each frame, since Hear returns at once for a HUD it already knows. The item quick
// slots are not covered here; BindItemSlots subscribes to them.
void HudBinding::UpdateHud()
{
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    // A HUD handed to the session without a bind is heard from its first frame, as the presenters draw it.
    Hear(*hud);
}

} // namespace qel
