/*
 * Runs the player's duels from challenge to result: it sends and answers challenges, counts down
 * to the fight, draws a ring of effects around the duel ground and reports how the duel ended.
 * Three start messages and three end messages, one for each kind of duel, meet in one shared start
 * and one shared end. Whether a duel is on lives in the session state, while the fight flag, kind
 * and foes live in CombatState and the potion limits in ItemUse, so other code can read them
 * there. Every start and every accepted end passes through the same reset, which returns all of
 * that to its idle values.
 */
#include "session/social/Duel.h"

#include "base/Log.h"
#include "base/Math.h"
#include "base/RichText.h"
#include "base/Time.h"
#include "fx/EffectPlayer.h"
#include "gamedata/CrowInfo.h"
#include "gamedata/GameData.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatState.h"
#include "session/combat/MeleeLoop.h"
#include "session/core/MapTravel.h"
#include "session/items/ItemUse.h"
#include "session/social/DuelMessages.h"
#include "session/social/Pets.h"
#include "session/social/Vehicle.h"
#include "world/CrowActor.h"
#include "world/Ground.h"

#include <cmath>
#include <fmt/format.h>
#include <numbers>

namespace qel {
namespace {

constexpr Color UiGold{0.91f, 0.76f, 0.42f, 1};
constexpr Color LoseRed{0.85f, 0.25f, 0.22f, 1};
constexpr float HeadAbove = 24;
constexpr float RingLift = 5;

// Indexed by the result code, so the order matters. Entry 1 is empty because result 1 is success
// and OnDuelFb never asks for its text.
constexpr std::string_view FbTexts[] = {"the duel failed",
                                        "",
                                        "they declined",
                                        "invalid duel options",
                                        "not in a peaceful zone",
                                        "too many duels nearby",
                                        "you dueled them too recently",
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

// Gives an empty string for a missing actor or one without Info; each caller puts its own fallback
// in place.
std::string ActorName(const CrowActor* actor)
{
    return actor && actor->Info ? actor->Info->Name() : std::string();
}

} // namespace

// The start and end handlers are overloaded, so their registrations name the message type to pick
// the overload; the other handlers have a single signature.
Duel::Duel(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(this, &Duel::OnDuelAsk);
    t.On(this, &Duel::OnDuelFb);
    t.On<ConfrontStart2CltMsg>(this, &Duel::OnDuelStart);
    t.On<ConfrontPtyStart2CltMsg>(this, &Duel::OnDuelStart);
    t.On<ConfrontClbStart2CltMsg>(this, &Duel::OnDuelStart);
    t.On(this, &Duel::OnDuelFight);
    t.On<ConfrontEnd2CltMsg>(this, &Duel::OnDuelEnd);
    t.On<ConfrontPtyEnd2CltMsg>(this, &Duel::OnDuelEnd);
    t.On<ConfrontClbEnd2CltMsg>(this, &Duel::OnDuelEnd);
    t.On(this, &Duel::OnDuelRecover);
}

// A duel may still be running at teardown, so the ring's effects are destroyed here explicitly.
Duel::~Duel()
{
    DuelRingHide();
}

bool Duel::Fighting() const
{
    return _session.Get<CombatState>().Pvp.DuelFight;
}

int32_t Duel::Type() const
{
    return _session.Get<CombatState>().Pvp.DuelType;
}

// Opens the rules prompt and sends the challenge from its callback. The chosen rows are kept in
// members, so the next prompt starts from the last choice.
void Duel::ChallengeDuel(CrowActor* pc, bool party)
{
    if (!pc)
        return;
    if (_session.Get<MapTravel>().Peace()) {
        _session.Say("Duels aren't allowed in a peaceful zone.");
        return;
    }
    // The id and name are taken now because the callback runs later and must not rely on the actor
    // still being there.
    const uint32_t id = pc->GlobId;
    std::string name = ActorName(pc);
    if (name.empty())
        name = "player";
    const auto options = [](const auto& labels) { return std::vector<std::string>(labels.begin(), labels.end()); };
    std::vector<PromptRule> rows = {
        {.Label = "Range limit", .Options = {"On"}, .Value = 0, .ReadOnly = true},
        {.Label = "Potions", .Options = options(DuelRecoverLabels), .Value = _duelRecoverIdx},
        {.Label = party ? "HP rate" : "My HP", .Options = options(DuelHpRateLabels), .Value = _duelMyHpIdx},
    };
    // A party duel has one HP rate for both sides, so it shows three rows and a one-to-one duel
    // four.
    if (!party)
        rows.push_back({.Label = "Opponent HP", .Options = options(DuelHpRateLabels), .Value = _duelHisHpIdx});
    _session.Ask().ShowRules(
        party ? "Party Duel Rules" : "Duel Rules", "Challenge " + RichText::Escape(name), std::move(rows), "DUEL",
        [this, id, name, party](const std::vector<int>& chosen) {
            // A row that is missing, negative or beyond its option table leaves the earlier choice
            // alone, which keeps the table lookups below in range. The label tables must match the
            // option tables index for index, since the chosen label's index selects the value.
            const auto pick = [&](size_t row, int32_t& into, size_t count) {
                if (row < chosen.size() && chosen[row] >= 0 && static_cast<size_t>(chosen[row]) < count)
                    into = chosen[row];
            };
            // Row 0 is the read-only range limit, so the choices start at row 1.
            pick(1, _duelRecoverIdx, DuelRecoverOpts.size());
            pick(2, _duelMyHpIdx, DuelHpRateOpts.size());
            if (!party && chosen.size() == 4)
                pick(3, _duelHisHpIdx, DuelHpRateOpts.size());
            const float my = DuelHpRateOpts[static_cast<size_t>(_duelMyHpIdx)];
            SendConfrontReq(id, name, party, DuelRecoverOpts[static_cast<size_t>(_duelRecoverIdx)], my,
                            party ? my : DuelHpRateOpts[static_cast<size_t>(_duelHisHpIdx)]);
        },
        AskPort::IfUnseen::TakeOffered);
}

void Duel::SendConfrontReq(uint32_t targetId, std::string_view targetName, bool party, uint16_t recover, float myHp,
                           float hisHp)
{
    // The range limit is always on. In a party duel the challenger's HP rate fills both sides,
    // whatever was passed for the other one.
    const ConfrontMsg challenge{
        .Kind = party ? Party : OneToOne,
        .Target = targetId,
        .Rules = {.RangeLimit = true, .Recover = recover, .ChallengerHp = myHp, .ChallengedHp = party ? myHp : hisHp},
    };
    // Only a request that left says so; without the link nothing went.
    if (_session.Send(challenge))
        _session.Say("Duel challenge sent to " + RichText::Escape(targetName) + ".");
}

void Duel::OnDuelAsk(const ConfrontTarMsg& msg)
{
    std::string name = ActorName(_session.Actors.Pc(msg.Challenger));
    if (name.empty())
        name = "Someone";
    const std::string body = fmt::format("{} challenges you to a {}.\nRules - Potions: {}  |  HP: {:.1f}x vs {:.1f}x",
                                         RichText::Escape(name), msg.Kind == Party ? "party duel" : "duel",
                                         LimitLabel(msg.Rules.Recover), msg.Rules.ChallengerHp, msg.Rules.ChallengedHp);
    // The answer is given after this handler has returned, so the callback holds copies of what it
    // needs. The rules go back in the raw form they arrived in, not rebuilt from the values shown
    // in the text.
    _session.Ask().ShowConfirm(
        msg.Kind == Party ? "Party duel" : "Duel", body,
        [this, kind = msg.Kind, challenger = msg.Challenger, rules = msg.RawRules](bool yes) {
            _session.Send(ConfrontAnsMsg{.Kind = kind, .Challenger = challenger, .Yes = yes, .RawRules = rules});
        });
}

// Codes 5 and 6 are handled before the table because their texts carry the waiting time. Of the
// rest, 12 gives "Duel: you aren't in a party.", while a negative code or one past the table, such
// as 15, gives "Duel: failed."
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

void Duel::OnDuelFb(const ConfrontFbMsg& msg)
{
    if (msg.Result != 1)
        _session.Say(DuelFbText(msg.Result, msg.Seconds));
}

void Duel::AddDuelFoe(uint32_t id)
{
    // Both values stand for no player, so neither may enter the foe set.
    if (id != 0 && id != 0xFFFFFFFF)
        _session.Get<CombatState>().Pvp.DuelFoes.insert(id);
}

void Duel::OnDuelStart(const ConfrontStart2CltMsg& msg)
{
    DuelStarted(msg, OneToOne);
}

void Duel::OnDuelStart(const ConfrontPtyStart2CltMsg& msg)
{
    DuelStarted(msg, Party);
}

void Duel::OnDuelStart(const ConfrontClbStart2CltMsg& msg)
{
    DuelStarted(msg, Club);
}

// Shared start of all three kinds. The reset has to come first: it drops the foes, ring and limits
// of an earlier duel, and run later it would wipe what is set here.
void Duel::DuelStarted(const DuelStart& msg, int32_t kind)
{
    DuelReset();
    PvpState& pvp = _session.Get<CombatState>().Pvp;
    _session.State.Dueling = true;
    _session.Mark(View::Duel);
    pvp.DuelType = kind;
    ItemUse& use = _session.Get<ItemUse>();
    // A start message without a potion limit means no limit.
    use.DuelRecoverMax = msg.RecoverLimit.value_or(Unlimited);
    use.DuelRecoverUsed = 0;
    for (const uint32_t foe : msg.Foes)
        AddDuelFoe(foe);
    // A one-to-one start names nobody: the opponent is the player of that id, when he is here.
    std::string name = msg.Name;
    if (kind == OneToOne && !msg.Foes.empty())
        name = ActorName(_session.Actors.Pc(msg.Foes.front()));
    // With no name found, the "your opponent" that the reset put there stays.
    if (!name.empty())
        _duelName = name;
    if (msg.RingCentre)
        DuelRingShow(*msg.RingCentre, kind);
    // Zero is never a countdown number, so the first one, 5, will differ from it and be drawn.
    _duelShown = 0;
    _duelFightAt = Time::Game() + CountdownSeconds;
    _session.Say(fmt::format("{} with {} -- the fight starts in {} seconds.", KindTitle(kind),
                             RichText::Escape(_duelName), ToInt(CountdownSeconds)));
    _session.Get<Pets>().DismissPetRequest();
    // The call is a toggle, so it is made only while the vehicle is active.
    if (_session.State.VehicleActive)
        _session.Get<Vehicle>().ToggleVehicle();
    _session.Get<MeleeLoop>().StopAttack();
}

Vec3 Duel::HeadPoint() const
{
    const SceneObject* avatar = _session.Actors.Avatar.Get();
    return avatar ? avatar->Position() + Axis::Up * HeadAbove : Vec3{};
}

void Duel::Mark(std::string text, float size, bool win) const
{
    _session.Get<CombatState>().ShowDamage(HeadPoint(), std::move(text), win ? UiGold : LoseRed, size, false);
}

// Drives the countdown while a duel is on but its fight has not begun; once the fight flag is set,
// it does nothing more.
void Duel::DuelTick()
{
    if (!_session.State.Dueling || Fighting())
        return;
    const float left = _duelFightAt - Time::Game();
    if (left <= 0) {
        DuelBeginFight();
        return;
    }
    // Rounds up, so 3.2 seconds left shows 4. Anything above 5 is capped at 6, which keeps the
    // narrowing in range and marks it as too early to show: 7.5 becomes 8, then 6, and nothing is
    // drawn. Comparing with the last number shown draws each one once, not on every tick.
    const auto n = static_cast<int32_t>(std::min<int64_t>(CeilToInt<int64_t>(left), 6));
    if (n <= 5 && n != _duelShown) {
        _duelShown = n;
        _session.Get<CombatState>().ShowDamage(HeadPoint(), std::to_string(n), UiGold, 34, false);
    }
}

// Reached both from the local countdown and from the server's fight message. Whichever comes first
// starts the fight, and the guard turns the other into a no-op.
void Duel::DuelBeginFight()
{
    PvpState& pvp = _session.Get<CombatState>().Pvp;
    if (!_session.State.Dueling || pvp.DuelFight)
        return;
    pvp.DuelFight = true;
    _session.Get<CombatState>().ShowDamage(HeadPoint(), "FIGHT!", UiGold, 32, false);
    _session.Say("Fight!");
    _session.Get<Pets>().DismissPetRequest();
}

void Duel::OnDuelFight(const ConfrontFight2CltMsg&)
{
    DuelBeginFight();
}

void Duel::OnDuelEnd(const ConfrontEnd2CltMsg& msg)
{
    DuelEnded(msg.Reason);
}

void Duel::OnDuelEnd(const ConfrontPtyEnd2CltMsg& msg)
{
    DuelEnded(msg.Reason);
}

void Duel::OnDuelEnd(const ConfrontClbEnd2CltMsg& msg)
{
    DuelEnded(msg.Reason);
}

void Duel::DuelEnded(int32_t reason)
{
    // An end without a running duel, such as a repeated one, is ignored.
    if (!_session.State.Dueling)
        return;
    // Copied before DuelReset, which puts the default name back.
    const std::string name = RichText::Escape(_duelName);
    std::string line = "The duel ended.";
    int mark = 0;
    // Each outcome has several codes: 12, like 2 and 15, is a loss, sets the mark to -1 and shows
    // a red "LOSE". Endings without a winner leave the mark at 0 and show only the chat line, and
    // an unknown code keeps the general text.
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

void Duel::OnDuelRecover(const ConfrontRecoveMsg& msg)
{
    _session.Get<ItemUse>().DuelRecoverUsed = msg.Used;
}

// Returns all duel state to idle. It can be called with no duel on, as the start of each duel
// does.
void Duel::DuelReset()
{
    DuelRingHide();
    CombatState& state = _session.Get<CombatState>();
    PvpState& pvp = state.Pvp;
    _session.State.Dueling = false;
    _session.Mark(View::Duel);
    pvp.DuelFight = false;
    pvp.DuelType = 0;
    _duelName = "your opponent";
    pvp.DuelFoes.clear();
    _session.Get<ItemUse>().DuelRecoverMax = Unlimited;
    _session.Get<ItemUse>().DuelRecoverUsed = 0;
    // Checked after the foes are cleared, so the duel's own foe list no longer counts. An attack
    // or chase goes on only if its target is still a foe for another reason.
    if ((state.Attacking || state.Chasing) && !state.IsFoe(state.FightTarget.Get()))
        _session.Get<MeleeLoop>().StopAttack();
}

// Places the markers evenly on a circle around the centre, each snapped to the ground at its own
// spot. A zero radius or an empty effect name means no ring.
void Duel::DuelRingShow(Vec3 centre, int32_t kind)
{
    DuelRingHide();
    const float r = GameData::Rules().ConfrontDistance(kind);
    const std::string& file = GameData::Rules().ConfrontBoundEffect;
    if (r <= 0 || file.empty())
        return;
    for (int i = 0; i < RingMarkers; ++i) {
        // Marker 0 lies at +x from the centre, and the one a quarter of the way round at +z.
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
            // One failure ends the loop, so a bad effect is logged once and not for each marker.
            // The duel goes on, and markers already placed stay listed for DuelRingHide.
            Log::Warning("[LIVE] duel ring {}: {}", file, error.what());
            return;
        }
    }
}

// A marker's effect may already be gone, in which case its handle gives null and is skipped.
// Clearing the list makes a second call harmless.
void Duel::DuelRingHide()
{
    for (Handle<EffectPlayer>& marker : _duelRing)
        if (EffectPlayer* alive = marker.Get())
            alive->Object().Destroy();
    _duelRing.clear();
}

} // namespace qel
