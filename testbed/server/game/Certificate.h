#pragma once

#include <string>

namespace qel::testbed {

/// A key and a self-signed certificate made on the spot, valid for one day.
struct Certificate {
    std::string CertificatePem;
    std::string KeyPem;

    /// For `host` (a DNS name in the certificate's subject alternative names), and for 127.0.0.1.
    static Certificate SelfSigned(const std::string& host);
};

} // namespace qel::testbed
