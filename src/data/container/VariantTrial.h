#pragma once

#include "base/Bytes.h"
#include "data/container/CryptTables.h"

#include <exception>
#include <optional>
#include <span>
#include <string>
#include <type_traits>

namespace qel {

/// What came of trying a file's build variants one after another.
template <class Record>
struct TrialOutcome {
    /// The first plausible record.
    std::optional<Record> Found;
    /// The message of the last attempt that threw; empty when none threw.
    std::string LastError;
    /// The same with the kind of error in front ("InvalidData: ..."), for texts that name it.
    std::string LastErrorText;
};

/// The one way of reading a file that several builds encipher differently: `attempt(variant)` parses the file
/// with that variant's table and gives a record when it passes the format's plausibility test, none when it does
/// not. The first plausible record wins. An attempt that throws is remembered and the next variant is tried,
/// whatever it threw; the caller words the failure when no variant passes.
template <class Attempt>
auto TryVariants(std::span<const CryptTables::Variant> order, Attempt&& attempt)
{
    using Record = typename std::invoke_result_t<Attempt&, CryptTables::Variant>::value_type;
    TrialOutcome<Record> outcome;
    for (const CryptTables::Variant variant : order) {
        try {
            if (auto record = attempt(variant)) {
                outcome.Found = std::move(record);
                return outcome;
            }
        } catch (const InvalidData& error) {
            outcome.LastError = error.what();
            outcome.LastErrorText = std::string("InvalidData: ") + error.what();
        } catch (const std::exception& error) {
            outcome.LastError = error.what();
            outcome.LastErrorText = std::string("Error: ") + error.what();
        }
    }
    return outcome;
}

template <class Attempt>
auto TryVariants(Attempt&& attempt)
{
    return TryVariants(CryptTables::Variants, std::forward<Attempt>(attempt));
}

} // namespace qel
