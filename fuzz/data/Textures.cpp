// Texture files over arbitrary bytes: each must end in a picture or none, never in an exception.
#include "base/Log.h"
#include "data/texture/DdsLoader.h"
#include "platform/Files.h"

#include <cstddef>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace qel;
    static const Path file = std::filesystem::temp_directory_path() / fmt::format("qel-fuzz-{}.dds", getpid());
    static const bool quiet = [] {
        Log::SetSink([](LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    Files::Write(file, ByteSpan(data, size));
    DdsLoader::Load(file);
    DdsLoader::DescribeFormat(file);
    return 0;
}
