#pragma once

#include "base/RepeatedLines.h"
#include "base/Signal.h"
#include "base/TaskRunner.h"
#include "model/PlayerState.h"
#include "model/WornTable.h"
#include "net/FieldClient.h"
#include "net/LoginClient.h"
#include "session/MessageTable.h"
#include "session/ViewMarks.h"
#include "session/Wire.h"
#include "world/ActorRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace qel {

class AskPort;
class ChatPort;
class Component;
class CrowActor;
class GameHud;
class MenuPort;
class SceneObject;
class SessionHost;

/// The two links of a stay in the world, handed to the session by whoever joined the character. Either may be
/// missing; a missing link counts as up and is never pumped.
struct SessionLinks {
    std::unique_ptr<LoginClient> Login;
    std::unique_ptr<FieldClient> Field;
};

/// The map whose scene is built.
struct MapId {
    static constexpr uint16_t None = 0xFFFF;

    uint16_t Mid = None;
    uint16_t Sid = None;
};

/// What every topic of the live session shares: the character's state, the links, the message table, the menu
/// and the host. Topics reach each other through it by reference; each header is included only where it is
/// used, so that changing one topic recompiles few files.
class SessionContext {
public:
    SessionContext(Component& owner, SessionLinks links, std::string characterName, SessionHost& host);
    SessionContext(const SessionContext&) = delete;
    SessionContext& operator=(const SessionContext&) = delete;
    ~SessionContext();

    /// The agent link; null when the session has none.
    LoginClient* Login() const { return _links.Login.get(); }
    /// The field link; null when the session has none.
    FieldClient* Field() const { return _links.Field.get(); }
    /// The joined character's name, as the front end chose it.
    const std::string CharacterName;
    PlayerState State;
    MessageTable Messages;
    /// The info lines that topics write about single messages, counted per message type: a server that repeats a
    /// message gets one line and a count (`Notes.Write(GateOutFbMsg::Type, "[LIVE] GATEOUT_FB {}", result)`).
    RepeatedLines Notes{LogLevel::Info, "[LIVE]", "lines about message"};
    /// The same for warnings: what a message made go wrong (a player that could not be built, a reply too short).
    RepeatedLines Warnings{LogLevel::Warning, "[LIVE]", "warnings about message"};
    SessionHost& Host;
    /// Null until the menu exists.
    MenuPort* Menu = nullptr;
    MapId Map;
    /// The items the character wears.
    WornTable Worn;
    /// Every other actor in view; the own avatar is its `Avatar`.
    ActorRegistry Actors;
    /// The avatar must be rebuilt because what it wears changed.
    bool EquipDirty = false;
    /// The own character's model scale.
    float MyScale = 1;
    /// The HUD, from the first bind on; none before.
    Handle<GameHud> Hud;
    /// The actor the player has selected; null when nothing is.
    CrowActor* Target() const { return _target.Get(); }
    /// Makes `actor` the selected target, or clears it with null; the one way to change it. The target frame
    /// follows on the next draw.
    void SelectTarget(CrowActor* actor);
    /// The HUD parts whose state changed since they were drawn (see View).
    ViewMarks Changed;
    /// Marks `view` changed; its presenter draws it once, after the frame's tick. A menu view's mark also tells the
    /// menu that the state changed (MenuPort::StateChanged).
    void Mark(View view);
    /// The skills offered on the HUD's skill bar, in the order they were learned.
    std::vector<const SkillInfo*> SkillBar;
    /// Set by the join routine once the character stands in the built map; never cleared.
    bool IsWorldReady = false;
    /// An NPC or player the player wants to talk to.
    Handle<CrowActor> TalkTarget;
    /// The player chose battle over rest.
    bool AttackMode = false;
    /// The own character is dead.
    bool Dead = false;

    /// Progress of the join or of a map change: a text and a fraction 0..1.
    Signal<std::string_view, float> Loading;
    /// Raised once per join when the character stands in the built map.
    Signal<> WorldReady;
    /// The party, friends, quests or club changed: whatever shows them redraws.
    Signal<> SocialChanged;

    /// The object the session sits on, and the session's component: callbacks that reach the topics subscribe
    /// with it, so that they end with the session.
    SceneObject& Object() const;
    Component& Owner() const { return _owner; }
    /// Runs a frame-stepped task on the session; it dies with the session.
    TaskHandle StartTask(Task<> task);

    /// Raised when the character leaves a map for another, right after the old map's actors are cleared: what
    /// belongs to the old map (known shops, search hits, a pending walk) goes with them.
    Signal<> MapLeft;

    /// The topic of class T. Every topic is provided once, when the session is built, and lives as long as it.
    template <class T>
    T& Get() const
    {
        return *static_cast<T*>(_provided.at(TopicSlot<T>()));
    }
    /// The topic of class T, or null before the session has provided it (while the topics are being built).
    template <class T>
    T* Find() const
    {
        const size_t slot = TopicSlot<T>();
        return slot < _provided.size() ? static_cast<T*>(_provided[slot]) : nullptr;
    }
    /// Makes `topic` what Get<T>() gives.
    template <class T>
    void Provide(T& topic)
    {
        const size_t slot = TopicSlot<T>();
        if (_provided.size() <= slot)
            _provided.resize(slot + 1);
        _provided[slot] = &topic;
    }

    /// Sends a request on its link (`M::Link`): nothing without that link, or while the agent link is down.
    /// Gives whether it went.
    template <OutgoingMessage M>
    bool Send(const M& request) const
    {
        ByteWriter body;
        request.Write(body);
        const Bytes bytes = body.Take();
        return M::Link == Channel::Field ? SendField(request.Type, bytes) : SendAgent(request.Type, bytes);
    }

    /// A one-line notice in the HUD's system chat; nothing before the HUD exists.
    void Say(std::string_view text) const;
    /// The player's questions, system lines, banner and toasts; what a topic asks goes through it, never to the
    /// HUD itself.
    AskPort& Ask() const { return *_ask; }
    /// The chat box, for what opens it on a channel.
    ChatPort& ChatBox() const { return *_chatBox; }
    /// Sends a request on the field link; nothing without the link. Gives whether there was a link.
    bool SendField(int32_t type, ByteSpan body = {}) const;
    /// Sends a request on the agent link; nothing without the link or while it is down. Gives whether it went.
    bool SendAgent(int32_t type, ByteSpan body = {}) const;
    /// The joined character's id for requests: negative ids and no agent link give 0.
    uint32_t CharacterId() const;

    /// Closes the field link, then the agent link; neither close may stop the way out.
    void CloseLinks();
    /// Takes every complete message out of the agent link and then the field link, each in arrival order, and
    /// feeds them one by one through the message table's failure boundary.
    void PumpAndFeed();

private:
    static size_t NextTopicSlot();
    /// A small number of its own for each topic class, the same in every file.
    template <class T>
    static size_t TopicSlot()
    {
        static const size_t slot = NextTopicSlot();
        return slot;
    }

    Component& _owner;
    std::unique_ptr<AskPort> _ask;
    std::unique_ptr<ChatPort> _chatBox;
    Handle<CrowActor> _target;
    std::vector<void*> _provided;
    SessionLinks _links;
    /// The messages of the current pump; kept to reuse its memory.
    std::vector<Message> _msgs;
};

} // namespace qel
