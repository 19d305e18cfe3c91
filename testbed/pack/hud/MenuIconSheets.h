#pragma once

#include "base/Image.h"
#include "platform/Folders.h"

#include <string_view>

namespace qel::testbed {

/// The practice pack's interface sheets, in the PC layout and our own drawing: the HUD's menu, run and walk,
/// settings and gold pictures and the three school badges on "Interface_Main.dds"; a badge for each of the
/// sixteen classes on "outgui_character.dds" (classes 0 to 11) and "outgui_character_lga.dds" (12 to 15); the
/// map window's player arrow on "ingame_map_icons.dds". Each sheet is drawn at twice its design size.
namespace MenuIconSheets {

constexpr std::string_view Main = "Interface_Main.dds";
constexpr std::string_view Character = "outgui_character.dds";
constexpr std::string_view CharacterLga = "outgui_character_lga.dds";
/// The mail and news pictures, the automatic potion, the question boxes and the draw-lots wheel.
constexpr std::string_view Post = "post_interface.dds";
constexpr std::string_view AutoPotion = "gui_auto_potion.dds";
constexpr std::string_view QuestionBoxes = "q_icon.dds";
constexpr std::string_view DrawLots = "drawlots_ui.dds";
/// The map's icons: the player's arrow, pointing up, in the 20 x 20 cell at (73, 26) of the 128 x 128 design.
constexpr std::string_view MapIcons = "ingame_map_icons.dds";

/// A sheet as its file holds it (row 0 the bottom row); empty for a name that is none of these.
Image Draw(std::string_view sheet);

/// Writes the sheets as DDS files under `root`'s "Textures/Gui".
void Write(const Path& root);

} // namespace MenuIconSheets
} // namespace qel::testbed
