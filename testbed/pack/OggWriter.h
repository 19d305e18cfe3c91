#pragma once

#include "base/Bytes.h"

#include <span>

namespace qel::testbed {

/// An Ogg Vorbis file of these samples (floats from -1 to 1, channels interleaved), written by the reference
/// encoder so that a slip in the client's reader cannot hide in a writer of our own.
Bytes OggVorbis(std::span<const float> samples, int channels, int rate);

} // namespace qel::testbed
