#pragma once

#include "engine/scene/Component.h"

#include <cstdint>
#include <string>

namespace qel {

class RectTransform;

/// Marks a rectangle as a place where a dragged item can land: `Kind` says what it is ("bag", "bag_cell",
/// "equip", "action_quick", "locker", "locker_cell", "store", "selllist") and `Id` which one of that kind.
class ItemDropZone : public Component {
public:
    explicit ItemDropZone(SceneObject& object) : Component(object) {}

    std::string Kind;
    int32_t Id = 0;

    /// Puts a zone on the rectangle's object and makes the rectangle hit-testable.
    static ItemDropZone& MarkDrop(RectTransform& rt, std::string kind, int32_t id);
    /// The rectangle's graphic takes pointer events; one without a graphic first gets a clear image.
    static void EnsureHit(RectTransform& rt);
};

} // namespace qel
