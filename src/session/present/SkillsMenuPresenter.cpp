/*
 * Builds the Skills screen: a skill tree for each category, the picked skill's detail and the
 * quick slots. Tree selects and orders the skills, NeedLine words the next step, and
 * CanRaiseTreeSkill decides whether that step is open. Learned levels are stored from zero, so
 * Level + 1 is both the level shown to the player and the index of the next step's costs.
 * RaiseQuestion words the confirmation from the same costs but does not check whether the player
 * can pay them.
 */
#include "session/present/SkillsMenuPresenter.h"

#include "base/NumberFormat.h"
#include "base/Text.h"
#include "gamedata/GameData.h"
#include "gamedata/SkillInfo.h"
#include "model/CombatRatings.h"
#include "model/PlayerState.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "view/tooltip/SkillDetail.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {

namespace {

// The first MainId of classes 1 to 15, stored from index 0; class 0 is handled in SkillMidBegin.
// Tree adds the category, so class 2 in category 1 looks for MainId 8 + 1 = 9.
constexpr std::array<int, 15> MidBegins = {4, 8, 12, 30, 30, 0, 4, 8, 12, 36, 36, 43, 43, 56, 56};

// Keeps a step inside the per-level tables, so that a step past the last level reads the last
// entry.
int StepIndex(int step)
{
    return std::clamp(step, 0, SkillInfo::Levels - 1);
}

std::string_view Plural(int n)
{
    return n == 1 ? "" : "s";
}

// Ratings whose stats are all zero count as absent, the same as a null pointer.
bool HasStats(const CombatRatings* ratings)
{
    return ratings && std::ranges::any_of(ratings->Stats, [](int32_t s) { return s != 0; });
}

} // namespace

// One key for each class index from 0 to 15. Present clamps the player's class to that range
// before it indexes here.
const std::array<std::string_view, 16> SkillsMenuPresenter::SkillTabKeys = {
    "SKILL_TAB_TITLE_FIGHTER",   "SKILL_TAB_TITLE_ARMS",      "SKILL_TAB_TITLE_ARCHER",    "SKILL_TAB_TITLE_SPIRIT",
    "SKILL_TAB_TITLE_EXTREME_M", "SKILL_TAB_TITLE_EXTREME_W", "SKILL_TAB_TITLE_FIGHTER",   "SKILL_TAB_TITLE_ARMS",
    "SKILL_TAB_TITLE_ARCHER",    "SKILL_TAB_TITLE_SPIRIT",    "SKILL_TAB_TITLE_SCIENTIST", "SKILL_TAB_TITLE_SCIENTIST",
    "SKILL_TAB_TITLE_ASSASSIN",  "SKILL_TAB_TITLE_ASSASSIN",  "SKILL_TAB_TITLE_TRICKER",   "SKILL_TAB_TITLE_TRICKER",
};

// An empty result means the skill has no purchase entry, which is not the same as a price of 0:
// the former cannot be learned for gold, the latter costs none.
std::optional<uint32_t> SkillsMenuPresenter::Price(const SkillInfo& skill)
{
    const auto& prices = GameData::SkillPurchases();
    const auto found = prices.find(skill.Id());
    return found == prices.end() ? std::nullopt : std::optional(found->second);
}

int SkillsMenuPresenter::SkillMidBegin(int classIndex)
{
    return classIndex >= 1 && classIndex <= 15 ? MidBegins[static_cast<size_t>(classIndex - 1)] : 0;
}

std::vector<const SkillInfo*> SkillsMenuPresenter::Tree(const PlayerState& state, int classIndex, int category)
{
    std::vector<const SkillInfo*> tree;
    const SkillTable::Map* skills = GameData::Skills();
    if (!skills)
        return tree;
    const int mid = SkillMidBegin(classIndex) + std::clamp(category, 0, 3);
    for (const auto& [id, skill] : *skills) {
        // LearnClass is a bit mask by class: class 3 tests bit 3, and all bits set admits any
        // class. The & 31 keeps the shift within the mask's 32 bits.
        const bool classFits = skill.LearnClass == 0xFFFFFFFF || (skill.LearnClass >> (classIndex & 31) & 1) != 0;
        // A skill flagged LearnView stays hidden until the player has learned it.
        if (skill.MainId == mid && skill.IsClassicCapSkill() && classFits &&
            (!skill.LearnView || state.FindSkill(skill.Id())))
            tree.push_back(&skill);
    }
    // Grade first, then SubId. The order also decides the default pick, as Present falls back to
    // the first skill of the tree.
    std::ranges::sort(tree, [](const SkillInfo* a, const SkillInfo* b) {
        return std::pair(a->Grade, a->SubId) < std::pair(b->Grade, b->SubId);
    });
    return tree;
}

