/*
 * Build gives a drop one look, trying mesh, effect and icon, and adds a trigger box and a label
 * height to suit. Only the icon is animated: FaceCamera turns and bobs it each frame and does
 * nothing for the other looks. Build only adds, so a second call would stack another look on the
 * first.
 */
#include "world/GroundLoot.h"

#include "base/Geometry.h"
#include "base/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "fx/EffectPlayer.h"
#include "world/FieldMeshes.h"

#include <algorithm>
#include <cmath>

namespace qel {
namespace {

constexpr int CoinSide = 32;
/// A ground effect plays for as long as its drop lies there.
constexpr float EffectForever = 1e9f;
constexpr float IconLabelHeight = 6.5f;
constexpr float EffectLabelHeight = 8;

} // namespace

GroundLoot::GroundLoot(SceneObject& object) : Component(object)
{
    EachFrame(Phase::LateBillboards, [this] { FaceCamera(); });
}

void GroundLoot::Build(SpritePtr icon, Color tint, const std::string& meshFile, const std::string& effectFile)
{
    Icon = std::move(icon);
    Vec3 boxCentre = DefaultBoxCentre;
    Vec3 boxSize = DefaultBoxSize;
    Bounds bounds;
    if (FieldMeshes::IsMesh(meshFile) && FieldMeshes::Attach(Object(), meshFile, bounds)) {
        boxCentre = bounds.Center();
        boxSize = MeshBoxSize(bounds.Size());
        // The top of the mesh plus 3: centre 2 and half height 2 give 7. A flat mesh counts as 1
        // high, giving 4.
        LabelHeight = std::max(bounds.Extents().y + bounds.Center().y, 1.0f) + 3;
    } else if (FieldMeshes::IsEffect(effectFile) && !FieldMeshes::IsMesh(meshFile)) {
        EffectPlayer* fx = EffectPlayer::Play(
            {.File = effectFile, .Pos = Object().Position(), .Rot = NoRotation, .MaxDuration = EffectForever});
        if (fx) {
            fx->SetLooping(true);
            // Kept so that OnDestroy can end the effect, which would otherwise outlast the drop.
            _fx = fx;
            LabelHeight = EffectLabelHeight;
        } else {
            BuildIcon(Icon, tint);
        }
    } else {
        // No model and no effect, or a model that failed to load (its effect is not tried): the icon.
        BuildIcon(Icon, tint);
    }
    auto& box = Object().Add<BoxCollider>(boxSize, boxCentre);
    box.SetTrigger(true);
}

void GroundLoot::BuildIcon(const SpritePtr& icon, Color tint)
{
    SceneObject& child = Object().CreateChild("Icon");
    child.SetLocalPosition({0, IconHeight, 0});
    auto& renderer = child.Add<SpriteRenderer>(icon ? Texture::FromImage(icon->Pixels()) : nullptr);
    renderer.SetTint(tint);
    const float scale = icon ? IconScale(*icon) : IconUnits;
    child.SetLocalScale(Vec3(scale));
    _icon = child;
    LabelHeight = IconLabelHeight;
}

float GroundLoot::IconScale(const Sprite& icon)
{
    const float ppu = icon.PixelsPerUnit() > 0 ? icon.PixelsPerUnit() : SpriteRenderer::PixelsPerUnit;
    const float side = static_cast<float>(std::max(icon.Width(), icon.Height())) / ppu;
    // The longer side becomes IconUnits: a 64 by 32 icon at 32 pixels a unit has side 2 and is
    // scaled by half of IconUnits. A side under one unit counts as one, so tiny icons are not
    // blown up.
    return IconUnits / std::max(1.0f, side);
}

Vec3 GroundLoot::MeshBoxSize(Vec3 boundsSize)
{
    // The minimum holds for each axis alone, so a thin, flat mesh still gets a box with some
    // height.
    return glm::max(boundsSize * 1.1f, Vec3(MinBoxSide));
}

void GroundLoot::FaceCamera()
{
    SceneObject* icon = _icon.Get();
    const Camera* camera = Camera::Main();
    if (!icon || !camera)
        return;
    icon->SetRotation(camera->Object().Rotation());
    // Worked out afresh from the drop's age, so errors do not add up and drops born at different
    // times bob out of step.
    icon->SetLocalPosition({0, IconHeight + BobHeight * std::sin(BobRate * (Time::Game() - Born)), 0});
}

void GroundLoot::OnDestroy()
{
    if (EffectPlayer* fx = _fx.Get())
        fx->Object().Destroy();
}

SpritePtr GroundLoot::MakeCoin()
{
    static SpritePtr coin;
    // One coin is shared by all callers and drawn again only if it was destroyed.
    if (coin && !coin->IsDestroyed())
        return coin;
    Image pixels(CoinSide, CoinSide);
    for (int i = 0; i < CoinSide; ++i) {
        for (int j = 0; j < CoinSide; ++j) {
            // 15.5 is the middle of pixels 0 to 31; this and the numbers below fit a CoinSide of
            // 32 and must change with it.
            const float a = static_cast<float>(i) - 15.5f;
            const float b = static_cast<float>(j) - 15.5f;
            // Opaque up to 14 pixels from the middle, then fading to nothing at 15, which gives a
            // smooth rim.
            const float alpha = std::clamp(15 - std::sqrt(a * a + b * b), 0.0f, 1.0f);
            // Brightness rises along the diagonal from 0.75 to 1.
            const float shade = std::clamp((a + b) / 32 + 0.5f, 0.0f, 1.0f) * 0.25f + 0.75f;
            pixels.Pixels[static_cast<size_t>(i) * CoinSide + j] = Color{shade, shade * 0.85f, 0.35f, alpha}.ToBytes();
        }
    }
    coin = Sprite::Create(std::move(pixels), {.Pivot = {0.5f, 0.5f}, .PixelsPerUnit = 32});
    return coin;
}

} // namespace qel
