#include "session/social/Wars.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Math.h"
#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "base/Time.h"
#include "gamedata/GameData.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/combat/CombatState.h"
#include "session/social/EventRegistry.h"
#include "session/social/LandRules.h"
#include "session/social/WarMap.h"
#include "ui/hud/GameHud.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {
namespace {

using State = EventRegistry::EventState;
namespace nc = NetConstants;

constexpr std::string_view RejoinSuffixes[] = {"FAILED", "NOTPOSSIBLE", "NOT_REGISTERED", "INVALID_CHARID", "INBATTLE"};
constexpr std::string_view RejoinTexts[] = {"Join battle failed.", "Join battle not possible this time.",
                                            "Not registered to battle.", "Join battle invalid charid.",
                                            "Player already in battle."};
constexpr std::string_view CdmSuffixes[] = {"FAILED", "NOTPOSSIBLE", "NOT_REGISTERED", "INBATTLE"};
constexpr std::string_view CdmTexts[] = {"Join battle failed.", "Join battle not possible this time.",
                                         "Not registered to battle.", "Player already in battle."};
constexpr std::string_view LateSuffixes[] = {
    "FAILED",     "NOTPOSSIBLE",     "INBATTLE",  "ALREADY_JOINED",    "NO_CLUB",          "FULL",
    "REGISTERED", "INVALID_CHANNEL", "LEVEL_LOW", "DEVICE_REGISTERED", "DEVICE_INFO_ERROR"};
constexpr std::string_view LateTexts[] = {"Join battle failed.",
                                          "Join battle not possible this time.",
                                          "Player already in battle.",
                                          "Player already registered.",
                                          "Required to be a club member to join.",
                                          "Player capacity full.",
                                          "Player registered to battle.",
                                          "Invalid register id",
                                          "Player level lower than battle requirement.",
                                          "Device already registered.",
                                          "Device info failure."};

constexpr size_t PlayerEntry = 44, ClubEntry = 32, OldClubEntry = 24, CdmRecord = 88, TyrannyRecord = 76;

State StateOf(int32_t value)
{
    return value >= 1 && value <= 3 ? static_cast<State>(value) : State::Off;
}

std::vector<FormatArg> Args(std::initializer_list<FormatArg> args)
{
    return args;
}

template <class Rows>
std::vector<WarRank> ByRankZeroLast(const Rows& rows)
{
    std::vector<WarRank> sorted;
    sorted.reserve(rows.size());
    for (const auto& [key, row] : rows)
        sorted.push_back(row);
    std::ranges::stable_sort(sorted, [](const WarRank& a, const WarRank& b) {
        return (a.Rank == 0 ? INT32_MAX : a.Rank) < (b.Rank == 0 ? INT32_MAX : b.Rank);
    });
    return sorted;
}

} // namespace

const Wars::FbTable Wars::TyrannyRejoin{"TYRANNY_REJOIN_FB_", RejoinSuffixes, RejoinTexts};
const Wars::FbTable Wars::CdmRejoin{"PVP_CLUB_DEATH_MATCH_REJOIN_FB_", CdmSuffixes, CdmTexts};
const Wars::FbTable Wars::TyrannyLateJoin{"TYRANNY_LATE_JOIN_FB_", LateSuffixes, LateTexts};
const Wars::FbTable Wars::SchoolWarsRejoin{"SCHOOLWARS_REJOIN_FB_", RejoinSuffixes, RejoinTexts};
const Wars::FbTable Wars::CtfRejoin{"CTF_REJOIN_FB_", RejoinSuffixes, RejoinTexts};
const Wars::FbTable Wars::WoeRejoin{"WOE_REJOIN_FB_", RejoinSuffixes, RejoinTexts};
const Wars::FbTable Wars::PbgRejoin{"PBG_REJOIN_FB_", RejoinSuffixes, RejoinTexts};

