/*
 * Joins the menu's signals to the session: a tap or a tab being built becomes a call on a session
 * topic, looked up at the moment the signal arrives.
 */
#include "ui/menu/MenuBinding.h"

#include "engine/scene/SceneObject.h"
#include "session/SessionContext.h"
#include "session/present/MenuPresenters.h"
#include "session/social/Quests.h"
#include "ui/menu/GameMenu.h"
#include "ui/menu/QuestsScreen.h"

namespace qel {

MenuBinding::MenuBinding(SceneObject& object, SessionContext& session, GameMenu& menu)
    : Component(object), _session(session)
{
    // The cast goes by number alone, so both enums must give a tab the same value; one inserted
    // into just one of them would present the wrong screen.
    menu.Building.Connect(
        *this, [this](GameMenu::Tab tab) { _session.Get<MenuPresenters>().PresentScreen(static_cast<MenuTab>(tab)); });
    HearQuests(menu);
}

MenuBinding& MenuBinding::Attach(SessionContext& session, GameMenu& menu)
{
    return session.Object().Add<MenuBinding>(session, menu);
}

void MenuBinding::HearQuests(GameMenu& menu)
{
    auto* quests = dynamic_cast<QuestsScreen*>(menu.ScreenOf(GameMenu::Tab::Quests));
    if (!quests)
        return;
    quests->TrackTapped.Connect(*this,
                                [this](uint32_t id, bool on) { _session.Get<Quests>().SetQuestOnScreen(id, on); });
    quests->CompleteTapped.Connect(*this, [this](uint32_t id) { _session.Get<Quests>().RequestQuestComplete(id); });
    quests->GiveUpTapped.Connect(*this, [this](uint32_t id) { _session.Get<Quests>().GiveUpQuest(id); });
}

} // namespace qel
