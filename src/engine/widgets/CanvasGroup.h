#pragma once

#include "engine/scene/Component.h"

namespace qel {

/// Fades and switches a subtree of widgets together.
class CanvasGroup final : public Component {
public:
    explicit CanvasGroup(SceneObject& object) : Component(object) {}

    /// Multiplies the alpha of everything below; 1 by default.
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    /// Whether its buttons, toggles and fields answer; true by default.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    /// Whether taps hit what is below; true by default.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

/// Whether no canvas group above `object` (itself included) turns interaction off.
bool IsInteractableInGroups(const SceneObject& object);

} // namespace qel
