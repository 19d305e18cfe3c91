/*
 * Draws the Skills tab and turns its clicks into learn, upgrade and quick-slot requests. Build
 * picks one category of the class's skills with Tree, repairs the selection against that list,
 * draws the rows and detail pane, and ends with the quick-slot strip, which relies on the
 * selection settled before it. Click handlers change a member such as _category or _trayPage and
 * then call Reshow, so what is on screen follows from those members and PlayerState. Raising a
 * skill goes from the row's "+" through RaiseQuestion and a confirmation to the session. Levels in
 * LearnedSkill count from zero and are shown one higher.
 */
#include "ui/menu/SkillsScreen.h"

#include "base/NumberFormat.h"
#include "base/Text.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/GameData.h"
#include "model/CombatRatings.h"
#include "model/PlayerState.h"
#include "session/combat/ProgressionMessages.h"
#include "session/combat/QuickSlots.h"
#include "session/items/SkillShop.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/Prompts.h"
#include "ui/kit/IconAtlas.h"
#include "ui/kit/UiKit.h"
#include "ui/menu/GameMenu.h"
#include "ui/menu/MenuLive.h"
#include "ui/menu/MenuParts.h"
#include "ui/tooltip/SkillDetail.h"

#include <fmt/format.h>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
// Four rows of 54 fill the 216 high list exactly. Rows are drawn 52 high, which leaves a gap of 2
// between them.
constexpr float RowPitch = 54, ListH = 216;
// First main id by class index, starting at class 1, so class 4 reads entry 3 and gets 30. A
// category adds 0 to 3 to it: class 1 covers main ids 4 to 7 and class 2 starts at 8.
constexpr std::array<int, 15> MidBegins = {4, 8, 12, 30, 30, 0, 4, 8, 12, 36, 36, 43, 43, 56, 56};

// Keeps a step inside the per-level arrays of SkillInfo. A skill at the last stored level would
// otherwise ask for the entry one past the end; here it gets the last entry again.
int StepIndex(int step)
{
    return std::clamp(step, 0, SkillInfo::Levels - 1);
}

// Only exactly 1 is singular, so 0 would read "0 points".
std::string_view Plural(int n)
{
    return n == 1 ? "" : "s";
}

// Ratings that are null or all zero count as unknown. Callers then leave stat needs out instead of
// failing the player on them.
bool HasStats(const CombatRatings* ratings)
{
    return ratings && std::ranges::any_of(ratings->Stats, [](int32_t s) { return s != 0; });
}

// An absent entry gives nullopt, which is not the same as a price of 0: without an entry the skill
// cannot be bought, while a price of 0 can always be paid from a balance that is not negative.
std::optional<uint32_t> PriceOf(const SkillInfo& skill)
{
    const auto& prices = GameData::SkillPurchases();
    const auto found = prices.find(skill.Id());
    return found == prices.end() ? std::nullopt : std::optional(found->second);
}

} // namespace

// Must keep one entry for each class index from 0 to 15, because Build indexes it with the clamped
// class. Classes that share their words repeat the key, as 0 and 6 do.
const std::array<std::string_view, 16> SkillsScreen::SkillTabKeys = {
    "SKILL_TAB_TITLE_FIGHTER",   "SKILL_TAB_TITLE_ARMS",      "SKILL_TAB_TITLE_ARCHER",    "SKILL_TAB_TITLE_SPIRIT",
    "SKILL_TAB_TITLE_EXTREME_M", "SKILL_TAB_TITLE_EXTREME_W", "SKILL_TAB_TITLE_FIGHTER",   "SKILL_TAB_TITLE_ARMS",
    "SKILL_TAB_TITLE_ARCHER",    "SKILL_TAB_TITLE_SPIRIT",    "SKILL_TAB_TITLE_SCIENTIST", "SKILL_TAB_TITLE_SCIENTIST",
    "SKILL_TAB_TITLE_ASSASSIN",  "SKILL_TAB_TITLE_ASSASSIN",  "SKILL_TAB_TITLE_TRICKER",   "SKILL_TAB_TITLE_TRICKER",
};

// Class 0 and any index outside 1 to 15 fall back to 0, so the table is never read out of bounds.
int SkillsScreen::SkillMidBegin(int classIndex)
{
    return classIndex >= 1 && classIndex <= 15 ? MidBegins[static_cast<size_t>(classIndex - 1)] : 0;
}

