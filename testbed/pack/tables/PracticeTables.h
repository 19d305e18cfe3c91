#pragma once

#include "platform/Folders.h"
#include "testbed/pack/PackKeys.h"
#include "testbed/pack/tables/SkillWriter.h"

#include <string_view>
#include <vector>

namespace qel::testbed {

/// Writes the practice world's rule and text tables under `root` (its "Data" tree), each file in its newest
/// enciphered form under `keys`: items, monsters and NPCs, skills, maps, classes, rules, quests, dialogue, shops,
/// the slang list and the UI words, all with invented names and texts. `variant` ("Else", "BuildCh" or
/// "BuildChy") picks the build whose 2021 tables encipher the rule files.
/// The skills of the practice pack's skill table, as it writes them; the stand-in servers take each use's cost
/// from here.
std::vector<PracticeSkill> PracticeSkills();

void WritePracticeTables(const Path& root, const PackKeys& keys, std::string_view variant = "BuildCh");

} // namespace qel::testbed
