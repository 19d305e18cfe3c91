#pragma once

#include "data/AssetPaths.h"
#include "gamedata/GameData.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"
#include "tests/data/TestKeys.h"

namespace qel::test {

/// An installed data pack in a temporary folder, with the test keys; tables start unread.
class GameDataPack : public WithTestKeys {
protected:
    GameDataPack()
    {
        AssetPaths::SetDataRoot(_root.Path());
        GameData::Reset();
    }
    ~GameDataPack() override
    {
        AssetPaths::SetDataRoot({});
        GameData::Reset();
    }

    /// Writes a file under Data/glogic, as an installer would, and tells the tables.
    Path WriteGlogic(const std::string& name, ByteSpan bytes) const
    {
        const Path path = _root.Write(Path("Data") / "glogic" / name, bytes);
        GameData::Reset();
        return path;
    }
    Path WriteGlogic(const std::string& name, std::string_view text) const { return WriteGlogic(name, AsBytes(text)); }
    Path WriteGui(const std::string& name, std::string_view text) const
    {
        const Path path = _root.Write(Path("Data") / "gui" / name, text);
        GameData::Reset();
        return path;
    }
    const Path& Root() const { return _root.Path(); }

    testbed::LogCapture _log;

private:
    testbed::TempFolder _root;
};

} // namespace qel::test
