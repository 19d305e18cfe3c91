/*
 * Keeps the player's club in the session state in step with the server and turns club messages
 * into chat lines and yes/no boxes. The constructor binds each message type to a handler; handlers
 * that change the shared State.Club then call SocialChanged. Result messages go through the
 * Results table and ClubFb, while questions are answered from the callback of their box. The
 * requests at the end only send: the club held here changes when the server's messages come back,
 * not when the player clicks.
 */
#include "session/social/Club.h"
#include "base/Bounded.h"
#include "session/social/ClubMessages.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "net/NetConstants.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/social/Told.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <type_traits>

namespace qel {
namespace {

// The reason tables are indexed by the server's result code, so the order of entries is their
// meaning and a new reason belongs at the index of its code. Index 1 is left blank because 1 is
// success and is told with another text. Code 3 here gives "Club: not during a club battle.",
// while 4 lies past the end and gives "Club: failed."
constexpr std::string_view Dissolution[] = {"couldn't disband", "", "disbanding was cancelled",
                                            "not during a club battle"};
// With a single entry only code 0 has its own wording; 2 and up fall back to "failed".
constexpr std::string_view MemberDel[] = {"couldn't remove them"};
constexpr std::string_view Secede[] = {"couldn't leave"};
constexpr std::string_view NoticeReasons[] = {"failed", "", "only the club master can do that"};
constexpr std::string_view Submaster[] = {"failed", "", "they aren't in the club", "invalid flags"};
// Codes 0 to 17. The "you" and "they" entries are told from the side of the player who reads the
// line.
constexpr std::string_view AllianceReq[] = {"failed",
                                            "",
                                            "you aren't a club master",
                                            "you aren't the alliance chief",
                                            "they aren't a club master",
                                            "already allied",
                                            "the alliance is full",
                                            "they declined",
                                            "you disbanded an alliance too recently",
                                            "you left an alliance too recently",
                                            "they left an alliance too recently",
                                            "they're from another school",
                                            "both clubs hold areas",
                                            "not on a guild map",
                                            "your club is disbanding",
                                            "their club is disbanding",
                                            "not during your club battle",
                                            "not during their club battle"};
constexpr std::string_view AllianceDel[] = {"failed", "", "they aren't allied"};
// Shared by the results that have no reason beyond plain failure, so a wording added here shows up
// for all of them.
constexpr std::string_view OnlyFailed[] = {"failed"};
// Codes 0 to 20; 4 is a war with this very club, 5 a war already running, and 18 and 19 turn down
// the length asked for.
constexpr std::string_view BattleReq[] = {"failed",
                                          "",
                                          "you aren't a club master",
                                          "they aren't a club master",
                                          "already at war with them",
                                          "already at war",
                                          "too many battles",
                                          "they have too many battles",
                                          "they declined",
                                          "not on a guild map",
                                          "your club is disbanding",
                                          "their club is disbanding",
                                          "not with an ally",
                                          "your club rank is too low",
                                          "their club rank is too low",
                                          "not during a duel",
                                          "they're dueling",
                                          "not during a guild battle",
                                          "the battle is too short",
                                          "the battle is too long",
                                          "not on the Club Death Match map"};
constexpr std::string_view Armistice[] = {
    "failed", "", "their master is offline", "they refused", "not on a guild map", "no battle with them"};
constexpr std::string_view Submission[] = {"failed", "", "no battle"};
constexpr std::string_view AllianceBattle[] = {
    "failed", "", "you aren't a club master", "they aren't a club master", "already at war", "they declined"};
constexpr std::string_view AllianceArmistice[] = {"failed", "", "their master is offline", "they refused"};
constexpr std::string_view Authority[] = {"failed",
                                          "",
                                          "you aren't the master",
                                          "they aren't online",
                                          "not while allied",
                                          "not during a club battle",
                                          "not during a duel",
                                          "you changed masters too recently",
                                          "not during a guild battle",
                                          "not during Club Death Match"};

/// The result messages and what each tells.
constexpr Told Results[] = {
    {ClubDissolutionFbMsg::Type, "The club will be disbanded.", Dissolution},
    {ClubMemberDelFbMsg::Type, "Member removed.", MemberDel},
    {ClubNoticeFbMsg::Type, "Club notice saved.", NoticeReasons},
    {ClubAllianceReqFbMsg::Type, "Alliance formed.", AllianceReq},
    {ClubAllianceDelFbMsg::Type, "Club removed from the alliance.", AllianceDel},
    {ClubAllianceDisFbMsg::Type, "Alliance dissolved.", OnlyFailed},
    {ClubBattleReqFbMsg::Type, "Club battle accepted.", BattleReq},
    {ClubBattleArmisticeFbMsg::Type, "Armistice agreed.", Armistice},
    {ClubBattleSubmissionFbMsg::Type, "You surrendered the club battle.", Submission},
    {AllianceBattleFbMsg::Type, "Alliance battle accepted.", AllianceBattle},
    {AllianceBattleArmisticeFbMsg::Type, "Alliance armistice agreed.", AllianceArmistice},
    {AllianceBattleSubmissionFbMsg::Type, "Alliance battle surrendered.", OnlyFailed},
    {ClubAuthorityReqFbMsg::Type, "Club leadership handed over.", Authority},
};

/// The questions of the alliances and battles: the box's title and its text, {0} the name and {1} the minutes.
struct AskText {
    std::string_view Title;
    // For the questions that carry a name this is a fmt pattern; for the armistice questions it is
    // shown as it stands and must hold no placeholders.
    std::string_view Text;
};
// Picks the wording at compile time from the message type. The last branch takes every type not
// named above it, so a new question needs a branch of its own or it will be shown as an alliance
// armistice.
template <class Ask>
constexpr AskText AskTextOf()
{
    if constexpr (std::is_same_v<Ask, ClubAllianceReqAskMsg>)
        return {"Alliance", "{0} invites your club into an alliance."};
    else if constexpr (std::is_same_v<Ask, ClubBattleReqAskMsg>)
        return {"Club battle", "The club {0} declares a club battle on you ({1} minutes). Accept?"};
    else if constexpr (std::is_same_v<Ask, AllianceBattleAskMsg>)
        return {"Alliance battle", "The alliance {0} declares a battle on you ({1} minutes). Accept?"};
    else if constexpr (std::is_same_v<Ask, ClubBattleArmisticeAskMsg>)
        return {"Armistice", "The other club offers an armistice. Accept?"};
    else
        return {"Alliance armistice", "The other alliance offers an armistice. Accept?"};
}

} // namespace

// Binds the handlers with this object as their target, so it has to stay at its address for as
// long as the table can dispatch to it. The argument type of each handler decides which message it
// receives.
Club::Club(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(this, &Club::OnClubInfo);
    t.On(this, &Club::OnClubMembers);
    t.On(this, &Club::OnClubMemberState);
    t.On(this, &Club::OnClubMemberDel);
    t.On(this, &Club::OnClubRename);
    t.On(this, &Club::OnClubGone);
    t.On(this, &Club::OnClubDissolution);
    t.On(this, &Club::OnSecedeFb);
    t.On(this, &Club::OnClubInfoBrd);
    t.On(this, &Club::OnMark);
    t.On(this, &Club::OnNick);
    t.On(this, &Club::OnRank);
    // Two message types carry the same tax value and share one handler body.
    t.On(this, &Club::OnCommission<ClubCommissionBrdMsg>);
    t.On(this, &Club::OnCommission<ClubCommissionRvBrdMsg>);
    t.On(this, &Club::OnNotice);
    t.On(this, &Club::OnSubmasterFb);
    t.On(this, &Club::OnSubmasterBrd);
    t.On(this, &Club::OnClubInviteAsk);
    t.On(this, &Club::OnClubInviteFb);
    t.On(this, &Club::OnClubAuthorityAsk);
    t.On(this, &Club::OnNewMaster);
    t.On(this, &Club::OnMasterChanged);
    // Each type bound to OnResult needs its row in Results, where ToldOf looks for the wording.
    // Leaving the club and the sub-master change have handlers of their own instead, because their
    // success also alters the club held here.
    t.On(this, &Club::OnResult<ClubDissolutionFbMsg>);
    t.On(this, &Club::OnResult<ClubMemberDelFbMsg>);
    t.On(this, &Club::OnResult<ClubNoticeFbMsg>);
    t.On(this, &Club::OnResult<ClubAllianceReqFbMsg>);
    t.On(this, &Club::OnResult<ClubAllianceDelFbMsg>);
    t.On(this, &Club::OnResult<ClubAllianceDisFbMsg>);
    t.On(this, &Club::OnResult<ClubBattleReqFbMsg>);
    t.On(this, &Club::OnResult<ClubBattleArmisticeFbMsg>);
    t.On(this, &Club::OnResult<ClubBattleSubmissionFbMsg>);
    t.On(this, &Club::OnResult<AllianceBattleFbMsg>);
    t.On(this, &Club::OnResult<AllianceBattleArmisticeFbMsg>);
    t.On(this, &Club::OnResult<AllianceBattleSubmissionFbMsg>);
    t.On(this, &Club::OnResult<ClubAuthorityReqFbMsg>);
    // These questions bring a name and a length in minutes; the two armistice questions below
    // bring only an id and go to OnClubIdAsk.
    t.On(this, &Club::OnClubPactAsk<ClubAllianceReqAskMsg>);
    t.On(this, &Club::OnClubPactAsk<ClubBattleReqAskMsg>);
    t.On(this, &Club::OnClubPactAsk<AllianceBattleAskMsg>);
    t.On(this, &Club::OnClubIdAsk<ClubBattleArmisticeAskMsg>);
    t.On(this, &Club::OnClubIdAsk<AllianceBattleArmisticeAskMsg>);
    t.On(this, &Club::OnAllianceLeft);
    t.On(this, &Club::OnAllianceGone);
    t.On(this, &Club::OnBattleBegins);
    t.On(this, &Club::OnBattleOver);
    t.On(this, &Club::OnBattleScore);
}

// Compares the club's master with the character that joined; without a club, a login or a joined
// character the answer is no.
bool Club::IsClubMaster() const
{
    // The sign is tested before the cast: a JoinCharacterId of -1 would otherwise become
    // 4294967295 and be compared as if it were a real id.
    const LoginClient* login = _session.Login();
    return _session.State.Club && login && login->JoinCharacterId >= 0 &&
           _session.State.Club->MasterId == static_cast<uint32_t>(login->JoinCharacterId);
}

// Clears the id along with the club, since OnClubMembers would otherwise build a club under the
// old id from a late roster. It does not announce the change; callers run SocialChanged
// afterwards.
void Club::DropClub()
{
    _session.State.Club.reset();
    _session.State.ClubId = 0;
}

// Takes over the club's head data. A message that says no club is left drops the club without a
// chat line, unlike OnClubGone.
void Club::OnClubInfo(const ClubInfo2CltMsg& msg)
{
    PlayerState& state = _session.State;
    if (msg.NoneLeft()) {
        DropClub();
        _session.SocialChanged();
        return;
    }
    // The same club keeps its object, so the roster, tax and mark version, which are not filled in
    // here, survive a refresh. Another id starts from an empty ClubInfo, so no member of the
    // former club is carried over.
    std::shared_ptr<ClubInfo> club =
        state.Club && state.Club->Id == msg.ClubId ? state.Club : std::make_shared<ClubInfo>();
    club->Id = msg.ClubId;
    club->Name = msg.Name;
    club->Nick = msg.Nick;
    club->MasterId = msg.MasterId;
    club->MasterName = msg.MasterName;
    club->Rank = msg.Rank;
    // The notice is optional in the message; when it is absent the one already held stays.
    if (msg.Notice)
        club->Notice = *msg.Notice;
    state.Club = std::move(club);
    state.ClubId = msg.ClubId;
    _session.SocialChanged();
}

// Merges a roster into the one held: known ids are updated, new ones appended. Members absent from
// the message are not removed, so a roster may come in several messages; removal is the work of
// OnClubMemberDel.
void Club::OnClubMembers(const ClubMember2CltMsg& msg)
{
    PlayerState& state = _session.State;
    // A roster may come before the club's head data. The placeholder takes State.ClubId, so an
    // OnClubInfo with that same id finds it and keeps the members gathered here.
    if (!state.Club) {
        state.Club = std::make_shared<ClubInfo>();
        state.Club->Id = state.ClubId;
    }
    auto& members = state.Club->Members;
    for (const ClubMember2CltMsg::Member& record : msg.Members) {
        auto member = std::ranges::find(members, record.CharId, &ClubMember::CharId);
        if (member == members.end()) {
            // When the roster already holds MaxMembers the new record is skipped, but the loop
            // goes on, as later records may still update members already listed.
            if (!AppendBounded(members, MaxMembers, ClubMember{.CharId = record.CharId}))
                continue;
            // The append can move the vector's storage and leave the searched iterator invalid, so
            // it is taken again from the new end.
            member = members.end() - 1;
        }
        // Presence and map are left alone here; they come with OnClubMemberState. An id listed
        // twice in one message ends up as one member with the later values.
        member->Flags = record.Flags;
        member->Name = record.Name;
    }
    _session.SocialChanged();
}

// Updates presence and map of members already listed. Records for unknown ids are ignored and not
// kept for later, so a state that comes ahead of the roster has no effect.
void Club::OnClubMemberState(const ClubMemberStateMsg& msg)
{
    if (!_session.State.Club)
        return;
    auto& members = _session.State.Club->Members;
    for (const ClubMemberStateMsg::State& record : msg.States) {
        const auto member = std::ranges::find(members, record.CharId, &ClubMember::CharId);
        if (member == members.end())
            continue;
        member->Devuro = record.Online;
        member->MapId = record.MapId;
    }
    _session.SocialChanged();
}

// An id that is not in the roster removes nothing. The player's own departure is handled by
// OnClubGone and OnSecedeFb, which drop the whole club.
void Club::OnClubMemberDel(const ClubMemberDel2CltMsg& msg)
{
    if (!_session.State.Club)
        return;
    std::erase_if(_session.State.Club->Members, [&](const ClubMember& m) { return m.CharId == msg.CharId; });
    _session.SocialChanged();
}

void Club::OnClubRename(const ClubMbrRenameCltMsg& msg)
{
    if (!_session.State.Club)
        return;
    for (ClubMember& member : _session.State.Club->Members) {
        if (member.CharId == msg.CharId)
            member.Name = msg.Name;
    }
    _session.SocialChanged();
}

// Unlike an empty OnClubInfo, this tells the player that the membership has ended.
void Club::OnClubGone(const ClubDel2CltMsg&)
{
    DropClub();
    System("You are no longer in a club.");
    _session.SocialChanged();
}

// Only announces the plan. The club and its roster stay usable until a message that drops them
// arrives.
void Club::OnClubDissolution(const ClubInfoDissolutionMsg&)
{
    System("Your club is scheduled to disband.");
}

// Tells the outcome whatever it is, but drops the club only on result 1; a refusal such as 0
// leaves the membership untouched.
void Club::OnSecedeFb(const ClubMemberSecedeFbMsg& msg)
{
    ClubFb(msg.Result, {"You left the club.", Secede});
    if (msg.Result == 1) {
        DropClub();
        _session.SocialChanged();
    }
}

// This message names its club, so one about another club, or one that comes while no club is held,
// is ignored.
void Club::OnClubInfoBrd(const ClubInfoBrdMsg& msg)
{
    auto& club = _session.State.Club;
    if (!club || club->Id != msg.ClubId)
        return;
    club->MarkVer = msg.MarkVer;
    club->Nick = msg.Nick;
    _session.SocialChanged();
}

// The message is applied to whichever club is held, with no id compared. OnNick and OnRank work
// the same way, and all three signal a change even when there is no club to update.
void Club::OnMark(const ClubInfoMarkBrdMsg& msg)
{
    if (auto& club = _session.State.Club)
        club->MarkVer = msg.MarkVer;
    _session.SocialChanged();
}

void Club::OnNick(const ClubInfoNickBrdMsg& msg)
{
    if (auto& club = _session.State.Club)
        club->Nick = msg.Nick;
    _session.SocialChanged();
}

void Club::OnRank(const ClubRank2CltMsg& msg)
{
    if (auto& club = _session.State.Club)
        club->Rank = msg.Rank;
    _session.SocialChanged();
}

// The tax is kept twice: in the player state, which holds it even without a club, and in the club
// itself when there is one.
template <class Tax>
void Club::OnCommission(const Tax& msg)
{
    _session.State.ClubCommission = msg.Tax;
    if (auto& club = _session.State.Club)
        club->Commission = msg.Tax;
    // Tax is a fraction, so 0.05 is handed to the formatter as 5 and told as a percentage.
    System("Club tax: " + FormatShort(msg.Tax * 100, 1) + "%");
    _session.SocialChanged();
}

// The club keeps the notice as received; only the chat line gets the escaped form, so that markup
// typed into a notice is shown as text. Whoever displays the stored notice has to escape it as
// well.
void Club::OnNotice(const ClubNoticeCltMsg& msg)
{
    if (!_session.State.Club)
        return;
    _session.State.Club->Notice = msg.Notice;
    System("Club notice: " + RichText::Escape(msg.Notice));
    _session.SocialChanged();
}

// Tells the outcome first, then applies the flags. The character id is optional in this message,
// so a success without one is told but changes no member.
void Club::OnSubmasterFb(const ClubSubmasterFbMsg& msg)
{
    ClubFb(msg.Result, {"Sub-master updated.", Submaster});
    if (msg.Result != 1 || !msg.CharId || !_session.State.Club)
        return;
    for (ClubMember& member : _session.State.Club->Members) {
        if (member.CharId == *msg.CharId)
            member.Flags = msg.Flags;
    }
    _session.SocialChanged();
}

// The broadcast of the same change, with an id that is always present. The line is said even when
// the member is not listed or no club is held.
void Club::OnSubmasterBrd(const ClubSubmasterBrdMsg& msg)
{
    if (auto& club = _session.State.Club) {
        for (ClubMember& member : club->Members) {
            if (member.CharId == msg.CharId)
                member.Flags = msg.Flags;
        }
    }
    System("Club sub-master flags updated.");
    _session.SocialChanged();
}

void Club::OnNewMaster(const ClubAuthorityCltMsg& msg)
{
    SetMaster(msg.MasterId, "The club has a new master: ");
}

void Club::OnMasterChanged(const ClubAuthorityBrdMsg& msg)
{
    SetMaster(msg.MasterId, "Club master changed: ");
}

// Shared by the two messages that announce a new master. They pass on only an id, so the name is
// looked up in the roster.
void Club::SetMaster(uint32_t masterId, std::string_view lead)
{
    if (!_session.State.Club)
        return;
    ClubInfo& club = *_session.State.Club;
    // IsClubMaster reads this id, so its answer changes for both the old and the new master as
    // soon as it is set.
    club.MasterId = masterId;
    if (const auto member = std::ranges::find(club.Members, club.MasterId, &ClubMember::CharId);
        member != club.Members.end())
        club.MasterName = member->Name;
    System(std::string(lead) + RichText::Escape(club.MasterName) + ".");
    _session.SocialChanged();
}

// Puts the invitation to the player. Both names come from other players and are escaped before
// they join the text of the box.
void Club::OnClubInviteAsk(const ClubMemberReqAskMsg& msg)
{
    const uint32_t inviter = msg.InviterId;
    const std::string body =
        RichText::Escape(msg.InviterName) + " invites you to join the club " + RichText::Escape(msg.ClubName) + ".";
    // The box is answered after this handler has returned, so the callback holds a copy of the
    // inviter's id and not a reference to the message. A no is sent as well as a yes.
    _session.Ask().ShowConfirm("Club invitation", body, [this, inviter](bool yes) {
        _session.Send(ClubMemberReqAnsMsg{.InviterId = inviter, .Yes = yes});
    });
}

// The inviter's side of an invitation. Result 4 for a player named Ann reads "Club invite to Ann:
// the club is full."
void Club::OnClubInviteFb(const ClubMemberReqFbMsg& msg)
{
    const std::string name = RichText::Escape(msg.Name);
    System(msg.Result == 1 ? name + " joined the club."
                           : "Club invite to " + name + ": " + ClubInviteText(msg.Result) + ".");
}

// Words a refused invitation. Kept apart from ClubFb because its text goes into a sentence that
// also names the invited player.
std::string Club::ClubInviteText(int32_t result)
{
    static constexpr std::array<std::string_view, 8> Texts = {"the invitation failed",
                                                              "",
                                                              "they declined",
                                                              "they're already in a club",
                                                              "the club is full",
                                                              "they left a club too recently",
                                                              "they're from another school",
                                                              "not during a club battle"};
    // The range is tested before the array is read: -1 and 8 give "failed", 7 gives the last
    // entry. 1 is excluded as well, since its entry is blank.
    return result >= 0 && result < static_cast<int32_t>(Texts.size()) && result != 1 ? std::string(Texts[result])
                                                                                     : "failed";
}

// The offer carries nothing the reply has to repeat, so the answer is the yes or no alone.
void Club::OnClubAuthorityAsk(const ClubAuthorityReqAskMsg&)
{
    _session.Ask().ShowConfirm("Club leadership", "Your club master wants to hand the club over to you. Accept?",
                               [this](bool yes) { _session.Send(ClubAuthorityReqAnsMsg{.Yes = yes}); });
}

// Asks about an alliance or a battle and sends the reply under the message type that Ask::Answer
// names, which lets one answer template serve all these questions.
template <class Ask>
void Club::OnClubPactAsk(const Ask& msg)
{
    const AskText asked = AskTextOf<Ask>();
    const uint32_t id = msg.Id;
    // The pattern is picked per type and held in a variable, so fmt can check it only when it
    // runs: a broken placeholder throws fmt::format_error instead of failing the build. The
    // minutes are always passed, and fmt ignores them where the text has no {1}. A club named
    // Foxes and 30 minutes give "The club Foxes declares a club battle on you (30 minutes).
    // Accept?"
    _session.Ask().ShowConfirm(
        std::string(asked.Title), fmt::format(fmt::runtime(asked.Text), RichText::Escape(msg.Name), msg.Minutes),
        [this, id](bool yes) { _session.Send(ClubPactAnsMsg<Ask::Answer>{.Id = id, .Yes = yes}); });
}

// For questions that carry no name or length: the text goes into the box without formatting, and
// the id is copied so the answer can refer to the same offer.
template <class Ask>
void Club::OnClubIdAsk(const Ask& msg)
{
    const AskText asked = AskTextOf<Ask>();
    const uint32_t id = msg.Id;
    _session.Ask().ShowConfirm(std::string(asked.Title), std::string(asked.Text), [this, id](bool yes) {
        _session.Send(ClubPactAnsMsg<Ask::Answer>{.Id = id, .Yes = yes});
    });
}

// Serves the results that are only told and change nothing in the club held here; the message type
// selects the row with its success text and reasons.
template <class Result>
void Club::OnResult(const Result& msg)
{
    const Told& told = ToldOf<Result>(Results);
    ClubFb(msg.Result, {told.Success, told.Failures});
}

// Says the success text for 1 and otherwise a reason wrapped as "Club: ... .". Reasons are
// therefore written in lower case and without a full stop.
void Club::ClubFb(int32_t result, const Outcome& outcome) const
{
    if (result == 1) {
        System(outcome.Success);
        return;
    }
    // The bounds come first, because the code is from the network and indexes the table directly.
    // Code 2 of Submission gives "Club: no battle.", while -1, 3 or a blank entry gives "Club:
    // failed."
    const bool known =
        result >= 0 && result < static_cast<int32_t>(outcome.Reasons.size()) && !outcome.Reasons[result].empty();
    System(fmt::format("Club: {}.", known ? outcome.Reasons[result] : "failed"));
}

// This and the alliance and battle handlers below only say a line. They change nothing in the
// session state, so none of them calls SocialChanged.
void Club::OnAllianceLeft(const ClubAllianceDelCltMsg& msg)
{
    System(RichText::Escape(msg.Name) + " left the alliance.");
}

void Club::OnAllianceGone(const ClubAllianceDisCltMsg&)
{
    System("Your alliance was dissolved.");
}

void Club::OnBattleBegins(const ClubBattleBeginCltMsg& msg)
{
    System("Club battle against " + RichText::Escape(msg.Enemy) + " has begun!");
}

void Club::OnBattleOver(const ClubBattleOverCltMsg& msg)
{
    System(fmt::format("Club battle over: {} kills, {} deaths.", msg.Kills, msg.Deaths));
}

void Club::OnBattleScore(const ClubBattleKillUpdateMsg& msg)
{
    System(fmt::format("Club battle: {} kills, {} deaths.", msg.Kills, msg.Deaths));
}

// Sent at once, without a box. The invited player is given by gaea id, while removing a member and
// handing over the club go by character id.
void Club::InviteToClub(uint32_t gaeaId)
{
    _session.Send(ClubMemberReqMsg{.GaeaId = gaeaId});
}

// Runs the action only when the player agrees; a no closes the matter and sends nothing. The
// action is moved into the box's callback and runs later, so whatever it captures must still be
// valid then.
void Club::Confirm(std::string title, std::string body, std::function<void()> yes) const
{
    _session.Ask().ShowConfirm(std::move(title), std::move(body), [yes = std::move(yes)](bool ok) {
        if (ok)
            yes();
    });
}

// The name serves only the question and is copied into it before the method returns; the id alone
// is kept for the request. The member stays listed until OnClubMemberDel removes them.
void Club::KickFromClub(uint32_t charId, std::string_view name)
{
    Confirm("Remove member", "Remove " + RichText::Escape(name) + " from the club?",
            [this, charId] { _session.Send(ClubMemberDelMsg{.CharId = charId}); });
}

// Agreeing only sends the request. The club is dropped in OnSecedeFb once the result is 1, so a
// refused leave needs nothing restored.
void Club::LeaveClub()
{
    Confirm("Leave club", "Leave your club?", [this] { _session.Send(ClubMemberSecedeMsg{}); });
}

// One request covers both directions, with Cancel telling them apart: a yes in the "Keep club" box
// sends Cancel as true. Result 2 then reads "Club: disbanding was cancelled."
void Club::DisbandClub(bool cancel)
{
    Confirm(cancel ? "Keep club" : "Disband club",
            cancel ? "Cancel the club's disbanding?" : "Disband your club? Members are removed when it goes through.",
            [this, cancel] { _session.Send(ClubDissolutionMsg{.Cancel = cancel}); });
}

// Does not change the master here; that happens in SetMaster when the server announces it. The
// caller's own rank is not tested either: a refusal for that reason comes back as result 2, "you
// aren't the master".
void Club::HandOverClub(uint32_t charId, std::string_view name)
{
    Confirm("Hand over club", "Make " + RichText::Escape(name) + " the club master?",
            [this, charId] { _session.Send(ClubAuthorityReqMsg{.CharId = charId}); });
}

// Sends the text as typed, without escaping. The notice shown here changes only when OnNotice
// receives it back, so a refused one leaves the old notice in place.
void Club::SetClubNotice(std::string_view text)
{
    _session.Send(ClubNoticeReqMsg{.Notice = std::string(text)});
}

// Passes the text on as it is, so callers escape player names and notices before they build the
// line.
void Club::System(std::string_view text) const
{
    _session.Say(text);
}

} // namespace qel
