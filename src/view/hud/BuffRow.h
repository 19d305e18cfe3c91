#pragma once

#include "base/Color.h"
#include "base/Handle.h"
#include "engine/widgets/RectTransform.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace qel {

class ImageWidget;
class TextLabel;
struct SkillInfo;

/// The strip of up to 18 cells under the player frame: the active buffs by their skill icons, then the status
/// effects as coloured tags, each with its remaining game time below. Built by the first SetBuffs.
class BuffRow {
public:
    static constexpr int Cells = 18;
    /// An end time at or above this never comes: the buff lasts.
    static constexpr float Lasting = 1.7014117e38f;

    /// One active buff: its skill's record (none when unknown) and when it ends, in game seconds.
    struct Buff {
        const SkillInfo* Info = nullptr;
        float EndTime = 0;
    };
    /// One status effect: its kind 1..8 and when it ends.
    struct Blow {
        int Kind = 0;
        float EndTime = 0;
    };

    /// Tags and colours of the status effects by kind; kind 0 is none.
    static const std::array<std::string_view, 9> BlowNames;
    static const std::array<Color, 9> BlowColors;

    explicit BuffRow(RectTransform& root) : _root(root) {}

    /// Shows the buffs, the first 18 of them, then the status effects of a known kind in the cells left; hides
    /// the row when there are none.
    void SetBuffs(std::span<const Buff> buffs, std::span<const Blow> blows);
    /// Rewrites the remaining times, at most every quarter second of game time.
    void TickBuffTimes();
    void SetBuffsVisible(bool visible);

private:
    void Build();

    Handle<RectTransform> _root;
    Handle<RectTransform> _row;
    std::array<Handle<RectTransform>, Cells> _cells;
    std::array<Handle<ImageWidget>, Cells> _icons;
    std::array<Handle<TextLabel>, Cells> _tags;
    std::array<Handle<TextLabel>, Cells> _times;
    std::vector<float> _endTimes;
    float _nextRefresh = 0;
};

} // namespace qel
