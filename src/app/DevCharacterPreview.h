#pragma once

#include "base/Geometry.h"
#include "base/Handle.h"
#include "engine/scene/Component.h"

#include <optional>
#include <string>

namespace qel {

class SceneObject;

/// A development aid: builds one character from a character file under its own object, gives it its idle and
/// walk animation and the stick's control, and frames the main camera on it (or on it and a map together).
class DevCharacterPreview : public Component {
public:
    explicit DevCharacterPreview(SceneObject& object) : Component(object) {}

    std::string ChfFile = "o_w.chf";
    /// When not empty, becomes the data root before building.
    std::string DataRoot;

    /// Builds the character anew, replacing the last one; throws as the character build does.
    SceneObject& Spawn();
    SceneObject* Character() const { return _character.Get(); }

    /// Animation, then joystick control when a stick is in the scene.
    static void SetUpAnimationAndControl(SceneObject& character);
    /// The main camera in front of the character, looking at it.
    static void FrameCamera(SceneObject& character);
    /// The main camera looking at the character (or the origin) from far enough to take in the map.
    static void FrameOverview(SceneObject* character, SceneObject* map);
    /// The union of the world bounds of every renderer at and under the object; none without renderers.
    static std::optional<Bounds> CombinedBounds(const SceneObject& object);

private:
    Handle<SceneObject> _character;
};

} // namespace qel
