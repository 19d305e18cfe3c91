#include "testbed/server/game/Crowd.h"

#include "base/ByteWriter.h"
#include "testbed/pack/tables/PracticeIds.h"
#include "testbed/server/game/Social.h"
#include "testbed/server/game/StandInServer.h"
#include "testbed/server/game/Wire.h"

#include <cmath>
#include <memory>
#include <utility>

namespace qel::testbed {
namespace {

enum : int32_t {
    DropPcType = 3132,
    DropCrowType = 3133,
    DropOutType = 3136,
    GotoBrdType = 3152,
    ActionBrdType = 3162,
    PutOnUpdateType = 3215,
    CrowMoveToType = 3620,
};
constexpr uint32_t NoItem = 0xFFFFFFFF;

/// Writes a structure field by field, either with each field at a multiple of its own size (up to 4) counted
/// from the message's start, as the server's compiler lays it out, or without any padding.
class Fields {
public:
    Fields(ByteWriter& w, bool packed) : _w(w), _packed(packed) {}

    Fields& Align(size_t size)
    {
        const size_t a = size < 4 ? size : 4;
        if (!_packed && a > 1)
            _w.At((_w.Size() + a - 1) / a * a);
        return *this;
    }
    Fields& U8(uint8_t v) { return _w.U8(v), *this; }
    Fields& U16(uint16_t v) { return Align(2), _w.U16(v), *this; }
    Fields& U32(uint32_t v) { return Align(4), _w.U32(v), *this; }
    Fields& Point(const Crowd::Point& p) { return Align(4), _w.F32(p[0]).F32(p[1]).F32(p[2]), *this; }
    Fields& Text(const std::string& text, size_t width) { return _w.CStr(text, width), *this; }

private:
    ByteWriter& _w;
    bool _packed;
};

Crowd::Point Around(const Crowd::Point& home, float roam, int step)
{
    const float angle = 1.3f * static_cast<float>(step);
    return {home[0] + roam * std::cos(angle), home[1], home[2] + roam * std::sin(angle)};
}

struct Walk {
    Crowd Walkers;
    std::function<bool()> Staying;
    int Step = 0;
};

void StepAll(Peer& peer, const std::shared_ptr<Walk>& walk)
{
    if (walk->Staying && !walk->Staying())
        return;
    const int step = ++walk->Step;
    for (const Crowd::Crow& crow : walk->Walkers.Crows) {
        if (crow.Roam > 0)
            peer.Send(Crowd::CrowMoveTo(crow.GlobId, Around(crow.Pos, crow.Roam, step - 1),
                                        Around(crow.Pos, crow.Roam, step), false));
    }
    for (const Crowd::Player& player : walk->Walkers.Players) {
        if (player.Roam > 0)
            peer.Send(Crowd::GotoBrd(player.GaeaId, Around(player.Pos, player.Roam, step - 1),
                                     Around(player.Pos, player.Roam, step), true));
    }
    peer.After(walk->Walkers.StepSeconds, [walk](Peer& next) { StepAll(next, walk); });
}

} // namespace

Crowd Crowd::Practice()
{
    Crowd crowd;
    // Ahead of where a join begins (200, 200), facing the north gate: the keepers in a row, the other players
    // walking between them, the moths over the lawns on either side and one resting by the path.
    crowd.Crows = {{.GlobId = 501, .Main = 1, .Sub = 1, .Pos = {196, 0, 222}},
                   {.GlobId = 502, .Main = 1, .Sub = 1, .Pos = {236, 0, 216}},
                   {.GlobId = 503, .Main = 3, .Sub = 1, .Pos = {174, 0, 216}},
                   {.GlobId = 504, .Main = 4, .Sub = 1, .Pos = {216, 0, 224}},
                   {.GlobId = 601, .Main = 2, .Sub = 1, .Pos = {160, 0, 236}, .Hp = 120, .Roam = 10},
                   {.GlobId = 602, .Main = 2, .Sub = 1, .Pos = {252, 0, 240}, .Roam = 10},
                   {.GlobId = 603, .Main = 2, .Sub = 1, .Pos = {214, 0, 208}}};
    // Corrin leads the Lanterns, brown-haired; Tamsin is a redhead, Odile's hair is black, Brannoc's straw.
    Player scout{.GaeaId = 8101,
                 .Name = "Corrin",
                 .ClassIndex = 1,
                 .Level = 30,
                 .Pos = {186, 0, 244},
                 .Club = Social::ClubId,
                 .ClubName = Social::ClubName,
                 .Hair = 1,
                 .HairColor = HairOf(96, 58, 30),
                 .Face = 1,
                 .Roam = 8};
    scout.Worn[1] = 0x00010002;
    scout.Worn[5] = 0x00010001;
    Player weaver{.GaeaId = 8102,
                  .Name = "Tamsin",
                  .ClassIndex = 0,
                  .School = 1,
                  .Level = 12,
                  .Pos = {214, 0, 240},
                  .Packed = true,
                  .Hair = 3,
                  .HairColor = HairOf(184, 72, 32),
                  .Face = 2};
    weaver.Worn[5] = PracticeIds::ClassWeapon(weaver.ClassIndex);
    Player runner{.GaeaId = 8103,
                  .Name = "Odile",
                  .ClassIndex = 2,
                  .School = 2,
                  .Level = 55,
                  .Pos = {232, 0, 256},
                  .Hair = 2,
                  .HairColor = HairOf(40, 36, 56),
                  .Roam = 10};
    runner.Worn[5] = PracticeIds::ClassWeapon(runner.ClassIndex);
    // Behind the join, left of the camera's view: a fighter in coat and blade who falls a minute after one comes,
    // so that a death of another player in gear is seen.
    Player fallen{.GaeaId = 8104,
                  .Name = "Brannoc",
                  .ClassIndex = 1,
                  .Level = 24,
                  .Pos = {186, 0, 194},
                  .HairColor = HairOf(226, 186, 92),
                  .Face = 2};
    fallen.Worn[1] = 0x00010002;
    fallen.Worn[5] = 0x00010001;
    crowd.Players = {scout, weaver, runner, fallen};
    crowd.Script.push_back({.Seconds = 60, .Message = Dies(0, fallen.GaeaId)});
    return crowd;
}

void Crowd::Enter(Peer& peer) const
{
    Enter(peer, {});
}

void Crowd::Enter(Peer& peer, std::function<bool()> staying) const
{
    for (const Crow& crow : Crows)
        peer.Send(DropCrow(crow));
    for (const Player& player : Players)
        peer.Send(DropPc(player));
    if (StepSeconds > 0)
        peer.After(StepSeconds, [walk = std::make_shared<Walk>(Walk{*this, std::move(staying)})](Peer& next) {
            StepAll(next, walk);
        });
    if (GearSeconds > 0) {
        peer.After(GearSeconds, [players = Players, slot = GearSlot, item = GearItem](Peer& next) {
            for (const Player& player : players)
                next.Send(PutOnUpdate(player.GaeaId, slot, item));
        });
    }
    if (LeaveSeconds > 0) {
        std::vector<std::pair<uint16_t, uint16_t>> leaving;
        leaving.reserve(Players.size());
        for (const Player& player : Players)
            leaving.emplace_back(0, static_cast<uint16_t>(player.GaeaId));
        peer.After(LeaveSeconds, [message = DropOut(leaving)](Peer& next) { next.Send(message); });
    }
    for (const Later& later : Script)
        peer.After(later.Seconds, [message = later.Message](Peer& next) { next.Send(message); });
}

Bytes Crowd::DropCrow(const Crow& crow)
{
    return wire::Message(DropCrowType, [&](ByteWriter& w) {
        // The crow's drop structure: its ids, the map, where it is and how it faces, then its state.
        w.U16(crow.Main).U16(crow.Sub).U32(2).U32(0).U32(crow.GlobId);
        w.F32(crow.Pos[0]).F32(crow.Pos[1]).F32(crow.Pos[2]).F32(0).F32(0).F32(1).F32(1);
        w.Zeros(12).F32(crow.Pos[0]).F32(crow.Pos[1]).F32(crow.Pos[2]).U32(0);
        w.U32(crow.Hp).Zeros(8).I32(0).U32(0).Zeros(8).F32(crow.Pos[0]).F32(crow.Pos[1]).F32(crow.Pos[2]);
    });
}

Bytes Crowd::DropPc(const Player& player)
{
    return wire::Message(DropPcType, [&](ByteWriter& w) {
        Fields f(w, player.Packed);
        f.Text(player.Name, 33);
        // Tribe, class flag, school and looks, sex, brightness, character id, level, a count.
        f.U32(0)
            .U32(1u << player.ClassIndex)
            .U16(player.School)
            .U16(player.Hair)
            .U16(player.HairColor)
            .U16(player.Face);
        f.U16(1).U32(0).U32(CharNumOf(player.GaeaId)).U16(player.Level).U32(3);
        // Club, alliance, the club's name, its mark, a rank byte and nine counters, then party and two ids.
        f.U32(player.Club).U32(0).Text(player.ClubName, 33).U32(0).U8(0);
        for (int i = 0; i < 9; ++i)
            f.U32(7);
        f.U32(0).U32(0).U32(0).U32(player.GaeaId).U32(2).U32(0);
        f.Point(player.Pos)
            .Point({0, 0, 1})
            .U32(static_cast<uint32_t>(player.Action))
            .U32(player.ActState.value_or(player.Roam > 0 ? 1 : 0))
            .Point(player.Target.value_or(player.Pos));
        // Two words of state, then the put-on list.
        f.U32(0).U32(9);
        for (const uint32_t id : player.Worn) {
            const size_t at = w.Size();
            w.U32(id).U32(0).At(at + 20).U8(id == NoItem ? 0 : 4).At(at + 28);
        }
        // Vehicle, a count, the weapon-set flag, padding, then the premium block: tier, two flags, eleven values.
        w.I32(0).U32(1000).I32(0).Zeros(10);
        w.U8(0).U8(0).U8(0);
        for (int i = 0; i < 11; ++i)
            w.U16(0);
    });
}

Bytes Crowd::CrowMoveTo(uint32_t globId, Point from, Point to, bool running)
{
    return wire::Message(CrowMoveToType, [&](ByteWriter& w) {
        w.U32(globId).U32(running ? 1 : 0).F32(from[0]).F32(from[1]).F32(from[2]).F32(to[0]).F32(to[1]).F32(to[2]);
    });
}

Bytes Crowd::GotoBrd(uint32_t gaeaId, Point from, Point to, bool running)
{
    return wire::Message(GotoBrdType, [&](ByteWriter& w) {
        w.U32(gaeaId).U32(running ? 1 : 0).F32(from[0]).F32(from[1]).F32(from[2]).F32(to[0]).F32(to[1]).F32(to[2]);
    });
}

Bytes Crowd::PutOnUpdate(uint32_t gaeaId, int32_t slot, uint32_t item)
{
    return wire::Message(PutOnUpdateType, [&](ByteWriter& w) {
        w.U32(gaeaId).I32(-1).I32(slot);
        const size_t at = w.Size();
        w.U32(item).U32(0).At(at + 20).U8(5).At(at + 28);
    });
}

Bytes Crowd::Dies(int32_t crowType, uint32_t id)
{
    constexpr int32_t Die = 12;
    return wire::Message(ActionBrdType, [&](ByteWriter& w) { w.I32(crowType).U32(id).I32(Die); });
}

Bytes Crowd::DropOut(const std::vector<std::pair<uint16_t, uint16_t>>& entries)
{
    return wire::Message(DropOutType, [&](ByteWriter& w) {
        w.U8(static_cast<uint8_t>(entries.size())).U8(0);
        for (const auto& [type, id] : entries)
            w.U16(type).U16(id);
    });
}

} // namespace qel::testbed
