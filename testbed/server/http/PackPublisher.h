#pragma once

#include "platform/Folders.h"

namespace qel::testbed {

/// Lays out a folder of data files as the patch server serves a data pack: under `served`, each file's zlib copy
/// in "patch/mobile/files/" and the list "patch/mobile/mobile-files.log" naming them all, as the PC game spells
/// its paths.
void PublishPack(const Path& source, const Path& served);

} // namespace qel::testbed
