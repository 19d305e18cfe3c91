#pragma once

#include "base/Math.h"
#include "screens/menu/MenuTabs.h"

#include <string>
#include <unordered_map>

namespace qel {

class RectTransform;
class ScrollView;

/// Where the lists of the shown screen stood, so that a rebuild of the same screen puts them back. A screen
/// is built anew each time, so lists are told apart by where they sit: a list drawn at the same place with
/// the same size on the next build gets its position back.
class ScrollMemory {
public:
    /// One list of one screen.
    struct ScrollKey {
        MenuTabs::Tab Tab{};
        /// The name of the viewport's parent; empty without one.
        std::string Parent;
        int X = 0, Y = 0, W = 0, H = 0;

        bool operator==(const ScrollKey&) const = default;
    };
    struct ScrollKeyHash {
        size_t operator()(const ScrollKey& key) const;
    };

    /// The tab, the viewport's parent name, and its anchored position and size, each rounded half to even.
    static ScrollKey ScrollKeyOf(MenuTabs::Tab tab, const ScrollView& list);

    /// Stores where each live list under `content` stands; vertical positions as the top when
    /// `clearVertical`, so that a new page or filter starts at the top while side lists keep their place.
    void SaveScrolls(const RectTransform& content, MenuTabs::Tab tab, bool clearVertical);
    /// Puts back every stored list under `content`, clamped to what its new content can scroll, and stops it.
    void RestoreScrolls(const RectTransform& content, MenuTabs::Tab tab) const;
    void Clear() { _positions.clear(); }
    bool Empty() const { return _positions.empty(); }

private:
    std::unordered_map<ScrollKey, Vec2, ScrollKeyHash> _positions;
};

} // namespace qel
