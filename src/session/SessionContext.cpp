/*
 * Joins the topics to the links, the menu and the session's component. PumpAndFeed moves incoming
 * messages from the links into the message table, whose handlers run there one by one. Requests
 * leave through SendField and SendAgent, which give false when their link is absent.
 */
#include "session/SessionContext.h"
#include "session/View.h"

#include "engine/scene/Component.h"
#include "net/PacketIO.h"
#include "session/MenuPort.h"
#include "session/present/HudAsk.h"
#include "session/present/HudChat.h"
#include "world/CrowActor.h"

#include <algorithm>

namespace qel {

SessionContext::SessionContext(Component& owner, SessionLinks links, std::string characterName, SessionHost& host)
    : CharacterName(std::move(characterName)),
      Host(host),
      _owner(owner),
      _ask(std::make_unique<HudAsk>(*this)),
      _chatBox(std::make_unique<HudChat>(*this)),
      _links(std::move(links))
{
}

SessionContext::~SessionContext() = default;

SceneObject& SessionContext::Object() const
{
    return _owner.Object();
}

TaskHandle SessionContext::StartTask(Task<> task)
{
    return _owner.StartTask(std::move(task));
}

size_t SessionContext::NextTopicSlot()
{
    // One counter serves all topic classes: the first to ask gets 0, the next 1, and each keeps
    // its number for later sessions too.
    static size_t next = 0;
    return next++;
}

void SessionContext::SelectTarget(CrowActor* actor)
{
    _target = actor ? Handle<CrowActor>(*actor) : Handle<CrowActor>();
    Mark(View::Target);
}

// The comparison relies on the enum's order: a HUD view such as Bars must stay before FirstMenu,
// or marking it would also stir the menu.
void SessionContext::Mark(View view)
{
    Changed.Mark(view);
    // The menu's header shows the purse beside the screens' own parts.
    if ((view >= View::FirstMenu || view == View::Purse) && Menu)
        Menu->StateChanged();
}

void SessionContext::RefreshMenu() const
{
    if (Menu)
        Menu->StateChanged();
}

void SessionContext::Say(std::string_view text) const
{
    _ask->Say(text);
}

bool SessionContext::SendField(int32_t type, ByteSpan body) const
{
    FieldClient* field = Field();
    if (!field)
        return false;
    field->SendRaw(PacketIO::WithHeader(type, body));
    return true;
}

bool SessionContext::SendAgent(int32_t type, ByteSpan body) const
{
    LoginClient* login = Login();
    if (!login || !login->AgentConnected())
        return false;
    login->SendAgent(PacketIO::WithHeader(type, body));
    return true;
}

uint32_t SessionContext::CharacterId() const
{
    const LoginClient* login = Login();
    // Without the clamp an id of -1 would become 4294967295 in the cast.
    return login ? static_cast<uint32_t>(std::max(0, login->JoinCharacterId)) : 0;
}

void SessionContext::PumpAndFeed()
{
    _msgs.clear();
    if (Login())
        Login()->PumpAgent(_msgs);
    if (Field())
        Field()->PumpField(_msgs);
    // A handler must not call PumpAndFeed: it would clear the list this loop is walking.
    for (const Message& message : _msgs)
        Messages.Feed(message);
    _msgs.clear();
}

void SessionContext::CloseLinks()
{
    // Closing drops the socket at once and hands the reset to a worker; it has nothing to report that would
    // change what happens next.
    try {
        if (Field())
            Field()->Close();
    } catch (const std::exception&) {
    }
    // A try of its own, so a field link that throws on closing does not keep the agent link from
    // being closed.
    try {
        if (Login())
            Login()->Close();
    } catch (const std::exception&) {
    }
}

} // namespace qel
