#pragma once

#include "base/Handle.h"

#include <string>

namespace qel {

class GameHud;
class MinimapCamera;
class SceneObject;
class SessionContext;

/// The session's side of the HUD: makes it when the character first stands in the world, hears its buttons
/// (whoever made it), pushes the whole state whenever the avatar is (re)built and keeps the per-frame parts
/// current.
class HudBinding {
public:
    /// The name plate's height above the feet until the avatar is measured.
    static constexpr float DefaultPlayerTop = 20;

    explicit HudBinding(SessionContext& session);

    /// Makes the HUD on the first call and subscribes to it; every call pushes the header, the bars and the
    /// name plate's height anew.
    void BindHud();
    /// The avatar was (re)built: pushes the whole state anew to the HUD, as BindHud does; nothing before the HUD
    /// exists, since the join makes it.
    void AvatarRebuilt();
    /// Hears the item quick slots of the session's HUD, also of one the session did not make; once per HUD.
    void BindItemSlots();
    /// An updater of the tick: hears a HUD that was handed to the session without a bind; nothing without a HUD.
    void UpdateHud();
    /// Ends what the session made for the HUD when the session ends: the HUD itself, unless someone else made it,
    /// the menu, whose screens read the session's state, and the minimap's camera.
    void Release();

    /// Draws the HUD again after the app comes back, should the system have hidden it meanwhile.
    void ShowHud() const;
    /// Closes the NPC talk panel, should one be open.
    void CloseTalk() const;
    /// The HUD's run switch; on without a HUD.
    bool RunOn() const;
    /// Whether the HUD's quest card is switched on (the HUD keeps the choice); off without a HUD.
    bool QuestCardOn() const;
    /// Switches the HUD's quest card on or off; nothing without a HUD.
    void SetQuestCardOn(bool on) const;

    float PlayerTop() const { return _playerTop; }
    /// What renders the minimap's picture round the avatar; none before the first avatar.
    MinimapCamera* Camera() const { return _minimapCamera.Get(); }

private:
    /// Subscribes to the HUD's controls unless this HUD is already heard.
    void Hear(GameHud& hud);
    void Subscribe(GameHud& hud);
    void OnMenuPressed(const std::string& id);
    /// The target frame: another player's menu.
    void OnTargetPressed();
    void OnRunToggled(bool run);

    SessionContext& _session;
    Handle<MinimapCamera> _minimapCamera;
    Handle<GameHud> _madeHud;
    /// The HUD whose buttons this binding hears.
    Handle<GameHud> _heard;
    /// The HUD whose item quick slots are heard.
    Handle<GameHud> _itemSlotsHud;
    Handle<SceneObject> _madeMenu;
    float _playerTop = DefaultPlayerTop;
};

} // namespace qel
