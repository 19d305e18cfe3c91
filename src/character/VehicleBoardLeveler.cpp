/*
 * Replaces whatever tilt the board got from its parent by a level rotation along the rider's
 * heading, each frame. The first Level call picks the object that gives the heading. The thruster
 * points, taken from a mesh's bounds or left at their defaults, place two child objects, which
 * EnsureTips creates when they are missing.
 */
#include "character/VehicleBoardLeveler.h"

#include "character/CharacterRig.h"
#include "engine/render/Mesh.h"
#include "engine/scene/SceneObject.h"

namespace qel {

VehicleBoardLeveler::VehicleBoardLeveler(SceneObject& object) : Component(object)
{
    EachFrame(Phase::LatePose, [this] { Level(); });
}

void VehicleBoardLeveler::CaptureThrustersFromMesh(const Mesh& mesh)
{
    const Bounds& bounds = mesh.GetBounds();
    const Vec3 c = bounds.Center();
    const Vec3 e = bounds.Extents();
    if (e.z >= e.x) {
        // The floor of 0.15 keeps the tips apart on a narrow board: with extents (0.2, 0.1, 2),
        // 0.55 * 0.2 is only 0.11, so w is 0.15.
        const float w = std::max(0.55f * e.x, 0.15f);
        ThrusterLocalL = {c.x - w, c.y, c.z + e.z};
        ThrusterLocalR = {c.x + w, c.y, c.z + e.z};
    } else {
        const float w = std::max(0.55f * e.z, 0.15f);
        ThrusterLocalL = {c.x + e.x, c.y, c.z - w};
        ThrusterLocalR = {c.x + e.x, c.y, c.z + w};
    }
    EnsureTips();
}

void VehicleBoardLeveler::EnsureTips()
{
    if (!_tipL)
        _tipL = &Object().CreateChild("BoosterTipL");
    if (!_tipR)
        _tipR = &Object().CreateChild("BoosterTipR");
    _tipL->SetLocalPosition(ThrusterLocalL);
    _tipL->SetLocalRotation(NoRotation);
    _tipR->SetLocalPosition(ThrusterLocalR);
    _tipR->SetLocalRotation(NoRotation);
}

SceneObject& VehicleBoardLeveler::Tip(bool left)
{
    EnsureTips();
    return left ? *_tipL : *_tipR;
}

Vec3 VehicleBoardLeveler::ThrusterWorld(bool left)
{
    return Tip(left).Position();
}

Vec3 VehicleBoardLeveler::ExhaustNormalWorld() const
{
    return Object().Forward();
}

void VehicleBoardLeveler::Level()
{
    if (!_yawSourceFound) {
        // Set before the search, which runs once: the board has to hang under its rig by the first
        // Level, and a later change of parent isn't noticed.
        _yawSourceFound = true;
        if (auto* rig = Object().GetInParents<CharacterRig>(Inactive::Include)) {
            _yawSource = &rig->Object();
        } else {
            SceneObject* top = &Object();
            while (top->Parent())
                top = top->Parent();
            _yawSource = top;
        }
    }
    if (!_yawSource)
        return;
    const float heading = EulerAngles(_yawSource->Rotation()).y;
    // A heading of 30 with a BoosterYaw of 180 turns the board to 210.
    Object().SetRotation(Euler(0, heading, 0) * Euler(0, BoosterYaw, 0));
    if (_tipL)
        _tipL->SetLocalPosition(ThrusterLocalL);
    if (_tipR)
        _tipR->SetLocalPosition(ThrusterLocalR);
}

} // namespace qel
