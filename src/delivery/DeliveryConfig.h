#pragma once

#include <string>

namespace qel {

/// Where the app's downloads come from, as the deployment file names them.
struct DeliveryConfig {
    /// The patch server's address without a trailing "/": "http://patch.example.org".
    std::string PatchServer;
    /// The store pages that the menu opens; empty opens nothing.
    std::string AndroidStoreUrl;
    std::string IosStoreUrl;

    static const DeliveryConfig& Current();
    static void Set(DeliveryConfig config);
};

} // namespace qel
