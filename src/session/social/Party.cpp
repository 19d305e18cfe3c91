#include "session/social/Party.h"
#include "session/social/Guarded.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/GameEncoding.h"
#include "base/RichText.h"
#include "gamedata/CrowInfo.h"
#include "gamedata/GameData.h"
#include "gamedata/MapInfo.h"
#include "net/NetConstants.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/social/Inspect.h"
#include "session/social/Quests.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/InfoFrames.h"
#include "ui/hud/MenuButtons.h"
#include "ui/hud/MinimapMap.h"
#include "ui/hud/PlayerFrame.h"
#include "ui/hud/Prompts.h"
#include "world/CrowActor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr size_t NameWidth = 33;
/// Map grid cells are this many world units.
constexpr int GridUnits = 50;

std::string_view LabelOf(const std::array<std::string_view, 4>& labels, int value)
{
    return value >= 0 && value < static_cast<int>(labels.size()) ? labels[value] : labels[0];
}

std::string NameAt(ByteSpan msg, size_t offset)
{
    if (msg.size() <= offset)
        return {};
    return GameEncoding::DecodeToNul(msg.subspan(offset, std::min(NameWidth, msg.size() - offset)));
}

} // namespace

Party::Party(SessionContext& session) : _session(session)
{
    MessageTable& table = session.Messages;
    table.On(NetConstants::GctrlPartyFNew, this, &Party::OnPartyNew);
    table.On(NetConstants::GctrlPartyAdd, this, &Party::OnPartyAdd);
    table.On(NetConstants::GctrlPartyDel, this, &Party::OnPartyDel);
    table.On(NetConstants::GctrlPartyDissolve, this, &Party::OnPartyDissolve);
    table.On(NetConstants::GctrlPartyChangeOption, this, &Party::OnPartyChangeOption);
    table.On(NetConstants::GctrlPartyOptionToParty, this, &Party::OnPartyOptionToParty);
    table.On(NetConstants::GctrlPartyLureTar, this, &Party::OnPartyLure);
    table.On(NetConstants::GctrlPartyLureFb, this, &Party::OnPartyLureFb);
    table.On(NetConstants::GctrlPartyAuthority, this, &Party::OnPartyAuthority);
    table.On(NetConstants::GctrlPartyMasterRenew, this, &Party::OnPartyMasterRenew);
    table.On(NetConstants::GctrlPartyMbrRenameClt, this, &Party::OnPartyRename);
    table.On(NetConstants::GctrlPartyMbrDetail, this, &Party::OnPartyDetail);
    table.On(NetConstants::GctrlPartyMbrPos, this, &Party::OnPartyDetail);
    table.On(NetConstants::GctrlPartyMbrPoint, this, &Party::OnPartyPoint);
    table.On(NetConstants::GctrlPartyMbrMoveMap, this, &Party::OnPartyMoveMap);
    session.SocialChanged.Connect(*this, [this] { OnSocialChanged(); });
}

uint32_t Party::MyId() const
{
    return _session.Actors.MyGaeaId;
}

bool Party::IsLeader() const
{
    return _session.State.PartyId != 0 && _session.State.PartyMasterId == MyId();
}

std::optional<PartyMember> Party::ReadPartyMember(ByteSpan msg, size_t offset)
{
    if (msg.size() < offset + MemberSize)
        return std::nullopt;
    ByteReader record(msg.subspan(offset, MemberSize));
    PartyMember member;
    member.Name = GameEncoding::DecodeToNul(record.All().subspan(4, NameWidth));
    if (member.Name.empty())
        return std::nullopt;
    member.GaeaId = record.U32At(0);
    const uint32_t classes = record.U32At(40) & 0xFFFF;
    member.ClassIndex = classes == 0 ? -1 : std::countr_zero(classes);
    member.School = record.U16At(44);
    member.MapMid = record.U16At(48);
    member.MapSid = record.U16At(50);
    return member;
}

bool Party::ApplyPartyOpt(ByteSpan msg, size_t offset)
{
    if (msg.size() < offset + 9)
        return false;
    ByteReader reader(msg);
    _itemOpt = reader.I32At(static_cast<int64_t>(offset));
    _moneyOpt = reader.I32At(static_cast<int64_t>(offset + 4));
    _private = reader.U8At(static_cast<int64_t>(offset + 8)) != 0;
    return true;
}

