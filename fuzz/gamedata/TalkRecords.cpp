/*
 * Parses each input as one dialogue body, with the first byte's lowest bit choosing version 0x210
 * when set and 0x209 when clear.
 */
#include "gamedata/NpcTalk.h"

#include <cstddef>
#include <cstdint>

// A deciphered dialogue body of either version.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    try {
        int64_t position = 0;
        (void)qel::NpcTalk::Parse({data + 1, size - 1}, data[0] & 1 ? 0x210 : 0x209, position);
    } catch (const qel::InvalidData&) {
    }
    return 0;
}
