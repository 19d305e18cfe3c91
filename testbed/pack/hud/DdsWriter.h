#pragma once

#include "base/Bytes.h"
#include "base/Image.h"

namespace qel::testbed {

/// An uncompressed 32-bit DDS file of `picture` (row 0 its bottom row), written as the PC tools write it: rows
/// from the top, blue, green, red and alpha.
Bytes WriteDdsRgba(const Image& picture);

/// A picture of `width` x `height` whose every pixel tells where it lies: red the column mod 256, green the row
/// from the bottom mod 256, blue 7, alpha 255. A cut taken from it can be checked by its corner pixels.
Image CoordinatePicture(int width, int height);

} // namespace qel::testbed
