#pragma once

#include "data/AssetPaths.h"
#include "data/KeyFile.h"
#include "gamedata/GameData.h"
#include "platform/Files.h"
#include "testbed/pack/PackKeys.h"
#include "testbed/pack/PracticePack.h"
#include "testbed/pack/cast/PracticeCast.h"
#include "testbed/pack/hud/LoadingSlides.h"
#include "testbed/pack/hud/MenuIconSheets.h"
#include "testbed/pack/maps/PracticeMaps.h"
#include "testbed/pack/tables/PracticeTables.h"

#include <filesystem>

namespace qel::testing_frontend {

/// The practice pack under `root`: tables, maps with the select plaza, the cast, whose two humans stand in
/// for the class skins of both sexes, the interface sheets and the loading pictures. The standard keys stay installed
/// while it lives.
class PracticeData {
public:
    explicit PracticeData(const Path& root) : _keysBefore(KeyFile::Current())
    {
        static const KeyFile standard = KeyFile::Parse(testbed::PackKeys::Standard().ToJson(), "test keys");
        KeyFile::Install(standard);
        Write(root);
        AssetPaths::Reset();
        GameData::Reset();
    }
    ~PracticeData() { KeyFile::Install(_keysBefore); }

    static void Write(const Path& root)
    {
        testbed::WritePracticeTables(root, testbed::PackKeys::Standard());
        testbed::WritePracticeMaps(root, testbed::PackKeys::Standard());
        testbed::PracticeCast::Write(root);
        testbed::MenuIconSheets::Write(root);
        testbed::LoadingSlides::Write(root);
    }

private:
    KeyFile _keysBefore;
};

/// The whole practice pack, as `scripts/play` writes it, under `root` and read from there with the standard keys
/// installed, so that the character enters a real map with a body, a HUD and a stick. All undone when it goes.
class PracticePackInUse {
public:
    explicit PracticePackInUse(const Path& root) : _keysBefore(KeyFile::Current())
    {
        KeyFile::Install(KeyFile::Parse(testbed::PackKeys::Standard().ToJson(), "practice keys"));
        testbed::WritePracticePack(root);
        AssetPaths::SetDataRoot(root);
        GameData::Reset();
    }
    ~PracticePackInUse()
    {
        AssetPaths::Reset();
        GameData::Reset();
        KeyFile::Install(_keysBefore);
    }
    PracticePackInUse(const PracticePackInUse&) = delete;
    PracticePackInUse& operator=(const PracticePackInUse&) = delete;

private:
    KeyFile _keysBefore;
};

} // namespace qel::testing_frontend