// The pointers refer to entries of the GameData skill table and not to copies. _selectedTree and
// the click handlers keep them beyond this call, so they rely on that table staying in place.
// Without a table the result is empty.
std::vector<const SkillInfo*> SkillsScreen::Tree(const PlayerState& state, int classIndex, int category)
{
    std::vector<const SkillInfo*> tree;
    const SkillTable::Map* skills = GameData::Skills();
    if (!skills)
        return tree;
    const int mid = SkillMidBegin(classIndex) + std::clamp(category, 0, 3);
    for (const auto& [id, skill] : *skills) {
        // LearnClass is a bit mask with one bit per class index, and all bits set means every
        // class. For class 3 a mask of 0x8 shifts down to 1 and fits, while 0x4 shifts to 0 and
        // does not. Masking the index with 31 keeps the shift within 32 bits.
        const bool classFits = skill.LearnClass == 0xFFFFFFFF || (skill.LearnClass >> (classIndex & 31) & 1) != 0;
        if (skill.MainId == mid && skill.IsClassicCapSkill() && classFits &&
            (!skill.LearnView || state.FindSkill(skill.Id())))
            tree.push_back(&skill);
    }
    // Compares Grade first and SubId only on a tie, so grade 1 with sub id 9 comes before grade 2
    // with sub id 0. The table's own order does not matter.
    std::ranges::sort(tree, [](const SkillInfo* a, const SkillInfo* b) {
        return std::pair(a->Grade, a->SubId) < std::pair(b->Grade, b->SubId);
    });
    return tree;
}

// Checks level, skill points, stats and the prerequisite skill in turn and stops at the first that
// fails. Money is not looked at here; CanRaiseTreeSkill checks it for skills not yet learned.
bool SkillsScreen::MeetsLearnStep(const SkillInfo& skill, int step, const PlayerState& state,
                                  const CombatRatings* ratings)
{
    const auto s = static_cast<size_t>(StepIndex(step));
    if (skill.LearnLevels[s] > 0 && state.Level < skill.LearnLevels[s])
        return false;
    if (state.SkillPoints < skill.LearnSkp[s])
        return false;
    // Skipped as a whole when the ratings are unknown. Otherwise the six stats are compared one by
    // one, and a need of 0 asks for nothing.
    if (HasStats(ratings))
        for (size_t e = 0; e < 6; ++e)
            if (skill.LearnStats[s][e] != 0 && skill.LearnStats[s][e] > ratings->Stats[e])
                return false;
    // Both 0 and 0xFFFFFFFF stand for "no prerequisite". Any other id must be learned already, and
    // its stored level must reach the value listed for this same step.
    if (skill.LearnSkill != 0 && skill.LearnSkill != 0xFFFFFFFF) {
        const LearnedSkill* before = state.FindSkill(skill.LearnSkill);
        if (!before || before->Level < skill.LearnSkillLevel[s])
            return false;
    }
    return true;
}

// A null skill is refused. The gold price applies only to the first step; later steps cost what
// MeetsLearnStep checks.
bool SkillsScreen::CanRaiseTreeSkill(const SkillInfo* skill, const LearnedSkill* learned, const PlayerState& state,
                                     const CombatRatings* ratings)
{
    if (!skill)
        return false;
    int step = 0;
    if (learned) {
        // The stored level counts from zero, so Level + 1 is the index of the next step. With
        // MaxLevel 9, a stored level of 7 gives step 8 and may go on; a stored level of 8 gives
        // step 9 and is refused. The array size is a second limit, should MaxLevel be larger than
        // the arrays.
        step = learned->Level + 1;
        if (step > SkillInfo::Levels - 1 || step >= skill->MaxLevel)
            return false;
    } else {
        // Widening the price to 64 bits keeps large unsigned prices positive in the comparison
        // with Money.
        const std::optional<uint32_t> price = PriceOf(*skill);
        if (!price || state.Money < static_cast<int64_t>(*price))
            return false;
    }
    return MeetsLearnStep(*skill, step, state, ratings);
}

// For a stored level of 1 and MaxLevel 9, step 2 is read. If that step needs level 12 and 2
// points, the line becomes "Lv. 2 / 9   Need Lv.12 · SP 2". A step without a level need shows only
// its points.
std::string SkillsScreen::NeedLine(const SkillInfo& skill, const LearnedSkill* learned)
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

