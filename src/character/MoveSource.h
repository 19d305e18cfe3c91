#pragma once

#include "engine/scene/Component.h"

namespace qel {

/// A component that moves a character and can say whether it is moving now: what the animation states read to
/// choose between the idle and the move loop. The avatar's locomotion is one.
class MoveSource : public Component {
public:
    virtual bool IsMoving() const = 0;

protected:
    explicit MoveSource(SceneObject& object) : Component(object) {}
};

} // namespace qel
