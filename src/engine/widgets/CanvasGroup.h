#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace qel {

/// Fades and switches a subtree of widgets together.
class CanvasGroup final : public Component {
public:
    explicit CanvasGroup(SceneObject& object);
    ~CanvasGroup();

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

/// The canvas groups above an object, itself included, found once and kept until a group is made or freed or an
/// object moves to another parent: a widget asks every frame whether it may answer, and the walk up its parents
/// cost more than the answer.
class GroupsAbove {
public:
    /// Whether none of them that is live turns interaction off.
    bool Interactable(const SceneObject& object);

private:
    std::vector<const CanvasGroup*> _groups;
    uint64_t _generation = 0, _reparents = 0;
};

} // namespace qel
