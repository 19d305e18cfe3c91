#pragma once

#include "base/Bytes.h"
#include "base/Image.h"

#include <optional>

/// The common picture formats.
namespace qel::ImageCodec {

/// PNG, JPEG or WebP, told by their first bytes. None for anything else, or for a damaged or oversized picture.
std::optional<Image> Decode(ByteSpan file);

/// Throws std::runtime_error for an empty image.
Bytes EncodePng(const Image& image);

} // namespace qel::ImageCodec
