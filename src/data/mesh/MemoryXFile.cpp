/*
 * Takes the outer cipher layer off a mesh file held in memory, and picks which path on disk to
 * read a mesh from.
 */
#include "data/mesh/MemoryXFile.h"

#include "base/Text.h"
#include "platform/Files.h"

#include <cstring>

namespace qel {

Bytes MemoryXFile::DecryptIfNeeded(Bytes file, CryptTables::Variant variant)
{
    if (file.size() < 16 || AsText(file).starts_with("xof"))
        return file;
    int32_t version = 0;
    int32_t length = 0;
    std::memcpy(&version, file.data(), 4);
    std::memcpy(&length, file.data() + 4, 4);
    // The length must match exactly: 100 goes with a file of 112 bytes. The sum is made in 64 bits
    // so that a huge length cannot overflow.
    if (version > LayerVersionV3 || int64_t{length} + 12 != std::ssize(file))
        return file;

    Bytes body(file.begin() + 12, file.end());
    const bool v3 = version == LayerVersionV3;
    const ByteSpan key = !v3                                        ? CryptTables::XorKeyV2()
                         : variant == CryptTables::Variant::BuildCh ? CryptTables::XorKeyV3BuildCh()
                                                                    : CryptTables::XorKeyV3Else();
    // The newer layer adds one before the XOR; the add wraps at 256.
    const uint8_t add = v3 ? 1 : 0;
    // The key starts at the first body byte, not at the header. In the newer layer 0xFF becomes 0,
    // which leaves the key byte itself.
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<uint8_t>((body[i] + add) ^ key[i % key.size()]);
    return body;
}

Path MemoryXFile::PreferSkinPath(const Path& xPath)
{
    if (xPath.empty())
        return xPath;
    if (Path mxf = Path(xPath).replace_extension(".mxf"); Files::IsFile(mxf))
        return mxf;
    if (Files::IsFile(xPath))
        return xPath;
    if (Path lower = ToLower(xPath.string()); Files::IsFile(lower))
        return lower;
    return xPath;
}

} // namespace qel
