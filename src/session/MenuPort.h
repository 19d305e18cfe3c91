#pragma once

#include "model/MenuTab.h"

namespace qel {

/// What the session asks of the full-screen menu, which stands above it. The menu implements it and hands itself
/// to the session when it is made.
class MenuPort {
public:
    virtual ~MenuPort() = default;

    virtual void Open(MenuTab tab) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual MenuTab CurrentTab() const = 0;
    /// Marks the open screen as stale; the menu rebuilds it at most once a frame, and not during a drag.
    /// Nothing when the menu is closed.
    virtual void Refresh() = 0;
};

} // namespace qel
