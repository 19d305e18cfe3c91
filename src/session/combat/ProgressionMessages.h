#pragma once

#include <cstdint>
#include <span>
#include <utility>

namespace qel {

class CombatState;
class QuickSlots;
class SessionContext;
class StatusUpkeep;
struct LearnedSkill;
struct ReqLearnSkillFbMsg;
struct ReqLevelUpFbMsg;
struct ReqSkillUpFbMsg;
struct ReqStatsUpFbMsg;
struct ReqStatsUpModernFbMsg;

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

    /// Whether the stat window was asked to close since the last call (after several stats were raised).
    bool TakeStatUpgradeClose() { return std::exchange(_closeStatUpgrade, false); }

private:
    void OnLevelUpFb(const ReqLevelUpFbMsg& msg);
    void OnLearnSkillFb(const ReqLearnSkillFbMsg& msg);
    void OnSkillUpFb(const ReqSkillUpFbMsg& msg);
    void OnStatsUpFb(const ReqStatsUpFbMsg& msg);
    void OnStatsUpModernFb(const ReqStatsUpModernFbMsg& msg);

    SessionContext& _session;
    CombatState& _combat;
    StatusUpkeep& _status;
    QuickSlots& _quick;
    bool _closeStatUpgrade = false;
};

} // namespace qel
