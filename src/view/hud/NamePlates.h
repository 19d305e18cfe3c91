#pragma once

#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Handle.h"
#include "engine/widgets/RectTransform.h"
#include "view/hud/HudViews.h"
#include "view/kit/UiKit.h"

#include <string>
#include <vector>

namespace qel {

class HeadChats;
class HudProjector;
struct OwnNameplate;
class ImageWidget;
class SceneObject;
class TextLabel;

/// The labels over the heads of other actors: one pooled plate per entry of the list that the session hands
/// over each frame, placed over its actor's head, the rest hidden. A plate carries no identity: plates are
/// reused by position in the list. After warm-up a frame makes no widgets, and builds a plate's text only when
/// its level or name changed. Main thread only.
class NamePlates {
public:
    using Plate = PlateView;

    static constexpr float Width = 140, Height = 22, Lift = 18, SelectedScale = 1.15f;

    /// `bubbles` tells whose head-chat bubble shows: the bubble takes the plate's place.
    NamePlates(RectTransform& hudRoot, const HudProjector& projector, const HeadChats& bubbles)
        : _root(hudRoot), _projector(projector), _bubbles(bubbles)
    {
    }

    /// Builds the player's own nameplate under `hudRoot`, hidden, and hands its widgets to `own`.
    static void BuildNameplate(RectTransform& hudRoot, OwnNameplate& own);

    /// Replaces the list shown from the next pass on.
    void Set(std::vector<Plate> plates) { _data = std::move(plates); }
    /// Places one plate per entry whose head can be seen and hides the rest; hides them all while `enabled` is
    /// off or there is no camera.
    void UpdatePlates(bool enabled);
    size_t PoolSize() const { return _pool.size(); }
    /// The entries of the list last set.
    size_t Count() const { return _data.size(); }

private:
    struct PlateUi {
        Handle<RectTransform> Root;
        Handle<TextLabel> Name;
        UiKit::Bar Hp;
        Handle<RectTransform> HpRoot;
        Handle<ImageWidget> HpFill, HpBack, School, Class, Back;
        bool GreenNow = false;
        int ShownLevel = -1;
        std::string ShownName;
        std::string ShownClass, ShownSchool;
        float NameWidth = 0;
    };

    PlateUi& NewPlate();
    void HideFrom(size_t index);

    Handle<RectTransform> _root;
    const HudProjector& _projector;
    const HeadChats& _bubbles;
    Handle<RectTransform> _container;
    std::vector<PlateUi> _pool;
    std::vector<Plate> _data;
};

} // namespace qel
