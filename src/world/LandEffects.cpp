/*
 * Keeps one slot for each effect and lets the camera distance decide which slots have a live
 * player. Build fills the slots from the map and AddRuntimeGatePad adds more later; Check runs
 * from the frame callback, then starts and destroys the players. The static list of gate positions
 * is kept in step with the slots, and the host held in "current" is the one whose destruction
 * empties it.
 */
#include "world/LandEffects.h"

#include "base/Log.h"
#include "base/Text.h"
#include "base/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "fx/EffectPlayer.h"

namespace qel {
namespace {

/// The host of the map being shown. A host that dies after the next map has filled the pad list (a map change
/// within one frame destroys the old map at the frame's end) must leave that list alone.
Handle<LandEffects> current;

// Destroys the player's whole object, not just the component, and empties the handle, so a second
// call does nothing.
void DestroyPlayer(Handle<EffectPlayer>& player)
{
    if (EffectPlayer* live = player.Get())
        live->Object().Destroy();
    player = nullptr;
}

// The handle may still resolve while the player or its object is already marked destroyed. Such a
// player counts as ended, so Check can start a new one.
bool IsPlaying(const Handle<EffectPlayer>& player)
{
    const EffectPlayer* live = player.Get();
    return live && !live->IsDestroyed() && !live->Object().IsDestroyed();
}

} // namespace

std::vector<Vec3> LandEffects::GatePadPositions;

LandEffects::LandEffects(SceneObject& object) : Component(object)
{
    current = this;
    EachFrame(Phase::Logic, [this] { Check(); });
}

LandEffects* LandEffects::Build(const std::vector<WldLandEffect>& effects, SceneObject& parent)
{
    // Both resets come before the empty test, so a map without effects does not keep the last
    // map's pads.
    GatePadPositions.clear();
    current = nullptr;
    if (effects.empty())
        return nullptr;

    // The constructor makes the new host current, so this has to follow the reset above.
    LandEffects& host = SceneObject::Create("LandEffects", &parent).Add<LandEffects>();
    int water = 0, pads = 0;
    for (const WldLandEffect& effect : effects) {
        // Water is drawn as a surface, not played as an effect.
        if (StartsWithIgnoreCase(effect.Egp, "water")) {
            // The test is on the start of the whole name, folder included: "Water/a" is skipped,
            // "fx/water" is not.
            ++water;
            continue;
        }
        // Column 3 of the matrix is the translation, in the parent's space.
        const Vec3 pos = parent.ToWorld(Vec3(effect.World[3]));
        host.AddSlot(effect, pos, false);
        if (IsGatePadEgp(effect.Egp))
            ++pads;
    }
    Log::Info("[MAP] land effects: {0} ({1} water skipped, {2} gate pads)", effects.size() - water, water, pads);
    return &host;
}

bool LandEffects::IsGatePadEgp(std::string_view egp)
{
    if (egp.empty())
        return false;
    // Either kind of slash ends the folder part: "fx\Gate01" is a gate, "gate/fire" is not.
    const size_t slash = egp.find_last_of("/\\");
    return ContainsIgnoreCase(slash == std::string_view::npos ? egp : egp.substr(slash + 1), "gate");
}

LandEffects& LandEffects::EnsureHost()
{
    Scene& scene = Scene::Current();
    if (LandEffects* host = scene.Find<LandEffects>(Inactive::Include))
        return *host;
    SceneObject* root = scene.Find("Map");
    if (!root) {
        for (SceneObject* top : scene.TopLevel()) {
            // A map root already marked destroyed is passed over, so that the host does not go
            // down with it.
            if (!top->IsDestroyed() && top->Name().starts_with("Map_")) {
                root = top;
                break;
            }
        }
    }
    return SceneObject::Create("LandEffects", root).Add<LandEffects>();
}

void LandEffects::AddSlot(WldLandEffect def, Vec3 pos, bool runtime)
{
    // Tested before the definition is moved into the slot, which would leave the name unspecified.
    if (IsGatePadEgp(def.Egp))
        GatePadPositions.push_back(pos);
    _slots.push_back({.Def = std::move(def), .Pos = pos, .Runtime = runtime});
}

void LandEffects::AddRuntimeGatePad(std::string_view egp, Vec3 position, Quat rotation, float scale)
{
    if (egp.empty())
        return;
    scale = std::max(scale, 0.01f);
    WldLandEffect def;
    def.Egp = std::string(egp);
    def.Name = "buggy";
    // The matrix carries the rotation and scale to Check, which takes them apart again when it
    // starts the player.
    def.World = Placement{.Position = position, .Rotation = rotation, .Scale = Vec3(scale)}.ToMatrix();
    AddSlot(std::move(def), position, true);
}

void LandEffects::ClearRuntimePads()
{
    // Runs backwards, so that erasing shifts only slots already visited.
    for (size_t i = _slots.size(); i-- > 0;) {
        if (!_slots[i].Runtime)
            continue;
        // Erasing the slot drops only the handle, so the player has to be destroyed first.
        DestroyPlayer(_slots[i].Player);
        _slots.erase(_slots.begin() + static_cast<ptrdiff_t>(i));
    }
    RebuildPadList();
}

void LandEffects::RebuildPadList()
{
    GatePadPositions.clear();
    for (const Slot& slot : _slots) {
        if (IsGatePadEgp(slot.Def.Egp))
            GatePadPositions.push_back(slot.Pos);
    }
}

void LandEffects::Check()
{
    const float now = Time::Game();
    if (now < _next)
        return;
    // Set before the camera test, so a frame without a main camera also waits the full interval.
    _next = now + CheckInterval;
    const Camera* camera = Camera::Main();
    if (!camera)
        return;
    const Vec3 eye = camera->Object().Position();
    for (Slot& slot : _slots) {
        // Compares squares to spare the root: an offset of (300, 0, 400) gives 250000, exactly the
        // limit, and counts as away.
        if (LengthSquared(slot.Pos - eye) >= PlayDistance * PlayDistance) {
            DestroyPlayer(slot.Player);
            continue;
        }
        // A run that ended destroyed itself: start it again while the camera stays near. A file that cannot be
        // played gives no player and is tried again at the next check.
        if (IsPlaying(slot.Player))
            continue;
        const Placement placed = Placement::FromMatrix(slot.Def.World);
        EffectPlayer* player = EffectPlayer::Play(
            {.File = slot.Def.Egp, .Pos = slot.Pos, .Rot = placed.Rotation, .MaxDuration = MaxRunSeconds});
        slot.Player = player;
        if (!player)
            continue;
        player->Scale = std::max(placed.Scale.x, 0.01f);
        // The map's own effects are not set to loop here; a later check restarts them.
        if (slot.Runtime)
            player->SetLooping(true);
        // The player was placed in world space, so it keeps that place when it moves under the
        // host.
        player->Object().SetParent(&Object(), Keep::World);
    }
}

void LandEffects::OnDestroy()
{
    for (Slot& slot : _slots)
        DestroyPlayer(slot.Player);
    if (current == this) {
        GatePadPositions.clear();
        current = nullptr;
    }
}

} // namespace qel
