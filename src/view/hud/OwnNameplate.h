#pragma once

#include "base/Handle.h"
#include "engine/scene/SceneObject.h"
#include "view/kit/UiKit.h"

namespace qel {

class ImageWidget;
class RectTransform;
class TextLabel;

/// The widgets of the player's own nameplate, which its builder hands in here so that the player frame's setters
/// and the late driver can reach them. Any of them may be missing; whoever uses one checks it.
struct OwnNameplate {
    Handle<RectTransform> Root;
    Handle<TextLabel> Name;
    /// The HP bar's root, fill and back.
    Handle<RectTransform> Hp;
    Handle<ImageWidget> HpFill;
    Handle<ImageWidget> HpBack;
    Handle<ImageWidget> School;
    Handle<TextLabel> Premium;
    /// The avatar that it follows, and the head height above its origin in world units.
    Handle<SceneObject> Target;
    float HeadHeight = 22;
};

} // namespace qel