Wars::Wars(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    OnLong(nc::GctrlReviveFb, 13, &Wars::OnReviveFb);
    OnLong(nc::GctrlClubBattleRemainBrd, 53, &Wars::OnClubBattleRemain);
    OnLong(nc::GctrlClubBattleStartBrd, 49, &Wars::OnClubBattleStart);
    OnLong(nc::GctrlClubBattleEndBrd, 78, &Wars::OnClubBattleEnd);
    OnLong(nc::GctrlClubCdCertifyBrd, 140, &Wars::OnCertify);
    OnLong(nc::GctrlClubCdCertifyIngBrd, 144, &Wars::OnCertifying);
    const auto rankPoint = [this, &t](int32_t type, WarBoards& b, bool club) {
        t.Own(type, [this, &b, club](ByteSpan msg) {
            if (msg.size() >= 10)
                OnRankPoint(b, msg, club);
        });
    };
    const auto ownRow = [this, &t](int32_t type, WarRank& row, bool club) {
        t.Own(type, [this, &row, club](ByteSpan msg) {
            row = club ? ClubRankEx(msg, 8) : PlayerRankEx(msg, 8);
            BoardRefresh();
        });
    };
    const auto list = [this, &t](int32_t type, std::map<int32_t, WarRank>& into, bool club) {
        t.Own(type, [this, &into, club](ByteSpan msg) {
            if (msg.size() < 10)
                return;
            if (club)
                ClubRanks(into, msg);
            else
                PlayerRanks(into, msg);
        });
    };
    rankPoint(nc::GctrlClubWarRankPoint, ClubWarBoards, false);
    ownRow(nc::GctrlClubWarMyRank, ClubWarBoards.MyPlayer, false);
    list(nc::GctrlClubWarRankingUpdate, ClubWarBoards.Players, false);
    ownRow(nc::GctrlClubWarMyRankResu, ClubWarBoards.MyHealer, false);
    list(nc::GctrlClubWarRankListResu, ClubWarBoards.Healers, false);
    rankPoint(nc::GctrlClubWarClubRankPoint, ClubWarBoards, true);
    ownRow(nc::GctrlClubWarClubMyRank, ClubWarBoards.MyClub, true);
    list(nc::GctrlClubWarClubRankList, ClubWarBoards.Clubs, true);

    t.Own(nc::GctrlCdmRemainBrd, [this](ByteSpan msg) {
        if (msg.size() >= 12)
            CdmOldEndsAt = Time::Game() + static_cast<float>(ByteReader(msg).U32At(8));
    });
    OnLong(nc::GctrlCdmStartBrd, 45, &Wars::OnCdmOldStart);
    OnLong(nc::GctrlCdmEndBrd, 74, &Wars::OnCdmOldEnd);
    t.Own(nc::GctrlCdmServerInfo, [this](ByteSpan msg) { CdmOldOn = msg.size() > 8 && ByteReader(msg).U8At(8) != 0; });
    t.Own(nc::GctrlCdmPointUpdate, [this](ByteSpan msg) {
        if (msg.size() < 9)
            return;
        ++(ByteReader(msg).U8At(8) != 0 ? CdmOldBoards.MyClub.Kills : CdmOldBoards.MyClub.Deaths);
        BoardRefresh();
    });
    t.On(nc::GctrlCdmMyRank, this, &Wars::OnCdmOldMyRank);
    t.On(nc::GctrlCdmRankList, this, &Wars::OnCdmOldRankList);

    t.Own(nc::GctrlTyrannyNextSched, [this](ByteSpan msg) {
        if (auto schedule = ReadSchedule(msg))
            TyrannyNext = schedule;
        MenuRefresh();
    });
    OnLong(nc::GctrlTyrannyBattleInfo, 222, &Wars::OnTyrannyBattleInfo);
    // Read here for the queue and then answered by the event registry, which owns it.
    t.Observe(nc::GctrlTyrannyRegisterFb, this, &Wars::OnTyrannyRegisterFb);
    t.On(nc::GctrlTyrannyQueueMoved, this, &Wars::OnTyrannyQueueMoved);
    OnLong(nc::GctrlTyrannyQueueUpdate, 10, &Wars::OnTyrannyQueueUpdate);
    t.Own(nc::GctrlTyrannyRejoinFb, [this](ByteSpan msg) { OnFb(msg, TyrannyRejoin); });
    OnLong(nc::GctrlTyrannyTowerCapture, 59, &Wars::OnTowerCapture);
    OnLong(nc::GctrlTyrannyTowerInfo, 28, &Wars::OnTowerInfo);
    OnLong(nc::GctrlTyrannyTowerWinner, 14, &Wars::OnTowerWinner);
    OnLong(nc::GctrlTyrannyRankingUpdate, 10, &Wars::OnTyrannyRankingUpdate);
    t.Own(nc::GctrlTyrannyRankingEnd, [this](ByteSpan) { ShowTyrannyResults(); });
    OnLong(nc::GctrlTyrannyRankInfo, 10, &Wars::OnTyrannyRankInfo);
    t.On(nc::GctrlTyrannySetRebirthTime, this, &Wars::OnTyrannyRebirthTime);
    t.On(nc::GctrlTyrannyLateJoinFb, this, &Wars::OnTyrannyLateJoinFb);
    rankPoint(nc::GctrlTyrannyRankPoint, TyrannyBoards, false);
    ownRow(nc::GctrlTyrannyMyRank, TyrannyBoards.MyPlayer, false);
    list(nc::GctrlTyrannyRankList, TyrannyBoards.Players, false);
    ownRow(nc::GctrlTyrannyMyRankResu, TyrannyBoards.MyHealer, false);
    list(nc::GctrlTyrannyRankListResu, TyrannyBoards.Healers, false);
    rankPoint(nc::GctrlTyrannyClubRankPoint, TyrannyBoards, true);
    ownRow(nc::GctrlTyrannyClubMyRank, TyrannyBoards.MyClub, true);
    list(nc::GctrlTyrannyClubRankList, TyrannyBoards.Clubs, true);
    t.Own(nc::GctrlTyrannyGuildTowerCapture, [this](ByteSpan msg) {
        if (msg.size() < 20)
            return;
        const ByteReader r(msg);
        if (const int32_t tower = r.I32At(16); tower >= 0 && tower <= 2)
            TyrannyTowerClub[static_cast<size_t>(tower)] = r.U32At(8);
    });

    OnLong(nc::GctrlPvpCdmBattleInfo, 62, &Wars::OnCdmBattleInfo);
    t.Own(nc::GctrlPvpCdmPlayerNum, [this](ByteSpan msg) {
        if (msg.size() > 9)
            CdmParticipants = ByteReader(msg).U16At(8);
        MenuRefresh();
    });
    t.Own(nc::GctrlPvpCdmRejoinFb, [this](ByteSpan msg) { OnFb(msg, CdmRejoin); });
    t.On(nc::GctrlPvpCdmRankUpdate, this, &Wars::OnCdmRankUpdate);
    t.Own(nc::GctrlPvpCdmRankEnd, [this](ByteSpan msg) {
        if (msg.size() >= 16 && ByteReader(msg).I32At(12) != 0)
            ShowCdmResults();
    });
    OnLong(nc::GctrlPvpCdmScoreUpdate, 188, &Wars::OnCdmScoreUpdate);
    t.On(nc::GctrlPvpCdmTopRank, this, &Wars::OnCdmTopRank);
    t.Own(nc::GctrlPvpCdmDoublePoint, [this](ByteSpan msg) {
        if (msg.size() > 11)
            SetDoublePoint(ByteReader(msg).I32At(8) != 0);
        BoardRefresh();
    });
}

