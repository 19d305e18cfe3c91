#pragma once

#include "platform/Folders.h"
#include "testbed/pack/PackKeys.h"

#include <string_view>

namespace qel::testbed {

/// Writes the practice world's rule and text tables under `root` (its "Data" tree), each file in its newest
/// enciphered form under `keys`: items, monsters and NPCs, skills, maps, classes, rules, quests, dialogue, shops,
/// the slang list and the UI words, all with invented names and texts. `variant` ("Else", "BuildCh" or
/// "BuildChy") picks the build whose 2021 tables encipher the rule files.
void WritePracticeTables(const Path& root, const PackKeys& keys, std::string_view variant = "BuildCh");

} // namespace qel::testbed
