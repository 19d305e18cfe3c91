#pragma once

#include "base/Geometry.h"

#include <string>
#include <vector>

namespace qel {

class RectTransform;

/// Two modal windows built from the game's own data: the server announcement, and the "NEWS AND GUIDES"
/// picture book of up to ten pages. A tap on the shade or the close button destroys the window.
class NewsPanels {
public:
    static constexpr Vec2 TL{0, 1};
    /// The highest picture number looked for.
    static constexpr int MaxNewsTabs = 10;

    /// The window's root, or none when there is nothing to announce.
    static RectTransform* ShowAnnouncement(RectTransform& parent);
    /// The window's root, or none when no news picture exists.
    static RectTransform* ShowNews(RectTransform& parent);
    /// The announcement's body from its lines: "." stands for an empty line.
    static std::string AnnouncementBody(const std::vector<std::string>& lines);

private:
    static RectTransform& Modal(RectTransform& parent, std::string name, float w, float h, RectTransform*& box);
    static void CloseButton(RectTransform& box, RectTransform& root, std::string label, float x, float y);
};

} // namespace qel
