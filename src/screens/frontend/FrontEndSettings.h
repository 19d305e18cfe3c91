#pragma once

#include "platform/Folders.h"

#include <cstdint>
#include <string>

namespace qel {

/// What the front end is pointed at, from the deployment file.
struct FrontEndSettings {
    /// The login server, an IP address literal.
    std::string Host;
    int32_t Port = 5101;
    /// The whole address of the account registration service, so that it may be https. Empty: the login host
    /// over https on port 3080, path "/api/launcher/register".
    std::string RegisterUrl;
    /// The app-version list; empty skips the version gate.
    std::string AppVersionUrl;
    /// The gate offers packages to the platform's installer, which only Android has.
#ifdef __ANDROID__
    bool VersionGate = true;
#else
    bool VersionGate = false;
#endif
    /// A development data folder; when it exists the data pack is not downloaded.
    Path DevDataFolder;

    /// RegisterUrl, or its default built from Host.
    std::string RegistrationAddress() const;
};

} // namespace qel
