/*
 * Handles learning skills from a shop and the line shown while gathering. BuySkill checks gold,
 * level, skill points, stats and the prerequisite skill locally, stops at the first one that
 * fails, and sends the purchase only after the player confirms. OnPurchaseSkillFb then reports the
 * answer and refreshes the skill menu. GatherBar keeps its state in CharacterExtras: a start
 * message sets the line and an end time, and UpdateParity swaps the line once that time has
 * passed.
 */
#include "session/items/SkillShop.h"

#include "base/NumberFormat.h"
#include "base/Time.h"
#include "gamedata/ClassRules.h"
#include "gamedata/GameData.h"
#include "model/CombatRatings.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CharacterExtras.h"
#include "session/items/NpcReply.h"
#include "session/items/SkillShopMessages.h"

#include <array>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr uint32_t NoSkill = 0xFFFFFFFF;
/// The gathering's line once its time has run out and its result has not come yet.
constexpr std::string_view OverdueLine = "Gathering\u2026";
// Indexed by the answer's code. Entry 1 is empty, so code 1 falls back to entry 0, as do codes
// outside the table; code 2 gives "Too far."
constexpr std::array<std::string_view, 7> GatherFailText{
    "Gathering failed.", "", "Too far.", "Already gathering.", "Wrong tool.", "Busy.", "That isn't gatherable."};

} // namespace

SkillShop::SkillShop(SessionContext& session) : _session(session)
{
    session.Messages.On(this, &SkillShop::OnPurchaseSkillFb);
}

void SkillShop::BuySkill(const SkillInfo* skill, uint32_t price)
{
    if (!skill)
        return;
    const PlayerState& state = _session.State;
    const std::string name = skill->Name();
    if (state.Money < price) {
        _session.Say("Not enough gold.");
        return;
    }
    // Index 0 holds the requirements for the first level, which is the one being bought here. A
    // level of 0 or less sets no limit.
    const int32_t level = skill->LearnLevels[0];
    if (level > 0 && state.Level < level) {
        _session.Say(fmt::format("{} needs character level {} (you are {}).", name, level, state.Level));
        return;
    }
    if (state.SkillPoints < skill->LearnSkp[0]) {
        _session.Say(fmt::format("You need {} skill point(s) to learn {}.", skill->LearnSkp[0], name));
        return;
    }
    // Without the class's figures the stats are unknown, and the server has the last word on them.
    const bool statsKnown = ClassRules::ConstFor(state.ClassIndex) != nullptr;
    // The ratings take the worn gear as well as the player's state, so the stats compared are not
    // just the bare ones.
    const CombatRatings ratings = CombatRatings::For(state, &_session.Worn);
    for (size_t i = 0; statsKnown && i < StatLabels.size(); ++i) {
        const int32_t need = skill->LearnStats[0][i];
        if (need > 0 && ratings.Stats[i] < need) {
            _session.Say(fmt::format("{} needs {} {} (you have {}).", name, StatLabels[i], need, ratings.Stats[i]));
            return;
        }
    }
    // Both 0 and NoSkill stand for no prerequisite.
    if (skill->LearnSkill != 0 && skill->LearnSkill != NoSkill) {
        const int32_t needLevel = skill->LearnSkillLevel[0];
        const LearnedSkill* known = state.FindSkill(skill->LearnSkill);
        // Skill levels count from 0 here, so the message adds 1: a needed level of 2 is shown to
        // the player as level 3.
        if (!known || known->Level < needLevel) {
            // The prerequisite packs two numbers into one value, the low 16 bits first: 0x00020005
            // is looked up as 5 and 2.
            const SkillInfo* pre = GameData::FindSkill(skill->LearnSkill & 0xFFFF, skill->LearnSkill >> 16);
            _session.Say(fmt::format("{} needs {} at level {} first.", name, pre ? pre->Name() : "another skill",
                                     needLevel + 1));
            return;
        }
    }
    const std::string body =
        price == 0 ? "Learn " + name + "?" : fmt::format("Learn {} for {} gold?", name, FormatGrouped(price));
    // The id is copied into the callback, which runs when the player answers, so it does not rely
    // on the skill pointer still being valid then.
    _session.Ask().ShowConfirm("Learn skill", body, [this, id = skill->Id()](bool yes) {
        if (!yes)
            return;
        _session.Send(PurchaseSkillMsg{.SkillId = id});
    });
}

void SkillShop::OnPurchaseSkillFb(const PurchaseSkillFbMsg& msg)
{
    const int32_t code = msg.Code;
    // Codes 0 to 4 pick a line from the table; any other code is reported as learned.
    _session.Say(code >= 0 && code < 5 ? PurchaseSkillFbText[static_cast<size_t>(code)] : "Skill learned.");
    _session.Mark(View::MenuSkills);
}

GatherBar::GatherBar(SessionContext& session) : _session(session)
{
    session.Messages.On(this, &GatherBar::OnGatherFb);
}

void GatherBar::OnGatherFb(const GatheringFbMsg& msg)
{
    const int32_t code = msg.Code;
    CharacterExtras& extras = _session.Get<CharacterExtras>();
    // Any code but 0 ends the gathering: the flag and the line are cleared together, so
    // UpdateParity has nothing left to change.
    if (code != 0) {
        const bool listed = code > 0 && code < 7 && !GatherFailText[static_cast<size_t>(code)].empty();
        _session.Say(listed ? GatherFailText[static_cast<size_t>(code)] : GatherFailText[0]);
        extras.Gathering = false;
        extras.SetGatherLine({});
        return;
    }
    // A message without a duration uses the default. 2500 milliseconds become 2.5 seconds on the
    // game clock and "2.5s" in the line.
    const uint32_t ms = msg.Milliseconds.value_or(DefaultMilliseconds);
    extras.Gathering = true;
    const float seconds = static_cast<float>(ms) / 1000;
    _gatherEndsAt = Time::Game() + seconds;
    extras.SetGatherLine("Gathering\u2026 " + FormatFixed(seconds, 1) + "s");
}

void GatherBar::UpdateParity()
{
    CharacterExtras& extras = _session.Get<CharacterExtras>();
    // Leaves the line alone until the time is up, and again once the overdue text is showing, so
    // it is not set every frame. Gathering itself stays true here; a later failure code clears it.
    if (!extras.Gathering || Time::Game() < _gatherEndsAt || extras.GatherLine == OverdueLine)
        return;
    extras.SetGatherLine(std::string(OverdueLine));
}

void GatherBar::RefreshPointsHud()
{
    _session.Mark(View::StatusStrip);
}

void GatherBar::DepositVumPoints(uint32_t amount) const
{
    _session.Send(VumPointsDepositMsg{.Amount = amount});
}

} // namespace qel
