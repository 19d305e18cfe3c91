#pragma once

#include "platform/Folders.h"
#include "testbed/pack/PackKeys.h"

namespace qel::testbed {

/// Writes the practice world's rule and text tables under `root` (its "Data" tree), each file in its newest
/// enciphered form under `keys`: items, monsters and NPCs, skills, maps, classes, rules, quests, dialogue, shops,
/// the slang list and the UI words, all with invented names and texts.
void WritePracticeTables(const Path& root, const PackKeys& keys);

} // namespace qel::testbed
