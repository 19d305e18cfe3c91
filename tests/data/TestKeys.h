#pragma once

#include "data/KeyFile.h"
#include "testbed/pack/PackKeys.h"

#include <gtest/gtest.h>

namespace qel::test {

/// Installs the testbed's standard keys, as a deployment's key file would, and restores the ones before.
class WithTestKeys : public testing::Test {
protected:
    WithTestKeys() : _before(KeyFile::Current())
    {
        static const KeyFile standard = KeyFile::Parse(testbed::PackKeys::Standard().ToJson(), "test keys");
        KeyFile::Install(standard);
    }
    ~WithTestKeys() override { KeyFile::Install(_before); }

    static const testbed::PackKeys& Keys() { return testbed::PackKeys::Standard(); }

private:
    KeyFile _before;
};

} // namespace qel::test
