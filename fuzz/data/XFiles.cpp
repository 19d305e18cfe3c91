// Mesh files over arbitrary bytes, in every outer form: each must end in a record or an InvalidData.
#include "base/Log.h"
#include "data/KeyFile.h"
#include "data/mesh/MemoryXFile.h"
#include "data/mesh/XFileLoader.h"
#include "testbed/pack/PackKeys.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace qel;
    static const bool ready = [] {
        Log::SetSink([](LogLevel, std::string_view) {});
        KeyFile::Install(KeyFile::Parse(testbed::PackKeys::Standard().ToJson(), "fuzz keys"));
        return true;
    }();
    (void)ready;
    if (size < 1)
        return 0;
    const auto variant = static_cast<CryptTables::Variant>(data[0] % 3);
    try {
        const Bytes plain = MemoryXFile::DecryptIfNeeded(Bytes(data + 1, data + size), variant);
        XFileLoader::Parse(XFileLoader::MaybeDecompress(plain));
    } catch (const InvalidData&) {
    }
    return 0;
}
