/*
 * Connects the skill, event, reward, attendance, vote, party, friend and club screens to the
 * session topics that carry out their taps. Handlers pass on ids, names or slots, and where the
 * matching state may have moved on since the screen was drawn, it is looked up again first.
 * Raising a skill, passing party leadership, moving to a friend and typed entries go through the
 * session's ask port, and the topic is called from the answer. Other taps go straight to their
 * topic.
 */
#include "screens/menu/MenuBinding.h"

#include "base/RichText.h"
#include "gamedata/GameData.h"
#include "model/PlayerRecords.h"
#include "model/PlayerState.h"
#include "screens/menu/EventScreens.h"
#include "screens/menu/GameMenu.h"
#include "screens/menu/MarketScreens.h"
#include "screens/menu/SkillsScreen.h"
#include "screens/menu/SocialScreens.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/combat/ProgressionMessages.h"
#include "session/combat/QuickSlots.h"
#include "session/items/Attendance.h"
#include "session/items/SkillShop.h"
#include "session/present/SkillsMenuPresenter.h"
#include "session/present/WhileAlive.h"
#include "session/social/Club.h"
#include "session/social/EventRegistry.h"
#include "session/social/Friends.h"
#include "session/social/Party.h"
#include "session/social/Records.h"
#include "session/social/WarMap.h"
#include "view/hud/ChatDock.h"
#include "view/hud/GameHud.h"

