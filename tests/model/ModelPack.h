#pragma once

#include "base/ByteWriter.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/tables/ItemWriter.h"
#include "testbed/pack/tables/TaggedBody.h"
#include "tests/gamedata/GameDataPack.h"

#include <vector>

namespace qel::test {

/// A class file body: 19 factors, 4 start values, 4 growths, 6 start stats and 6 stat growths, then no looks.
inline Bytes ClassBody()
{
    ByteWriter out;
    const float factors[19] = {10,
                               36,
                               0,
                               0,
                               0,
                               /*hit, avoid, defence*/ 2,
                               1,
                               1,
                               /*pa*/ 0.5f,
                               0,
                               /*sa*/ 0,
                               1,
                               0,
                               0,
                               0,
                               /*conv ap, dp, pa, sa*/ 1,
                               1,
                               1,
                               1};
    for (const float f : factors)
        out.F32(f);
    out.U16(10).U16(2).U16(5).U16(3).F32(2).F32(0).F32(1).F32(0);
    for (const uint16_t s : {10, 0, 0, 4, 0, 0})
        out.U16(s);
    for (const float g : {1.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f})
        out.F32(g);
    out.U32(0).U32(0);
    return out.Take();
}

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
    /// Class 10's constants, from ClassBody.
    void InstallClass()
    {
        WriteGlogic("CLASSA.classconst", testbed::PcContainer("CLASS", 255, ClassBody(), &Keys().GetTable("OLD")));
    }
};

} // namespace qel::test