void Wars::OnLong(int32_t type, size_t minimum, void (Wars::*handler)(ByteSpan))
{
    _session.Messages.Own(type, [this, minimum, handler](ByteSpan msg) {
        if (msg.size() >= minimum)
            (this->*handler)(msg);
    });
}

void Wars::BoardRefresh() const
{
    _session.WarSide().RefreshWarBoard();
}

void Wars::MenuRefresh()
{
    _session.RefreshMenu();
    Changed();
}

std::optional<EventSchedule> Wars::ReadSchedule(ByteSpan msg)
{
    if (msg.size() <= 17)
        return std::nullopt;
    const ByteReader r(msg);
    return EventSchedule{.Weekday = r.U16At(12), .Hour = r.U16At(14), .Minute = r.U16At(16)};
}

uint32_t Wars::MyClubId() const
{
    return _session.State.ClubId;
}

std::string Wars::MyClubName() const
{
    return _session.State.Club ? _session.State.Club->Name : std::string();
}

std::string Wars::SchoolName(int32_t school)
{
    return school >= 0 && school <= 2 ? std::string(SchoolNames[static_cast<size_t>(school)]) : "-";
}

std::string Wars::TowerName(int32_t tower)
{
    if (tower < 0 || tower > 2)
        return "-";
    const std::vector<std::string> words = GameData::GameWords("TYRANNY_TOWER_TEXT");
    const auto i = static_cast<size_t>(tower);
    return words.size() > i ? words[i] : std::string(TowerFallbacks[i]);
}

WarRank Wars::PlayerRankEx(ByteSpan msg, int64_t at)
{
    const ByteReader r(msg);
    if (!r.Holds(at, 44))
        return {};
    return {.Name = r.CStrAt(at + 18, 21),
            .Rank = r.U16At(at + 4),
            .Kills = r.U16At(at + 8),
            .Deaths = r.U16At(at + 10),
            .Resu = r.U16At(at + 12),
            .School = r.U16At(at + 40),
            .Id = r.U32At(at)};
}

WarRank Wars::ClubRankEx(ByteSpan msg, int64_t at)
{
    const ByteReader r(msg);
    if (!r.Holds(at, 28))
        return {};
    return {.Name = r.CStrAt(at + 16, 11),
            .Rank = r.U16At(at + 4),
            .Kills = r.U16At(at + 6),
            .Deaths = r.U16At(at + 8),
            .Resu = r.U16At(at + 10),
            .Id = r.U32At(at)};
}