namespace qel {

void MenuBinding::HearSkills(GameMenu& menu)
{
    auto* skills = dynamic_cast<SkillsScreen*>(menu.ScreenOf(GameMenu::Tab::Skills));
    if (!skills)
        return;
    skills->RaiseTapped.Connect(*this, [this](uint32_t id) { RaiseTreeSkill(id); });
    skills->SetTapped.Connect(*this, [this](int slot, uint32_t id) {
        // Only a learned skill can go on a quick slot; for an unlearned one the slot keeps what it
        // had.
        if (const LearnedSkill* learned = _session.State.FindSkill(id))
            _session.Get<QuickSlots>().SetSkillQuick(slot, learned);
    });
}

// One button serves both raising and buying. Which of the two happens is settled at the answer,
// not at the tap.
void MenuBinding::RaiseTreeSkill(uint32_t id)
{
    // The id packs two numbers, the first in the low 16 bits and the second in the high 16:
    // 0x00020005 is looked up as 5 and 2.
    const SkillInfo* skill = GameData::FindSkill(id & 0xFFFF, id >> 16);
    if (!skill || !_session.Hud)
        return;
    // The learned skill may be null here, which is how the presenter is told that the skill is not
    // yet owned. When it has no question to ask, the tap ends without a word.
    const auto question = SkillsMenuPresenter::RaiseQuestion(*skill, _session.State.FindSkill(id));
    if (!question)
        return;
    _session.Ask().ShowConfirm(question->Title, question->Body, WhileAlive(_session, [this, skill](bool yes) {
                                   if (!yes)
                                       return;
                                   // Looked up again: the answer may come after the skill list changed.
                                   if (const LearnedSkill* learned = _session.State.FindSkill(skill->Id()))
                                       _session.Get<ProgressionMessages>().UpgradeSkill(*learned);
                                   else if (const auto price = SkillsMenuPresenter::Price(*skill))
                                       _session.Get<SkillShop>().BuySkill(skill, *price);
                               }));
}

void MenuBinding::HearEvents(GameMenu& menu)
{
    auto* events = dynamic_cast<EventsScreen*>(menu.ScreenOf(GameMenu::Tab::Events));
    if (!events)
        return;
    // One tap signal both registers and withdraws, as the registry toggles. An event that it no
    // longer knows by that name is passed over.
    events->RegisterTapped.Connect(*this, [this](const std::string& name, int team) {
        // The event as the registry holds it now.
        EventRegistry& registry = _session.Get<EventRegistry>();
        if (const EventRegistry::PvpEvent* event = registry.Find(name))
            registry.ToggleEventRegistration(*event, team);
    });
    events->JoinTapped.Connect(*this,
                               [this](const std::string& name) { _session.Get<WarMap>().JoinEventBattle(name); });
    events->LeaveTapped.Connect(*this, [this] { _session.Get<WarMap>().LeaveEventMap(); });
}

void MenuBinding::HearRewards(GameMenu& menu)
{
    auto* rewards = dynamic_cast<RewardsScreen*>(menu.ScreenOf(GameMenu::Tab::Rewards));
    if (!rewards)
        return;
    rewards->DayTapped.Connect(*this, [this](int32_t day) { _session.Get<Records>().ClaimDailyReward(day); });
    rewards->ClaimTapped.Connect(
        *this, [this](int32_t level, bool premium) { _session.Get<Records>().ClaimBattlePassReward(level, premium); });
}

void MenuBinding::HearAttendance(GameMenu& menu)
{
    if (auto* attendance = dynamic_cast<AttendanceScreen*>(menu.ScreenOf(GameMenu::Tab::Attendance)))
        attendance->CheckInTapped.Connect(*this, [this] { _session.Get<Attendance>().CheckIn(); });
}

void MenuBinding::HearVote(GameMenu& menu)
{
    auto* vote = dynamic_cast<VoteScreen*>(menu.ScreenOf(GameMenu::Tab::Vote));
    if (!vote)
        return;
    // The shared pointer is copied, so the candidate handed to VoteDuzo stays valid through the
    // call even if the session's vote info is replaced meanwhile.
    vote->VoteTapped.Connect(*this, [this](uint32_t chaNum) {
        // The candidate of the election as the server tells it now; one gone since the screen was drawn is let go.
        const std::shared_ptr<DuzoVoteInfo> now = _session.State.DuzoVote;
        if (!now)
            return;
        // The screen gives the character number, not a position, so a reordered candidate list
        // still leads to the same person.
        const auto found = std::ranges::find(now->Candidates, chaNum, &DuzoCandidate::ChaNum);
        if (found != now->Candidates.end())
            _session.Get<Attendance>().VoteDuzo(&*found);
    });
}

void MenuBinding::HearParty(GameMenu& menu)
{
    auto* party = dynamic_cast<PartyScreen*>(menu.ScreenOf(GameMenu::Tab::Social));
    if (!party)
        return;
    // The rules as the party holds them at the tap: only the leader's taps reach the topic.
    const auto leads = [this] {
        const PlayerState& state = _session.State;
        return !state.Party.empty() && state.PartyMasterId == _session.Actors.MyGaeaId;
    };
    // Each tap moves to the next of four options and wraps round: 2 becomes 3, and 3 becomes (3 +
    // 1) % 4 = 0. The three rules are sent together, so the other two are read back and passed
    // unchanged.
    party->ItemRuleTapped.Connect(*this, [this, leads] {
        Party& p = _session.Get<Party>();
        if (leads())
            p.SetPartyRules((p.PartyItemOption() + 1) % 4, p.PartyMoneyOption(), p.PartyIsPrivate());
    });
    party->GoldRuleTapped.Connect(*this, [this, leads] {
        Party& p = _session.Get<Party>();
        if (leads())
            p.SetPartyRules(p.PartyItemOption(), (p.PartyMoneyOption() + 1) % 4, p.PartyIsPrivate());
    });
    // Unlike the two rules above, the wanted state comes with the tap, so nothing is worked out
    // from the present one.
    party->PrivateTapped.Connect(*this, [this, leads](bool on) {
        Party& p = _session.Get<Party>();
        if (leads())
            p.SetPartyRules(p.PartyItemOption(), p.PartyMoneyOption(), on);
    });
    party->InfoTapped.Connect(*this, [this](uint32_t id) { _session.Get<Party>().InspectPartyMember(id); });
    party->LeaveTapped.Connect(*this, [this] { _session.Get<Party>().LeaveParty(); });
    party->DisbandTapped.Connect(*this, [this] { _session.Get<Party>().DissolveParty(); });
    party->KickTapped.Connect(*this, [this](uint32_t id) { _session.Get<Party>().KickParty(id); });
    // The member is looked up for the name in the question, and one who has left raises no
    // question. The callback keeps the id and not the iterator, since the member list may change
    // before the answer.
    party->DelegateTapped.Connect(*this, [this](uint32_t id) {
        const auto& members = _session.State.Party;
        const auto member = std::ranges::find(members, id, &PartyMember::GaeaId);
        if (member == members.end())
            return;
        _session.Ask().ShowConfirm("Pass leadership", "Make " + RichText::Escape(member->Name) + " the party leader?",
                                   [this, id](bool yes) {
                                       if (yes)
                                           _session.Get<Party>().PassPartyLead(id);
                                   });
    });
}

void MenuBinding::HearFriends(GameMenu& menu)
{
    auto* friends = dynamic_cast<FriendsScreen*>(menu.ScreenOf(GameMenu::Tab::Friends));
    if (!friends)
        return;
    // Needs the HUD, because the whisper starts in its chat dock; without one the tap does
    // nothing.
    friends->WhisperTapped.Connect(*this, [this](const std::string& name) {
        if (GameHud* hud = _session.Hud.Get())
            hud->Chat().WhisperTo(name);
    });
    // The name is escaped for the question only. The callback keeps the name as it came, because
    // the request must carry the real one and not its escaped form.
    friends->MoveTapped.Connect(*this, [this](const std::string& name) {
        _session.Ask().ShowConfirm("Buddy transmission",
                                   "Move to " + RichText::Escape(name) +
                                       "? This uses a Buddy Transmission Card and takes about 10 seconds. Stay still "
                                       "until it starts.",
                                   [this, name](bool yes) {
                                       if (yes)
                                           _session.Get<Friends>().RequestFriendMove(name);
                                   });
    });
    // Adding takes a typed name, as the person is not in the list yet, so the call to the topic
    // waits for the input to be handed in.
    friends->AddTapped.Connect(*this, [this] {
        _session.Ask().ShowInput("Add friend", "Character name", false,
                                 [this](const std::string& name) { _session.Get<Friends>().AddFriend(name); });
    });
    // Removal asks for a typed name too and does not use a row of the list, so the signal carries
    // nothing.
    friends->RemoveTapped.Connect(*this, [this] {
        _session.Ask().ShowInput("Remove friend", "Character name", false,
                                 [this](const std::string& name) { _session.Get<Friends>().RemoveFriend(name); });
    });
}

void MenuBinding::HearClub(GameMenu& menu)
{
    auto* club = dynamic_cast<ClubScreen*>(menu.ScreenOf(GameMenu::Tab::Club));
    if (!club)
        return;
    // Kicking and handing over pass both the id and the name on to the club topic, with no
    // question asked at this point.
    club->KickTapped.Connect(
        *this, [this](uint32_t id, const std::string& name) { _session.Get<Club>().KickFromClub(id, name); });
    club->LeadTapped.Connect(
        *this, [this](uint32_t id, const std::string& name) { _session.Get<Club>().HandOverClub(id, name); });
    // The typed text is passed on unchanged; nothing here trims it or checks its length.
    club->NoticeTapped.Connect(*this, [this] {
        _session.Ask().ShowInput("Club notice", "Notice for your members", false,
                                 [this](const std::string& text) { _session.Get<Club>().SetClubNotice(text); });
    });
    club->DisbandTapped.Connect(*this, [this] { _session.Get<Club>().DisbandClub(false); });
    club->LeaveTapped.Connect(*this, [this] { _session.Get<Club>().LeaveClub(); });
}

} // namespace qel
