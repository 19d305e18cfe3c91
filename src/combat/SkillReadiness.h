#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

struct ItemInfo;
struct PlayerState;
struct SkillInfo;
struct SkillLevel;
class StatusModel;

/// Whether the player can use a skill now: its costs, ammunition and target needs, and the refusals of a press.
class SkillReadiness {
public:
    /// The server's words for a refused skill, by result code; code 0 is success.
    static constexpr std::array<std::string_view, 14> SkillCheckText = {
        "",
        "not learned",
        "still cooling down",
        "needs a different weapon",
        "needs arrows",
        "needs charms",
        "not enough HP",
        "not enough MP",
        "not enough SP",
        "not enough EXP",
        "needs a rebirth",
        "not enough CP",
        "needs bullets",
        "skills are prohibited",
    };
    static constexpr int SkillCheckNotRebirth = 10;
    static constexpr int SkillCheckProhibited = 13;

    /// The words for a result code; "failed (N)" outside the table.
    static std::string CheckText(int32_t result);

    /// The first cost the player cannot pay: HP must stay above the cost, MP and CP must reach it. SP is
    /// left to the server.
    static std::optional<std::string_view> SkillCostShort(const SkillLevel& row, const PlayerState& player);
    /// The ammunition a skill needs that the left hand lacks; `leftHand` is null when the hand is empty.
    static std::optional<std::string_view> MissingAmmo(const SkillLevel& row, const ItemInfo* leftHand);
    /// An attack skill that needs a foe to aim at.
    static bool NeedsEnemyTarget(const SkillInfo* skill);
    /// A friendly skill that is aimed at someone.
    static bool NeedsOurTarget(const SkillInfo& skill);
    static bool CanTargetSelfAsAlly(const SkillInfo& skill);

    /// What a press of a skill must know besides the skill.
    struct Press {
        const PlayerState& Player;
        const StatusModel& Status;
        bool MapPeace = false;
        /// Seconds of cool-down left.
        float CooldownLeft = 0;
    };
    /// The system line that refuses a press, in the order the player should hear about it; none when the skill
    /// may be used.
    static std::optional<std::string> PressRefusal(const SkillInfo& skill, const Press& press);
};

} // namespace qel
