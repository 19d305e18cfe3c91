#pragma once

#include "app/BootstrapDriver.h"
#include "data/KeyFile.h"
#include "delivery/DeliveryConfig.h"
#include "net/NetConstants.h"
#include "platform/Folders.h"

namespace qel {

/// Everything that differs between one operator's servers and another's. docs/deployment.md lists the entries.
struct Deployment {
    Path ExtraTrustRoot;
    /// The substitution tables and keys of the PC data, checked when the deployment is loaded; none without one.
    KeyFile Keys;
    /// The "net" section: servers, tunnel, cipher phrase and padding.
    NetSettings Net;
    /// The "delivery" section: the patch server and the store pages.
    DeliveryConfig Delivery;
    /// The "driver" section: what the app runs at start-up.
    DriverSettings Driver;

    /// Throws std::runtime_error with one line that names the problem.
    static Deployment Load(const Path& file);

    /// Hands the process-wide values to the layers that keep them.
    void Apply() const;
};

} // namespace qel
