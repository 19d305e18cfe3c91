#pragma once

#include "base/ByteWriter.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/tables/ItemWriter.h"
#include "testbed/pack/tables/TaggedBody.h"
#include "tests/gamedata/GameDataPack.h"

#include <vector>

namespace qel::test {

/// A pack whose item table holds the given items (basic and equipment blocks).
class ModelPack : public GameDataPack {
protected:
    void InstallItems(const std::vector<testbed::PracticeItem>& items)
    {
        testbed::TaggedBody body;
        for (const auto& item : items)
            body.Record()
                .Block(1, 545, testbed::ItemBasicBlock(item))
                .Block(2, 513, testbed::ItemSuitBlock(item))
                .EndRecord();
        WriteGlogic("item.isf", testbed::PcContainer("ITEM", 255, body.Build()));
    }
};

} // namespace qel::test