WarRank Wars::CdmClub(ByteSpan msg, int64_t at)
{
    const ByteReader r(msg);
    return {.Name = r.CStrAt(at + 4, 33),
            .Rank = r.U16At(at + 76),
            .Kills = r.U16At(at + 80),
            .Deaths = r.U16At(at + 82),
            .Resu = r.U16At(at + 84),
            .Points = r.U16At(at + 78),
            .Id = r.U32At(at)};
}

Wars::TyrannyResult Wars::ReadTyrannyResult(ByteSpan msg, int64_t at)
{
    const ByteReader r(msg);
    return {.CharId = r.U32At(at),
            .Name = r.CStrAt(at + 4, 33),
            .School = r.U16At(at + 38),
            .Rank = r.U16At(at + 42),
            .Kills = r.U16At(at + 46),
            .Deaths = r.U16At(at + 48),
            .Revives = r.U16At(at + 60),
            .Contribution = r.U16At(at + 68),
            .Damage = r.U32At(at + 52),
            .Heal = r.U32At(at + 56),
            .Score = r.U32At(at + 64)};
}

void Wars::OnFb(ByteSpan msg, const FbTable& table) const
{
    if (msg.size() >= 12)
        OnFb(ByteReader(msg).I32At(8), table);
}

void Wars::OnFb(int32_t code, const FbTable& table) const
{
    if (code < 0 || static_cast<size_t>(code) >= table.Suffixes.size())
        return;
    const auto i = static_cast<size_t>(code);
    _session.Say(GameData::InText(std::string(table.Prefix) + std::string(table.Suffixes[i]), table.Fallbacks[i]));
}

void Wars::Announce(std::string_view text) const
{
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    hud->AddSystem(text);
    hud->ShowNotice(text);
}

void Wars::OnReviveFb(ByteSpan msg)
{
    const ByteReader r(msg);
    const int32_t result = r.I32At(9);
    if (result == 1) {
        _session.Say(GameData::InText(r.U8At(8) != 0 ? "EMREQ_REVIVE_FB_OK2" : "EMREQ_REVIVE_FB_OK", "Revived."));
        return;
    }
    constexpr std::string_view Ids[] = {"EMREQ_REVIVE_FB_FAIL", "", "EMREQ_REVIVE_FB_NOITEM", "EMREQ_REVIVE_FB_NOTUSE"};
    if (result >= 0 && result <= 3 && !Ids[static_cast<size_t>(result)].empty())
        _session.Say(GameData::InText(Ids[static_cast<size_t>(result)], "Revive failed."));
    // A server that keeps refusing must not start an endless loop of requests: one more try per death.
    if (_session.Dead && !_reviveRetried) {
        _reviveRetried = true;
        _session.SendAgent(nc::GctrlReqRebirth, Bytes(1, 0));
    }
}

void Wars::NoteAlive()
{
    _reviveRetried = false;
}

void Wars::OnClubBattleRemain(ByteSpan msg)
{
    const ByteReader r(msg);
    const uint32_t key = r.U32At(8);
    if (!ClubWarTimers.contains(key) && ClubWarTimers.size() >= MaxClubWarTimers)
        ClubWarTimers.erase(
            std::ranges::min_element(ClubWarTimers, {}, [](const auto& entry) { return entry.second.EndsAt; }));
    ClubWarTimers[key] = {.Name = r.CStrAt(20, 33),
                          .EndsAt = Time::Game() + static_cast<float>(r.U32At(12)),
                          .Started = r.I32At(16) != 0};
}

void Wars::OnClubBattleStart(ByteSpan msg)
{
    const ByteReader r(msg);
    const int32_t minutes = r.I32At(8);
    const std::string name = RichText::Escape(r.CStrAt(16, 33));
    if (minutes != 0) {
        _session.Say(GameData::InText("CLUB_BATTLE_MIN_START",
                                      "The decisive battle of '%s' guild will starts after '%d' minutes.",
                                      Args({name, int64_t{minutes}})));
    } else {
        if (const auto found = ClubWarTimers.find(r.U32At(12)); found != ClubWarTimers.end())
            found->second.Started = true;
        Announce(GameData::InText("CLUB_BATTLE_START", "The decisive battle of '%s' guild had started.", Args({name})));
    }
    ClubWarBoards.Clear();
    if (WarMap::IsClubBattleMap(_session.Map.Mid))
        _session.WarSide().RequestWarBoards();
}

