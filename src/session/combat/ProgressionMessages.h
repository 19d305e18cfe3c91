#pragma once

#include "base/Bytes.h"

#include <cstdint>
#include <span>

namespace qel {

class CombatState;
class QuickSlots;
class SessionContext;
class StatusUpkeep;
struct LearnedSkill;

/// The character's progression on the wire: the own level-up, learning a skill, raising a skill one level and
/// spending stat points one at a time or several at once. The requests change nothing locally; the answers do.
class ProgressionMessages {
public:
    ProgressionMessages(SessionContext& session, CombatState& combat, StatusUpkeep& status, QuickSlots& quick);

    /// Height of the level-up text above the avatar, its size and colour.
    static constexpr float LevelUpHeight = 22;
    static constexpr float LevelUpTextSize = 26;

    /// Checks the skill's next level and asks for it, or says why not.
    void UpgradeSkill(const LearnedSkill& skill);
    /// One point into stat 0..5, while there are free points.
    void RaiseStat(int32_t statIndex);
    /// Several stats in one request: six amounts, none negative, some, within the free points.
    void RaiseStatsModern(std::span<const int32_t> amounts);

    void OnLevelUpFb(ByteSpan message);
    void OnLearnSkillFb(ByteSpan message);
    void OnSkillUpFb(ByteSpan message);
    void OnStatsUpFb(ByteSpan message);
    void OnStatsUpModernFb(ByteSpan message);

private:
    void Send(int32_t type, Bytes body) const;
    void PointsChanged() const;

    SessionContext& _session;
    CombatState& _combat;
    StatusUpkeep& _status;
    QuickSlots& _quick;
};

} // namespace qel
