/*
 * Gives the registration address: a configured RegisterUrl as it stands, else one built from Host.
 */
#include "ui/frontend/FrontEndSettings.h"

#include <fmt/format.h>

namespace qel {

std::string FrontEndSettings::RegistrationAddress() const
{
    return RegisterUrl.empty() ? fmt::format("http://{}:3080/api/launcher/register", Host) : RegisterUrl;
}

} // namespace qel
