#include "session/social/Club.h"
#include "session/social/ClubMessages.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/GameEncoding.h"
#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "net/NetConstants.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr size_t NameWidth = 33;
constexpr size_t NoticeWidth = 419;
constexpr uint32_t NoClub = 0xFFFFFFFF;
constexpr size_t MemberRecord = 41, StateRecord = 13;

std::string TextAt(ByteSpan msg, size_t at, size_t width = NameWidth)
{
    if (msg.size() <= at)
        return {};
    return GameEncoding::DecodeToNul(msg.subspan(at, std::min(width, msg.size() - at)));
}

using Reasons = std::span<const std::string_view>;
constexpr std::string_view Dissolution[] = {"couldn't disband", "", "disbanding was cancelled",
                                            "not during a club battle"};
constexpr std::string_view MemberDel[] = {"couldn't remove them"};
constexpr std::string_view Secede[] = {"couldn't leave"};
constexpr std::string_view NoticeReasons[] = {"failed", "", "only the club master can do that"};
constexpr std::string_view Submaster[] = {"failed", "", "they aren't in the club", "invalid flags"};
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
constexpr std::string_view OnlyFailed[] = {"failed"};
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

} // namespace

Club::Club(SessionContext& session) : _session(session)
{
    MessageTable& table = session.Messages;
    table.On(NetConstants::GctrlClubInfo2Clt, this, &Club::OnClubInfo);
    table.On(NetConstants::GctrlClubMember2Clt, this, &Club::OnClubMembers);
    table.On(NetConstants::GctrlClubMemberState, this, &Club::OnClubMemberState);
    table.On(NetConstants::GctrlClubMemberDel2Clt, this, &Club::OnClubMemberDel);
    table.On(NetConstants::GctrlClubMbrRenameClt, this, &Club::OnClubRename);
    table.On(NetConstants::GctrlClubDel2Clt, this, &Club::OnClubGone);
    table.On(NetConstants::GctrlClubInfoDissolution, this, &Club::OnClubDissolution);
    table.On(NetConstants::GctrlClubMemberSecedeFb, this, &Club::OnSecedeFb);
    table.On(NetConstants::GctrlClubInfoBrd, this, &Club::OnClubInfoBrd);
    table.On(NetConstants::GctrlClubInfoMarkBrd, this, &Club::OnMark);
    table.On(NetConstants::GctrlClubInfoNickBrd, this, &Club::OnNick);
    table.On(NetConstants::GctrlClubRank2Clt, this, &Club::OnRank);
    table.On(NetConstants::GctrlClubCommissionBrd, this, &Club::OnCommission);
    table.On(NetConstants::GctrlClubCommissionRvBrd, this, &Club::OnCommission);
    table.On(NetConstants::GctrlClubNoticeClt, this, &Club::OnNotice);
    table.On(NetConstants::GctrlClubSubmasterFb, this, &Club::OnSubmasterFb);
    table.On(NetConstants::GctrlClubSubmasterBrd, this, &Club::OnSubmasterBrd);
    table.On(NetConstants::GctrlClubMemberReqAsk, this, &Club::OnClubInviteAsk);
    table.On(NetConstants::GctrlClubMemberReqFb, this, &Club::OnClubInviteFb);
    table.On(NetConstants::GctrlClubAuthorityReqAsk, this, &Club::OnClubAuthorityAsk);
    table.Own(NetConstants::GctrlClubAuthorityClt,
              [this](ByteSpan msg) { OnNewMaster(msg, "The club has a new master: "); });
    table.Own(NetConstants::GctrlClubAuthorityBrd, [this](ByteSpan msg) { OnNewMaster(msg, "Club master changed: "); });

    struct Result {
        int32_t Type;
        Outcome Told;
    };
    const Result results[] = {
        {NetConstants::GctrlClubDissolutionFb, {"The club will be disbanded.", Dissolution}},
        {NetConstants::GctrlClubMemberDelFb, {"Member removed.", MemberDel}},
        {NetConstants::GctrlClubNoticeFb, {"Club notice saved.", NoticeReasons}},
        {NetConstants::GctrlClubAllianceReqFb, {"Alliance formed.", AllianceReq}},
        {NetConstants::GctrlClubAllianceDelFb, {"Club removed from the alliance.", AllianceDel}},
        {NetConstants::GctrlClubAllianceDisFb, {"Alliance dissolved.", OnlyFailed}},
        {NetConstants::GctrlClubBattleReqFb, {"Club battle accepted.", BattleReq}},
        {NetConstants::GctrlClubBattleArmisticeFb, {"Armistice agreed.", Armistice}},
        {NetConstants::GctrlClubBattleSubmissionFb, {"You surrendered the club battle.", Submission}},
        {NetConstants::GctrlAllianceBattleFb, {"Alliance battle accepted.", AllianceBattle}},
        {NetConstants::GctrlAllianceBattleArmisticeFb, {"Alliance armistice agreed.", AllianceArmistice}},
        {NetConstants::GctrlAllianceBattleSubmissionFb, {"Alliance battle surrendered.", OnlyFailed}},
        {NetConstants::GctrlClubAuthorityReqFb, {"Club leadership handed over.", Authority}},
    };
    for (const Result& result : results)
        table.Own(result.Type, [this, told = result.Told](ByteSpan msg) { ClubFb(msg, told); });

    table.Own(NetConstants::GctrlClubAllianceReqAsk, [this](ByteSpan msg) {
        OnClubPactAsk(msg, NetConstants::GctrlClubAllianceReqAns, "Alliance",
                      "{0} invites your club into an alliance.");
    });
    table.Own(NetConstants::GctrlClubBattleReqAsk, [this](ByteSpan msg) {
        OnClubPactAsk(msg, NetConstants::GctrlClubBattleReqAns, "Club battle",
                      "The club {0} declares a club battle on you ({1} minutes). Accept?");
    });
    table.Own(NetConstants::GctrlAllianceBattleAsk, [this](ByteSpan msg) {
        OnClubPactAsk(msg, NetConstants::GctrlAllianceBattleAns, "Alliance battle",
                      "The alliance {0} declares a battle on you ({1} minutes). Accept?");
    });
    table.Own(NetConstants::GctrlClubBattleArmisticeAsk, [this](ByteSpan msg) {
        OnClubIdAsk(msg, NetConstants::GctrlClubBattleArmisticeAns, "Armistice",
                    "The other club offers an armistice. Accept?");
    });
    table.Own(NetConstants::GctrlAllianceBattleArmisticeAsk, [this](ByteSpan msg) {
        OnClubIdAsk(msg, NetConstants::GctrlAllianceBattleArmisticeAns, "Alliance armistice",
                    "The other alliance offers an armistice. Accept?");
    });

    table.Own(NetConstants::GctrlClubAllianceDelClt, [this](ByteSpan msg) {
        if (msg.size() >= 45)
            System(RichText::Escape(TextAt(msg, 12)) + " left the alliance.");
    });
    table.Own(NetConstants::GctrlClubAllianceDisClt, [this](ByteSpan) { System("Your alliance was dissolved."); });
    table.Own(NetConstants::GctrlClubBattleBeginClt, [this](ByteSpan msg) {
        if (msg.size() >= 41)
            System("Club battle against " + RichText::Escape(TextAt(msg, 8)) + " has begun!");
    });
    table.Own(NetConstants::GctrlClubBattleOverClt, [this](ByteSpan msg) {
        if (msg.size() >= 20)
            System(fmt::format("Club battle over: {} kills, {} deaths.", ByteReader(msg).U16At(16),
                               ByteReader(msg).U16At(18)));
    });
    table.Own(NetConstants::GctrlClubBattleKillUpdate, [this](ByteSpan msg) {
        if (msg.size() >= 16)
            System(
                fmt::format("Club battle: {} kills, {} deaths.", ByteReader(msg).U16At(12), ByteReader(msg).U16At(14)));
    });
}

