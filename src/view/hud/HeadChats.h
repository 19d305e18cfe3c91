#pragma once

#include "base/Color.h"
#include "base/Handle.h"
#include "engine/widgets/RectTransform.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace qel {

class HudProjector;
class SceneObject;
class TextLabel;

/// Speech bubbles over the heads of characters who just said something: one per speaker, eight seconds from
/// their last line, beneath every other HUD widget. A bubble goes for good once hidden, so a busy town does not
/// gather one per passer-by.
class HeadChats {
public:
    /// How long a line stays, in unscaled seconds.
    static constexpr float Seconds = 8;

    /// One bubble.
    struct HeadChat {
        Handle<RectTransform> Root;
        Handle<TextLabel> Name;
        Handle<TextLabel> Text;
        Handle<SceneObject> Target;
        /// World units above the target's origin.
        float Height = 0;
        /// Unscaled time after which it goes.
        float Until = 0;
    };

    HeadChats(RectTransform& hudRoot, const HudProjector& projector) : _hudRoot(hudRoot), _projector(projector) {}

    /// Shows or refreshes `speaker`'s bubble over `target`. `text` is markup as it stands; the name is escaped.
    /// Nothing without a target or a name.
    void ShowHeadChat(SceneObject* target, float height, std::string_view speaker, Color nameColor,
                      std::string_view text);
    /// Whether a bubble is up for that name, as a label shows it.
    bool HeadChatShowing(std::string_view name) const;
    /// Each frame: moves the bubbles and drops those that are over or out of sight.
    void UpdateHeadChats();
    size_t Count() const { return _bubbles.size(); }

private:
    bool PlaceHeadChat(HeadChat& bubble) const;
    RectTransform& Container();

    Handle<RectTransform> _hudRoot;
    const HudProjector& _projector;
    Handle<RectTransform> _container;
    std::unordered_map<std::string, HeadChat> _bubbles;
};

} // namespace qel
