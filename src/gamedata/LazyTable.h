#pragma once

#include "base/Log.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

namespace qel {

/// Counts the states of the installed data. It moves on when the data root changes and at each
/// GameData::Reset, and every lazy table that was filled under an older count is read again.
namespace DataGeneration {
uint64_t Current();
void Advance();
} // namespace DataGeneration

/// One table of game data, read on first use and kept until the installed data changes.
///
/// A load that throws is logged once, with the table's tag, and leaves the table absent until the data changes;
/// nobody retries it in between. A table that is replaced is kept alive rather than freed, so that a record a
/// screen still points at never dangles; replacements happen only when data is installed, which is rare.
template <class Table>
class LazyTable {
public:
    /// The table, loading it through `load` (which returns a Table or throws) on first use; null after a failure.
    template <class Load>
    const Table* Get(std::string_view tag, std::string_view what, Load&& load)
    {
        if (const uint64_t now = DataGeneration::Current(); now != _generation) {
            if (_table)
                _retired.push_back(std::move(_table));
            _tried = false;
            _generation = now;
        }
        if (!_tried) {
            _tried = true;
            try {
                _table = std::make_unique<Table>(load());
            } catch (const std::exception& error) {
                Log::Warning("{}{}: {}", tag, what, error.what());
            }
        }
        return _table.get();
    }

private:
    std::unique_ptr<Table> _table;
    std::vector<std::unique_ptr<Table>> _retired;
    uint64_t _generation = 0;
    bool _tried = false;
};

} // namespace qel
