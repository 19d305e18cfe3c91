#include "fx/SkinMeshInst.h"

namespace qel {

Mat4 EffectPlayer::SkinMeshInst::Placement(float age) const
{
    const float a = std::max(0.f, age - K.Begin);
    if (K.RotationAngle != 0 && LengthSquared(K.Rotation) > 0)
        return World * glm::mat4_cast(AngleAxis(K.RotationAngle * a, glm::normalize(K.Rotation)));
    return World;
}

void EffectPlayer::SkinMeshInst::Draw(float age, float /*dt*/, Camera* /*camera*/)
{
    SceneObject* character = _char.Get();
    if (!character)
        return;
    const bool alive = Alive(age);
    if (character->IsActiveSelf() != alive)
        character->SetActive(alive);
    if (!alive)
        return;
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
