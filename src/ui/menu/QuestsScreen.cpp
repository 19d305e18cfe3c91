/*
 * Shows the player's quests as a list on the left, on-going or completed, and the picked one on
 * the right with its text, gift icons and action buttons. Build draws all of it afresh from the
 * menu's state, while the sub-tab, the picked quest and the scroll offset are kept in members to
 * outlast a rebuild. Row and sub-tab taps set these members first and then call Reshow, so that
 * the next Build finds them. DetailText works from its arguments alone and writes the rich text
 * for the right side.
 */
#include "ui/menu/QuestsScreen.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "base/Text.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/GameData.h"
#include "model/PlayerState.h"
#include "session/social/Quests.h"
#include "ui/kit/IconAtlas.h"
#include "ui/kit/UiKit.h"
#include "ui/menu/GameMenu.h"
#include "ui/menu/MenuLive.h"
#include "ui/menu/MenuParts.h"

#include <algorithm>
#include <fmt/format.h>
#include <vector>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
constexpr float RowPitch = 26, ListH = 248;
constexpr size_t MaxGifts = 8;
const Color RowFill{0.08f, 0.08f, 0.09f, 0.55f};
const Color BoxFill{0.12f, 0.12f, 0.13f, 0.9f};
const Color PaneFill{0.07f, 0.07f, 0.08f, 0.86f};

/// Step titles before the current one (or of a finished quest), the current one, and those still ahead.
constexpr std::string_view Past = "#6E6A62", Current = "#E8C26A", Ahead = "#F2EBDD";
constexpr std::string_view Heading = "#E8C26A", Body = "#F2EBDD";

/// Quest texts come from the data files: labels show them as they are, never as markup.
std::string Plain(std::string_view text)
{
    return RichText::Escape(text);
}

} // namespace

std::string QuestsScreen::DetailText(const QuestEntry& quest, const QuestText* text)
{
    std::string out =
        fmt::format("<color={0}><b>{1}</b></color>\n<color={0}>Contents</color>\n", Heading, Plain(quest.Title()));
    // Trimmed before the test, so a comment made only of white space counts as missing too.
    const std::string_view comment = text ? Trim(text->Comment) : std::string_view{};
    out += comment.empty() ? std::string("No details for this quest.") : Plain(comment);
    out += fmt::format("\n\n<color={}>Details</color>\n", Heading);

    // Step comes from the player's record and may not fit the data. With 3 steps, 0 to 2 are
    // valid; -1 or 3 leaves step null. The sign is tested before the cast, which would turn -1
    // into a huge index.
    const bool hasStep = text && quest.Step >= 0 && static_cast<size_t>(quest.Step) < text->Steps.size();
    const QuestStep* step = hasStep ? &text->Steps[static_cast<size_t>(quest.Step)] : nullptr;
    if (step && !step->Comment.empty())
        out += Plain(Trim(step->Comment));
    else if (quest.Done)
        out += "<color=#9C9484>Completed</color>";

    if (text) {
        out += "\n";
        for (size_t i = 0; i < text->Steps.size(); ++i) {
            const QuestStep& s = text->Steps[i];
            const auto index = static_cast<int64_t>(i);
            const bool current = index == quest.Step;
            // With Step 1 of three steps, title 0 is past, 1 current and 2 ahead. A finished quest
            // has every title in the past colour, whatever its Step says.
            const std::string_view colour = index < quest.Step || quest.Done ? Past : current ? Current : Ahead;
            out += fmt::format("\n<color={}>{}</color>", colour, Plain(s.Title));
            if (!current || quest.Done)
                continue;
            for (const std::string& objective : s.Objectives)
                out += fmt::format("\n<color={}>+{}</color>", Body, Plain(objective));
            // Starts with a space and no line break, so the count ends the last objective's line,
            // or the title's if there are no objectives. Negative kills show as 0: -1 of 10 reads
            // [0/10].
            if (s.MobNeed > 0)
                out += fmt::format(" <color={}>[{}/{}]</color>", Body, std::max(quest.Kills, 0), s.MobNeed);
        }
    }

    out += fmt::format("\n\n<color={}>Quest Items</color>", Heading);
    if (quest.QuestItems > 0)
        out += fmt::format("  <color={}>x{}</color>", Body, quest.QuestItems);
    out += fmt::format("\n\n<color={}>Reward</color>\n<color=#C6E27A>Mission Reward.</color>", Heading);
    if (text && text->GiftExp > 0)
        out += fmt::format("\n<color={}>Experience : {}</color>", Body, FormatGrouped(text->GiftExp));
    // Done once at the end, so carriage returns from any of the texts are dropped while the line
    // feeds stay.
    std::erase(out, '\r');
    return out;
}

void QuestsScreen::Reshow()
{
    _menu.Show(GameMenu::Tab::Quests);
}

