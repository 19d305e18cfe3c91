/*
 * Formats an exception as its dynamic type and message, falling back on the raw type name when
 * demangling fails.
 */
#include "delivery/ExceptionText.h"

#include <cstdlib>
#include <cxxabi.h>
#include <fmt/format.h>
#include <memory>
#include <typeinfo>

namespace qel {

std::string DescribeException(const std::exception& error)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so free releases it.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status), std::free);
    return fmt::format("{}: {}", status == 0 && name ? name.get() : typeid(error).name(), error.what());
}

} // namespace qel