void Wars::OnClubBattleEnd(ByteSpan msg)
{
    const ByteReader r(msg);
    if (const auto found = ClubWarTimers.find(r.U32At(8)); found != ClubWarTimers.end())
        found->second = {.Name = found->second.Name, .EndsAt = 0, .Started = false};
    Announce(GameData::InText("CLUB_BATTLE_END", "The decisive battle of '%s' guild has ended... '%s' is the master.",
                              Args({RichText::Escape(r.CStrAt(12, 33)), RichText::Escape(r.CStrAt(45, 33))})));
    _session.Land().ClearPkHostiles();
}

void Wars::OnCertify(ByteSpan msg)
{
    const ByteReader r(msg);
    const std::string place = RichText::Escape(r.CStrAt(8, 33)), member = RichText::Escape(r.CStrAt(41, 33));
    const std::string club = RichText::Escape(r.CStrAt(74, 33)), alliance = RichText::Escape(r.CStrAt(107, 33));
    _session.Say(alliance.empty()
                     ? GameData::InText("CLUB_BATTLE_CERTIFY_START", "'%s' is currently start verifying with '%s'",
                                        Args({place, club, member}))
                     : GameData::InText("CLUB_BATTLE_CERTIFY_START_EX",
                                        "\"%s\": alliance \"%s\"'s club \"%s\" member \"%s\" started certifying.",
                                        Args({place, alliance, club, member})));
}

void Wars::OnCertifying(ByteSpan msg)
{
    const ByteReader r(msg);
    const int32_t reason = r.I32At(8);
    const char* word = reason == 13 ? "TIMEOUT" : reason == 14 ? "DISTANCE" : reason == 15 ? "DIE" : nullptr;
    if (!word)
        return;
    const std::string place = RichText::Escape(r.CStrAt(12, 33)), member = RichText::Escape(r.CStrAt(45, 33));
    const std::string club = RichText::Escape(r.CStrAt(78, 33)), alliance = RichText::Escape(r.CStrAt(111, 33));
    const std::string id = fmt::format("EMCDCERTIFY_ING_{}_EX", word);
    const std::string allianceId = fmt::format("EMCDCERTIFY_ING_{}_EX_ALLI", word);
    _session.Say(
        alliance.empty()
            ? GameData::InText(id, "\"%s\" certification failed (club \"%s\", \"%s\").", Args({place, club, member}))
            : GameData::InText(allianceId, "\"%s\" certification failed (alliance \"%s\", club \"%s\", \"%s\").",
                               Args({place, alliance, club, member})));
}

void Wars::OnCdmOldStart(ByteSpan msg)
{
    const ByteReader r(msg);
    const int32_t minutes = r.I32At(8);
    const std::string name = RichText::Escape(r.CStrAt(12, 33));
    if (minutes != 0) {
        _session.Say(GameData::InText("CLUB_DEATHMATCH_MIN_START", "%s' Club challenge will be start after %d min.",
                                      Args({name, int64_t{minutes}})));
        return;
    }
    CdmOldOn = true;
    Announce(GameData::InText("CLUB_DEATHMATCH_START", "%s' club challenge is started", Args({name})));
}

void Wars::OnCdmOldEnd(ByteSpan msg)
{
    const ByteReader r(msg);
    CdmOldOn = false;
    CdmOldEndsAt = 0;
    Announce(GameData::InText("CLUB_DEATHMATCH_END", "%s' Club challenge has ended",
                              Args({RichText::Escape(r.CStrAt(8, 33)), RichText::Escape(r.CStrAt(41, 33))})));
    _session.Land().ClearPkHostiles();
}

void Wars::OnCdmOldMyRank(ByteSpan msg)
{
    if (msg.size() >= 14) {
        const ByteReader r(msg);
        CdmOldBoards.MyClub =
            WarRank{.Name = MyClubName(), .Rank = r.U16At(8), .Kills = r.U16At(10), .Deaths = r.U16At(12)};
    }
    BoardRefresh();
}

void Wars::OnCdmOldRankList(ByteSpan msg)
{
    if (msg.size() >= 10) {
        const ByteReader r(msg);
        for (int64_t at = 10; r.Holds(at, OldClubEntry); at += OldClubEntry) {
            const int32_t key = r.I32At(at);
            if (key < 0)
                continue;
            CdmOldBoards.Clubs[key] = {.Name = r.CStrAt(at + 6, 11),
                                       .Rank = r.U16At(at + 4),
                                       .Kills = r.U16At(at + 18),
                                       .Deaths = r.U16At(at + 20)};
        }
    }
    BoardRefresh();
}

