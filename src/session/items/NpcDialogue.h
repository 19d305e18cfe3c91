#pragma once

#include "base/Handle.h"
#include "gamedata/NpcTalk.h"
#include "platform/Folders.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class CrowActor;
class SceneObject;
class SessionContext;
struct PlayerState;

/// Talking to NPCs: the dialogue of an NPC's talk file in the HUD's dialogue panel, one button per answer the
/// player may choose (another dialogue, a service, the bus, a quest); the talk button over the nearest NPC worth
/// talking to; and the rule that closes NPC windows once the player walks away.
class NpcDialogue : public Tracked {
public:
    /// NPCs closer than this (straight-line units) are offered by the talk button.
    static constexpr float NearRange = 80;
    static constexpr float ScanSeconds = 0.25f;

    struct Option {
        std::string Label;
        std::function<void()> Run;
    };

    /// The dialogue panel as the session shows it: closed, or a speaker, a text and the answers. Every new
    /// content counts up `Shown`, so the screen draws it once, and not again over a panel the player closed.
    struct Panel {
        bool Open = false;
        std::string Speaker;
        std::string Text;
        std::vector<Option> Options;
        uint32_t Shown = 0;
    };
    /// The talk button's NPC: his name, the body it floats over and how high; no body offers none.
    struct Nearby {
        std::string Name;
        Handle<SceneObject> Body;
        float HeadHeight = 0;
    };

    explicit NpcDialogue(SessionContext& session);

    /// Opens the dialogue panel on these words and answers, or replaces what it shows; marks it.
    void ShowPanel(std::string speaker, std::string text, std::vector<Option> options);
    /// Closes the dialogue panel; marks it.
    void HidePanel();
    const Panel& PanelShown() const { return _panel; }
    const Nearby& NearbyShown() const { return _nearby; }

    /// The avatar has reached the NPC.
    void OpenTalk(CrowActor& npc);
    void ShowDialogue(CrowActor& npc, const std::shared_ptr<const NpcTalk>& talk, const NpcTalk::Dialogue* dialogue);
    /// The dialogue an answer leads to (its action number), or the panel closed when the talk has none.
    void FollowUp(CrowActor& npc, const std::shared_ptr<const NpcTalk>& talk, const NpcTalk::Answer& answer);
    /// Whether the NPC has anything to offer now.
    bool NpcInteractive(const CrowActor* npc) const;

    /// The talk button: the avatar walks up to the NPC it offers and talks to him.
    void TalkPressed();
    /// Once a frame, first in the HUD update: which NPC the talk button offers.
    void UpdateNearby();
    /// Once a frame, right after UpdateNearby.
    void CloseNpcWindowsOutOfReach();

    /// Not empty, not blank, and fewer than a third of its characters outside ASCII: the phone can show it.
    static bool Readable(std::string_view text);
    /// The options with later repeats of a label dropped (compared trimmed and ignoring case), order kept.
    static std::vector<Option> Distinct(std::vector<Option> options);
    /// The quests of the answer's start list that the player is not on yet.
    static std::vector<uint32_t> StartableQuests(const NpcTalk::Answer& answer, const PlayerState& player);
    /// "npctalk" in the game-logic folder.
    static Path TalkDir();

    CrowActor* TalkNpc() const { return _talkNpc.Get(); }
    /// The NPC whose window the panel shows: walking out of his reach closes it.
    void SetTalkNpc(CrowActor& npc);
    CrowActor* NearNpc() const { return _nearNpc.Get(); }

private:
    /// Whether the answer makes an option; with `out` it is added there, and a trade option sets `trade`.
    bool AnswerOption(CrowActor& npc, const std::shared_ptr<const NpcTalk>& talk, const NpcTalk::Answer& answer,
                      std::vector<Option>* out, bool& trade) const;
    bool Passes(const NpcTalk::Condition* condition) const;
    void OpenSaleShop(CrowActor& npc);

    SessionContext& _session;
    Handle<CrowActor> _talkNpc;
    /// A talk NPC was set: one that is gone since reads as none but still closes the panel.
    bool _talkSet = false;
    Handle<CrowActor> _nearNpc;
    Panel _panel;
    Nearby _nearby;
    float _nextNearby = 0;
};

} // namespace qel
