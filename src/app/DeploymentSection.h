#pragma once

#include "platform/Folders.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace qel {

/// One object of the deployment file. An entry that is missing without a fallback, or has the wrong type, throws
/// std::runtime_error naming the entry but never its value.
class DeploymentSection {
public:
    static DeploymentSection Open(const Path& file);

    bool Has(std::string_view key) const;
    /// A missing section reads as an empty one.
    DeploymentSection Section(std::string_view key) const;

    /// `T` is bool, int, uint16_t, uint32_t, float, std::string, or a vector of strings or ints.
    template <class T>
    T Get(std::string_view key) const;
    template <class T>
    T Get(std::string_view key, T fallback) const
    {
        return Has(key) ? Get<T>(key) : std::move(fallback);
    }

    /// Relative to the deployment file's folder; empty when the entry is missing or empty.
    Path GetPath(std::string_view key) const;

    [[noreturn]] void Fail(std::string_view key, std::string_view problem) const;

private:
    Path _file;
    std::string _prefix;
    std::shared_ptr<const nlohmann::json> _object;
};

} // namespace qel
