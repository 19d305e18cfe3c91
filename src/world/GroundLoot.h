#pragma once

#include "base/Color.h"
#include "base/Handle.h"
#include "engine/scene/Component.h"
#include "engine/widgets/Sprite.h"

#include <cstdint>
#include <string>

namespace qel {

class EffectPlayer;

/// One drop on the ground: its look (the item's ground mesh, its ground effect or a floating icon), the label
/// that the name plates draw over it, and a trigger box so that a tap on the world can hit it.
class GroundLoot : public Component {
public:
    /// The icon floats this high above the drop and bobs by this much (units).
    static constexpr float IconHeight = 2.5f;
    static constexpr float BobHeight = 0.4f;
    /// Radians a second of the bobbing.
    static constexpr float BobRate = 3;
    /// The icon's larger side, in units.
    static constexpr float IconUnits = 4;
    static inline const Vec3 DefaultBoxCentre{0, 2.5f, 0};
    static inline const Vec3 DefaultBoxSize{8, 5, 8};
    /// A mesh's box is at least this large along each axis, so that small drops can still be tapped.
    static constexpr float MinBoxSide = 6;

    explicit GroundLoot(SceneObject& object);

    /// World actor kind: 3 an item, 4 money.
    int Crow = 0;
    uint32_t GlobId = 0;
    /// The item's id for an item; 0 for money.
    uint32_t ItemId = 0;
    std::string Label;
    /// Game time of creation; the phase of the icon's bobbing.
    float Born = 0;
    /// A question-box item.
    bool QItem = false;
    /// Shown by the HUD's loot list.
    SpritePtr Icon;
    /// Of the label above the drop's origin.
    float LabelHeight = 5;
    Color NameColor = Color::White;
    /// Game time before which the automatic choice passes over this drop.
    float SkipUntil = 0;

    /// Shows the mesh file when it names a mesh that loads, else the effect file when it names an effect that
    /// plays, else the icon in the tint; then adds the trigger box.
    void Build(SpritePtr icon, Color tint, const std::string& meshFile, const std::string& effectFile);
    /// The floating "Icon" child, IconUnits across.
    void BuildIcon(const SpritePtr& icon, Color tint);

    /// A 32 x 32 gold disc with a soft edge, lighter towards one corner: the icon of a drop that has none. Made
    /// once and shared.
    static SpritePtr MakeCoin();
    /// The uniform scale of an icon: IconUnits over its larger side in units, that side counted as at least 1.
    static float IconScale(const Sprite& icon);
    /// The trigger box of a mesh of these bounds' full size: 1.1 times it, at least MinBoxSide, per axis.
    static Vec3 MeshBoxSize(Vec3 boundsSize);

    SceneObject* IconObject() const { return _icon.Get(); }
    EffectPlayer* Effect() const { return _fx.Get(); }

protected:
    void OnDestroy() override;

private:
    void FaceCamera();

    Handle<SceneObject> _icon;
    Handle<EffectPlayer> _fx;
};

} // namespace qel
