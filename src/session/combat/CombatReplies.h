#pragma once

#include "base/Color.h"

#include <cstdint>
#include <string>

namespace qel {

class CombatState;
class CrowActor;
class DeathRevive;
class MeleeLoop;
class SessionContext;
struct ActionBrdMsg;
struct AttackAvoidBrdMsg;
struct AttackAvoidMsg;
struct AttackDamageBrdMsg;
struct AttackDamageMsg;
struct CrowAttackMsg;
struct CrowAvoidMsg;
struct CrowDamageMsg;
struct CrowSkillMsg;
struct ReqSkillFbMsg;
struct SkillFactBrdMsg;

/// The server's answers to swings and skills, and monsters' attacks on the player: actors' HP, hit reactions,
/// deaths, floating numbers, the target frame and the player's HP bar. Each answer for the swing target counts
/// the swing as answered; a melee answer without damage tightens the melee reach.
class CombatReplies {
public:
    CombatReplies(SessionContext& session, CombatState& combat, MeleeLoop& melee, DeathRevive& death);

    static const Color DamageOut, DamageCrit, DamageIn, MissColor, HealColor;
    /// Others' hits on others.
    static const Color OthersHit;
    static constexpr uint32_t DamageShock = 1;
    static constexpr uint32_t DamageCritical = 2;
    static constexpr uint32_t DamageCrushing = 4;
    static constexpr int32_t GlatFalling = 11;
    static constexpr int32_t GlatDie = 12;
    /// Where the player's numbers appear, above the feet.
    static constexpr float PlayerHead = 18;

private:
    void OnAttackDamage(const AttackDamageMsg& msg);
    void OnAttackAvoid(const AttackAvoidMsg& msg);
    void OnSkillFactBrd(const SkillFactBrdMsg& msg);
    void OnCrowAttack(const CrowAttackMsg& msg);
    void OnCrowAvoid(const CrowAvoidMsg& msg);
    void OnCrowDamage(const CrowDamageMsg& msg);
    void OnCrowSkill(const CrowSkillMsg& msg);
    void OnActionBrd(const ActionBrdMsg& msg);
    void OnSkillFb(const ReqSkillFbMsg& msg);
    void OnAttackDamageBrd(const AttackDamageBrdMsg& msg);
    void OnAttackAvoidBrd(const AttackAvoidBrdMsg& msg);

    void ShowOver(const CrowActor& actor, std::string text, Color color, float size, bool critical) const;
    void ShowOverPlayer(std::string text, Color color, float size) const;
    void RefreshTargetFrame(const CrowActor& actor) const;
    void SetPlayerHp(int64_t hp);

    SessionContext& _session;
    CombatState& _combat;
    MeleeLoop& _melee;
    DeathRevive& _death;
};

} // namespace qel
