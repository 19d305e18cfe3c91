#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qel {

struct LearnedSkill;
struct PlayerState;
struct SkillInfo;
class WornTable;

/// The player's progression: the checks made before asking the server to raise a skill or stats, and how its
/// answers change the player's state. The server decides; these only spare it hopeless requests.
class Progression {
public:
    static constexpr int StatCount = 6;
    /// Skill levels are indexes 0..8.
    static constexpr int HighestLevelIndex = 8;

    /// Why learning failed, by the server's result code; index 0 is unused.
    static constexpr std::array<std::string_view, 6> LearnText = {
        "",
        "it's already at its highest level",
        "your level or stats aren't high enough yet",
        "your class can't learn it",
        "your alignment doesn't allow it",
        "you already know it",
    };
    /// Why an upgrade failed, by the server's result code; index 0 is unused.
    static constexpr std::array<std::string_view, 6> SkillLearnText = {
        "",
        "already at its highest level",
        "requirements not met",
        "not for your class",
        "wrong alignment",
        "already learned",
    };
    /// The short names of the six stats in messages; indexes 2 and 4 both read "Int".
    static constexpr std::array<std::string_view, StatCount> StatLabels = {"Pow", "Vit", "Int", "Dex", "Int", "Stm"};
    static constexpr std::array<std::string_view, 3> SchoolNames = {"Sacred Gate", "Mystic Peak", "Phoenix"};

    /// The line that refuses raising a learned skill one level, or none when the request may go out.
    static std::optional<std::string> UpgradeRefusal(const LearnedSkill& skill, const PlayerState& player,
                                                     const WornTable* worn);
    /// Whether several stats may be raised at once: six amounts, none negative, some, and no more than the free
    /// points.
    static bool CanRaiseStats(std::span<const int32_t> amounts, int32_t freePoints);

    /// The refusal line of a learning result other than 0.
    static std::string LearnRefusalLine(int32_t result, const SkillInfo* skill);
    static std::string LearnedLine(const SkillInfo* skill);
    /// The refusal line of an upgrade result other than 0.
    static std::string UpgradeRefusalLine(int32_t result);
    static std::string AppliedStatsLine(int32_t sum);
    static std::string_view SchoolName(int32_t school);

    /// A new level from the server: the surplus experience carries over when the level rises, the gauges fill
    /// and the free points are the server's.
    static void ApplyLevelUp(PlayerState& player, int32_t level, int32_t statPoints, int32_t skillPoints);
    /// A skill learned at level 0, unless the table lacks it or it is known already. True when it was added.
    static bool ApplyLearned(PlayerState& player, const SkillInfo* skill);
    struct SkillUp {
        /// The skill's record; null when the table lacks it.
        const SkillInfo* Skill = nullptr;
        /// The skill was not learned and is added here.
        bool Added = false;
    };
    /// The skill's new level index, adding the skill when it was not known and the table has it.
    static SkillUp ApplySkillUp(PlayerState& player, uint32_t skillId, int32_t level);
    /// Adds the server's amounts to the stats and takes its count of free points; gives the sum applied.
    static int32_t ApplyStatsRaised(PlayerState& player, std::span<const uint16_t, StatCount> amounts,
                                    int32_t freePoints);
};

} // namespace qel
