/*
 * Keeps the player's party in step with the server and sends the player's party requests. The
 * party id, leader and member list live in the session's PlayerState, while the loot rules are
 * kept in this class. Handlers that change the party write the state first and then fire
 * SocialChanged, to which this class also listens in order to redraw the menu and the party HUD.
 * Health, position and map updates skip that signal and redraw directly. Leaving and dissolving
 * clear the local party right after sending, but a kick or a new leader shows only once the server
 * reports it.
 */
#include "session/social/Party.h"

#include "base/Bounded.h"
#include "base/ByteReader.h"
#include "base/Math.h"
#include "base/RichText.h"
#include "data/map/MinimapDescriptor.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/CrowInfo.h"
#include "gamedata/GameData.h"
#include "gamedata/MapInfo.h"
#include "net/NetConstants.h"
#include "session/AskPort.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/social/Inspect.h"
#include "session/social/Quests.h"
#include "world/CrowActor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fmt/format.h>

namespace qel {
namespace {

/// Map grid cells are this many world units.
constexpr int GridUnits = 50;

std::string_view LabelOf(const std::array<std::string_view, 4>& labels, int value)
{
    // A value outside 0 to 3 gets the first label, so a rule number from the server can't index
    // past the table: 7 reads as labels[0].
    return value >= 0 && value < static_cast<int>(labels.size()) ? labels[value] : labels[0];
}

} // namespace

Party::Party(SessionContext& session) : _session(session)
{
    MessageTable& table = session.Messages;
    table.On(this, &Party::OnPartyNew);
    table.On(this, &Party::OnPartyAdd);
    table.On(this, &Party::OnPartyDel);
    table.On(this, &Party::OnPartyDissolve);
    // Both option messages share one templated handler, so the type must be named. The same goes
    // for the three member updates below.
    table.On<PartyChangeOptionMsg>(this, &Party::OnPartyOption);
    table.On<PartyOptionToPartyMsg>(this, &Party::OnPartyOption);
    table.On(this, &Party::OnPartyLure);
    table.On(this, &Party::OnPartyLureFb);
    table.On(this, &Party::OnPartyAuthority);
    table.On(this, &Party::OnPartyMasterRenew);
    table.On(this, &Party::OnPartyRename);
    table.On<PartyMbrDetailMsg>(this, &Party::OnPartyMemberHp);
    table.On<PartyMbrPosMsg>(this, &Party::OnPartyMemberHp);
    table.On<PartyMbrPointMsg>(this, &Party::OnPartyMemberHp);
    table.On(this, &Party::OnPartyMoveMap);
    // The signal can be fired from outside this class too, and the party display follows in either
    // case.
    session.SocialChanged.Connect(*this, [this] { OnSocialChanged(); });
}

uint32_t Party::MyId() const
{
    return _session.Actors.MyGaeaId;
}

bool Party::IsLeader() const
{
    // The leader id is 0 without a party, so the first test keeps an own id of 0 from counting as
    // a leader.
    return _session.State.PartyId != 0 && _session.State.PartyMasterId == MyId();
}

std::optional<PartyMember> Party::ReadPartyMember(ByteSpan msg, size_t offset)
{
    return ReadPartyMemberAt(ByteReader(msg), static_cast<int64_t>(offset));
}

void Party::ApplyPartyOpt(const PartyRules& rules)
{
    // ClearPartyLocal doesn't reset these fields, so the last rules are the ones offered when the
    // player next starts a party.
    _itemOpt = rules.Item;
    _moneyOpt = rules.Money;
    _private = rules.Private;
}

void Party::OnPartyNew(const PartyFNewMsg& msg)
{
    // The message is a full snapshot: it replaces the list instead of adding to it. Everything is
    // written before the signal, so listeners see one consistent party.
    PlayerState& state = _session.State;
    state.PartyId = msg.PartyId;
    state.PartyMasterId = msg.MasterId;
    ApplyPartyOpt(msg.Rules);
    state.Party = msg.Members;
    _session.SocialChanged();
}

void Party::OnPartyAdd(const PartyAddMsg& msg)
{
    if (!msg.Member)
        return;
    const PartyMember& member = *msg.Member;
    auto& party = _session.State.Party;
    // Dropping an entry with the same id first makes a repeated add replace the member. It also
    // frees the place: in a full party of eight the list goes to seven and back to eight.
    std::erase_if(party, [&](const PartyMember& m) { return m.GaeaId == member.GaeaId; });
    // A party holds eight; one more is a server's mistake, and the rows and the minimap have room for eight.
    if (!AppendBounded(party, MaxListed, member))
        return;
    System(RichText::Escape(member.Name) + " joined the party.");
    _session.SocialChanged();
}

void Party::OnPartyDel(const PartyDelMsg& msg)
{
    const uint32_t gone = msg.GaeaId;
    auto& party = _session.State.Party;
    // When the player is the one who left, the whole party goes, however many others are still
    // listed.
    if (gone == MyId()) {
        ClearPartyLocal();
        return;
    }
    std::erase_if(party, [&](const PartyMember& m) { return m.GaeaId == gone; });
    // A party ends here once its list is empty.
    if (party.empty())
        ClearPartyLocal();
    else
        _session.SocialChanged();
}

void Party::OnPartyDissolve(const PartyDissolveMsg&)
{
    ClearPartyLocal();
}

void Party::ClearPartyLocal()
{
    // The list and both ids are reset before the box release and the signal, so whatever those run
    // finds no party. Running it again on an empty party does no harm to the state, which matters
    // when the server also reports a departure already cleared here.
    PlayerState& state = _session.State;
    state.Party.clear();
    state.PartyId = 0;
    state.PartyMasterId = 0;
    // Without a party nobody else decides over the question-item boxes.
    _session.Get<Quests>().ReleaseQBox();
    _session.SocialChanged();
}

template <class M>
void Party::OnPartyOption(const M& msg)
{
    // Without rules in the message the present ones stay, and the summary shows those.
    if (msg.Rules)
        ApplyPartyOpt(*msg.Rules);
    System("Party rules updated. " + PartyRulesSummary());
    _session.SocialChanged();
}

void Party::OnPartyLure(const PartyLureTarMsg& msg)
{
    // The offered rules are only shown. They don't touch the fields here, which still describe the
    // player's own choice until OnPartyNew brings the rules of the joined party.
    const std::string body = RichText::Escape(msg.Inviter.empty() ? "A player" : msg.Inviter) +
                             " invited you to a party.\n" +
                             PartyRulesText(msg.Rules.Item, msg.Rules.Money, msg.Rules.Private);
    _session.Ask().ShowConfirm(
        "Party invite", body, [this, partyId = msg.PartyId, masterId = msg.MasterId, rules = msg.Rules.Raw](bool yes) {
            // An answer goes out for yes and no alike. The ids are copied into the callback
            // because the message may be gone by then, and the rules go back in the raw form they
            // came in.
            _session.Send(
                PartyLureTarAnsMsg{.Accept = yes, .PartyId = partyId, .MasterId = masterId, .RawRules = rules});
        });
}

void Party::OnPartyLureFb(const PartyLureFbMsg& msg)
{
    const std::string who = msg.Name.empty() ? "They" : RichText::Escape(msg.Name);
    // This only tells the outcome. The member list grows through OnPartyAdd.
    if (msg.Result == PartyLureFbMsg::Joined)
        System(who + " joined the party.");
    else if (msg.Result == PartyLureFbMsg::Refused)
        System(who + " refused the invite.");
    else
        System("Party invite failed.");
}

void Party::OnPartyAuthority(const PartyAuthorityMsg& msg)
{
    _session.State.PartyMasterId = msg.GaeaId;
    System("Your party has a new leader.");
    _session.SocialChanged();
}

void Party::OnPartyMasterRenew(const PartyMasterRenewMsg& msg)
{
    // Unlike OnPartyAuthority, this sets the leader without a chat line.
    _session.State.PartyMasterId = msg.GaeaId;
    _session.SocialChanged();
}

void Party::OnPartyRename(const PartyMbrRenameCltMsg& msg)
{
    for (PartyMember& member : _session.State.Party) {
        if (member.GaeaId == msg.GaeaId)
            member.Name = msg.Name;
    }
    _session.SocialChanged();
}

template <class M>
void Party::OnPartyMemberHp(const M& msg)
{
    auto& party = _session.State.Party;
    const auto member = std::ranges::find(party, msg.GaeaId, &PartyMember::GaeaId);
    // An update for someone not in the list is dropped; it never adds a member.
    if (member == party.end())
        return;
    const float now = msg.HpNow;
    const float max = msg.HpMax;
    // Hp is a fraction: 450 of 600 gives 0.75. A maximum of 0, which can't be divided by, and a
    // value above the maximum both count as full.
    member->Hp = max == 0 || now > max ? 1 : now / max;
    // Decided at compile time: only message types with a Level member set the level and position,
    // so such a type must have X and Z as well. The others change health alone.
    if constexpr (requires { msg.Level; }) {
        // The level can be absent even in these messages, and then the known one stays.
        if (msg.Level)
            member->Level = *msg.Level;
        member->PosX = msg.X;
        member->PosZ = msg.Z;
        member->HasPos = true;
    }
    RefreshPartyHud();
    RefreshSocialTab();
}

void Party::OnPartyMoveMap(const PartyMbrMoveMapMsg& msg)
{
    for (PartyMember& member : _session.State.Party) {
        if (member.GaeaId != msg.GaeaId)
            continue;
        member.MapMid = msg.MapMid;
        member.MapSid = msg.MapSid;
        // The old coordinates belong to the map just left. Without this PartyPlace would combine
        // them with the new map until the next position arrives.
        member.HasPos = false;
    }
    RefreshSocialTab();
}

void Party::InviteParty(uint32_t gaeaId)
{
    if (gaeaId == 0 || gaeaId == MyId())
        return;
    const PlayerState& state = _session.State;
    // Tested before anything is asked or sent, so a listed member never gets a second invite from
    // here.
    if (std::ranges::find(state.Party, gaeaId, &PartyMember::GaeaId) != state.Party.end()) {
        System("They're already in your party.");
        return;
    }
    // An existing party already has its rules, so the prompt is only for a new one.
    if (state.PartyId != 0) {
        SendPartyLure(gaeaId);
        return;
    }
    // The name is known only while the player's actor is present; otherwise the prompt has a
    // general subtitle.
    const CrowActor* actor = _session.Actors.Pc(gaeaId);
    const std::string subtitle = actor && actor->Info
                                     ? "Invite " + RichText::Escape(actor->Info->Name()) + " to a new party."
                                     : "Set rules for the new party.";
    const auto labels = [](const auto& table) { return std::vector<std::string>(table.begin(), table.end()); };
    // The order of the rows is the order in which the callback reads the answers: item, gold,
    // private. The values are clamped because rules from the server are stored unchecked, and a 5
    // would point past the four options.
    std::vector<PromptRule> rows = {
        {.Label = "Item drop", .Options = labels(PartyItemLabels), .Value = std::clamp(_itemOpt, 0, 3)},
        {.Label = "Gold share", .Options = labels(PartyMoneyLabels), .Value = std::clamp(_moneyOpt, 0, 3)},
        {.Label = "Private party", .Options = {"Off", "On"}, .Value = _private ? 1 : 0},
    };
    _session.Ask().ShowRules(
        "Party Rules", subtitle, std::move(rows), "INVITE",
        [this, gaeaId](const std::vector<int>& chosen) {
            // With fewer than three answers the earlier rules stay, and the invite is still sent
            // with them.
            if (chosen.size() >= 3) {
                _itemOpt = chosen[0];
                _moneyOpt = chosen[1];
                _private = chosen[2] != 0;
            }
            SendPartyLure(gaeaId);
        },
        AskPort::IfUnseen::TakeOffered);
}

// Rules() is read at the moment of sending, so a caller must store new rules in the fields first.
void Party::SendPartyLure(uint32_t gaeaId)
{
    // Only a request that left says so.
    if (_session.Send(PartyLureMsg{.GaeaId = gaeaId, .Rules = Rules()}))
        System("Party invite sent.");
}

void Party::LeaveParty()
{
    if (_session.State.PartyId == 0)
        return;
    // This must come before the clearing, which sets the party id to 0.
    _session.Send(PartySecedeMsg{.PartyId = _session.State.PartyId, .GaeaId = MyId()});
    ClearPartyLocal();
}

void Party::KickParty(uint32_t gaeaId)
{
    // Kicking uses the same message as leaving, with another member's id, so the own id is turned
    // away here. The list stays as it is until OnPartyDel.
    if (!IsLeader() || gaeaId == MyId())
        return;
    _session.Send(PartySecedeMsg{.PartyId = _session.State.PartyId, .GaeaId = gaeaId});
}

void Party::PassPartyLead(uint32_t gaeaId)
{
    const auto& party = _session.State.Party;
    // Only a listed member can be given the lead. PartyMasterId isn't changed here; the server's
    // message does that.
    if (!IsLeader() || gaeaId == MyId() || std::ranges::find(party, gaeaId, &PartyMember::GaeaId) == party.end())
        return;
    _session.Send(PartyAuthorityReqMsg{.PartyId = _session.State.PartyId, .GaeaId = gaeaId});
}

void Party::DissolveParty()
{
    if (!IsLeader())
        return;
    // Sent first, as in LeaveParty, because the message needs the id that the clearing resets.
    _session.Send(PartyDissolveReqMsg{.PartyId = _session.State.PartyId});
    ClearPartyLocal();
}

void Party::SetPartyRules(int item, int money, bool isPrivate)
{
    if (!IsLeader())
        return;
    // The fields are set before Rules() collects them for the message. Clamping keeps both in the
    // label range: 9 becomes 3 and -1 becomes 0.
    _itemOpt = std::clamp(item, 0, 3);
    _moneyOpt = std::clamp(money, 0, 3);
    _private = isPrivate;
    _session.Send(PartyChangeOptionReqMsg{.MyId = MyId(), .PartyId = _session.State.PartyId, .Rules = Rules()});
    _session.SocialChanged();
}

std::string Party::PartyRulesSummary() const
{
    return PartyRulesText(_itemOpt, _moneyOpt, _private);
}

std::string Party::PartyRulesText(int item, int money, bool isPrivate)
{
    // The numbers may come straight from an invite, so the labels go through LabelOf rather than a
    // direct index.
    return fmt::format("Rules - Items: {}  |  Gold: {}{}", LabelOf(PartyItemLabels, item),
                       LabelOf(PartyMoneyLabels, money), isPrivate ? "  |  Private" : "");
}

Party::Place Party::PartyPlace(const PartyMember* member) const
{
    Place place;
    if (!member)
        return place;
    // The own entry uses the session's current map rather than the one in the member list.
    const bool own = member->GaeaId == MyId();
    const uint16_t mid = own ? _session.Map.Mid : member->MapMid;
    const uint16_t sid = own ? _session.Map.Sid : member->MapSid;
    const MapInfo* map = mid == PartyMember::NoMap ? nullptr : GameData::FindMap(mid, sid);
    // The map's record names it as the table does.
    if (map && !map->Name.empty())
        place.Map = map->Name;
    std::optional<Vec2> at;
    // A reported position comes first. Without one, the own avatar's position serves for the
    // player, and other members get no coordinates. The y of this Vec2 holds the world's z.
    if (member->HasPos)
        at = Vec2(member->PosX, member->PosZ);
    else if (const SceneObject* avatar = own ? _session.Actors.Avatar.Get() : nullptr)
        at = Vec2(avatar->Position().x, avatar->Position().z);
    // From here on a failed step returns the place with whatever map name was found and an empty
    // Coord.
    if (!map || !at)
        return place;
    const std::shared_ptr<const MinimapDescriptor> origin = MinimapDescriptor::Load(map->LevelFile);
    if (!origin)
        return place;
    // Cells are counted from the map's start corner. With x 1234.7 and StartX 1000.2 this is (1234
    // - 1000) / 50, which gives cell 4.
    const int gx = (FloorToInt(at->x) - FloorToInt(origin->StartX)) / GridUnits;
    const int gy = (FloorToInt(at->y) - FloorToInt(origin->StartY)) / GridUnits;
    place.Coord = fmt::format("{}/{}", gx, gy);
    return place;
}

void Party::InspectPartyMember(uint32_t gaeaId)
{
    if (gaeaId == 0)
        return;
    // The player's own entry opens the character tab instead of sending an inspect request.
    if (gaeaId == MyId()) {
        if (_session.Menu)
            _session.Menu->Open(MenuTab::Character);
        return;
    }
    // Inspecting needs the other player's actor, so a member who is far away only gets the line
    // below.
    if (const CrowActor* pc = _session.Actors.Pc(gaeaId))
        _session.Get<Inspect>().RequestInspect(pc);
    else
        System("That player isn't nearby.");
}

void Party::RefreshPartyHud() const
{
    _session.Mark(View::Party);
}

void Party::OnSocialChanged() const
{
    _session.RefreshMenu();
    RefreshPartyHud();
}

void Party::RefreshSocialTab() const
{
    // Member updates reach this often, so the menu is redrawn only while its social tab is the one
    // on show.
    if (_session.Menu && _session.Menu->IsOpen() && _session.Menu->CurrentTab() == MenuTab::Social)
        _session.Menu->Refresh();
}

PartyRules Party::Rules() const
{
    return {.Item = _itemOpt, .Money = _moneyOpt, .Private = _private};
}

void Party::System(std::string_view text) const
{
    _session.Say(text);
}

} // namespace qel
