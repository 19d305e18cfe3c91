#pragma once

#include "character/SkeletonBuilder.h"
#include "data/character/ChfData.h"
#include "engine/scene/Component.h"

namespace qel {

/// On every built character's root: how animation, previews, combat and effects find its skeleton and its
/// character data (after the build's slot overrides). It owns no objects: the bones belong to the scene.
class CharacterRig : public Component {
public:
    CharacterRig(SceneObject& object, std::shared_ptr<SkeletonBuilder::BuiltSkeleton> skeleton, ChfData chf)
        : Component(object), Skeleton(std::move(skeleton)), Chf(std::move(chf))
    {
    }

    /// None when the skeleton file was missing, unreadable or empty.
    std::shared_ptr<SkeletonBuilder::BuiltSkeleton> Skeleton;
    ChfData Chf;
};

} // namespace qel
