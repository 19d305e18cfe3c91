#pragma once

namespace qel {

struct CrowInfo;
struct ItemInfo;
struct SkillInfo;

/// How close the avatar must come to swing at a target or to cast a skill at it, by the client's measure and by
/// the server's (which sees the avatar where it last reported it, and is given more slack). World units.
class CombatReach {
public:
    static constexpr float PlayerBodyRadius = 4;
    /// The body reach assumed for a target without a record.
    static constexpr float UnknownBodyReach = 8;
    static constexpr float BareHandRange = 4;
    /// Radius of the automatic foe pick of the attack button.
    static constexpr float AttackAutoPickRange = 200;
    /// Added to the melee reach for the server's check.
    static constexpr float ServerAttackSlack = 5;

    /// Weapon range (the right hand's, else bare hands) + both bodies + 2.
    static float AttackReach(const ItemInfo* rightHand, const CrowInfo* target);
    /// The skill's target range, plus the weapon's for attack skills; at least 1, and 1 for none.
    static float SkillTarRange(const SkillInfo* skill, const ItemInfo* rightHand);
    static float SkillClientReach(const SkillInfo* skill, const ItemInfo* rightHand);
    static float SkillServerReach(const SkillInfo* skill, const ItemInfo* rightHand, const CrowInfo* target);
    /// How far a skill press looks for a foe when none is selected.
    static float SkillPickRange(const SkillInfo* skill, const ItemInfo* rightHand);

private:
    static float BodyReach(const CrowInfo* target);
};

} // namespace qel