bool Club::IsClubMaster() const
{
    const LoginClient* login = _session.Login();
    return _session.State.Club && login && login->JoinCharacterId >= 0 &&
           _session.State.Club->MasterId == static_cast<uint32_t>(login->JoinCharacterId);
}

void Club::DropClub()
{
    _session.State.Club.reset();
    _session.State.ClubId = 0;
}

void Club::OnClubInfo(ByteSpan msg)
{
    if (msg.size() <= 122)
        return;
    ByteReader r(msg);
    const uint32_t id = r.U32At(8);
    PlayerState& state = _session.State;
    if (id == 0 || id == NoClub) {
        DropClub();
        _session.SocialChanged();
        return;
    }
    std::shared_ptr<ClubInfo> club = state.Club && state.Club->Id == id ? state.Club : std::make_shared<ClubInfo>();
    club->Id = id;
    club->Name = TextAt(msg, 12);
    club->Nick = TextAt(msg, 45);
    club->MasterId = r.U32At(78);
    club->MasterName = TextAt(msg, 82);
    club->Rank = static_cast<int32_t>(r.U32At(119));
    if (msg.size() >= 144)
        club->Notice = TextAt(msg, 143, NoticeWidth);
    state.Club = std::move(club);
    state.ClubId = id;
    _session.SocialChanged();
}

