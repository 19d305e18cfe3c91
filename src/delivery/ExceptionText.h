#pragma once

#include <exception>
#include <string>

namespace qel {

/// The exception's type and message: "std::system_error: cannot write ...".
std::string DescribeException(const std::exception& error);

} // namespace qel
