#pragma once

#include "base/Bytes.h"
#include "base/Handle.h"
#include "model/PlayerRecords.h"
#include "session/social/PartyMessages.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

class SessionContext;

/// The player's party: who is in it, its rules, invitations both ways, the leader's requests, and the members'
/// HP, level, map and place for the party frames and the Social screen. The server's party messages fill
/// PlayerState::Party, PartyId and PartyMasterId; every change raises SessionContext::SocialChanged.
class Party : public Tracked {
public:
    /// Item drop and gold share rules, by value; other values read as the first.
    static constexpr std::array<std::string_view, 4> PartyItemLabels = {"Killer", "Free", "Leader", "Alternate"};
    static constexpr std::array<std::string_view, 4> PartyMoneyLabels = {"Killer", "Free", "Leader", "Even Share"};
    /// The rules block of the wire: item rule, gold rule, private flag and three bytes not read.
    static constexpr size_t RulesSize = 12;
    using RulesBlock = std::array<uint8_t, RulesSize>;
    /// The member record inside party messages.
    static constexpr size_t MemberSize = 52;
    /// A party holds at most this many members, and a new-party message lists no more.
    static constexpr uint32_t MaxListed = 8;

    explicit Party(SessionContext& session);

    void InviteParty(uint32_t gaeaId);
    void LeaveParty();
    void KickParty(uint32_t gaeaId);
    void PassPartyLead(uint32_t gaeaId);
    void DissolveParty();
    /// The leader's rule change; rules are clamped to 0..3.
    void SetPartyRules(int item, int money, bool isPrivate);

    int PartyItemOption() const { return _itemOpt; }
    int PartyMoneyOption() const { return _moneyOpt; }
    bool PartyIsPrivate() const { return _private; }
    bool IsLeader() const;
    /// "Rules - Items: ... | Gold: ..." for the current rules.
    std::string PartyRulesSummary() const;
    static std::string PartyRulesText(int item, int money, bool isPrivate);

    /// A member's map name and grid coordinate for the party list; either may be empty.
    struct Place {
        std::string Map;
        std::string Coord;
    };
    Place PartyPlace(const PartyMember* member) const;

    /// Inspects a member who is in sight; the own entry opens the character screen.
    void InspectPartyMember(uint32_t gaeaId);
    /// Redraws the HUD party frames, the party button and the own plate's party colour.
    void RefreshPartyHud() const;
    /// The record at `offset`; none when the message does not hold it whole or its name is empty.
    static std::optional<PartyMember> ReadPartyMember(ByteSpan msg, size_t offset);

private:
    void OnPartyNew(const PartyFNewMsg& msg);
    void OnPartyAdd(const PartyAddMsg& msg);
    void OnPartyDel(const PartyDelMsg& msg);
    void OnPartyDissolve(const PartyDissolveMsg& msg);
    template <class M>
    void OnPartyOption(const M& msg);
    void OnPartyLure(const PartyLureTarMsg& msg);
    void OnPartyLureFb(const PartyLureFbMsg& msg);
    void OnPartyAuthority(const PartyAuthorityMsg& msg);
    void OnPartyMasterRenew(const PartyMasterRenewMsg& msg);
    void OnPartyRename(const PartyMbrRenameCltMsg& msg);
    /// A member's HP (3481, 3483, 3484), and his level and place where the message holds them.
    template <class M>
    void OnPartyMemberHp(const M& msg);
    void OnPartyMoveMap(const PartyMbrMoveMapMsg& msg);

    void ClearPartyLocal();
    void ApplyPartyOpt(const PartyRules& rules);
    void SendPartyLure(uint32_t gaeaId);
    /// The rules as they stand, for the requests.
    PartyRules Rules() const;
    void OnSocialChanged() const;
    void RefreshSocialTab() const;
    void System(std::string_view text) const;
    uint32_t MyId() const;

    SessionContext& _session;
    int _itemOpt = 3;
    int _moneyOpt = 3;
    bool _private = false;
};

} // namespace qel
