#pragma once

#include "platform/Files.h"

namespace qel::testbed {

/// An empty folder that is removed with this object.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() { Files::Remove(_path); }

    const qel::Path& Path() const { return _path; }
    qel::Path operator/(const qel::Path& name) const { return _path / name; }

    /// Writes a file, with the folders above it, and gives its path.
    qel::Path Write(const qel::Path& name, ByteSpan bytes) const;
    qel::Path Write(const qel::Path& name, std::string_view text) const { return Write(name, AsBytes(text)); }

private:
    qel::Path _path;
};

/// A device on which the app has never run: an empty persistent folder, and so no preferences.
class FreshDevice : public TempFolder {
public:
    FreshDevice() { Folders::SetPersistent(Path()); }
    ~FreshDevice() { Folders::SetPersistent(_before); }

private:
    qel::Path _before = Folders::Persistent();
};

} // namespace qel::testbed
