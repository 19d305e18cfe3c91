#pragma once

#include "base/Bytes.h"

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

    void OnClubInfo(ByteSpan msg);
    void OnClubMembers(ByteSpan msg);
    void OnClubMemberState(ByteSpan msg);
    void OnClubMemberDel(ByteSpan msg);
    void OnClubRename(ByteSpan msg);
    void OnClubGone(ByteSpan msg);
    void OnClubDissolution(ByteSpan msg);
    void OnSecedeFb(ByteSpan msg);
    void OnClubInfoBrd(ByteSpan msg);
    void OnMark(ByteSpan msg);
    void OnNick(ByteSpan msg);
    void OnRank(ByteSpan msg);
    void OnCommission(ByteSpan msg);
    void OnNotice(ByteSpan msg);
    void OnSubmasterFb(ByteSpan msg);
    void OnSubmasterBrd(ByteSpan msg);
    void OnClubInviteAsk(ByteSpan msg);
    void OnClubInviteFb(ByteSpan msg);
    void OnClubAuthorityAsk(ByteSpan msg);
    void OnNewMaster(ByteSpan msg, std::string_view lead);
    void OnClubPactAsk(ByteSpan msg, int32_t answerType, std::string title, std::string_view format);
    void OnClubIdAsk(ByteSpan msg, int32_t answerType, std::string title, std::string text);
    /// Shows the result at 8; gives it, or none for a short message.
    std::optional<int32_t> ClubFb(ByteSpan msg, const Outcome& outcome) const;

    /// Removes the club; the id that tells friend from foe goes with it.
    void DropClub();
    void Confirm(std::string title, std::string body, std::function<void()> yes) const;
    bool SendAgent(int32_t type, ByteSpan body) const;
    bool SendField(int32_t type, ByteSpan body) const;
    void System(std::string_view text) const;

    SessionContext& _session;
};

} // namespace qel
