#pragma once

#include "session/social/ClubMessages.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qel {

class SessionContext;

/// The player's club and its alliance: the club record, members and their state, notice, rank, tax,
/// sub-masters, invitations, leadership and disbanding, the alliance and club-battle questions, results and
/// scores, and the club requests that the Club screen and the player menu offer. Changes raise
/// SessionContext::SocialChanged. Names and notices from the server are disarmed where they are shown.
class Club {
public:
    /// The longest notice the server keeps, in bytes.
    static constexpr size_t NoticeBytes = 418;
    /// Members that the club's list keeps, more than the largest club takes.
    static constexpr size_t MaxMembers = 500;

    explicit Club(SessionContext& session);

    bool IsClubMaster() const;
    void InviteToClub(uint32_t gaeaId);
    void KickFromClub(uint32_t charId, std::string_view name);
    void LeaveClub();
    /// Disbands the club, or with `cancel` keeps a club whose disbanding is scheduled.
    void DisbandClub(bool cancel);
    void HandOverClub(uint32_t charId, std::string_view name);
    void SetClubNotice(std::string_view text);

    /// The reason text of a club invitation result.
    static std::string ClubInviteText(int32_t result);

private:
    struct Outcome {
        std::string_view Success;
        std::span<const std::string_view> Reasons;
    };

    void OnClubInfo(const ClubInfo2CltMsg& msg);
    void OnClubMembers(const ClubMember2CltMsg& msg);
    void OnClubMemberState(const ClubMemberStateMsg& msg);
    void OnClubMemberDel(const ClubMemberDel2CltMsg& msg);
    void OnClubRename(const ClubMbrRenameCltMsg& msg);
    void OnClubGone(const ClubDel2CltMsg& msg);
    void OnClubDissolution(const ClubInfoDissolutionMsg& msg);
    void OnSecedeFb(const ClubMemberSecedeFbMsg& msg);
    void OnClubInfoBrd(const ClubInfoBrdMsg& msg);
    void OnMark(const ClubInfoMarkBrdMsg& msg);
    void OnNick(const ClubInfoNickBrdMsg& msg);
    void OnRank(const ClubRank2CltMsg& msg);
    template <class Tax>
    void OnCommission(const Tax& msg);
    void OnNotice(const ClubNoticeCltMsg& msg);
    void OnSubmasterFb(const ClubSubmasterFbMsg& msg);
    void OnSubmasterBrd(const ClubSubmasterBrdMsg& msg);
    void OnClubInviteAsk(const ClubMemberReqAskMsg& msg);
    void OnClubInviteFb(const ClubMemberReqFbMsg& msg);
    void OnClubAuthorityAsk(const ClubAuthorityReqAskMsg& msg);
    void OnNewMaster(const ClubAuthorityCltMsg& msg);
    void OnMasterChanged(const ClubAuthorityBrdMsg& msg);
    void SetMaster(uint32_t masterId, std::string_view lead);
    /// A request's result, told by the table of its type.
    template <class Result>
    void OnResult(const Result& msg);
    /// An alliance or battle question: yes or no goes back with its id.
    template <class Ask>
    void OnClubPactAsk(const Ask& msg);
    template <class Ask>
    void OnClubIdAsk(const Ask& msg);
    void OnAllianceLeft(const ClubAllianceDelCltMsg& msg);
    void OnAllianceGone(const ClubAllianceDisCltMsg& msg);
    void OnBattleBegins(const ClubBattleBeginCltMsg& msg);
    void OnBattleOver(const ClubBattleOverCltMsg& msg);
    void OnBattleScore(const ClubBattleKillUpdateMsg& msg);
    /// Shows a result: the success text for 1, else the reason of its index.
    void ClubFb(int32_t result, const Outcome& outcome) const;

    /// Removes the club; the id that tells friend from foe goes with it.
    void DropClub();
    void Confirm(std::string title, std::string body, std::function<void()> yes) const;
    void System(std::string_view text) const;

    SessionContext& _session;
};

} // namespace qel