void Wars::OnRankPoint(WarBoards& b, ByteSpan msg, bool club)
{
    const ByteReader r(msg);
    WarRank& row = club ? b.MyClub : b.MyPlayer;
    if (r.U8At(8) != 0) {
        ++row.Kills;
    } else if (r.U8At(9) != 0) {
        ++row.Resu;
        if (!club)
            ++b.MyHealer.Resu;
    } else {
        ++row.Deaths;
    }
    BoardRefresh();
}

void Wars::PlayerRanks(std::map<int32_t, WarRank>& into, ByteSpan msg)
{
    const ByteReader r(msg);
    const uint16_t count = r.U16At(8);
    int64_t at = 10;
    for (uint16_t i = 0; i < count && r.Holds(at, PlayerEntry); ++i, at += PlayerEntry) {
        const int32_t key = r.I32At(at);
        if (key < 0)
            continue;
        into[key] = {.Name = r.CStrAt(at + 11, 21),
                     .Rank = r.U16At(at + 8),
                     .Kills = r.U16At(at + 32),
                     .Deaths = r.U16At(at + 34),
                     .Resu = r.U16At(at + 36),
                     .School = r.U16At(at + 42),
                     .Id = r.U32At(at + 4)};
    }
    BoardRefresh();
}

void Wars::ClubRanks(std::map<int32_t, WarRank>& into, ByteSpan msg)
{
    const ByteReader r(msg);
    const uint16_t count = r.U16At(8);
    int64_t at = 10;
    for (uint16_t i = 0; i < count && r.Holds(at, ClubEntry); ++i, at += ClubEntry) {
        const int32_t key = r.I32At(at);
        if (key < 0)
            continue;
        into[key] = {.Name = r.CStrAt(at + 10, 11),
                     .Rank = r.U16At(at + 8),
                     .Kills = r.U16At(at + 22),
                     .Deaths = r.U16At(at + 24),
                     .Resu = r.U16At(at + 26),
                     .Id = r.U32At(at + 4)};
    }
    BoardRefresh();
}

void Wars::OnTyrannyBattleInfo(ByteSpan msg)
{
    const ByteReader r(msg);
    if (EventRegistry::PvpEvent* e = _session.Events().Tyranny()) {
        e->State = StateOf(r.I32At(188));
        e->EndsAt = Time::Game() + std::max(0.f, r.F32At(192));
        e->Registered = r.U8At(200) != 0;
        if (e->State != State::Reward)
            TyrannyResults.clear();
    }
    TyrannyNext = EventSchedule{.Weekday = r.U16At(12), .Hour = r.U16At(14), .Minute = r.U16At(16)};
    TyrannyQueued = r.U8At(201) != 0;
    TyrannyQueueNum = r.U16At(202);
    for (size_t i = 0; i < 3; ++i)
        TyrannyRebirth[i] = r.U16At(216 + 2 * static_cast<int64_t>(i));
    _session.Events().RefreshEventBanner();
    MenuRefresh();
}

void Wars::OnTyrannyRegisterFb(ByteSpan msg)
{
    const ByteReader r(msg);
    if (msg.size() > 13 && r.I32At(8) == 8 && r.U16At(12) != 0) {
        TyrannyQueued = true;
        TyrannyQueueNum = r.U16At(12);
        _session.Say(
            GameData::InText("TYRANNY_REGISTER_FB_QUEUED_NUM", "Queue number %d.", Args({int64_t{TyrannyQueueNum}})));
    } else if (msg.size() > 11 && (r.I32At(8) == 9 || r.I32At(8) == 10)) {
        TyrannyQueued = false;
        TyrannyQueueNum = 0;
    }
}

void Wars::OnTyrannyQueueMoved(ByteSpan)
{
    TyrannyQueued = false;
    TyrannyQueueNum = 0;
    if (EventRegistry::PvpEvent* e = _session.Events().Tyranny())
        e->Registered = true;
    _session.Say(GameData::InText("TYRANNY_REGISTER_FB_REGISTERED", "Player registered to battle."));
    MenuRefresh();
}

void Wars::OnTyrannyQueueUpdate(ByteSpan msg)
{
    const uint16_t number = ByteReader(msg).U16At(8);
    if (!TyrannyQueued || number == 0)
        return;
    TyrannyQueueNum = number;
    _session.Say(GameData::InText("TYRANNY_REGISTER_FB_QUEUED_NUM", "Queue number %d.", Args({int64_t{number}})));
}

