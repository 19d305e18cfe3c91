// Map, terrain and navigation readers over arbitrary bytes: each must end in a record or an InvalidData.
#include "base/Bytes.h"
#include "base/Log.h"
#include "data/container/SerialFile.h"
#include "data/gate/LandGates.h"
#include "data/map/NavMesh.h"
#include "data/map/StaticTerrainLoader.h"
#include "data/map/WldLoader.h"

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
    if (size < 2)
        return 0;
    const uint8_t choice = data[0];
    // An owned copy, since the fuzzer's buffer is const and three of the cases move the bytes into
    // a SerialFile.
    Bytes bytes(data + 1, data + size);
    try {
        switch (choice % 4) {
        case 0: {
            // Checked before the move, as the move may leave the vector empty; shorter inputs end
            // here without reaching the reader.
            if (bytes.size() < SerialFile::BodyOffset)
                return 0;
            SerialFile file(std::move(bytes));
            WldLoader::ParseBody(file, "fuzz.wld", file.FileId());
            break;
        }
        case 1: {
            if (bytes.size() < SerialFile::BodyOffset)
                return 0;
            SerialFile file(std::move(bytes));
            std::vector<XMesh> meshes;
            StaticTerrainLoader::LoadStaticMesh(file, meshes);
            break;
        }
        case 2: {
            // No minimum length is asked here, unlike the two cases above, so this reader also
            // meets files shorter than BodyOffset.
            SerialFile file(std::move(bytes), false);
            NavMesh::Read(file);
            break;
        }
        default: {
            // Both readers start from the same untouched bytes, but Scan runs only when ReadList
            // returns: an InvalidData from the list skips it.
            int64_t cursor = 0;
            LandGates::ReadList(bytes, cursor);
            LandGates::Scan(bytes);
            break;
        }
        }
    } catch (const InvalidData&) {
    }
    return 0;
}
