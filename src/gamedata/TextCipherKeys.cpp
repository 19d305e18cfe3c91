#include "data/KeyFile.h"
#include "gamedata/TextCipher.h"

#include <fmt/format.h>

namespace qel {

TextCipherKeys TextCipherKeys::FromKeyFile(int version)
{
    const KeyFile& file = KeyFile::Current();
    TextCipherKeys keys;
    if (version < 1 || version > TextCipher::VersionCount)
        return keys;
    // Only what this version's key is made from: a key file that lacks another version's entries still opens
    // every file of this one.
    const ByteSpan key = file.Get(fmt::format("TextKey{}", version), version <= 2 ? 16 : 32);
    keys.Keys[static_cast<size_t>(version - 1)] = std::string(AsText(key));
    if (version == 5) {
        keys.V5Xor = file.Get("TextKeyV5Xor", 1)[0];
        keys.V5Add = file.Get("TextKeyV5Add", 1)[0];
    } else if (version >= 6 && version <= 9) {
        const auto t = static_cast<size_t>(version - 6);
        const ByteSpan table = file.Get(fmt::format("TextKeyTable{}", version), 256);
        std::copy(table.begin(), table.end(), keys.Tables[t].begin());
        keys.Finals[t] = file.Get("TextKeyFinals", 4)[t];
        keys.Subtrahend = file.Get("TextKeySubtrahend", 1)[0];
    }
    return keys;
}

} // namespace qel
