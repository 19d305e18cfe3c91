#pragma once

#include "session/View.h"
#include "session/present/MenuPresenter.h"
#include "session/present/SkillsMenuView.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class SessionContext;
struct CombatRatings;
struct LearnedSkill;
struct PlayerState;
struct SkillInfo;

/// The Skills tab's model: the class's tree in four categories with each skill's need and whether it may be
/// raised now, the description of the skill the screen picked, and the skill quick slots.
class SkillsMenuPresenter : public MenuPresenter {
public:
    /// The words that name a class's four categories, by class index.
    static const std::array<std::string_view, 16> SkillTabKeys;

    explicit SkillsMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::Skills; }
    View Marked() const override { return View::MenuSkills; }
    /// The needs compare against the stats and the worn gear's, the level and the gold.
    bool Follows(const ViewMarks& changed) const override;
    void Present(MenuPort& menu) override;

    /// The main id of the first category of a class's tree; the others follow it.
    static int SkillMidBegin(int classIndex);
    /// The skills of one category of a class, by grade then sub id: those of the era's cap that the class may
    /// learn, and those shown only once learned when they are.
    static std::vector<const SkillInfo*> Tree(const PlayerState& state, int classIndex, int category);
    /// Whether the player meets every need of one step (the index of the next level).
    static bool MeetsLearnStep(const SkillInfo& skill, int step, const PlayerState& state,
                               const CombatRatings* ratings);
    /// Whether a row's "+" is active: the next level exists and its needs are met, or, for a skill not yet
    /// learned, it has a price the player can pay.
    static bool CanRaiseTreeSkill(const SkillInfo* skill, const LearnedSkill* learned, const PlayerState& state,
                                  const CombatRatings* ratings);
    /// "Point Needed: 3", "Need Lv.12 · SP 2", "Max Level", with "Lv. 2 / 9   " in front once learned.
    static std::string NeedLine(const SkillInfo& skill, const LearnedSkill* learned);
    /// The question before learning or raising: title and body; none for an unlearned skill without a price.
    struct Question {
        std::string Title;
        std::string Body;
    };
    static std::optional<Question> RaiseQuestion(const SkillInfo& skill, const LearnedSkill* learned);
    /// The gold the skill shop asks for a skill; none for a skill it does not sell.
    static std::optional<uint32_t> Price(const SkillInfo& skill);

private:
    SessionContext& _session;
};

} // namespace qel