void Wars::OnTowerCapture(ByteSpan msg)
{
    const ByteReader r(msg);
    const uint16_t tower = r.U16At(10);
    if (tower > 2)
        return;
    const int32_t school = r.U16At(8);
    const uint32_t club = r.U32At(14);
    const std::string name = r.CStrAt(22, 33);
    TyrannyTowerSchool[tower] = school;
    TyrannyTowerClub[tower] = club;
    if (club != 0)
        WarClubNames[club] = name;
    if (WarClubNames.size() > MaxWarClubNames)
        std::erase_if(WarClubNames, [this](const auto& entry) {
            return std::ranges::find(TyrannyTowerClub, entry.first) == TyrannyTowerClub.end();
        });
    const int64_t t = ToInt<int64_t>(r.F32At(55));
    Announce(fmt::format("{} controller has been captured by {} guild as of {:02}:{:02}", TowerName(tower),
                         RichText::Escape(name), t / 60, t % 60));
    if (r.U16At(12) == 2) {
        if (GameHud* hud = _session.Hud.Get()) {
            if (school == _session.State.School)
                hud->ShowNotice("Your school holds two controllers!", Color{0.45f, 0.85f, 0.45f, 1});
            else
                hud->ShowNotice(SchoolName(school) + " holds two controllers!", Color{0.85f, 0.25f, 0.22f, 1});
        }
    }
    BoardRefresh();
}

void Wars::OnTowerInfo(ByteSpan msg)
{
    const ByteReader r(msg);
    for (size_t i = 0; i < 3; ++i) {
        TyrannyTowerSchool[i] = r.U16At(8 + 2 * static_cast<int64_t>(i));
        TyrannyTowerClub[i] = r.U32At(16 + 4 * static_cast<int64_t>(i));
    }
    TyrannyLastWinner = r.U16At(14);
    BoardRefresh();
}

void Wars::OnTowerWinner(ByteSpan msg)
{
    const ByteReader r(msg);
    TyrannyLastWinner = r.U16At(8);
    if (TyrannyLastWinner > 2)
        Announce(
            GameData::InText("TYRANNY_WINNER_INFO_FAILED", "Battle ended with no winner, no rewards will be given"));
    else
        Announce(GameData::InText(r.I32At(10) != 0 ? "TYRANNY_WINNER_INFO_FULL_CAPTURE" : "TYRANNY_WINNER_INFO",
                                  "'%s' school won the battle!", Args({SchoolName(TyrannyLastWinner)})));
    MenuRefresh();
}

void Wars::OnTyrannyRankingUpdate(ByteSpan msg)
{
    const ByteReader r(msg);
    const uint16_t count = r.U16At(8);
    int64_t at = 10;
    for (uint16_t i = 0; i < count && r.Holds(at, TyrannyRecord) && TyrannyResults.size() < MaxTyrannyResults;
         ++i, at += TyrannyRecord)
        TyrannyResults.push_back(ReadTyrannyResult(msg, at));
}

void Wars::OnTyrannyRankInfo(ByteSpan msg)
{
    const ByteReader r(msg);
    TyrannyLastWinner = r.U16At(8);
    TyrannyLastTop.clear();
    int64_t at = 10;
    for (int i = 0; i < 10 && r.Holds(at, TyrannyRecord); ++i, at += TyrannyRecord) {
        const TyrannyResult record = ReadTyrannyResult(msg, at);
        if (!record.Name.empty())
            TyrannyLastTop.push_back({.Name = record.Name,
                                      .Rank = record.Rank,
                                      .Kills = record.Kills,
                                      .Deaths = record.Deaths,
                                      .School = record.School,
                                      .Points = static_cast<int32_t>(record.Score)});
    }
    MenuRefresh();
}

void Wars::OnTyrannyRebirthTime(ByteSpan msg)
{
    const ByteReader r(msg);
    for (size_t i = 0; i < 3; ++i)
        if (const int64_t at = 8 + 2 * static_cast<int64_t>(i); r.Holds(at, 2))
            TyrannyRebirth[i] = r.U16At(at);
}

void Wars::OnTyrannyLateJoinFb(ByteSpan msg)
{
    if (msg.size() > 11 && ByteReader(msg).I32At(8) == 6) {
        if (EventRegistry::PvpEvent* e = _session.Events().Tyranny())
            e->Registered = true;
        TyrannyQueued = false;
        MenuRefresh();
    }
    OnFb(msg, TyrannyLateJoin);
}

void Wars::OnCdmBattleInfo(ByteSpan msg)
{
    const ByteReader r(msg);
    if (EventRegistry::PvpEvent* e = _session.Events().Cdm()) {
        e->State = StateOf(r.I32At(40));
        e->EndsAt = Time::Game() + std::max(0.f, r.F32At(44));
        e->Registered = r.U8At(59) != 0;
        if (e->State != State::Reward)
            CdmClubs.clear();
    }
    CdmNext = EventSchedule{.Weekday = r.U16At(12), .Hour = r.U16At(14), .Minute = r.U16At(16)};
    CdmPlayerMin = r.U16At(52);
    CdmPlayerMax = r.U16At(54);
    CdmParticipants = r.U16At(60);
    _session.Events().RefreshEventBanner();
    MenuRefresh();
}

