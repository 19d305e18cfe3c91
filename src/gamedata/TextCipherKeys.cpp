#include "data/KeyFile.h"
#include "gamedata/TextCipher.h"

#include <fmt/format.h>

namespace qel {

TextCipherKeys TextCipherKeys::FromKeyFile()
{
    const KeyFile& file = KeyFile::Current();
    TextCipherKeys keys;
    for (int v = 1; v <= TextCipher::VersionCount; ++v) {
        const ByteSpan key = file.Get(fmt::format("TextKey{}", v), v <= 2 ? 16 : 32);
        keys.Keys[static_cast<size_t>(v - 1)] = std::string(AsText(key));
    }
    keys.V5Xor = file.Get("TextKeyV5Xor", 1)[0];
    keys.V5Add = file.Get("TextKeyV5Add", 1)[0];
    for (size_t t = 0; t < keys.Tables.size(); ++t) {
        const ByteSpan table = file.Get(fmt::format("TextKeyTable{}", t + 6), 256);
        std::copy(table.begin(), table.end(), keys.Tables[t].begin());
    }
    const ByteSpan finals = file.Get("TextKeyFinals", 4);
    std::copy(finals.begin(), finals.end(), keys.Finals.begin());
    keys.Subtrahend = file.Get("TextKeySubtrahend", 1)[0];
    return keys;
}

} // namespace qel