bool SkillsMenuPresenter::MeetsLearnStep(const SkillInfo& skill, int step, const PlayerState& state,
                                         const CombatRatings* ratings)
{
    const auto s = static_cast<size_t>(StepIndex(step));
    if (skill.LearnLevels[s] > 0 && state.Level < skill.LearnLevels[s])
        return false;
    if (state.SkillPoints < skill.LearnSkp[s])
        return false;
    // Without usable stats the stat needs are passed over, so missing ratings do not lock the
    // tree.
    if (HasStats(ratings))
        for (size_t e = 0; e < 6; ++e)
            if (skill.LearnStats[s][e] != 0 && skill.LearnStats[s][e] > ratings->Stats[e])
                return false;
    // 0 and all bits set both mean that no earlier skill is required.
    if (skill.LearnSkill != 0 && skill.LearnSkill != 0xFFFFFFFF) {
        const LearnedSkill* before = state.FindSkill(skill.LearnSkill);
        if (!before || before->Level < skill.LearnSkillLevel[s])
            return false;
    }
    return true;
}

bool SkillsMenuPresenter::CanRaiseTreeSkill(const SkillInfo* skill, const LearnedSkill* learned,
                                            const PlayerState& state, const CombatRatings* ratings)
{
    if (!skill)
        return false;
    int step = 0;
    if (learned) {
        // With a MaxLevel of 5, a stored level of 3 leads to step 4, which is allowed, and a
        // stored level of 4 to step 5, which is refused. The other bound keeps the step within the
        // tables.
        step = learned->Level + 1;
        if (step > SkillInfo::Levels - 1 || step >= skill->MaxLevel)
            return false;
    } else {
        // Gold matters only for the first learning: a skill without a price cannot be learned
        // here, while raising a learned one does not look at the purse.
        const std::optional<uint32_t> price = Price(*skill);
        if (!price || state.Money < static_cast<int64_t>(*price))
            return false;
    }
    return MeetsLearnStep(*skill, step, state, ratings);
}

// A skill stored at level 2 with a MaxLevel of 10 starts "Lv. 3 / 10" and shows the needs of step
// 3. One not yet learned shows the needs of step 0 alone.
std::string SkillsMenuPresenter::NeedLine(const SkillInfo& skill, const LearnedSkill* learned)
{
    std::string need;
    if (learned && learned->Level + 1 >= skill.MaxLevel) {
        need = "Max Level";
    } else {
        const auto s = static_cast<size_t>(StepIndex(learned ? learned->Level + 1 : 0));
        need = skill.LearnLevels[s] < 1 ? fmt::format("Point Needed: {}", skill.LearnSkp[s])
                                        : fmt::format("Need Lv.{} · SP {}", skill.LearnLevels[s], skill.LearnSkp[s]);
    }
    return learned ? fmt::format("Lv. {} / {}   {}", learned->Level + 1, skill.MaxLevel, need) : need;
}

std::optional<SkillsMenuPresenter::Question> SkillsMenuPresenter::RaiseQuestion(const SkillInfo& skill,
                                                                                const LearnedSkill* learned)
{
    if (learned) {
        const int pts = skill.LearnSkp[static_cast<size_t>(StepIndex(learned->Level + 1))];
        // Level + 2 is the target as the player counts: a stored level of 2 is shown as 3, so the
        // question names Lv 4.
        std::string body = fmt::format("Do you want to upgrade {} to Lv {}?", skill.Name(), learned->Level + 2);
        if (pts >= 1)
            body += fmt::format("\nCost: {} skill point{}.", pts, Plural(pts));
        return Question{"Upgrade skill", std::move(body)};
    }
    const std::optional<uint32_t> price = Price(skill);
    // No price means there is nothing to ask, so callers must handle the empty result.
    if (!price)
        return std::nullopt;
    const int pts = skill.LearnSkp[0];
    // Stays empty when the skill costs neither gold nor points, and the question then has no cost
    // line.
    std::string cost;
    if (pts > 0 && *price != 0)
        cost = fmt::format("{} gold and {} skill point{}", FormatGrouped(*price), pts, Plural(pts));
    else if (*price != 0)
        cost = fmt::format("{} gold", FormatGrouped(*price));
    else if (pts > 0)
        cost = fmt::format("{} skill point{}", pts, Plural(pts));
    std::string body = "Do you want to learn " + skill.Name() + "?";
    if (!cost.empty())
        body += "\nCost: " + cost + ".";
    return Question{"Learn skill", std::move(body)};
}

