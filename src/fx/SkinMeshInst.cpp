/*
 * Shows a character for as long as its effect node is alive. The first living Draw builds it;
 * later ones switch it on or off with the node's life and copy the node's world placement to it,
 * and Dispose destroys it.
 */
#include "fx/SkinMeshInst.h"

#include "base/Log.h"
#include "character/CharacterAssembler.h"
#include "character/CharacterPreview.h"
#include "character/PieceFxSink.h"

namespace qel {
namespace {

/// A character shown by an effect wears nothing that has effects of its own.
class NoPieceFx : public PieceFxSink {
public:
    void AddPiece(SceneObject&, const CpsData&, TracePoints&, Renderer*, int, std::shared_ptr<const EffSkin>) override
    {
    }
    void SetAura(SceneObject&, std::string_view) override {}
};

} // namespace

Mat4 EffectPlayer::SkinMeshInst::Placement(float age) const
{
    const float a = std::max(0.f, age - K.Begin);
    // A zero axis cannot be normalized, so it counts as no spin. The turn is multiplied on the
    // right and so is about the node's own axes; 90 degrees a second gives 180 after two seconds.
    if (K.RotationAngle != 0 && LengthSquared(K.Rotation) > 0)
        return World * glm::mat4_cast(AngleAxis(K.RotationAngle * a, glm::normalize(K.Rotation)));
    return World;
}

void EffectPlayer::SkinMeshInst::Draw(float age, float /*dt*/, Camera* /*camera*/)
{
    const bool alive = Alive(age);
    if (alive && !_char && !_failed) {
        try {
            NoPieceFx none;
            SceneObject& built =
                CharacterAssembler::Build(K.MeshFile, &Owner->Object(), "", {}, std::nullopt, nullptr, none);
            // Stored before the animation is set up, so that a failure there still leaves the
            // character in reach of Draw and Dispose.
            _char = built;
            CharacterPreview::SetUpAnimation(built);
        } catch (const std::exception& failure) {
            _failed = true;
            Log::Warning("[EFF] skin mesh {}: {}", K.MeshFile, failure.what());
        }
    }
    SceneObject* character = _char.Get();
    if (!character)
        return;
    if (character->IsActiveSelf() != alive)
        character->SetActive(alive);
    if (!alive)
        return;
    // The type needs its namespace here, because inside the class `Placement` names the method.
    const qel::Placement where = qel::Placement::FromMatrix(Placement(age));
    character->SetPosition(where.Position);
    character->SetRotation(where.Rotation);
    character->SetLocalScale(where.Scale);
}

void EffectPlayer::SkinMeshInst::Dispose()
{
    Inst::Dispose();
    if (SceneObject* character = _char.Get())
        character->Destroy();
}

} // namespace qel
