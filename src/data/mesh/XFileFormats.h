#pragma once

#include "base/Bytes.h"

#include <cstdint>

namespace qel {

/// Brings the compressed and the text form of a DirectX mesh file to the binary token stream that the parser
/// reads.
class XFileFormats {
public:
    // Token codes of the binary form; each is a u16 followed by its data.
    static constexpr uint16_t TokName = 1;      ///< i32 byte count, the bytes
    static constexpr uint16_t TokString = 2;    ///< i32 byte count, the bytes; its terminator follows as codes
    static constexpr uint16_t TokInteger = 3;   ///< 4 bytes
    static constexpr uint16_t TokGuid = 5;      ///< 16 bytes
    static constexpr uint16_t TokIntList = 6;   ///< i32 count, count u32
    static constexpr uint16_t TokFloatList = 7; ///< i32 count, count f32
    static constexpr uint16_t TokOBrace = 10;
    static constexpr uint16_t TokCBrace = 11;
    static constexpr uint16_t TokSemicolon = 20;
    static constexpr uint16_t TokTemplate = 31;

    /// The most that a compressed file may inflate to; its own size field is only a hint.
    static constexpr int64_t MaxInflatedSize = 64 << 20;

    /// A "bzip" or "tzip" file as a new "bin" or "txt" header and the inflated bytes of all its blocks. Each block
    /// {u16 inflated size, u16 n, "CK", DEFLATE stream of n - 2 bytes} may refer back into the blocks before it.
    /// Throws InvalidData for a damaged stream, a block without its signature, or an output above the maximum.
    static Bytes DecompressMsZip(ByteSpan file, bool text);

    /// A text file as the binary token stream. Consecutive numbers of one kind form one list, whatever the
    /// separators between them. Throws InvalidData for a number that does not parse, such as "1.2.3".
    static Bytes TextToBinary(ByteSpan file);
};

} // namespace qel
