#pragma once

#include "platform/Folders.h"
#include "testbed/pack/PackKeys.h"

#include <array>
#include <string_view>

namespace qel::testbed {

/// The practice world's maps, written under `root` (its "Data/map", "Textures" and "Sounds/bgm" folders):
/// - "campus.wld": a textured campus of 400 x 400 units with three buildings, a long wall to walk round, a
///   platform reached by a slope, trees, fog, a sky, its own music and a gate on its north edge to the field, with
///   hills all round and a path leading on from the gate;
/// - "field.wld": an open meadow of FieldWidth x FieldDepth units closed in by hills, its gate back on the south
///   edge with a trail beyond it and a far meadow to the north, with a few trees, fog without sky and the stock
///   tune;
/// - "cha_select.wld": the character-select plaza with pillars, a far wall, a sky, two gates, four character
///   stands and the creation spot.
/// Each carries a navigation mesh that leaves out what stands on the ground. Maps are enciphered with the
/// keys' "Wld1Else" table.
void WritePracticeMaps(const Path& root, const PackKeys& keys);

/// The practice maps' names and places, for the tests that walk them.
namespace PracticeMaps {
constexpr std::string_view Campus = "campus.wld", Field = "field.wld", Select = "cha_select.wld";
constexpr int CampusMapId = 2, FieldMapId = 3;
/// The field's ground runs from (0, 0) along x and z; deep enough to walk more than 400 from anything near its gate.
constexpr float FieldWidth = 400, FieldDepth = 800;
/// The platform's top, and the slope's foot and head along x (it runs along z from 20 to 100).
constexpr float PlatformHeight = 16, SlopeTopX = 40, SlopeFootX = 100;
/// The wall runs along x at this z, from WallFromX to WallToX.
constexpr float WallZ = 120, WallFromX = 100, WallToX = 260;
/// Where the trees stand (x, z) on each map; a trunk is TrunkHalf to each side of its foot, and no cell that it
/// stands on is walkable.
inline constexpr std::array<std::array<float, 2>, 8> CampusTrees{
    {{160, 60}, {240, 60}, {150, 250}, {270, 270}, {160, 340}, {370, 200}, {30, 200}, {240, 160}}};
inline constexpr std::array<std::array<float, 2>, 9> FieldTrees{
    {{80, 90}, {300, 120}, {200, 280}, {60, 330}, {330, 420}, {110, 510}, {280, 600}, {90, 700}, {320, 760}}};
constexpr float TrunkHalf = 2;
/// Both gates stand over the path at x = GateX, the campus's on its north edge from CampusGateZ and the field's on
/// its south edge from FieldGateZ, each 8 deep with an opening GateOpening wide between its pillars.
constexpr float GateX = 200, GateOpening = 40, CampusGateZ = 384, FieldGateZ = 6;
/// Hills close both maps in, rising from the ground's edge for Apron units, with a lane leading on from each gate
/// LaneLength long. On the field the walkable ground stops FieldMargin short of them, but for the gate's lane.
constexpr float Apron = 600, LaneLength = 360, FieldMargin = 10;
} // namespace PracticeMaps

} // namespace qel::testbed