// The learned branch never looks up a price, since upgrades are paid in points alone. For an
// unlearned skill, nullopt tells the caller not to ask at all.
std::optional<SkillsScreen::Question> SkillsScreen::RaiseQuestion(const SkillInfo& skill, const LearnedSkill* learned)
{
    if (learned) {
        const int pts = skill.LearnSkp[static_cast<size_t>(StepIndex(learned->Level + 1))];
        // Level + 1 is the level the player sees now, so Level + 2 is the one being bought: a
        // stored level of 1 shows as 2 and the question names Lv 3.
        std::string body = fmt::format("Do you want to upgrade {} to Lv {}?", skill.Name(), learned->Level + 2);
        if (pts >= 1)
            body += fmt::format("\nCost: {} skill point{}.", pts, Plural(pts));
        return Question{"Upgrade skill", std::move(body)};
    }
    const std::optional<uint32_t> price = PriceOf(skill);
    if (!price)
        return std::nullopt;
    const int pts = skill.LearnSkp[0];
    std::string cost;
    // Names only the parts that cost something. Price 500 with 1 point gives "500 gold and 1 skill
    // point"; if both are 0, cost stays empty and the body has no cost line.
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

// Handlers call this last, after they have changed the members that Build reads.
void SkillsScreen::Reshow()
{
    _menu.Show(GameMenu::Tab::Skills);
}

void SkillsScreen::Build(RectTransform& content)
{
    const PlayerState& state = _menu.State();
    SessionContext* live = MenuLive::Session();
    // The clamp protects the SkillTabKeys lookup below, and the same value then selects the tree.
    const int classIndex = std::clamp(state.ClassIndex, 0, 15);

    // Starts from the default names and replaces only those for which the game words hold
    // something other than blanks. A short or missing word list therefore still leaves four usable
    // labels.
    std::array<std::string, 4> labels;
    for (size_t i = 0; i < 4; ++i)
        labels[i] = DefaultCategories[i];
    const std::vector<std::string> words = GameData::GameWords(SkillTabKeys[static_cast<size_t>(classIndex)]);
    for (size_t i = 0; i < std::min<size_t>(4, words.size()); ++i)
        if (const std::string_view word = Trim(words[i]); !word.empty())
            labels[i] = std::string(word);

    for (int i = 0; i < 4; ++i) {
        const bool current = i == _category;
        RectTransform& chip =
            UiKit::Panel(content, fmt::format("SkillCat{}", i), 4, current ? UiKit::TanFill : UiKit::ChipFill,
                         current ? UiKit::TanLine : UiKit::GoldLineFaint);
        UiKit::Place(chip, TL, 14 + 96.f * i, 8, 90, 22);
        UiKit::Fill(
            UiKit::Label(chip, "T", labels[static_cast<size_t>(i)], 9.5f, Color::White, TextAnchor::MiddleCenter, true)
                .Layout());
        // A new category starts at the top with no selection, so Build picks its first skill. Both
        // the remembered offset and the menu's own scroll are reset before the redraw.
        UiKit::Clickable(chip, [this, i] {
            _selectedTree = nullptr;
            _category = i;
            _scrollY = 0;
            _menu.ResetVerticalScroll();
            Reshow();
        });
    }

    // The old selection may belong to another category or class. It is only compared by address
    // here, and replaced by the first row, or by null in an empty category, before anything reads
    // through it.
    const std::vector<const SkillInfo*> tree = Tree(state, classIndex, _category);
    if (std::ranges::find(tree, _selectedTree) == tree.end())
        _selectedTree = tree.empty() ? nullptr : tree.front();
    // The quick-slot strip reads this id, so it has to be settled before the strip is built. An
    // unlearned selection clears it.
    if (_selectedTree)
        _selectedLearned = state.FindSkill(_selectedTree->Id()) ? std::optional(_selectedTree->Id()) : std::nullopt;

    // Worked out once for all rows and the detail text. Without a session there is no worn gear to
    // pass.
    const CombatRatings ratings = CombatRatings::For(state, live ? &live->Worn : nullptr);
    RectTransform* list = nullptr;
    RectTransform& view = UiKit::MakeScroll(content, 14, 36, 480, ListH, &list);
    for (size_t i = 0; i < tree.size(); ++i) {
        const SkillInfo* skill = tree[i];
        const LearnedSkill* learned = state.FindSkill(skill->Id());
        const bool selected = skill == _selectedTree;
        RectTransform& row =
            UiKit::Panel(*list, fmt::format("Skill{}", i), 1,
                         selected ? Color{0.17f, 0.16f, 0.12f, 0.97f} : Color{0.02f, 0.02f, 0.025f, 0.9f},
                         selected ? UiKit::TanLine : Color{0.28f, 0.28f, 0.3f, 0.9f});
        UiKit::Place(row, TL, 0, RowPitch * static_cast<float>(i), 470, 52);
        RectTransform& box =
            UiKit::Panel(row, "IconBox", 1, learned ? Color{0.1f, 0.1f, 0.11f, 1} : Color{0.06f, 0.06f, 0.07f, 1},
                         UiKit::GoldLineFaint);
        UiKit::Place(box, TL, 4, 4, 44, 44);
        if (SpritePtr icon = IconAtlas::ForSkill(skill))
            UiKit::Fill(UiKit::Image(box, "Icon", icon, {1, 1, 1, learned ? 1.f : 0.45f}).Layout(), 1);
        UiKit::Place(UiKit::Label(row, "Name",
                                  fmt::format("[{}] Rank. {}{}", skill->Name(), skill->Grade,
                                              skill->Passive() ? " | (Passive)" : ""),
                                  10.5f, learned ? Color::White : UiKit::Hex("D0D0D0"))
                         .Layout(),
                     TL, 56, 6, 360, 18);
        UiKit::Place(UiKit::Label(row, "Need", NeedLine(*skill, learned), 9.5f, UiKit::Hex("E6E6E6")).Layout(), TL, 56,
                     27, 360, 18);
        // Without a session the "+" stays dim and gets no click handler, even if the needs are
        // met.
        const bool active = live && CanRaiseTreeSkill(skill, learned, state, &ratings);
        RectTransform& up = UiKit::Panel(row, "Up", 4, active ? UiKit::TanFill : UiKit::ChipFill,
                                         active ? UiKit::TanLine : UiKit::GoldLineFaint);
        UiKit::Place(up, TL, 432, 12, 30, 28);
        UiKit::Fill(
            UiKit::Label(up, "T", "+", 14, active ? Color::White : UiKit::TextDim, TextAnchor::MiddleCenter, true)
                .Layout());
        UiKit::Clickable(row, [this, skill] {
            _selectedTree = skill;
            Reshow();
        });
        if (active)
            UiKit::Clickable(up, [this, skill] { RaiseTreeSkill(*skill); });
    }
    // The height counts at least one row: 10 skills give 540, an empty category 54. The callback
    // stores the offset as the player scrolls, so a rebuild after a click can return to the same
    // place.
    _scrollY = MenuParts::KeepOffset(view, *list, std::max<float>(1, static_cast<float>(tree.size())) * RowPitch,
                                     _scrollY, [this](float at) { _scrollY = at; });
    if (tree.empty())
        UiKit::Place(UiKit::Label(content, "Empty",
                                  "No " + labels[static_cast<size_t>(_category)] + " skills for your class.", 10,
                                  UiKit::TextDim, TextAnchor::MiddleCenter)
                         .Layout(),
                     TL, 14, 120, 480, 20);

    UiKit::Place(UiKit::Image(content, "DetailLine", nullptr, UiKit::GoldLineFaint).Layout(), TL, 508, 0, 1, 268);
    if (_selectedTree) {
        const LearnedSkill* learned = state.FindSkill(_selectedTree->Id());
        RectTransform& big = UiKit::Panel(content, "Big", 2, Color{0.1f, 0.1f, 0.11f, 1}, UiKit::TanLine);
        UiKit::Place(big, TL, 524, 16, 56, 56);
        if (SpritePtr icon = IconAtlas::ForSkill(_selectedTree))
            UiKit::Fill(UiKit::Image(big, "Icon", icon, {1, 1, 1, learned ? 1.f : 0.4f}).Layout(), 5);
        UiKit::Place(UiKit::Label(content, "DName", _selectedTree->Name(), 13, Color::White, TextAnchor::MiddleLeft,
                                  true, UiKit::Serif())
                         .Layout(),
                     TL, 524, 76, 250, 16);
        // All-zero ratings are passed on as null, matching how MeetsLearnStep treats them.
        TextLabel& desc = UiKit::Label(
            content, "Desc",
            SkillDetail::SkillDetailPcText(_selectedTree, learned, {state, HasStats(&ratings) ? &ratings : nullptr}),
            7.5f, Color::White, TextAnchor::UpperLeft);
        desc.SetWrap(true);
        UiKit::Place(desc.Layout(), TL, 524, 94, 245, 158);
    }
    // The list ends at 36 + 216 = 252, so the strip starts just below it.
    BuildQuickSkillStrip(content, 258);
}

// Draws the ten slots of the current tray. The "Set" buttons work only while the selected skill is
// learned, has its SkillInfo and is not passive.
void SkillsScreen::BuildQuickSkillStrip(RectTransform& content, float topY)
{
    const PlayerState& state = _menu.State();
    UiKit::Place(UiKit::Image(content, "QLine", nullptr, UiKit::GoldLineFaint).Layout(), TL, 0, topY, 781, 1);
    UiKit::Place(UiKit::Label(content, "QuickLabel", UiKit::Spaced("QUICK SKILLS"), 7.5f, UiKit::TextDim).Layout(), TL,
                 16, topY, 130, 22);
    for (int t = 0; t < 4; ++t)
        MenuParts::ActionButton(content, fmt::format("Tray{}", t), fmt::format("F{}", t + 1), 150 + 36.f * t, topY + 2,
                                34, 18, true, [this, t] {
                                    _trayPage = t;
                                    Reshow();
                                });
    const LearnedSkill* chosen = _selectedLearned ? state.FindSkill(*_selectedLearned) : nullptr;
    const bool canAssign = chosen && chosen->Info && !chosen->Info->Passive();
    if (canAssign)
        UiKit::Place(UiKit::Label(content, "QuickHint", "Set → " + chosen->Info->Name(), 7, UiKit::Gold).Layout(), TL,
                     300, topY + 2, 280, 18);
    const SkillTable::Map* skills = GameData::Skills();
    for (int j = 0; j < 10; ++j) {
        // Slots are numbered through all trays: tray page 2 and column 3 give slot 23. The pages
        // run from 0 to 3, so the index stays between 0 and 39.
        const int slot = _trayPage * 10 + j;
        const float x = 16 + 76.f * j, y = topY + 24;
        RectTransform& cell = UiKit::Panel(content, fmt::format("Q{}", slot), 5, UiKit::SlotFill, UiKit::GoldLineFaint);
        UiKit::Place(cell, TL, x, y, 34, 34);
        const uint32_t id = state.SkillQuick[static_cast<size_t>(slot)];
        const SkillInfo* inSlot = nullptr;
        // An id that is not in the skill table leaves inSlot null, the same as an empty slot.
        if (skills && id != PlayerState::EmptySlot)
            if (const auto found = skills->find(id); found != skills->end())
                inSlot = &found->second;
        if (SpritePtr icon = IconAtlas::ForSkill(inSlot))
            UiKit::Fill(UiKit::Image(cell, "Icon", icon, Color::White).Layout(), 2);
        // Numbered like the digit keys: columns 0 to 8 show 1 to 9, and the last shows 0.
        UiKit::Place(UiKit::Label(content, fmt::format("Qn{}", slot), std::to_string((j + 1) % 10), 6.5f,
                                  UiKit::TextDim, TextAnchor::MiddleCenter)
                         .Layout(),
                     TL, x, y + 34, 34, 10);
        RectTransform& set =
            UiKit::Panel(content, fmt::format("Set{}", slot), 4, canAssign ? UiKit::TanFill : UiKit::ChipFill,
                         canAssign ? UiKit::TanLine : UiKit::GoldLineFaint);
        UiKit::Place(set, TL, x + 36, y + 6, 34, 22);
        UiKit::Fill(
            UiKit::Label(set, "T", "Set", 7.5f, canAssign ? UiKit::Gold : UiKit::TextDim, TextAnchor::MiddleCenter)
                .Layout());
        // The handler keeps the skill's id and looks the learned entry up on the click, because a
        // LearnedSkill pointer taken now might no longer be valid by then.
        if (canAssign && _selectedLearned)
            UiKit::Clickable(set, [this, slot, skillId = *_selectedLearned] {
                SessionContext* live = MenuLive::Session();
                if (const LearnedSkill* learned = _menu.State().FindSkill(skillId); live && learned)
                    live->Get<QuickSlots>().SetSkillQuick(slot, learned);
            });
    }
}

// The HUD and the question are both needed before anything is asked, so an unlearned skill without
// a price ends here silently.
void SkillsScreen::RaiseTreeSkill(const SkillInfo& skill)
{
    GameHud* hud = MenuLive::Hud();
    const std::optional<Question> question = RaiseQuestion(skill, _menu.State().FindSkill(skill.Id()));
    if (!hud || !question)
        return;
    // The skill is held by reference until the player answers. That works because the rows pass
    // entries of the GameData table, not locals. The session is fetched again inside, since it may
    // have ended while the question was open.
    hud->Ask().ShowConfirm(question->Title, question->Body, [this, &skill](bool yes) {
        SessionContext* live = MenuLive::Session();
        if (!yes || !live)
            return;
        // Looked up again: the answer may come after the skill list changed.
        if (const LearnedSkill* learned = _menu.State().FindSkill(skill.Id()))
            live->Get<ProgressionMessages>().UpgradeSkill(*learned);
        else if (const std::optional<uint32_t> price = PriceOf(skill))
            live->Get<SkillShop>().BuySkill(&skill, *price);
    });
}

} // namespace qel
