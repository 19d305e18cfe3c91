// Animation key files and configurations over arbitrary bytes: each must end in a record or an InvalidData.
#include "base/Bytes.h"
#include "base/Log.h"
#include "data/anim/AnimConfig.h"
#include "data/anim/AnimationLoader.h"
#include "data/container/SerialFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace qel;
    static const bool quiet = [] {
        Log::SetSink([](LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    if (size < 1 + SerialFile::BodyOffset)
        return 0;
    const uint8_t choice = data[0];
    SerialFile file(Bytes(data + 1, data + size));
    try {
        if (choice % 2 == 0)
            AnimationLoader::ParseContainer(file, file.FileId(), "fuzz.bin");
        else
            AnimConfig::Parse(file, file.FileId(), std::nullopt);
    } catch (const InvalidData&) {
    }
    return 0;
}
