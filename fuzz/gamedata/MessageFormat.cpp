#include "gamedata/TextFormat.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// A server-message text from a data file, filled with a text, a whole number and a real.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view format(reinterpret_cast<const char*>(data), size);
    const qel::FormatArg args[] = {std::string("Mira"), int64_t{-42}, 3.25};
    const std::string text = qel::CFormat(format, args);
    // Each placeholder grows by at most the capped width, or precision and digits.
    if (text.size() > size * (qel::TextFormat::MaxWidth + qel::TextFormat::MaxPrecision + 32) + 64)
        __builtin_trap();
    return 0;
}
