/*
 * Turns the session's quests into the rows of the Quests screen, each with a ready-made rich text
 * for the detail pane. The text is put together section by section from the quest's progress and,
 * where the data has one, its quest file. A missing file leaves a shorter text, never a missing
 * row. File texts are escaped before they go between the colour tags.
 */
#include "session/present/QuestsMenuPresenter.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "base/Text.h"
#include "gamedata/GameData.h"
#include "gamedata/QuestText.h"
#include "session/SessionContext.h"
#include "session/present/QuestsMenuView.h"
#include "session/social/Quests.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {

namespace {

/// Step titles before the current one (or of a finished quest), the current one, and those still ahead.
constexpr std::string_view Past = "#6E6A62", Current = "#E8C26A", Ahead = "#F2EBDD";
constexpr std::string_view Heading = "#E8C26A", Body = "#F2EBDD";

/// Quest texts come from the data files: labels show them as they are, never as markup.
std::string Plain(std::string_view text)
{
    return RichText::Escape(text);
}

} // namespace

std::string QuestsMenuPresenter::DetailText(const QuestEntry& quest, const QuestText* text)
{
    std::string out =
        fmt::format("<color={0}><b>{1}</b></color>\n<color={0}>Contents</color>\n", Heading, Plain(quest.Title()));
    const std::string_view comment = text ? Trim(text->Comment) : std::string_view{};
    out += comment.empty() ? std::string("No details for this quest.") : Plain(comment);
    out += fmt::format("\n\n<color={}>Details</color>\n", Heading);

    // Without a file, or with a step below zero or past the last one, there is no current step,
    // and the section below falls back to "Completed" or stays empty.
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
            // With three steps and Step 1, the first is past, the second current and the third
            // ahead. A finished quest greys all three; Step -1 leaves all ahead.
            const std::string_view colour = index < quest.Step || quest.Done ? Past : current ? Current : Ahead;
            out += fmt::format("\n<color={}>{}</color>", colour, Plain(s.Title));
            // Objectives and the kill count belong to the step in progress only.
            if (!current || quest.Done)
                continue;
            for (const std::string& objective : s.Objectives)
                out += fmt::format("\n<color={}>+{}</color>", Body, Plain(objective));
            // A negative count reads as none: -1 of 10 shows [0/10].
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
    // Done once at the end, so carriage returns from any of the texts are gone and only line feeds
    // break lines.
    std::erase(out, '\r');
    return out;
}

void QuestsMenuPresenter::Present(MenuPort& menu)
{
    QuestsMenuView* view = menu.ScreenView<QuestsMenuView>();
    // Checked first, so no texts are built without a screen to take them.
    if (!view)
        return;
    const Quests& quests = _session.Get<Quests>();
    QuestsMenuModel model{.Registered = quests.QuestHelperCount(), .Live = true};
    for (const QuestEntry& quest : _session.State.Quests) {
        const QuestText* text = GameData::QuestTextFor(quest.Id);
        model.Rows.push_back({.Id = quest.Id,
                              .Title = Plain(quest.Title()),
                              .Done = quest.Done,
                              .OnCard = quests.IsQuestOnScreen(quest.Id),
                              .Detail = DetailText(quest, text),
                              .Gifts = text ? text->GiftItems : std::vector<uint32_t>{}});
    }
    view->Present(std::move(model));
}

} // namespace qel
