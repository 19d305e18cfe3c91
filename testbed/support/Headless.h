#pragma once

#include "platform/Folders.h"

namespace qel::testbed {

/// Keeps this process away from the user's display, sound card, proxy and files. Call it first thing.
void RunHeadless(const Path& persistentFolder);

} // namespace qel::testbed
