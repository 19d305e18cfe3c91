// Character, vehicle, piece and attachment files over arbitrary bytes: each must end in a record or an error
// of the reader's own.
#include "base/Log.h"
#include "data/KeyFile.h"
#include "data/character/AbfLoader.h"
#include "data/character/AblLoader.h"
#include "data/character/ChfLoader.h"
#include "data/character/CpsLoader.h"
#include "platform/Files.h"
#include "testbed/pack/PackKeys.h"

#include <cstddef>
#include <cstdint>
#include <unistd.h>

// The first byte picks the loader and, for the last one, its variant too. These loaders take a
// path, so the rest goes through a file on disk first.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace qel;
    // The process id keeps parallel fuzzing processes from overwriting each other's file; within
    // one process each input replaces the last.
    static const Path file = std::filesystem::temp_directory_path() / fmt::format("qel-fuzz-{}.bin", getpid());
    static const bool ready = [] {
        Log::SetSink([](LogLevel, std::string_view) {});
        KeyFile::Install(KeyFile::Parse(testbed::PackKeys::Standard().ToJson(), "fuzz keys"));
        return true;
    }();
    (void)ready;
    if (size < 1)
        return 0;
    Files::Write(file, ByteSpan(data + 1, size - 1));
    try {
        switch (data[0] % 5) {
        case 0:
            ChfLoader::LoadRaw(file);
            break;
        case 1:
            ChfLoader::LoadVcf(file);
            break;
        case 2:
            AbfLoader::Load(file);
            break;
        case 3:
            AblLoader::Load(file);
            break;
        default:
            // Dividing by 5 first frees the variant from the case choice: byte 14 lands here (14 %
            // 5 = 4) with variant 14 / 5 % 3 = 2.
            CpsLoader::Load(file, static_cast<CryptTables::Variant>(data[0] / 5 % 3));
            break;
        }
    } catch (const InvalidData&) {
    }
    return 0;
}
