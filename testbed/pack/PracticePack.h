#pragma once

#include <filesystem>

namespace qel::testbed {

/// Writes the whole practice pack under `root`, as the stand-in patch server publishes it: the tables, the
/// maps with their list and levels, the cast, whose two humans also stand in for the class skins, and the
/// interface sheets of the menu pictures and the school and class badges, and the loading pictures.
void WritePracticePack(const std::filesystem::path& root);

} // namespace qel::testbed
