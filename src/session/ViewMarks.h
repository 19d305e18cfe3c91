#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>

namespace qel {

/// A part of the HUD or a menu screen that shows the session's state; its values are in session/View.h, which
/// only what marks or draws a part includes.
enum class View : uint8_t;

/// Which parts changed since they were last drawn.
class ViewMarks {
public:
    /// Room for every part; View.h checks that they fit, so that adding a part changes only View.h.
    static constexpr size_t Capacity = 128;

    void Mark(View view) { _marks.set(static_cast<size_t>(view)); }
    void MarkAll() { _marks.set(); }
    bool Has(View view) const { return _marks.test(static_cast<size_t>(view)); }
    bool Any() const { return _marks.any(); }
    void Clear() { _marks.reset(); }

private:
    std::bitset<Capacity> _marks;
};

} // namespace qel
