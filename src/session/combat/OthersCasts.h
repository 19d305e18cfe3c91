#pragma once

namespace qel {

class CombatState;
class SessionContext;
class SkillEffects;
struct ReqSkillBrdMsg;

/// Another player's skill use as the field server broadcasts it: the caster stops, turns to what it aims at,
/// draws its weapons and plays the skill's clip, and the skill's effects play against the actors it names unless
/// the player hides other players' skill effects. Damage and states come in their own messages.
class OthersCasts {
public:
    OthersCasts(SessionContext& session, CombatState& combat, SkillEffects& effects);

private:
    void OnReqSkillBrd(const ReqSkillBrdMsg& msg);

    SessionContext& _session;
    CombatState& _combat;
    SkillEffects& _effects;
};

} // namespace qel
