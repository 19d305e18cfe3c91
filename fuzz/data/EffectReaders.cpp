// Effect-group and skin-effect readers over arbitrary bytes: each must end in a record or an InvalidData.
#include "base/Bytes.h"
#include "base/Log.h"
#include "data/effect/EffSkin.h"
#include "data/effect/EffectGroup.h"
#include "data/effect/EffectProps.h"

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
    // One byte for the choice and at least one for the reader, so no reader here is handed an
    // empty span.
    if (size < 2)
        return 0;
    const uint8_t choice = data[0];
    const ByteSpan bytes(data + 1, size - 1);
    try {
        switch (choice % 4) {
        case 0:
            // The second argument runs from 256 to 263: choice 12 lands here (12 % 4 = 0) and
            // gives 256 + 3 = 259.
            EffectGroup::Parse(bytes, 256 + choice / 4 % 8, std::nullopt);
            break;
        case 1:
            EffSkin::Load(bytes);
            break;
        case 2:
            EffSkin::LoadSelf(bytes);
            break;
        default: {
            // A new set for each input, so a record read halfway before a throw leaves nothing for
            // the next one.
            EffSkin set;
            EffSkin::ReadRecord(set, bytes, 0, static_cast<int64_t>(bytes.size()), 0);
            break;
        }
        }
    } catch (const InvalidData&) {
    }
    return 0;
}
