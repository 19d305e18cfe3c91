#pragma once

#include "delivery/DeliveryConfig.h"
#include "platform/Folders.h"

namespace qel {

/// Everything that differs between one operator's servers and another's. docs/deployment.md lists the entries.
struct Deployment {
    Path ExtraTrustRoot;
    DeliveryConfig Delivery;

    /// Throws std::runtime_error with one line that names the problem.
    static Deployment Load(const Path& file);

    /// Hands the process-wide values to the layers that keep them.
    void Apply() const;
};

} // namespace qel
