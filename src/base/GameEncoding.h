#pragma once

#include "base/Bytes.h"

#include <string>

/// Code page 1252, the text encoding of the PC data and of the wire. Inside the client all text is UTF-8.
namespace qel::GameEncoding {

std::string Decode(ByteSpan bytes);

/// Decodes up to the first NUL, or everything when there is none.
std::string DecodeToNul(ByteSpan bytes);

/// A character that the code page lacks becomes "?". One beyond U+FFFF becomes two, as the PC edition
/// counts it as two.
Bytes Encode(std::string_view text);

/// Whether Encode keeps every character.
bool CanEncode(std::string_view text);

} // namespace qel::GameEncoding
