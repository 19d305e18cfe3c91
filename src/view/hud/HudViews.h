#pragma once

#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Handle.h"

#include <string>

namespace qel {

class SceneObject;

// What the HUD shows of the world, one type for each thing shown. No widgets: the session's topics fill these and
// the HUD draws them as they come, so nothing is copied from one shape into another on the way.

/// One labelled actor or ground item over its head.
struct PlateView {
    Handle<SceneObject> Target;
    /// Head height above the target's origin, world units.
    float Height = 0;
    std::string Name;
    /// Shown as a prefix when above 0.
    int Level = 0;
    /// 0..1.
    float Hp = 1;
    bool Npc = false;
    bool Selected = false;
    bool ShowHp = false;
    bool NoHp = false;
    bool Pc = false;
    bool Duel = false;
    /// An alpha of 0.01 or less takes the default of the actor's kind.
    Color NameColor{0, 0, 0, 0};
    int SchoolPlus1 = 0;
    int ClassPlus1 = 0;
};

/// One actor's dot on the minimap: its place relative to the player across the ground (world x, z) and its colour.
struct MinimapBlip {
    Vec2 Offset;
    Color Tint;
};

/// One party member on the maps: where they stand, the letter on their badge ("P" for the leader, else a running
/// number) and whether they lead.
struct PartyMarker {
    Vec3 World;
    std::string Label;
    bool Leader = false;
};

/// One line of the small war board, its texts made.
struct WarBoardRow {
    std::string Left;
    std::string Right;
    bool Highlight = false;
};

} // namespace qel
