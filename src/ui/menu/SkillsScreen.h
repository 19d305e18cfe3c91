#pragma once

#include "ui/menu/MenuScreen.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class GameMenu;
struct CombatRatings;
struct LearnedSkill;
struct PlayerState;
struct SkillInfo;

/// The skill tree of the player's class in four categories, what the next level of each skill needs, the
/// selected skill's full text, and the strip of the server's 40 skill quick slots (four trays of ten) where
/// the selected learned skill is put.
class SkillsScreen : public MenuScreen {
public:
    /// The words that name a class's four categories, by class index.
    static const std::array<std::string_view, 16> SkillTabKeys;
    static constexpr std::array<std::string_view, 4> DefaultCategories = {"POW", "DEX", "INT", "Etc"};

    explicit SkillsScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;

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

    int Category() const { return _category; }
    int TrayPage() const { return _trayPage; }

private:
    /// The "+" of a row: asks first, then raises a learned skill or buys an unlearned one through the session,
    /// whose own checks say why not.
    void RaiseTreeSkill(const SkillInfo& skill);
    void BuildQuickSkillStrip(RectTransform& content, float topY);
    void Reshow();

    GameMenu& _menu;
    int _category = 0;
    const SkillInfo* _selectedTree = nullptr;
    std::optional<uint32_t> _selectedLearned;
    float _scrollY = 0;
    int _trayPage = 0;
};

} // namespace qel
