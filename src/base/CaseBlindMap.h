#pragma once

#include "base/Text.h"

#include <unordered_map>
#include <unordered_set>

namespace qel {

struct CaseBlindHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return HashIgnoreCase(text); }
};

struct CaseBlindEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return EqualsIgnoreCase(a, b); }
};

/// Keyed by names whose letter case does not matter. `find` and `contains` take a view without copying it.
template <class Value>
using CaseBlindMap = std::unordered_map<std::string, Value, CaseBlindHash, CaseBlindEqual>;

using CaseBlindSet = std::unordered_set<std::string, CaseBlindHash, CaseBlindEqual>;

} // namespace qel
