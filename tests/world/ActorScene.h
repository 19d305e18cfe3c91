#pragma once

#include "data/AssetPaths.h"
#include "data/KeyFile.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "testbed/driver/Driver.h"
#include "testbed/pack/PackKeys.h"
#include "testbed/pack/cast/PracticeCast.h"
#include "testbed/pack/fx/FxPack.h"
#include "testbed/support/TempFolder.h"

#include <gtest/gtest.h>

namespace qel::test {

/// A window driven frame by frame over a data root that holds the practice effects and cast, enciphered as the
/// PC data stores them.
class ActorScene : public testing::Test {
protected:
    ActorScene() : _keysBefore(KeyFile::Current())
    {
        static const KeyFile standard = KeyFile::Parse(testbed::PackKeys::Standard().ToJson(), "test keys");
        KeyFile::Install(standard);
        AssetPaths::SetDataRoot(_data.Path());
        testbed::WritePracticeFx(_data.Path());
        testbed::PracticeCast::Write(_data.Path());
        AssetPaths::Reset();
    }
    ~ActorScene() override
    {
        _driver.GetEngine().GetScene().Clear();
        AssetPaths::SetDataRoot({});
        KeyFile::Install(_keysBefore);
    }

    SceneObject& Eye() { return Camera::Main()->Object(); }

    testbed::TempFolder _data;
    KeyFile _keysBefore;
    testbed::Driver _driver{{.Width = 480, .Height = 270}};
};

} // namespace qel::test
