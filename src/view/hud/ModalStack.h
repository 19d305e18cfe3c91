#pragma once

#include "base/Handle.h"

#include <functional>
#include <string>
#include <vector>

namespace qel {

class RectTransform;
class SceneObject;

/// The root that every modal prompt and window of the HUD lies under: a canvas of its own, "ModalCanvas" at the
/// top of the scene with sort order 100, above the HUD (10), the stick (12), the hold-menu fans (25) and the
/// full-screen menu (30). Panels stack in the order they were last shown; the last one draws on top and its
/// shade blocks every touch below it. A scene reload takes the canvas with it; the next use makes a new one. The
/// canvas lies outside the HUD's own object, so what the HUD put on it goes only when the HUD ends it (EndAll).
class ModalStack {
public:
    static constexpr int CanvasOrder = 100;

    /// How a panel looks and what its shade does.
    struct PanelStyle {
        /// Of the black full-screen shade.
        float ShadeAlpha = 0.35f;
        /// Runs when the shade is tapped, after the panel has been hidden; none only hides it.
        std::function<void()> OnShade;
    };

    /// The root box, made when missing.
    RectTransform& Root();

    /// A new hidden panel under the root named `name`: a box that fills the root, holding the touch-catching
    /// "Shade". Callers add their "Box" (see Box) and whatever else to it, once, and then Open it to show it.
    RectTransform& MakePanel(std::string name, PanelStyle style);

    /// A kit panel "Box" (corner radius 10) of `width` x `height` inside `panel`, centred horizontally with its
    /// centre `above` units above the screen's centre; it swallows taps so that they never reach the shade. With
    /// `topBar` it is topped by a bar of height 7.
    static RectTransform& Box(RectTransform& panel, float width, float height, float above, bool topBar);

    /// Shows `panel` on top of every other modal panel, and the root above its siblings.
    void Open(RectTransform& panel);
    /// Hides it; its widgets stay for the next Open.
    static void Close(RectTransform& panel);

    /// Counts `layer`, a child of the root made without MakePanel (a toast, a burst of confetti), among what
    /// EndAll takes away. Returns it.
    RectTransform& Adopt(RectTransform& layer);
    /// Destroys every panel and layer put on the root, open or not: their buttons call into their owner, which
    /// is going. The root stays for whoever shows a panel next.
    void EndAll();

private:
    Handle<RectTransform> _root;
    /// What was put on the root; a layer destroyed meanwhile is dropped on the next Adopt.
    std::vector<Handle<SceneObject>> _made;
};

} // namespace qel