void QuestsScreen::Build(RectTransform& content)
{
    // These pointers lead into the menu's state and serve this build only. Handlers that outlast
    // it capture the quest's id instead.
    std::vector<const QuestEntry*> shown;
    for (const QuestEntry& quest : _menu.State().Quests)
        if (quest.Done == _doneTab)
            shown.push_back(&quest);

    MenuParts::ActionButton(content, "TabOn", "On-Going Tasks", 12, 4, 150, 26, true, [this] {
        _doneTab = false;
        Reshow();
    });
    MenuParts::ActionButton(content, "TabDone", "Completed Tasks", 168, 4, 160, 26, true, [this] {
        _doneTab = true;
        Reshow();
    });
    SessionContext* live = MenuLive::Session();
    UiKit::Place(
        UiKit::Label(content, "Reg",
                     fmt::format("Quest Registration : {}/5", live ? live->Get<Quests>().QuestHelperCount() : 0), 9,
                     UiKit::TextMain, TextAnchor::MiddleLeft)
            .Layout(),
        TL, 12, 292, 280, 16);

    // The picked quest may have been given up, finished or left behind on the other sub-tab. Then
    // the first one shown takes its place, or 0 if the list is empty. This must come before the
    // rows, which compare with _selected for their highlight.
    if (std::ranges::none_of(shown, [this](const QuestEntry* q) { return q->Id == _selected; }))
        _selected = shown.empty() ? 0 : shown.front()->Id;

    RectTransform* list = nullptr;
    RectTransform& view = UiKit::MakeScroll(content, 8, 36, 280, ListH, &list);
    for (size_t i = 0; i < shown.size(); ++i) {
        const QuestEntry& quest = *shown[i];
        const bool picked = quest.Id == _selected;
        RectTransform& row = UiKit::Panel(*list, fmt::format("Q{}", quest.Id), 3, picked ? UiKit::TanFill : RowFill,
                                          picked ? UiKit::Gold : UiKit::GoldLineFaint);
        UiKit::Place(row, TL, 0, RowPitch * static_cast<float>(i), 272, 24);
        RectTransform& box = UiKit::Place(UiKit::Panel(row, "Chk", 2, BoxFill, UiKit::GoldLineFaint), TL, 4, 4, 16, 16);
        if (quest.Done)
            UiKit::Fill(UiKit::Label(box, "V", "v", 10, UiKit::Gold, TextAnchor::MiddleCenter, true).Layout());
        UiKit::Place(UiKit::Label(row, "N", Plain(quest.Title()), 10, quest.Done ? UiKit::TextDim : UiKit::TextMain,
                                  TextAnchor::MiddleLeft, true)
                         .Layout(),
                     TL, 26, 0, 240, 24);
        // The offset is read from the list before Reshow, which replaces it. The raw list pointer
        // is good here because the row is a child of that list.
        UiKit::Clickable(row, [this, id = quest.Id, list] {
            _keepScroll = true;
            _selected = id;
            _scrollY = list->AnchoredPosition().y;
            Reshow();
        });
    }
    // Only a row tap keeps the offset; the sub-tabs and outside refreshes start at the top.
    _scrollY = MenuParts::KeepOffset(view, *list, std::max(RowPitch * static_cast<float>(shown.size()), 8.f),
                                     _keepScroll ? _scrollY : 0, [this](float at) { _scrollY = at; });
    // Cleared once used, so that the flag serves a single rebuild and a later refresh doesn't
    // inherit it.
    _keepScroll = false;

    if (shown.empty()) {
        UiKit::Place(UiKit::Label(content, "Empty",
                                  _doneTab ? "No completed tasks."
                                           : "No quests yet. NPCs with a quest marker have work for you.",
                                  10, UiKit::TextDim, TextAnchor::MiddleLeft)
                         .Layout(),
                     TL, 300, 120, 468, 20);
        return;
    }

    // Always finds an entry: the list isn't empty at this point, and _selected was set above to an
    // id in it.
    const auto found = std::ranges::find(shown, _selected, &QuestEntry::Id);
    const QuestEntry& quest = **found;
    const QuestText* text = GameData::QuestTextFor(quest.Id);
    RectTransform& pane =
        UiKit::Place(UiKit::Panel(content, "QuestPane", 4, PaneFill, UiKit::GoldLineFaint), TL, 300, 36, 468, 248);
    // Actions need an unfinished quest and a session; the code past the early return relies on
    // this when it uses live. The text is then shorter to make room: gift icons run from 178 to
    // 210 and the buttons start at 214.
    const bool actions = !quest.Done && live;
    const float textH = actions ? 168 : 210;
    UiKit::DetailText(pane, 8, 8, 452, textH, DetailText(quest, text), 9);
    if (text) {
        const size_t gifts = std::min(text->GiftItems.size(), MaxGifts);
        for (size_t i = 0; i < gifts; ++i) {
            // Item keys are packed like skill keys, main number low and sub number high. An item
            // without an icon still gets its empty slot.
            const uint32_t key = text->GiftItems[i];
            RectTransform& slot =
                UiKit::Place(UiKit::Panel(pane, fmt::format("G{}", i), 3, UiKit::SlotFill, UiKit::GoldLineFaint), TL,
                             12 + 36.f * static_cast<float>(i), textH + 10, 32, 32);
            if (SpritePtr icon = IconAtlas::ForItem(GameData::FindItem(key & 0xFFFF, key >> 16))) {
                ImageWidget& image = UiKit::Image(slot, "I", icon, Color::White);
                image.SetPreserveAspect(true);
                UiKit::Fill(image.Layout(), 3);
            }
        }
    }
    if (!actions)
        return;
    const uint32_t id = quest.Id;
    const bool onScreen = live->Get<Quests>().IsQuestOnScreen(id);
    // The tap asks for the opposite of the state drawn on the button, not of the state at the time
    // of the tap.
    MenuParts::ActionButton(pane, "Track", onScreen ? "On screen" : "Show", 8, 214, 90, 26, true, [id, onScreen] {
        if (SessionContext* s = MenuLive::Session())
            s->Get<Quests>().SetQuestOnScreen(id, !onScreen);
    });
    MenuParts::ActionButton(pane, "Done", "Complete", 104, 214, 110, 26, true, [id] {
        if (SessionContext* s = MenuLive::Session())
            s->Get<Quests>().RequestQuestComplete(id);
    });
    MenuParts::ActionButton(pane, "Quit", "Give Up", 220, 214, 100, 26, true, [id] {
        if (SessionContext* s = MenuLive::Session())
            s->Get<Quests>().GiveUpQuest(id);
    });
}

} // namespace qel
