#include "screens/frontend/FrontEndSettings.h"

#include <fmt/format.h>

namespace qel {

std::string FrontEndSettings::RegistrationAddress() const
{
    // The form carries the password, PIN and security key: unless the deployment names another address, it goes
    // over TLS.
    return RegisterUrl.empty() ? fmt::format("https://{}:3080/api/launcher/register", Host) : RegisterUrl;
}

} // namespace qel
