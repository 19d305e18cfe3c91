#pragma once

#include "gamedata/GameData.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/tables/SkillWriter.h"
#include "tests/model/ModelPack.h"

#include <fmt/format.h>
#include <vector>

namespace qel::test {

/// A pack whose skill file holds the given skills, and whose item table the given items.
class CombatPack : public ModelPack {
protected:
    void InstallSkills(const std::vector<testbed::PracticeSkill>& skills)
    {
        WriteGlogic("skill.ssf", testbed::PcContainer("SKILL", 515, testbed::SkillBody(skills),
                                                      &Keys().GetTable("V2021_1913_RYOZP_H4_BuildCh")));
    }
};

} // namespace qel::test