void Wars::OnCdmRankUpdate(ByteSpan msg)
{
    if (msg.size() >= 14) {
        const ByteReader r(msg);
        const uint16_t count = r.U16At(12);
        int64_t at = 14;
        for (uint16_t i = 0; i < count && r.Holds(at, CdmRecord); ++i, at += CdmRecord) {
            const WarRank row = CdmClub(msg, at);
            CdmClubs[row.Id] = row;
            if (row.Rank == 1)
                CdmFirst = row;
            if (MyClubId() != 0 && row.Id == MyClubId())
                CdmMine = row;
        }
    }
    BoardRefresh();
}

void Wars::OnCdmScoreUpdate(ByteSpan msg)
{
    CdmFirst = CdmClub(msg, 8);
    CdmMine = CdmClub(msg, 96);
    SetDoublePoint(ByteReader(msg).I32At(184) != 0);
    BoardRefresh();
}

void Wars::OnCdmTopRank(ByteSpan msg)
{
    const ByteReader r(msg);
    CdmLastTop.clear();
    int64_t at = 8;
    for (int i = 0; i < 10 && r.Holds(at, CdmRecord); ++i, at += CdmRecord) {
        const WarRank row = CdmClub(msg, at);
        if (row.Id != 0 && row.Id != 0xFFFFFFFF && !row.Name.empty())
            CdmLastTop.push_back(row);
    }
    MenuRefresh();
}

void Wars::SetDoublePoint(bool on)
{
    const LandWar& war = _session.Get<CombatState>().Pvp.War;
    if (on && !CdmDoublePoint && (war.CdmBattle || war.CdmLobby))
        if (GameHud* hud = _session.Hud.Get())
            hud->ShowNotice("Double points!", Color{0.95f, 0.85f, 0.3f, 1});
    CdmDoublePoint = on;
}

void Wars::ShowTyrannyResults() const
{
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    std::vector<TyrannyResult> sorted = TyrannyResults;
    std::ranges::stable_sort(sorted, [](const TyrannyResult& a, const TyrannyResult& b) {
        return (a.Rank == 0 ? INT32_MAX : a.Rank) < (b.Rank == 0 ? INT32_MAX : b.Rank);
    });
    const uint32_t me = _session.CharacterId();
    std::vector<std::vector<std::string>> rows;
    int highlight = -1;
    for (const TyrannyResult& t : sorted) {
        if (t.CharId == me && highlight < 0)
            highlight = static_cast<int>(rows.size());
        rows.push_back({std::to_string(t.Rank), t.Name, SchoolName(t.School), std::to_string(t.Kills),
                        std::to_string(t.Deaths), std::to_string(t.Revives), FormatGrouped(t.Damage),
                        FormatGrouped(t.Heal), FormatGrouped(t.Score), std::to_string(t.Contribution)});
    }
    const std::string subtitle = TyrannyLastWinner > 2 ? "No winner" : "Winner: " + SchoolName(TyrannyLastWinner);
    const std::vector<std::string> headers = {"#",       "Name",   "School", "Kills", "Deaths",
                                              "Revives", "Damage", "Heal",   "Score", "Contri"};
    const std::vector<float> widths = {30, 120, 70, 40, 44, 46, 52, 44, 44, 38};
    hud->ShowWarTable("Tyranny Results", subtitle, headers, widths, rows, highlight);
}

void Wars::ShowCdmResults() const
{
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    const std::vector<WarRank> sorted = ByRankZeroLast(CdmClubs);
    std::vector<std::vector<std::string>> rows;
    int highlight = -1;
    for (const WarRank& row : sorted) {
        if (MyClubId() != 0 && row.Id == MyClubId())
            highlight = static_cast<int>(rows.size());
        rows.push_back({std::to_string(row.Rank), row.Name, std::to_string(row.Points), std::to_string(row.Kills),
                        std::to_string(row.Deaths), std::to_string(row.Resu)});
    }
    const std::string subtitle = sorted.empty() ? "" : "1st: " + sorted.front().Name;
    const std::vector<std::string> headers = {"#", "Club", "Points", "Kills", "Deaths", "Revives"};
    const std::vector<float> widths = {40, 200, 70, 70, 70, 70};
    hud->ShowWarTable("Club Death Match Results", subtitle, headers, widths, rows, highlight);
}

} // namespace qel
