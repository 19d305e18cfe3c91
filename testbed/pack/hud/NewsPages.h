#pragma once

#include "base/Image.h"
#include "platform/Folders.h"

#include <array>
#include <string>
#include <string_view>

namespace qel::testbed {

/// The practice pack's news book, our own drawing: three pages of 350 x 256 pixels (the book's shape) and their
/// titles, which the game's word file carries.
namespace NewsPages {

constexpr int Count = 3, Width = 350, Height = 256;
constexpr std::array<std::string_view, Count> Titles = {"Welcome to the harbor", "Skills and points",
                                                        "Beyond the north arch"};

/// Page `index` (0 to 2), row 0 its bottom row.
Image Draw(int index);

/// The word entry that names the pages, for the game's word file: entry 0 is not a page's.
std::string Words();

/// Writes the pages as "Textures/newsguide1.png" to "newsguide3.png" under `root`, DDS inside as the PC pictures are.
void Write(const Path& root);

} // namespace NewsPages
} // namespace qel::testbed
