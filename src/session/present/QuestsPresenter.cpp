/*
 * Keeps the quest card and the Q-box button's lock up to date. The two have marks of their own, so
 * there is no early return: either can be redrawn without the other.
 */
#include "session/present/QuestsPresenter.h"

#include "gamedata/GameData.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/social/Quests.h"
#include "view/hud/GameHud.h"
#include "view/hud/InfoFrames.h"
#include "view/hud/MenuButtons.h"

namespace qel {

void QuestsPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    const Quests& quests = _session.Get<Quests>();
    if (changed.Has(View::QuestCard)) {
        if (const std::optional<QuestEntry> quest = quests.QuestForCard())
            // The card escapes what it shows.
            hud.Info().SetQuest(GameData::QuestTitle(quest->Id), Quests::FormatQuestTrackerDesc(*quest),
                                quests.OpenQuestCount());
        else
            hud.Info().SetQuest({}, {}, 0);
    }
    if (changed.Has(View::QBox))
        hud.Menus().SetQBoxLocked(!quests.QBoxEnabled());
}

} // namespace qel
