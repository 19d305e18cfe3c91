#include "session/social/Duel.h"
#include "session/social/Guarded.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Log.h"
#include "base/Math.h"
#include "base/RichText.h"
#include "base/Time.h"
#include "base/Utf8.h"
#include "fx/EffectPlayer.h"
#include "gamedata/CrowInfo.h"
#include "gamedata/GameData.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/combat/CombatTopics.h"
#include "session/core/MapTravel.h"
#include "session/items/ItemUse.h"
#include "session/social/Pets.h"
#include "session/social/Vehicle.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/PlayerFrame.h"
#include "ui/hud/Prompts.h"
#include "world/CrowActor.h"
#include "world/Ground.h"

#include <cmath>
#include <fmt/format.h>
#include <numbers>

namespace qel {
namespace {

namespace nc = NetConstants;

constexpr Color UiGold{0.91f, 0.76f, 0.42f, 1};
constexpr Color LoseRed{0.85f, 0.25f, 0.22f, 1};
constexpr float HeadAbove = 24;
constexpr float RingLift = 5;

constexpr std::string_view FbTexts[] = {"the duel failed",
                                        "",
                                        "they declined",
                                        "invalid duel options",
                                        "not in a peaceful zone",
                                        "",
                                        "",
                                        "you're already dueling",
                                        "they're already dueling",
                                        "you're in their party",
                                        "they're dead",
                                        "you're dead",
                                        "you aren't in a party",
                                        "only the party leader can do that",
                                        "their side's leader must answer"};

std::string_view KindTitle(int32_t kind)
{
    return kind == Duel::Party ? "Party duel" : kind == Duel::Club ? "Club duel" : "Duel";
}

std::string LimitLabel(uint16_t limit)
{
    return limit == Duel::Unlimited ? "Unlimited" : std::to_string(limit);
}

std::string ActorName(const CrowActor* actor)
{
    return actor && actor->Info ? actor->Info->Name() : std::string();
}

} // namespace

Duel::Duel(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(nc::GctrlConfrontTar, this, &Duel::OnDuelAsk);
    t.On(nc::GctrlConfrontFb, this, &Duel::OnDuelFb);
    t.Own(nc::GctrlConfrontStart2Clt, [this](ByteSpan msg) { OnDuelStart(msg, OneToOne); });
    t.Own(nc::GctrlConfrontPtyStart2Clt, [this](ByteSpan msg) { OnDuelStart(msg, Party); });
    t.Own(nc::GctrlConfrontClbStart2Clt, [this](ByteSpan msg) { OnDuelStart(msg, Club); });
    t.Own(nc::GctrlConfrontFight2Clt, [this](ByteSpan) { DuelBeginFight(); });
    for (const int32_t type : {nc::GctrlConfrontEnd2Clt, nc::GctrlConfrontPtyEnd2Clt, nc::GctrlConfrontClbEnd2Clt})
        t.Own(type, [this](ByteSpan msg) { OnDuelEnd(msg, 8); });
    t.On(nc::GctrlConfrontRecove, this, &Duel::OnDuelRecover);
}

Duel::~Duel()
{
    DuelRingHide();
}

bool Duel::Fighting() const
{
    return _session.Combat().State.Pvp.DuelFight;
}

int32_t Duel::Type() const
{
    return _session.Combat().State.Pvp.DuelType;
}

std::string Duel::ReadName(ByteSpan msg, size_t at, size_t width)
{
    if (msg.size() <= at)
        return "";
    const ByteSpan field = msg.subspan(at, std::min(width, msg.size() - at));
    std::string_view text(reinterpret_cast<const char*>(field.data()), field.size());
    text = text.substr(0, text.find('\0'));
    return Utf8::Repair(text);
}

void Duel::ChallengeDuel(CrowActor* pc, bool party)
{
    if (!pc)
        return;
    if (_session.Travel().Peace()) {
        _session.Say("Duels aren't allowed in a peaceful zone.");
        return;
    }
    const uint32_t id = pc->GlobId;
    std::string name = ActorName(pc);
    if (name.empty())
        name = "player";
    GameHud* hud = _session.Hud.Get();
    if (!hud) {
        const float my = DuelHpRateOpts[static_cast<size_t>(_duelMyHpIdx)];
        SendConfrontReq(id, name, party, DuelRecoverOpts[static_cast<size_t>(_duelRecoverIdx)], my,
                        party ? my : DuelHpRateOpts[static_cast<size_t>(_duelHisHpIdx)]);
        return;
    }
    const auto options = [](const auto& labels) { return std::vector<std::string>(labels.begin(), labels.end()); };
    std::vector<Prompts::RuleRow> rows = {
        {.Label = "Range limit", .Options = {"On"}, .Value = 0, .ReadOnly = true},
        {.Label = "Potions", .Options = options(DuelRecoverLabels), .Value = _duelRecoverIdx},
        {.Label = party ? "HP rate" : "My HP", .Options = options(DuelHpRateLabels), .Value = _duelMyHpIdx},
    };
    if (!party)
        rows.push_back({.Label = "Opponent HP", .Options = options(DuelHpRateLabels), .Value = _duelHisHpIdx});
    hud->Ask().ShowRules(
        party ? "Party Duel Rules" : "Duel Rules", "Challenge " + RichText::Escape(name), std::move(rows), "DUEL",
        Guarded(_session, [this, id, name, party](const std::vector<int>& chosen) {
            const auto pick = [&](size_t row, int32_t& into, size_t count) {
                if (row < chosen.size() && chosen[row] >= 0 && static_cast<size_t>(chosen[row]) < count)
                    into = chosen[row];
            };
            pick(1, _duelRecoverIdx, DuelRecoverOpts.size());
            pick(2, _duelMyHpIdx, DuelHpRateOpts.size());
            if (!party && chosen.size() == 4)
                pick(3, _duelHisHpIdx, DuelHpRateOpts.size());
            const float my = DuelHpRateOpts[static_cast<size_t>(_duelMyHpIdx)];
            SendConfrontReq(id, name, party, DuelRecoverOpts[static_cast<size_t>(_duelRecoverIdx)], my,
                            party ? my : DuelHpRateOpts[static_cast<size_t>(_duelHisHpIdx)]);
        }));
}

void Duel::SendConfrontReq(uint32_t targetId, std::string_view targetName, bool party, uint16_t recover, float myHp,
                           float hisHp)
{
    ByteWriter w;
    w.I32(party ? Party : OneToOne).U32(targetId);
    w.U8(0).U8(1).U16(recover).F32(myHp).F32(party ? myHp : hisHp).Zeros(4);
    // Only a request that left says so; without the link nothing went.
    if (_session.SendAgent(nc::GctrlConfront, w.Data()))
        _session.Say("Duel challenge sent to " + RichText::Escape(targetName) + ".");
}

void Duel::OnDuelAsk(ByteSpan msg)
{
    GameHud* hud = _session.Hud.Get();
    if (msg.size() < 32 || !hud)
        return;
    const ByteReader r(msg);
    const int32_t kind = r.I32At(8);
    const uint32_t challenger = r.U32At(12);
    const Bytes rules(msg.begin() + 16, msg.begin() + 32);
    std::string name = ActorName(_session.Actors.Pc(challenger));
    if (name.empty())
        name = "Someone";
    const std::string body = fmt::format("{} challenges you to a {}.\nRules - Potions: {}  |  HP: {:.1f}x vs {:.1f}x",
                                         RichText::Escape(name), kind == Party ? "party duel" : "duel",
                                         LimitLabel(r.U16At(18)), r.F32At(20), r.F32At(24));
    hud->Ask().ShowConfirm(kind == Party ? "Party duel" : "Duel", body,
                           Guarded(_session, [this, kind, challenger, rules](bool yes) {
                               ByteWriter w;
                               w.I32(kind).U32(challenger).I32(yes ? 1 : 2).Raw(rules);
                               _session.SendAgent(nc::GctrlConfrontAns, w.Data());
                           }));
}

std::string Duel::DuelFbText(int32_t result, float seconds)
{
    const int64_t wait = ToInt<int64_t>(seconds);
    if (result == 6)
        return fmt::format("Duel: you dueled recently -- wait {}s.", wait);
    if (result == 5)
        return fmt::format("Duel: too many duels in a row -- wait {}s.", wait);
    if (result < 0 || static_cast<size_t>(result) >= std::size(FbTexts))
        return "Duel: failed.";
    return fmt::format("Duel: {}.", FbTexts[static_cast<size_t>(result)]);
}

void Duel::OnDuelFb(ByteSpan msg)
{
    if (msg.size() < 20)
        return;
    const ByteReader r(msg);
    const int32_t result = r.I32At(16);
    if (result == 1)
        return;
    _session.Say(DuelFbText(result, msg.size() >= 24 ? r.F32At(20) : 0.f));
}

void Duel::AddDuelFoe(uint32_t id)
{
    if (id != 0 && id != 0xFFFFFFFF)
        _session.Combat().State.Pvp.DuelFoes.insert(id);
}

void Duel::OnDuelStart(ByteSpan msg, int32_t kind)
{
    DuelReset();
    PvpState& pvp = _session.Combat().State.Pvp;
    _session.State.Dueling = true;
    GameHud* hud = _session.Hud.Get();
    if (hud)
        hud->Player().SetDuelBars(true);
    pvp.DuelType = kind;
    const ByteReader r(msg);
    const int64_t a = kind == OneToOne ? 28 : kind == Party ? 122 : 866;
    ItemUse& use = _session.Use();
    use.DuelRecoverMax = r.Holds(a, 4) ? r.U16At(a + 2) : Unlimited;
    use.DuelRecoverUsed = 0;
    std::string name;
    if (kind == OneToOne) {
        if (msg.size() >= 16) {
            const uint32_t foe = r.U32At(12);
            AddDuelFoe(foe);
            name = ActorName(_session.Actors.Pc(foe));
        }
    } else {
        if (msg.size() > 41)
            name = ReadName(msg, 8, 34);
        if (kind == Party && msg.size() >= 110) {
            for (int64_t at = 78; at <= 106; at += 4)
                AddDuelFoe(r.U32At(at));
        } else if (kind == Club && msg.size() > 453) {
            const int32_t count = r.I32At(450);
            for (int32_t i = 0; i < std::min(count, 100); ++i) {
                const int64_t at = 454 + 4 * static_cast<int64_t>(i);
                if (!r.Holds(at, 4))
                    break;
                AddDuelFoe(r.U32At(at));
            }
        }
    }
    if (!name.empty())
        _duelName = name;
    if (r.Holds(a + 1, 1) && r.U8At(a + 1) != 0)
        DuelRingShow({r.F32At(a - 12), r.F32At(a - 8), r.F32At(a - 4)}, kind);
    _duelShown = 0;
    _duelFightAt = Time::Game() + CountdownSeconds;
    _session.Say(fmt::format("{} with {} -- the fight starts in {} seconds.", KindTitle(kind),
                             RichText::Escape(_duelName), static_cast<int>(CountdownSeconds)));
    _session.Pet().DismissPetRequest();
    if (_session.State.VehicleActive)
        _session.Ride().ToggleVehicle();
    _session.Combat().Melee.StopAttack();
}

Vec3 Duel::HeadPoint() const
{
    const SceneObject* avatar = _session.Actors.Avatar.Get();
    return avatar ? avatar->Position() + Axis::Up * HeadAbove : Vec3{};
}

void Duel::Mark(std::string text, float size, bool win) const
{
    if (GameHud* hud = _session.Hud.Get())
        hud->ShowDamage(HeadPoint(), std::move(text), win ? UiGold : LoseRed, size, false);
}

void Duel::DuelTick()
{
    if (!_session.State.Dueling || Fighting())
        return;
    const float left = _duelFightAt - Time::Game();
    if (left <= 0) {
        DuelBeginFight();
        return;
    }
    const auto n = static_cast<int32_t>(std::min<int64_t>(CeilToInt<int64_t>(left), 6));
    if (n <= 5 && n != _duelShown) {
        _duelShown = n;
        if (GameHud* hud = _session.Hud.Get())
            hud->ShowDamage(HeadPoint(), std::to_string(n), UiGold, 34, false);
    }
}

void Duel::DuelBeginFight()
{
    PvpState& pvp = _session.Combat().State.Pvp;
    if (!_session.State.Dueling || pvp.DuelFight)
        return;
    pvp.DuelFight = true;
    if (GameHud* hud = _session.Hud.Get()) {
        hud->ShowDamage(HeadPoint(), "FIGHT!", UiGold, 32, false);
        hud->AddSystem("Fight!");
    }
    _session.Pet().DismissPetRequest();
}

void Duel::OnDuelEnd(ByteSpan msg, int64_t at)
{
    if (!_session.State.Dueling)
        return;
    const int32_t reason = msg.size() >= 12 ? ByteReader(msg).I32At(at) : 0;
    const std::string name = RichText::Escape(_duelName);
    std::string line = "The duel ended.";
    int mark = 0;
    switch (reason) {
    case 1:
    case 11:
    case 14:
        line = "You won the duel against " + name + "!";
        mark = 1;
        break;
    case 2:
    case 12:
    case 15:
        line = "You lost the duel against " + name + ".";
        mark = -1;
        break;
    case 3:
    case 13:
    case 16:
        line = "The duel with " + name + " ran out of time.";
        break;
    case 4:
        line = "The duel ended -- someone left the map.";
        break;
    case 5:
        line = name + " moved too far away -- you win.";
        mark = 1;
        break;
    case 6:
        line = "You moved too far away from " + name + " -- you lose.";
        mark = -1;
        break;
    case 7:
        line = "The duel ended -- the party changed.";
        break;
    case 10:
        line = "The duel ended -- you didn't help win.";
        break;
    default:
        break;
    }
    if (mark != 0)
        Mark(mark > 0 ? "WIN" : "LOSE", 32, mark > 0);
    DuelReset();
    _session.Say(line);
}

void Duel::OnDuelRecover(ByteSpan msg)
{
    if (msg.size() > 9)
        _session.Use().DuelRecoverUsed = ByteReader(msg).U16At(8);
}

void Duel::DuelReset()
{
    DuelRingHide();
    CombatTopics& combat = _session.Combat();
    PvpState& pvp = combat.State.Pvp;
    _session.State.Dueling = false;
    if (GameHud* hud = _session.Hud.Get())
        hud->Player().SetDuelBars(false);
    pvp.DuelFight = false;
    pvp.DuelType = 0;
    _duelName = "your opponent";
    pvp.DuelFoes.clear();
    _session.Use().DuelRecoverMax = Unlimited;
    _session.Use().DuelRecoverUsed = 0;
    CombatState& state = combat.State;
    if ((state.Attacking || state.Chasing) && !state.IsFoe(state.FightTarget.Get()))
        combat.Melee.StopAttack();
}

void Duel::DuelRingShow(Vec3 centre, int32_t kind)
{
    DuelRingHide();
    const float r = GameData::Rules().ConfrontDistance(kind);
    const std::string& file = GameData::Rules().ConfrontBoundEffect;
    if (r <= 0 || file.empty())
        return;
    for (int i = 0; i < RingMarkers; ++i) {
        const float angle = static_cast<float>(i) * 2 * std::numbers::pi_v<float> / RingMarkers;
        const Vec3 point =
            Ground::Snap(Vec3{centre.x + r * std::cos(angle), centre.y + RingLift, centre.z + r * std::sin(angle)});
        try {
            EffectPlayer* marker = EffectPlayer::Play({.File = file, .Pos = point, .MaxDuration = 1e9f});
            if (!marker)
                throw std::runtime_error("the effect could not be played");
            // Without a body to follow the run would end on its own; the ring stays until the duel does.
            marker->SetLooping(true);
            _duelRing.emplace_back(marker);
        } catch (const std::exception& error) {
            Log::Warning("[LIVE] duel ring {}: {}", file, error.what());
            return;
        }
    }
}

void Duel::DuelRingHide()
{
    for (Handle<EffectPlayer>& marker : _duelRing)
        if (EffectPlayer* alive = marker.Get())
            alive->Object().Destroy();
    _duelRing.clear();
}

} // namespace qel