void Club::OnClubMembers(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    PlayerState& state = _session.State;
    if (!state.Club) {
        state.Club = std::make_shared<ClubInfo>();
        state.Club->Id = state.ClubId;
    }
    ByteReader r(msg);
    const uint32_t count = r.U32At(8);
    auto& members = state.Club->Members;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = 12 + MemberRecord * i;
        if (msg.size() < at + MemberRecord)
            break;
        const uint32_t charId = r.U32At(static_cast<int64_t>(at));
        auto member = std::ranges::find(members, charId, &ClubMember::CharId);
        if (member == members.end())
            member = members.insert(members.end(), ClubMember{.CharId = charId});
        member->Flags = r.U32At(static_cast<int64_t>(at + 4));
        member->Name = TextAt(msg, at + 8);
    }
    _session.SocialChanged();
}

void Club::OnClubMemberState(ByteSpan msg)
{
    if (msg.size() < 12 || !_session.State.Club)
        return;
    ByteReader r(msg);
    const uint32_t count = r.U32At(8);
    auto& members = _session.State.Club->Members;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = 12 + StateRecord * i;
        if (msg.size() < at + StateRecord)
            break;
        const auto member = std::ranges::find(members, r.U32At(static_cast<int64_t>(at)), &ClubMember::CharId);
        if (member == members.end())
            continue;
        member->Devuro = r.U8At(static_cast<int64_t>(at + 4)) != 0;
        member->MapId = r.U32At(static_cast<int64_t>(at + 9));
    }
    _session.SocialChanged();
}

void Club::OnClubMemberDel(ByteSpan msg)
{
    if (msg.size() < 16 || !_session.State.Club)
        return;
    const uint32_t gone = ByteReader(msg).U32At(12);
    std::erase_if(_session.State.Club->Members, [&](const ClubMember& m) { return m.CharId == gone; });
    _session.SocialChanged();
}

void Club::OnClubRename(ByteSpan msg)
{
    if (msg.size() < 49 || !_session.State.Club)
        return;
    const uint32_t id = ByteReader(msg).U32At(12);
    for (ClubMember& member : _session.State.Club->Members) {
        if (member.CharId == id)
            member.Name = TextAt(msg, 16);
    }
    _session.SocialChanged();
}

void Club::OnClubGone(ByteSpan)
{
    DropClub();
    System("You are no longer in a club.");
    _session.SocialChanged();
}

void Club::OnClubDissolution(ByteSpan)
{
    System("Your club is scheduled to disband.");
}

void Club::OnSecedeFb(ByteSpan msg)
{
    if (ClubFb(msg, {"You left the club.", Secede}) == 1) {
        DropClub();
        _session.SocialChanged();
    }
}

void Club::OnClubInfoBrd(ByteSpan msg)
{
    if (msg.size() < 53)
        return;
    ByteReader r(msg);
    auto& club = _session.State.Club;
    if (!club || club->Id != r.U32At(12))
        return;
    club->MarkVer = r.U32At(16);
    club->Nick = TextAt(msg, 20);
    _session.SocialChanged();
}

