/*
 * Looks for a gate or bus stop near the avatar, offers its exits as a prompt, and sends the
 * player's choice to the server. UpdateGates compares what it finds with _shownGate, _shownBuggy
 * and _stopShown, and rebuilds the prompt only on a change. A gate's button leads to
 * RequestGateOut, which raises _gateReq; no new prompt is offered until OnGateOutFb or a timeout
 * lowers it. A bus stop's button goes to BusTravel instead. LoadGates must run for each new map,
 * since it swaps the gate list and starts the quiet time.
 */
#include "session/core/GateWatch.h"

#include "base/ByteWriter.h"
#include "base/Log.h"
#include "base/Text.h"
#include "base/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "gamedata/CrowInfo.h"
#include "gamedata/GameData.h"
#include "gamedata/MapInfo.h"
#include "gamedata/NpcTalk.h"
#include "model/DialogueConditions.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/core/MapMessages.h"
#include "session/core/MapTravel.h"
#include "session/items/BusTravel.h"
#include "session/items/NpcDialogue.h"
#include "world/CrowActor.h"
#include "world/Ground.h"
#include "world/LandEffects.h"

#include <algorithm>

namespace qel {
namespace {

/// A gate whose box centre lies within this flat distance of a pad or a stop belongs to it.
constexpr float NearCentre = 36;
// How far a pad may lie from a bus stop, and below from the avatar, to be taken as the one meant.
constexpr float PadRangeOfStop = 24;
constexpr float PadRangeOfAvatar = 16;
/// A talk answer that opens the bus: a service answer of service 6.
constexpr int32_t BusAnswerAction = 2;
constexpr uint32_t BusAnswerService = 6;

// Height is ignored, so a gate above or below counts as near. The result is squared and must be
// compared with a squared range: points 3 apart in x and 4 in z give 25.
float FlatDistanceSq(Vec3 a, Vec3 b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

Vec3 Centre(const LandGate& gate)
{
    return (gate.Min + gate.Max) * 0.5f;
}

} // namespace

GateWatch::GateWatch(SessionContext& session) : _session(session)
{
    session.Messages.On(this, &GateWatch::OnGateOutFb);
}

// One matching sign is enough: the id, the skin, the name, the name key or the talk file. The id
// is tested first, as it needs no text search.
bool GateWatch::IsBusBuggyNpc(const CrowInfo& info)
{
    static constexpr std::array<uint16_t, 6> StopSubIds{49, 51, 52, 53, 61, 62};
    if (info.MainId == 9 && std::ranges::find(StopSubIds, info.SubId) != StopSubIds.end())
        return true;
    const std::string& skin = info.SkinChf;
    if (ContainsIgnoreCase(skin, "npc_cart") || (ContainsIgnoreCase(skin, "cart") && ContainsIgnoreCase(skin, "npc")))
        return true;
    if (ContainsIgnoreCase(info.Name(), "Buggy"))
        return true;
    // Asked of every actor in view each frame while a map settles: the keys are made once.
    static const std::array<std::string, StopSubIds.size()> stopKeys = [] {
        // The sub id is padded to three digits, so 49 becomes "CN_009_049".
        std::array<std::string, StopSubIds.size()> keys;
        std::ranges::transform(StopSubIds, keys.begin(), [](uint16_t sub) { return fmt::format("CN_009_{:03}", sub); });
        return keys;
    }();
    for (const std::string& key : stopKeys) {
        if (ContainsIgnoreCase(info.NameKey, key))
            return true;
    }
    // Both spellings are needed, for neither contains the other.
    for (const std::string_view talk : {"BusDriver", "BusTeminal", "BusTerminal"}) {
        if (ContainsIgnoreCase(info.TalkFile, talk))
            return true;
    }
    return false;
}

// Also run again for the same map after some refusals. It leaves the refused gate's id and
// cool-down alone, so that gate stays out of the prompt after the reload. For an unknown map
// _gates stays empty, which the searches test for.
void GateWatch::LoadGates(uint16_t mid, uint16_t sid)
{
    _gates.reset();
    if (const MapInfo* info = GameData::FindMap(mid, sid))
        _gates = info->Gates();
    // UpdateGates offers nothing until QuietSeconds have passed since this moment.
    _mapLoadedAt = Time::Game();
    _shownGate = NoGate;
    _stopShown = false;
    _gateReq = false;
    HidePrompt();
    _session.StartTask(RefreshBusBuggyMarkersSoon());
    Log::Info("[LIVE] map {}/{}: {} gates", mid, sid, _gates ? _gates->size() : 0);
}

// The actors may come into view some frames after the map. The task waits two frames, then looks
// once a frame until a stop is in view or 2.5 seconds of real time are over, and refreshes the
// markers in either case.
Task<> GateWatch::RefreshBusBuggyMarkersSoon()
{
    co_await NextFrame();
    co_await NextFrame();
    const float t0 = Time::Real();
    for (;;) {
        const auto crows = _session.Actors.Crows();
        const bool stopInView =
            std::ranges::any_of(crows, [](const CrowActor* crow) { return crow->Info && IsBusBuggyNpc(*crow->Info); });
        if (stopInView || Time::Real() - t0 >= 2.5f)
            break;
        co_await NextFrame();
    }
    RefreshBusBuggyMarkers();
}

// The old pads go first, or a second refresh would lay new ones on top of them.
void GateWatch::RefreshBusBuggyMarkers()
{
    if (auto* host = Scene::Current().Find<LandEffects>())
        host->ClearRuntimePads();
    AddBusBuggyMarkers();
}

void GateWatch::AddBusBuggyMarkers()
{
    int markers = 0;
    LandEffects* host = nullptr;
    for (CrowActor* crow : _session.Actors.Crows()) {
        if (!crow->Info || !IsBusBuggyNpc(*crow->Info))
            continue;
        const SceneObject& object = crow->Object();
        Vec3 d = object.Forward();
        d.y = 0;
        // An actor that faces almost straight up or down has no usable flat direction, so the pad
        // goes towards +z. The limit is on the squared length: 0.0001 means a length of 0.01.
        if (d.x * d.x + d.z * d.z < 0.0001f)
            d = {0, 0, 1};
        const float length = std::sqrt(LengthSquared(d));
        d = length > 0.00001f ? d / length : Vec3{};
        // The pad lies 0.35 in front of the cart, snapped to the ground there and then lifted by
        // 0.12.
        const Vec3 at = Ground::Snap(object.Position() + d * 0.35f) + Vec3{0, 0.12f, 0};
        // Only the turn about the vertical axis is kept, so a tilted actor doesn't tilt its pad.
        const Quat turn = AngleAxis(EulerAngles(object.Rotation()).y, {0, 1, 0});
        // The host is fetched at the first cart, so a map without one doesn't ask for it.
        if (!host)
            host = &LandEffects::EnsureHost();
        host->AddRuntimeGatePad("world_gate.egp", at, turn, 1);
        ++markers;
    }
    Log::Info("[LIVE] buggy world_gate LandEffects: carts={}", markers);
}

// A gate needs the exit flag and at least one exit. During the cool-down only the gate named by
// _gateFailId is held back; the others can still be offered.
bool GateWatch::Eligible(const LandGate& gate) const
{
    if ((gate.Flags & ExitFlag) == 0 || gate.Exits.empty())
        return false;
    return !(Time::Game() < _gateFailCooldownUntil && gate.Id == _gateFailId);
}

CrowActor* GateWatch::FindNearBuggy(float range) const
{
    const SceneObject* avatar = _session.Actors.Avatar.Get();
    if (!avatar)
        return nullptr;
    CrowActor* best = nullptr;
    // Starting from the squared range lets one comparison test both the reach and the nearest so
    // far. A stop exactly at the range doesn't count.
    float bestSq = range * range;
    for (CrowActor* crow : _session.Actors.Crows()) {
        if (crow->Dead || !crow->Info || !IsBusBuggyNpc(*crow->Info))
            continue;
        const float sq = FlatDistanceSq(crow->Object().Position(), avatar->Position());
        if (sq < bestSq) {
            best = crow;
            bestSq = sq;
        }
    }
    return best;
}

// Works in two steps: the pad nearest to p within the range, then the gate that belongs to that
// pad. Without a pad in reach there is no answer, even if p lies inside a gate; the callers test
// for that themselves.
const LandGate* GateWatch::GateNearVisualPad(Vec3 p, float range) const
{
    const auto& pads = LandEffects::GatePadPositions;
    if (!_gates || pads.empty())
        return nullptr;
    const Vec3* pad = nullptr;
    float padSq = range * range;
    for (const Vec3& q : pads) {
        const float sq = FlatDistanceSq(q, p);
        if (sq <= padSq && (!pad || sq < FlatDistanceSq(*pad, p))) {
            pad = &q;
            padSq = std::min(padSq, sq);
        }
    }
    if (!pad)
        return nullptr;
    // A gate whose box holds the pad or p wins over one that is merely near, and the first such
    // gate in the list is taken.
    for (const LandGate& gate : *_gates) {
        if (Eligible(gate) && (gate.Contains(*pad) || gate.Contains(p)))
            return &gate;
    }
    const LandGate* nearest = nullptr;
    float nearestSq = NearCentre * NearCentre;
    for (const LandGate& gate : *_gates) {
        // Measured from the pad, not from p, and kept under 36 squared, which is 1296.
        const float sq = FlatDistanceSq(Centre(gate), *pad);
        if (Eligible(gate) && sq < nearestSq) {
            nearest = &gate;
            nearestSq = sq;
        }
    }
    return nearest;
}

// A pad near the stop decides first. Failing that, a gate that contains the stop wins, even over
// one with a nearer centre met earlier in the loop; the nearest centre is the last resort.
const LandGate* GateWatch::GateLinkedToBuggy(const CrowActor& npc) const
{
    if (!_gates)
        return nullptr;
    const Vec3 at = npc.Object().Position();
    if (const LandGate* gate = GateNearVisualPad(at, PadRangeOfStop))
        return gate;
    const LandGate* nearest = nullptr;
    float nearestSq = NearCentre * NearCentre;
    for (const LandGate& gate : *_gates) {
        if (!Eligible(gate))
            continue;
        if (gate.Contains(at))
            return &gate;
        const float sq = FlatDistanceSq(Centre(gate), at);
        if (sq < nearestSq) {
            nearest = &gate;
            nearestSq = sq;
        }
    }
    return nearest;
}

// Settles on one of three outcomes: a gate, a bus stop without a gate, or nothing. While a request
// is open, a map is being entered or the quiet time runs, the search is skipped and the outcome is
// nothing, which also takes down a prompt still showing.
void GateWatch::UpdateGates()
{
    const SceneObject* avatar = _session.Actors.Avatar.Get();
    if (!avatar)
        return;
    const float now = Time::Game();
    // A lost answer would otherwise block the gates for good.
    if (_gateReq && now - _gateReqAt > AnswerWait)
        _gateReq = false;
    const LandGate* gate = nullptr;
    CrowActor* stop = nullptr;
    std::string busFile;
    // While a map is entered the old map's gates still stand here; offering one could send its id on the new map.
    if (!_gateReq && !_session.Get<MapTravel>().Busy() && now - _mapLoadedAt >= QuietSeconds) {
        if (CrowActor* near = FindNearBuggy(BuggyRange)) {
            gate = GateLinkedToBuggy(*near);
            // A stop that has a gate is offered as that gate. The bus list is used only when no
            // gate is linked and the talk file names one.
            if (!gate) {
                busFile = BusFileForNpc(*near);
                if (!busFile.empty())
                    stop = near;
            }
        }
        // The avatar's own surroundings count only when no stop has given a result: first a pad
        // nearby, then a gate box the avatar stands in.
        if (!gate && !stop && _gates) {
            gate = GateNearVisualPad(avatar->Position(), PadRangeOfAvatar);
            if (!gate) {
                const auto inside = std::ranges::find_if(
                    *_gates, [&](const LandGate& g) { return Eligible(g) && g.ContainsForPrompt(avatar->Position()); });
                if (inside != _gates->end())
                    gate = &*inside;
            }
        }
    }
    if (stop) {
        if (_stopShown && _shownBuggy.Get() == stop && _shownGate == NoGate)
            return;
        // Noted before the prompt is built, so a stop whose list turns out empty isn't tried again
        // each frame.
        _shownBuggy = stop;
        _stopShown = true;
        _shownGate = NoGate;
        ShowBusStopsAsGatePrompt(*stop, busFile);
        return;
    }
    // NoGate stands for nothing found. If nothing was shown before either, the next test returns
    // at once; if a stop was shown, _stopShown lets the code go on and hide it.
    const uint32_t chosen = gate ? gate->Id : NoGate;
    if (chosen == _shownGate && !_stopShown)
        return;
    _stopShown = false;
    _shownBuggy = nullptr;
    // Noted once shown, so that a prompt that could not be built is tried again.
    ShowGate(gate);
    _shownGate = chosen;
}

// Goes through the dialogues and gives the first bus answer that names a file. The case is picked
// by the player's level, class and school, so the same actor may offer the bus to one character
// and not to another.
std::string GateWatch::BusFileForNpc(const CrowActor& npc) const
{
    const auto talk = npc.Info ? NpcTalk::Find(npc.Info->TalkFile, NpcDialogue::TalkDir()) : nullptr;
    if (!talk)
        return {};
    const PlayerState& p = _session.State;
    for (const auto& [id, dialogue] : talk->Dialogues) {
        const NpcTalk::Case* chosen = DialogueConditions::CaseFor(&dialogue, p.Level, p.ClassIndex, p.School, &p);
        if (!chosen)
            continue;
        for (const NpcTalk::Answer& answer : chosen->Answers)
            if (answer.Action == BusAnswerAction && answer.ActionNo == BusAnswerService && !answer.BusFile.empty())
                return answer.BusFile;
    }
    return {};
}

void GateWatch::ShowBusStopsAsGatePrompt(CrowActor& npc, const std::string& busFile)
{
    const auto& stops = BusTravel::BusList(busFile);
    if (stops.empty()) {
        HidePrompt();
        return;
    }
    std::vector<Exit> exits;
    // The button keeps a handle to the actor and its own copy of the stop, so it needs neither the
    // list nor a raw pointer later.
    const Handle<CrowActor> who(npc);
    for (const BusTravel::BusStop& stop : stops) {
        std::string label = stop.Station.empty() ? stop.Map : stop.Map + " - " + stop.Station;
        // The prompt may outlive the session; its buttons then reach nothing.
        exits.push_back({std::move(label), [this, life = Handle<Component>(_session.Owner()), who, stop] {
                             if (!life)
                                 return;
                             HidePrompt();
                             _stopShown = false;
                             _shownBuggy = nullptr;
                             _session.Get<BusTravel>().RideBus(who.Get(), stop);
                         }});
    }
    std::string text =
        exits.size() == 1 ? exits[0].Name + ": Move to the area." : std::string("Where would you like to go?");
    // A missing ticket changes only the text; the stops can still be chosen.
    if (!_session.Get<BusTravel>().FindTicket())
        text += " (Bus Ticket needed)";
    Offer(std::move(text), std::move(exits));
}

// A null gate hides the prompt. The buttons keep the gate's id, not its address, because LoadGates
// may replace the list before one is pressed; RequestGateOut looks the id up again.
void GateWatch::ShowGate(const LandGate* gate)
{
    if (!gate) {
        HidePrompt();
        return;
    }
    std::vector<Exit> exits;
    for (size_t i = 0; i < gate->Exits.size(); ++i) {
        const auto exit = static_cast<int>(i);
        // The prompt may outlive the session; its buttons then reach nothing.
        exits.push_back(
            {ExitName(*gate, exit), [this, life = Handle<Component>(_session.Owner()), id = gate->Id, exit] {
                 if (life)
                     RequestGateOut(id, exit);
             }});
    }
    std::string text =
        exits.size() == 1 ? exits[0].Name + ": Move to the area." : std::string("Where would you like to go?");
    Offer(std::move(text), std::move(exits));
}

// Every change of the prompt passes through here, so the view is marked each time. An empty text
// with no exits means that nothing is offered.
void GateWatch::Offer(std::string text, std::vector<Exit> exits)
{
    _prompt = {std::move(text), std::move(exits)};
    _session.Mark(View::GatePrompt);
}

void GateWatch::HidePrompt()
{
    Offer({}, {});
}

// Prefers the target map's name, then the gate's own, then the bare numbers, such as "Map 12/3".
// The exit must be in range, or at() throws.
std::string GateWatch::ExitName(const LandGate& gate, int exit)
{
    const LandGate::Exit& target = gate.Exits.at(static_cast<size_t>(exit));
    if (const MapInfo* map = GameData::FindMap(target.Mid, target.Sid); map && !map->Name.empty())
        return map->Name;
    if (!gate.Name.empty())
        return gate.Name;
    return fmt::format("Map {}/{}", target.Mid, target.Sid);
}

// The pointer leads into the current list, so it mustn't be kept past the next LoadGates.
const LandGate* GateWatch::FindGate(uint32_t id) const
{
    if (!_gates)
        return nullptr;
    const auto found = std::ranges::find(*_gates, id, &LandGate::Id);
    return found != _gates->end() ? &*found : nullptr;
}

// Checks everything again, since a button may be pressed after the map has changed or another
// request has gone out. An unknown gate, an open request or an exit out of range sends nothing.
void GateWatch::RequestGateOut(uint32_t gateId, int exit)
{
    const LandGate* gate = FindGate(gateId);
    if (!gate || _gateReq || exit < 0 || static_cast<size_t>(exit) >= gate->Exits.size())
        return;
    _session.Send(GateOutReqMsg{.GateId = gate->Id, .Exit = static_cast<uint32_t>(exit)});
    _gateReq = true;
    _gateReqAt = Time::Game();
    // Noted before the answer is known: OnGateOutFb sets only the cool-down's end on a refusal and
    // relies on this id for the gate.
    _gateFailId = gate->Id;
    _shownGate = NoGate;
    _stopShown = false;
    HidePrompt();
    const LandGate::Exit& target = gate->Exits[static_cast<size_t>(exit)];
    Log::Info("[LIVE] GATEOUT_REQ gate={} '{}' to #{} ({}/{}) map={}/{}", gate->Id, gate->Name, exit, target.Mid,
              target.Sid, _session.Map.Mid, _session.Map.Sid);
}

// Any answer frees the gates for a new request. Forgetting what was shown lets UpdateGates offer
// the gate again if the avatar is still there. An answer without a result goes no further.
void GateWatch::OnGateOutFb(const GateOutFbMsg& msg)
{
    _gateReq = false;
    _shownGate = NoGate;
    _stopShown = false;
    if (!msg.Result)
        return;
    const int32_t result = *msg.Result;
    _session.Notes.Write(GateOutFbMsg::Type, "[LIVE] GATEOUT_FB {} len={}", result, msg.Length);
    if (result == 0) {
        // Success lifts the hold on the gate, so that it can be used again at once.
        _gateFailCooldownUntil = 0;
        _gateFailId = NoGate;
        if (msg.Move)
            _session.Get<MapTravel>().MoveToMap(*msg.Move);
        return;
    }
    if (result == 3 || result == 5 || result == 12) {
        // Set before LoadGates, which keeps it. The reload clears the shown state, and without the
        // cool-down the same gate would be offered again once the quiet time ended.
        _gateFailCooldownUntil = Time::Game() + FailCooldown;
        LoadGates(_session.Map.Mid, _session.Map.Sid);
        _session.Say(fmt::format("Gate data error (map {}/{}). Relog if you still can't move.", _session.Map.Mid,
                                 _session.Map.Sid));
        return;
    }
    // The code is the index into the text table. A negative code, or one past the table's end, is
    // told by its number instead.
    if (result >= 1 && static_cast<size_t>(result) < GateOutFbText.size())
        _session.Say(std::string(GateOutFbText[static_cast<size_t>(result)]));
    else
        _session.Say(fmt::format("The move was refused ({}).", result));
}

} // namespace qel
