#pragma once

#include "base/Bytes.h"

namespace qel::testbed {

/// A practice digit sheet in the PC layout, as a PNG of `side` x `side` pixels: seven-segment digits in red on
/// the top two rows and in blue below them, and a yellow CRITICAL bar and a grey MISS bar at the bottom, each in
/// its cell of the 256 x 256 design space. Our own drawing.
Bytes PracticeDigitSheet(int side = 256);

} // namespace qel::testbed