void Club::OnMark(ByteSpan msg)
{
    if (msg.size() < 16)
        return;
    if (auto& club = _session.State.Club)
        club->MarkVer = ByteReader(msg).U32At(12);
    _session.SocialChanged();
}

void Club::OnNick(ByteSpan msg)
{
    if (msg.size() < 45)
        return;
    if (auto& club = _session.State.Club)
        club->Nick = TextAt(msg, 12);
    _session.SocialChanged();
}

void Club::OnRank(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    if (auto& club = _session.State.Club)
        club->Rank = static_cast<int32_t>(ByteReader(msg).U32At(8));
    _session.SocialChanged();
}

void Club::OnCommission(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    const float tax = ByteReader(msg).F32At(8);
    _session.State.ClubCommission = tax;
    if (auto& club = _session.State.Club)
        club->Commission = tax;
    System("Club tax: " + FormatShort(tax * 100, 1) + "%");
    _session.SocialChanged();
}

void Club::OnNotice(ByteSpan msg)
{
    if (msg.size() < 9 || !_session.State.Club)
        return;
    _session.State.Club->Notice = TextAt(msg, 8, NoticeWidth);
    System("Club notice: " + RichText::Escape(_session.State.Club->Notice));
    _session.SocialChanged();
}

void Club::OnSubmasterFb(ByteSpan msg)
{
    if (ClubFb(msg, {"Sub-master updated.", Submaster}) != 1 || msg.size() <= 19 || !_session.State.Club)
        return;
    ByteReader r(msg);
    const uint32_t id = r.U32At(12);
    for (ClubMember& member : _session.State.Club->Members) {
        if (member.CharId == id)
            member.Flags = r.U32At(16);
    }
    _session.SocialChanged();
}

void Club::OnSubmasterBrd(ByteSpan msg)
{
    if (msg.size() < 20)
        return;
    ByteReader r(msg);
    if (auto& club = _session.State.Club) {
        for (ClubMember& member : club->Members) {
            if (member.CharId == r.U32At(8))
                member.Flags = r.U32At(12);
        }
    }
    System("Club sub-master flags updated.");
    _session.SocialChanged();
}

void Club::OnNewMaster(ByteSpan msg, std::string_view lead)
{
    if (msg.size() < 12 || !_session.State.Club)
        return;
    ClubInfo& club = *_session.State.Club;
    club.MasterId = ByteReader(msg).U32At(8);
    if (const auto member = std::ranges::find(club.Members, club.MasterId, &ClubMember::CharId);
        member != club.Members.end())
        club.MasterName = member->Name;
    System(std::string(lead) + RichText::Escape(club.MasterName) + ".");
    _session.SocialChanged();
}

void Club::OnClubInviteAsk(ByteSpan msg)
{
    if (msg.size() < 78)
        return;
    const uint32_t inviter = ByteReader(msg).U32At(8);
    const std::string body =
        RichText::Escape(TextAt(msg, 45)) + " invites you to join the club " + RichText::Escape(TextAt(msg, 12)) + ".";
    _session.Ask().ShowConfirm("Club invitation", body, [this, inviter](bool yes) {
        ByteWriter answer;
        answer.U32(inviter).U8(yes ? 1 : 0);
        SendField(NetConstants::GctrlClubMemberReqAns, answer.Data());
    });
}

void Club::OnClubInviteFb(ByteSpan msg)
{
    if (msg.size() < 45)
        return;
    const std::string name = RichText::Escape(TextAt(msg, 8));
    const int32_t result = ByteReader(msg).I32At(41);
    System(result == 1 ? name + " joined the club." : "Club invite to " + name + ": " + ClubInviteText(result) + ".");
}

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
    return result >= 0 && result < static_cast<int32_t>(Texts.size()) && result != 1 ? std::string(Texts[result])
                                                                                     : "failed";
}

void Club::OnClubAuthorityAsk(ByteSpan)
{
    _session.Ask().ShowConfirm("Club leadership", "Your club master wants to hand the club over to you. Accept?",
                               [this](bool yes) {
                                   ByteWriter answer;
                                   answer.U8(yes ? 1 : 0);
                                   SendAgent(NetConstants::GctrlClubAuthorityReqAns, answer.Data());
                               });
}

