#include "session/present/PlatesPresenter.h"

#include "session/SessionContext.h"
#include "session/combat/PlateList.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/NamePlates.h"

namespace qel {

void PlatesPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!changed.Has(View::Plates))
        return;
    std::vector<NamePlates::Plate> plates;
    for (const PlateList::Plate& plate : _session.Get<PlateList>().Plates())
        plates.push_back({.Target = plate.Target,
                          .Height = plate.Height,
                          .Name = plate.Name,
                          .Level = plate.Level,
                          .Hp = plate.Hp,
                          .Npc = plate.Npc,
                          .Selected = plate.Selected,
                          .ShowHp = plate.ShowHp,
                          .NoHp = plate.NoHp,
                          .Pc = plate.Pc,
                          .Duel = plate.Duel,
                          .NameColor = plate.NameColor,
                          .SchoolPlus1 = plate.SchoolPlus1,
                          .ClassPlus1 = plate.ClassPlus1});
    hud.SetPlates(std::move(plates));
}

} // namespace qel
