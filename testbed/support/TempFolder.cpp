/*
 * Gives each object a randomly named folder of its own under the system's temporary directory and
 * writes files below it.
 */
#include "testbed/support/TempFolder.h"

#include "platform/Device.h"

namespace qel::testbed {

TempFolder::TempFolder() : _path(std::filesystem::temp_directory_path() / ("qel-" + Device::RandomIdentifier()))
{
    std::filesystem::create_directory(_path);
}

qel::Path TempFolder::Write(const qel::Path& name, ByteSpan bytes) const
{
    Files::Write(_path / name, bytes);
    return _path / name;
}

} // namespace qel::testbed