void Party::OnPartyNew(ByteSpan msg)
{
    if (msg.size() < 32)
        return;
    ByteReader reader(msg);
    PlayerState& state = _session.State;
    state.Party.clear();
    state.PartyId = reader.U32At(8);
    state.PartyMasterId = reader.U32At(12);
    ApplyPartyOpt(msg, 16);
    const uint32_t count = std::min(reader.U32At(28), MaxListed);
    for (uint32_t i = 0; i < count; ++i) {
        if (std::optional<PartyMember> member = ReadPartyMember(msg, 32 + MemberSize * i))
            state.Party.push_back(std::move(*member));
    }
    _session.SocialChanged();
}

void Party::OnPartyAdd(ByteSpan msg)
{
    if (msg.size() < 64)
        return;
    std::optional<PartyMember> member = ReadPartyMember(msg, 12);
    if (!member)
        return;
    auto& party = _session.State.Party;
    std::erase_if(party, [&](const PartyMember& m) { return m.GaeaId == member->GaeaId; });
    System(RichText::Escape(member->Name) + " joined the party.");
    party.push_back(std::move(*member));
    _session.SocialChanged();
}

void Party::OnPartyDel(ByteSpan msg)
{
    if (msg.size() < 16)
        return;
    const uint32_t gone = ByteReader(msg).U32At(12);
    auto& party = _session.State.Party;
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

void Party::OnPartyDissolve(ByteSpan)
{
    ClearPartyLocal();
}

void Party::ClearPartyLocal()
{
    PlayerState& state = _session.State;
    state.Party.clear();
    state.PartyId = 0;
    state.PartyMasterId = 0;
    // Without a party nobody else decides over the question-item boxes.
    _session.Quest().ReleaseQBox();
    _session.SocialChanged();
}

void Party::OnPartyOption(ByteSpan msg, size_t rulesAt)
{
    ApplyPartyOpt(msg, rulesAt);
    System("Party rules updated. " + PartyRulesSummary());
    _session.SocialChanged();
}

void Party::OnPartyLure(ByteSpan msg)
{
    if (msg.size() < 28)
        return;
    ByteReader reader(msg);
    const uint32_t partyId = reader.U32At(8);
    const uint32_t masterId = reader.U32At(12);
    RulesBlock rules{};
    std::copy_n(msg.begin() + 16, RulesSize, rules.begin());
    const std::string inviter = msg.size() > 60 ? NameAt(msg, 28) : "A player";
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    const std::string body =
        RichText::Escape(inviter.empty() ? "A player" : inviter) + " invited you to a party.\n" + PartyRulesText(rules);
    hud->Ask().ShowConfirm("Party invite", body, Guarded(_session, [this, partyId, masterId, rules](bool yes) {
                               ByteWriter answer;
                               answer.I32(yes ? 0 : 1).U32(partyId).U32(masterId).Raw(rules);
                               SendAgent(NetConstants::GctrlPartyLureTarAns, answer.Data());
                           }));
}

void Party::OnPartyLureFb(ByteSpan msg)
{
    if (msg.size() < 20)
        return;
    const std::string name = NameAt(msg, 16);
    const std::string who = name.empty() ? "They" : RichText::Escape(name);
    const int32_t result = ByteReader(msg).I32At(msg.size() < 53 ? 16 : 49);
    if (result == 0)
        System(who + " joined the party.");
    else if (result == 1)
        System(who + " refused the invite.");
    else
        System("Party invite failed.");
}

void Party::OnPartyAuthority(ByteSpan msg)
{
    if (msg.size() < 16)
        return;
    _session.State.PartyMasterId = ByteReader(msg).U32At(12);
    System("Your party has a new leader.");
    _session.SocialChanged();
}

void Party::OnPartyMasterRenew(ByteSpan msg)
{
    if (msg.size() < 16)
        return;
    _session.State.PartyMasterId = ByteReader(msg).U32At(12);
    _session.SocialChanged();
}

void Party::OnPartyRename(ByteSpan msg)
{
    if (msg.size() < 49)
        return;
    const uint32_t id = ByteReader(msg).U32At(8);
    for (PartyMember& member : _session.State.Party) {
        if (member.GaeaId == id)
            member.Name = NameAt(msg, 16);
    }
    _session.SocialChanged();
}

void Party::OnPartyMemberHp(ByteSpan msg, size_t hpAt, std::optional<size_t> levelAt)
{
    if (msg.size() < hpAt + 4)
        return;
    ByteReader reader(msg);
    const uint32_t id = reader.U32At(8);
    auto& party = _session.State.Party;
    const auto member = std::ranges::find(party, id, &PartyMember::GaeaId);
    if (member == party.end())
        return;
    const float now = reader.U16At(static_cast<int64_t>(hpAt));
    const float max = reader.U16At(static_cast<int64_t>(hpAt + 2));
    member->Hp = max == 0 || now > max ? 1 : now / max;
    if (levelAt && msg.size() >= *levelAt + 2)
        member->Level = reader.U16At(static_cast<int64_t>(*levelAt));
    if (hpAt == 24 && msg.size() > 23) {
        member->PosX = reader.F32At(12);
        member->PosZ = reader.F32At(20);
        member->HasPos = true;
    }
    RefreshPartyHud();
    RefreshSocialTab();
}

void Party::OnPartyMoveMap(ByteSpan msg)
{
    if (msg.size() < 20)
        return;
    ByteReader reader(msg);
    const uint32_t id = reader.U32At(12);
    for (PartyMember& member : _session.State.Party) {
        if (member.GaeaId != id)
            continue;
        member.MapMid = reader.U16At(16);
        member.MapSid = reader.U16At(18);
        member.HasPos = false;
    }
    RefreshSocialTab();
}

void Party::InviteParty(uint32_t gaeaId)
{
    if (gaeaId == 0 || gaeaId == MyId())
        return;
    const PlayerState& state = _session.State;
    if (std::ranges::find(state.Party, gaeaId, &PartyMember::GaeaId) != state.Party.end()) {
        System("They're already in your party.");
        return;
    }
    GameHud* hud = _session.Hud.Get();
    if (state.PartyId != 0 || !hud) {
        SendPartyLure(gaeaId);
        return;
    }
    const CrowActor* actor = _session.Actors.Pc(gaeaId);
    const std::string subtitle = actor && actor->Info
                                     ? "Invite " + RichText::Escape(actor->Info->Name()) + " to a new party."
                                     : "Set rules for the new party.";
    const auto labels = [](const auto& table) { return std::vector<std::string>(table.begin(), table.end()); };
    std::vector<Prompts::RuleRow> rows = {
        {.Label = "Item drop", .Options = labels(PartyItemLabels), .Value = std::clamp(_itemOpt, 0, 3)},
        {.Label = "Gold share", .Options = labels(PartyMoneyLabels), .Value = std::clamp(_moneyOpt, 0, 3)},
        {.Label = "Private party", .Options = {"Off", "On"}, .Value = _private ? 1 : 0},
    };
    hud->Ask().ShowRules("Party Rules", subtitle, std::move(rows), "INVITE",
                         Guarded(_session, [this, gaeaId](const std::vector<int>& chosen) {
                             if (chosen.size() >= 3) {
                                 _itemOpt = chosen[0];
                                 _moneyOpt = chosen[1];
                                 _private = chosen[2] != 0;
                             }
                             SendPartyLure(gaeaId);
                         }));
}

void Party::SendPartyLure(uint32_t gaeaId)
{
    ByteWriter body;
    body.U32(gaeaId).I32(_itemOpt).I32(_moneyOpt).U8(_private ? 1 : 0).Zeros(3);
    // Only a request that left says so.
    if (SendAgent(NetConstants::GctrlPartyLure, body.Data()))
        System("Party invite sent.");
}

void Party::LeaveParty()
{
    if (_session.State.PartyId == 0)
        return;
    ByteWriter body;
    body.U32(_session.State.PartyId).U32(MyId());
    SendAgent(NetConstants::GctrlPartySecede, body.Data());
    ClearPartyLocal();
}

void Party::KickParty(uint32_t gaeaId)
{
    if (!IsLeader() || gaeaId == MyId())
        return;
    ByteWriter body;
    body.U32(_session.State.PartyId).U32(gaeaId);
    SendAgent(NetConstants::GctrlPartySecede, body.Data());
}

void Party::PassPartyLead(uint32_t gaeaId)
{
    const auto& party = _session.State.Party;
    if (!IsLeader() || gaeaId == MyId() || std::ranges::find(party, gaeaId, &PartyMember::GaeaId) == party.end())
        return;
    ByteWriter body;
    body.U32(_session.State.PartyId).U32(gaeaId);
    SendAgent(NetConstants::GctrlPartyAuthority, body.Data());
}

void Party::DissolveParty()
{
    if (!IsLeader())
        return;
    ByteWriter body;
    body.U32(_session.State.PartyId);
    SendAgent(NetConstants::GctrlPartyDissolve, body.Data());
    ClearPartyLocal();
}

void Party::SetPartyRules(int item, int money, bool isPrivate)
{
    if (!IsLeader())
        return;
    _itemOpt = std::clamp(item, 0, 3);
    _moneyOpt = std::clamp(money, 0, 3);
    _private = isPrivate;
    ByteWriter body;
    body.U32(MyId()).U32(_session.State.PartyId).I32(_itemOpt).I32(_moneyOpt).U8(_private ? 1 : 0).Zeros(3);
    SendAgent(NetConstants::GctrlPartyChangeOption, body.Data());
    _session.SocialChanged();
}

std::string Party::PartyRulesSummary() const
{
    return PartyRulesText(_itemOpt, _moneyOpt, _private);
}

std::string Party::PartyRulesText(int item, int money, bool isPrivate)
{
    return fmt::format("Rules - Items: {}  |  Gold: {}{}", LabelOf(PartyItemLabels, item),
                       LabelOf(PartyMoneyLabels, money), isPrivate ? "  |  Private" : "");
}

std::string Party::PartyRulesText(ByteSpan rules)
{
    if (rules.size() < 9)
        return PartyRulesText(0, 0, false);
    ByteReader reader(rules);
    return PartyRulesText(reader.I32At(0), reader.I32At(4), reader.U8At(8) != 0);
}

Party::Place Party::PartyPlace(const PartyMember* member) const
{
    Place place;
    if (!member)
        return place;
    const bool own = member->GaeaId == MyId();
    const uint16_t mid = own ? _session.Map.Mid : member->MapMid;
    const uint16_t sid = own ? _session.Map.Sid : member->MapSid;
    const MapInfo* map = mid == PartyMember::NoMap ? nullptr : GameData::FindMap(mid, sid);
    if (map)
        place.Map = map->Name;
    std::optional<Vec2> at;
    if (member->HasPos)
        at = Vec2(member->PosX, member->PosZ);
    else if (const SceneObject* avatar = own ? _session.Actors.Avatar.Get() : nullptr)
        at = Vec2(avatar->Position().x, avatar->Position().z);
    if (!map || !at)
        return place;
    const std::shared_ptr<const MinimapMap> mini = MinimapMap::Load(map->LevelFile);
    if (!mini)
        return place;
    const int gx = (static_cast<int>(std::floor(at->x)) - static_cast<int>(std::floor(mini->StartX))) / GridUnits;
    const int gy = (static_cast<int>(std::floor(at->y)) - static_cast<int>(std::floor(mini->StartY))) / GridUnits;
    place.Coord = fmt::format("{}/{}", gx, gy);
    return place;
}

void Party::InspectPartyMember(uint32_t gaeaId)
{
    if (gaeaId == 0)
        return;
    if (gaeaId == MyId()) {
        if (_session.Menu)
            _session.Menu->Open(MenuTab::Character);
        return;
    }
    if (const CrowActor* pc = _session.Actors.Pc(gaeaId))
        _session.Looks().RequestInspect(pc);
    else
        System("That player isn't nearby.");
}

void Party::RefreshPartyHud() const
{
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    std::vector<InfoFrames::Member> others;
    for (const PartyMember& member : _session.State.Party) {
        if (member.GaeaId != MyId())
            others.push_back({.Name = member.Name, .Hp = member.Hp});
    }
    hud->Info().SetParty(others);
    hud->Menus().SetPartyButton(_session.State.PartyId != 0);
}

void Party::OnSocialChanged() const
{
    _session.RefreshMenu();
    RefreshPartyHud();
    if (GameHud* hud = _session.Hud.Get())
        hud->Player().SetOwnParty(_session.State.PartyId != 0);
}

void Party::RefreshSocialTab() const
{
    if (_session.Menu && _session.Menu->IsOpen() && _session.Menu->CurrentTab() == MenuTab::Social)
        _session.Menu->Refresh();
}

bool Party::SendAgent(int32_t type, ByteSpan body) const
{
    LoginClient* login = _session.Login();
    if (!login || !login->AgentConnected())
        return false;
    login->SendAgent(PacketIO::WithHeader(type, body));
    return true;
}

void Party::System(std::string_view text) const
{
    if (GameHud* hud = _session.Hud.Get())
        hud->AddSystem(text);
}

} // namespace qel
