#pragma once

#include <utility>

namespace qel {

/// Runs a callback when its scope ends, however it ends: also when a task is stopped.
template <class Callback>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Callback callback) : _callback(std::move(callback)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { _callback(); }

private:
    Callback _callback;
};

} // namespace qel
