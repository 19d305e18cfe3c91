/*
 * Gives the action bar the summoned pet's active skills when their view is marked.
 */
#include "session/present/PetSkillsPresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "session/social/Pets.h"
#include "view/hud/ActionBar.h"
#include "view/hud/GameHud.h"

namespace qel {

void PetSkillsPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!changed.Has(View::PetSkills))
        return;
    const Pets& pets = _session.Get<Pets>();
    if (!pets.MyPet) {
        // Two nulls take the previous pet's skills off the bar.
        hud.Actions().SetActivePetSkills(nullptr, nullptr);
        return;
    }
    // The second key counts only while Dual is set; otherwise null goes out, whatever key is
    // stored.
    hud.Actions().SetActivePetSkills(Pets::PetSkill(pets.MyPet->SkillA),
                                     pets.MyPet->Dual ? Pets::PetSkill(pets.MyPet->SkillB) : nullptr);
}

} // namespace qel