void Club::OnClubPactAsk(ByteSpan msg, int32_t answerType, std::string title, std::string_view format)
{
    if (msg.size() < 45)
        return;
    ByteReader r(msg);
    const uint32_t id = r.U32At(8);
    const uint32_t minutes = msg.size() > 48 ? r.U32At(45) : 0;
    const std::string text = fmt::format(fmt::runtime(format), RichText::Escape(TextAt(msg, 12)), minutes);
    _session.Ask().ShowConfirm(std::move(title), text, [this, id, answerType](bool yes) {
        ByteWriter answer;
        answer.U32(id).U8(yes ? 1 : 0);
        SendAgent(answerType, answer.Data());
    });
}

void Club::OnClubIdAsk(ByteSpan msg, int32_t answerType, std::string title, std::string text)
{
    if (msg.size() < 12)
        return;
    const uint32_t id = ByteReader(msg).U32At(8);
    _session.Ask().ShowConfirm(std::move(title), std::move(text), [this, id, answerType](bool yes) {
        ByteWriter answer;
        answer.U32(id).U8(yes ? 1 : 0);
        SendAgent(answerType, answer.Data());
    });
}

std::optional<int32_t> Club::ClubFb(ByteSpan msg, const Outcome& outcome) const
{
    if (msg.size() < 12)
        return std::nullopt;
    const int32_t result = ByteReader(msg).I32At(8);
    if (result == 1) {
        System(outcome.Success);
        return result;
    }
    const bool known =
        result >= 0 && result < static_cast<int32_t>(outcome.Reasons.size()) && !outcome.Reasons[result].empty();
    System(fmt::format("Club: {}.", known ? outcome.Reasons[result] : "failed"));
    return result;
}

void Club::InviteToClub(uint32_t gaeaId)
{
    _session.Send(ClubMemberReqMsg{.GaeaId = gaeaId});
}

void Club::Confirm(std::string title, std::string body, std::function<void()> yes) const
{
    _session.Ask().ShowConfirm(std::move(title), std::move(body), [yes = std::move(yes)](bool ok) {
        if (ok)
            yes();
    });
}

void Club::KickFromClub(uint32_t charId, std::string_view name)
{
    Confirm("Remove member", "Remove " + RichText::Escape(name) + " from the club?",
            [this, charId] { _session.Send(ClubMemberDelMsg{.CharId = charId}); });
}

void Club::LeaveClub()
{
    Confirm("Leave club", "Leave your club?", [this] { SendAgent(NetConstants::GctrlClubMemberSecede, {}); });
}

void Club::DisbandClub(bool cancel)
{
    Confirm(cancel ? "Keep club" : "Disband club",
            cancel ? "Cancel the club's disbanding?" : "Disband your club? Members are removed when it goes through.",
            [this, cancel] { _session.Send(ClubDissolutionMsg{.Cancel = cancel}); });
}

void Club::HandOverClub(uint32_t charId, std::string_view name)
{
    Confirm("Hand over club", "Make " + RichText::Escape(name) + " the club master?",
            [this, charId] { _session.Send(ClubAuthorityReqMsg{.CharId = charId}); });
}

void Club::SetClubNotice(std::string_view text)
{
    ByteWriter body;
    body.CStr(text, NoticeWidth);
    SendAgent(NetConstants::GctrlClubNoticeReq, body.Data());
}

bool Club::SendAgent(int32_t type, ByteSpan body) const
{
    LoginClient* login = _session.Login();
    if (!login || !login->AgentConnected())
        return false;
    login->SendAgent(PacketIO::WithHeader(type, body));
    return true;
}

bool Club::SendField(int32_t type, ByteSpan body) const
{
    FieldClient* field = _session.Field();
    if (!field || !field->Connected())
        return false;
    field->SendRaw(PacketIO::WithHeader(type, body));
    return true;
}

void Club::System(std::string_view text) const
{
    _session.Say(text);
}

} // namespace qel
