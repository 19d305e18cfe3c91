#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qel {

struct CombatRatings;
struct LearnedSkill;
struct PlayerState;
struct SkillInfo;

/// The description of a skill beside the skill tree: rank and element, action and kind, usable weapons,
/// consumption and reuse delay, what the next level (or learning) needs with each unmet need in red, the
/// effects in green and the skill's own text. Captions come from the UI words where the data has them.
class SkillDetail {
public:
    static constexpr std::string_view White = "#FFFFFF";
    static constexpr std::string_view Green = "#00F100";
    static constexpr std::string_view Red = "#FF2020";

    /// What the requirement block compares against: the player's state and ratings (null without stats).
    struct Player {
        const PlayerState& State;
        const CombatRatings* Ratings = nullptr;
    };

    /// The whole text, lines joined with "\n"; "No description." without a skill. `learned` is the player's
    /// record of the skill, or null; its level picks the level row.
    static std::string SkillDetailPcText(const SkillInfo* skill, const LearnedSkill* learned, const Player& player);
    /// Appends what the next level, or learning the skill, requires.
    static void AppendSkillReqLearn(std::vector<std::string>& lines, const SkillInfo& skill,
                                    const LearnedSkill* learned, const Player& player);

    /// Entry `index` of the UI words `id`, trimmed; `fallback` when missing, empty or white space.
    static std::string Gw(std::string_view id, int index, std::string_view fallback);
    /// "<color=" hex ">" text "</color>".
    static std::string Col(std::string_view hex, std::string_view text);
    /// White when met, red when not.
    static std::string ReqLine(std::string_view text, bool ok);

    static std::string StatReqLabel(int stat);
    static std::string ElementName(int element);
    static std::string_view ActionName(int action);
    static std::string_view RoleName(int role);
    static std::string_view ApplyName(int apply);
    /// The name and display scale (1, or 100 for percentages) of a basic effect kind and of an impact add-on.
    static std::pair<std::string, float> SkillTypeMeta(int kind);
    static std::pair<std::string, float> ImpactAddonMeta(int kind);

    /// An integer when within 0.0001 of one, else up to two decimals: "2.5", "3".
    static std::string FmtNum(float value);
    static std::string FormatSkillBasicEffect(int kind, float value, float life, bool passive);
    static std::string FormatImpactAddonEffect(int kind, float value, float life, bool passive);
    /// "name: +5%, Duration: 12second".
    static std::string FormatEffectLine(std::string_view name, float shown, bool percent, float life);
};

} // namespace qel
