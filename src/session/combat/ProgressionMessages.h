#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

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
    /// A level-up while the text of the one before still floats (several from one kill) stands this many layout
    /// units above it, so that each reads on its own line.
    static constexpr float LevelUpStep = 40;
    static constexpr float LevelUpTextLife = 1.2f;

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
    /// The level-up texts still floating: when each was shown (unscaled time) and how many steps up it stands.
    std::vector<std::pair<float, int>> _levelUpTexts;
};

} // namespace qel
