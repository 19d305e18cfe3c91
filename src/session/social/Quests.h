#pragma once

#include "base/Bytes.h"
#include "base/Handle.h"
#include "model/PlayerRecords.h"
#include "session/social/QuestsMessages.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qel {

class SessionContext;

/// The player's quests: the list from the server's records and progress messages, the progress lines in the
/// chat, the HUD's quest card with the quest the player tracks (kept in a device preference across sessions),
/// the quest requests, and the party's question-item box lock. Quest requests go on the field link, the lock on
/// the agent link.
class Quests : public Tracked {
public:
    static constexpr std::string_view TrackKey = "qel.hud.questTrackId";
    /// The quests in progress and finished that the list keeps: more than the game's quest table holds.
    static constexpr size_t MaxQuests = 2000;
    /// Progress notes a step keeps: each of the four kinds twice over. A note past that is neither kept nor said.
    static constexpr size_t MaxObjectives = 8;

    explicit Quests(SessionContext& session);

    void RequestQuestComplete(uint32_t questId);
    /// Asks first; a yes sends the give-up.
    void GiveUpQuest(uint32_t questId);

    /// 1 while the card is on and shows a quest, else 0.
    int QuestHelperCount() const;
    bool IsQuestOnScreen(uint32_t id) const;
    /// Tracks a quest on the card, or switches the card off (the tracked id stays).
    void SetQuestOnScreen(uint32_t id, bool on);
    static uint32_t TrackedQuestId();
    /// The unfinished tracked quest, else the first unfinished one.
    std::optional<QuestEntry> QuestForCard() const;
    /// The card's one-line progress text.
    static std::string FormatQuestTrackerDesc(const QuestEntry& quest);
    std::optional<QuestEntry> Quest(uint32_t id) const;
    /// Marks the HUD quest card for drawing.
    void RefreshQuestCard();
    /// The quests not yet finished, the count on the quest card.
    int OpenQuestCount() const;
    /// The card, then the menu.
    void QuestsChanged();

    /// The quest starts of an NPC answer, without the empty marks (all bits set) and the quests the list already
    /// has.
    std::vector<uint32_t> StartableQuests(std::span<const uint32_t> questStarts) const;
    using Option = std::pair<std::string, std::function<void()>>;
    /// The options without repeated texts (trimmed, case ignored); the first stays.
    static std::vector<Option> Distinct(std::vector<Option> options);
    /// Asks the server to start each startable quest of an NPC answer.
    void StartQuests(uint32_t npcGaeaId, uint32_t answerId, std::span<const uint32_t> questStarts);
    /// Tells the server the player gave an NPC the answer of a quest step.
    void QuestStepTalk(uint32_t npcGaeaId, uint32_t answerId, uint32_t answerParam);

    /// The HUD's Q-box button: the leader (or a player without a party) locks or unlocks question-item boxes.
    void OnQBoxPressed();
    /// Question-item boxes may be picked up and used.
    bool QBoxEnabled() const;
    /// Back to unlocked, as when the party ends.
    void ReleaseQBox();

private:
    template <class M>
    void OnQuestStream(const M& msg);
    template <class M>
    void OnQuiet(const M& msg);
    void OnQuestDel(const QuestRemovedMsg& msg);
    void OnQuestStep(const QuestStepChangedMsg& msg);
    void OnQuestMobKill(const QuestKillCountMsg& msg);
    void OnQuestObjective(const QuestProgNpcTalkFbMsg& msg);
    template <class M>
    void OnQuestFlag(const M& msg);
    void OnQuestTime(const QuestProgTimeMsg& msg);
    template <class M>
    void OnQuestFailed(const M& msg);
    template <class M>
    void OnQuestInven(const M& msg);
    void OnQuestPickup(const QuestProgInvenPickupMsg& msg);
    void OnQuestCompleteFb(const QuestCompleteFbMsg& msg);
    void OnQBoxOption(const QBoxOptionMemberMsg& msg);

    QuestEntry* Find(uint32_t id);
    /// Null when the id is new and the list is full.
    QuestEntry* FindOrAdd(uint32_t id);
    void SetQBox(bool enabled);

    SessionContext& _session;
};

} // namespace qel