bool SkillsMenuPresenter::Follows(const ViewMarks& changed) const
{
    // The worn gear adds to the stats that the needs compare against; a skill sold for gold weighs the purse.
    return changed.Has(View::MenuSkills) || changed.Has(View::MenuCharacter) || changed.Has(View::Purse);
}

void SkillsMenuPresenter::Present(MenuPort& menu)
{
    SkillsMenuView* view = menu.ScreenView<SkillsMenuView>();
    if (!view)
        return;
    const PlayerState& state = _session.State;
    const int classIndex = std::clamp(state.ClassIndex, 0, 15);
    SkillsMenuModel model{.Live = true};

    // Words that are missing or blank leave the model's own label in place, and the smaller of the
    // two sizes bounds the loop.
    const std::vector<std::string> words = GameData::GameWords(SkillTabKeys[static_cast<size_t>(classIndex)]);
    for (size_t i = 0; i < std::min(model.Labels.size(), words.size()); ++i)
        if (const std::string_view word = Trim(words[i]); !word.empty())
            model.Labels[i] = std::string(word);

    const CombatRatings ratings = CombatRatings::For(state, &_session.Worn);
    // The view's category is clamped because it decides which tree supplies the detail; out of
    // range, no tree would match and nothing would be picked.
    const int category = std::clamp(view->Category(), 0, SkillsMenuModel::Categories - 1);
    for (int c = 0; c < SkillsMenuModel::Categories; ++c) {
        const std::vector<const SkillInfo*> tree = Tree(state, classIndex, c);
        auto& rows = model.Trees[static_cast<size_t>(c)];
        for (const SkillInfo* skill : tree) {
            const LearnedSkill* learned = state.FindSkill(skill->Id());
            rows.push_back({.Id = skill->Id(),
                            .Title = fmt::format("[{}] Rank. {}{}", skill->Name(), skill->Grade,
                                                 skill->Passive() ? " | (Passive)" : ""),
                            .Need = NeedLine(*skill, learned),
                            .Name = skill->Name(),
                            .Learned = learned != nullptr,
                            .Passive = skill->Passive(),
                            .CanRaise = CanRaiseTreeSkill(skill, learned, state, &ratings)});
        }
        // The rows are made for all categories, the detail only for the one shown. An empty tree
        // must stop here, since the fallback below takes its first skill.
        if (c != category || tree.empty())
            continue;
        // The view's own pick while the tree still holds it, else the tree's first skill.
        const auto kept = std::ranges::find(tree, view->Picked(), &SkillInfo::Id);
        const SkillInfo* picked = kept == tree.end() ? tree.front() : *kept;
        const LearnedSkill* learned = state.FindSkill(picked->Id());
        model.Picked = SkillsMenuModel::Detail{
            .Id = picked->Id(),
            .Name = picked->Name(),
            .Learned = learned != nullptr,
            .Text = SkillDetail::SkillDetailPcText(picked, learned, {state, HasStats(&ratings) ? &ratings : nullptr})};
    }

    const SkillTable::Map* skills = GameData::Skills();
    // The loop runs over the model's slots, so SkillQuick must hold at least as many. An id the
    // skill table does not know leaves its slot as the model had it.
    for (size_t slot = 0; slot < model.Quick.size(); ++slot) {
        const uint32_t id = state.SkillQuick[slot];
        if (skills && id != PlayerState::EmptySlot && skills->contains(id))
            model.Quick[slot] = id;
    }
    view->Present(std::move(model));
}

} // namespace qel
