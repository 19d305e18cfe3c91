#include "base/Log.h"
#include "gamedata/ItemTable.h"

#include <cstddef>
#include <cstdint>

// A deciphered item body: the record walk and every block reader.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (qel::Log::SetSink([](qel::LogLevel, std::string_view) {}), true);
    (void)quiet;
    try {
        (void)qel::ItemTable::ParseItems({data, size});
    } catch (const qel::InvalidData&) {
    }
    return 0;
}
