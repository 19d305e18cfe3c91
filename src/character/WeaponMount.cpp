/*
 * Moves a weapon between hand and back slot by changing its parent and then setting the local
 * matrix that belongs to that parent.
 */
#include "character/WeaponMount.h"

#include "engine/scene/SceneObject.h"

namespace qel {

void WeaponMount::SetAttackMode(bool attack)
{
    _attackMode = attack;
    // The hand is the default, so peace mode without a Slot ends here too. With no target at all
    // the weapon stays where it is.
    SceneObject* target = Hand.Get();
    const Mat4* local = &HandLocal;
    if (!attack && Slot) {
        target = Slot.Get();
        local = &SlotLocal;
    }
    if (!target)
        return;
    Object().SetParent(target, Keep::Local);
    Apply(Object(), *local);
}

void WeaponMount::SetAttackMode(SceneObject& character, bool attack)
{
    for (WeaponMount* mount : character.GetAllInChildren<WeaponMount>(Inactive::Include))
        mount->SetAttackMode(attack);
}

SceneObject* WeaponMount::FindSlot(const SkeletonBuilder::BuiltSkeleton* skeleton, int whereBack)
{
    // The upper bound follows the name table: 16 is the last valid number and 17 gives null.
    if (!skeleton || whereBack < 0 || whereBack >= static_cast<int>(WhereBackBones.size()))
        return nullptr;
    int index = skeleton->IndexOf(WhereBackBones[static_cast<size_t>(whereBack)]);
    if (index < 0 && whereBack == 1)
        index = skeleton->IndexOf(WhalFallback);
    return index < 0 ? nullptr : skeleton->Bones[static_cast<size_t>(index)];
}

} // namespace qel
