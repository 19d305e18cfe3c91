/*
 * Checks how class looks, starter outfits and the built-in class tables are read. LooksBody lays
 * out the bytes of a class file; the fixture's WriteGlogic puts them, packed in a container, into
 * a temporary data pack, and ClassRules is then asked for the class by number. Each write also
 * resets the tables, so the next lookup reads the new file. The parse functions are called
 * directly too, where only acceptance or refusal matters.
 */
#include "gamedata/ClassRules.h"

#include "base/ByteWriter.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/tables/TaggedBody.h"
#include "tests/gamedata/GameDataPack.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::ElementsAre;

// Two floats and zeros fill ClassConst::Size bytes, hence the minus 8. Then come two counts and 20
// head slots, two more counts and 20 hair slots. Unused slots are still written, or the hair part
// would start too early.
Bytes LooksBody(uint32_t heads, uint32_t faces, std::string_view firstHead = "head_a.cps")
{
    ByteWriter out;
    out.F32(10).F32(36).Zeros(ClassConst::Size - 8).U32(heads).U32(faces);
    for (int i = 0; i < 20; ++i)
        testbed::GameString(out, i == 0 ? firstHead : i == 1 ? "head_b.cps" : "");
    out.U32(1).U32(0);
    for (int i = 0; i < 20; ++i)
        testbed::GameString(out, i == 0 ? "hair_a.cps" : "");
    return out.Take();
}

class ClassFiles : public test::GameDataPack {};

TEST_F(ClassFiles, LooksComeFromTheClassFileInAnyLetterCase)
{
    // Class 12 is C in the file name, as the number is written as one hexadecimal digit.
    WriteGlogic("CLASSC.CLASSCONST", testbed::PcContainer("CLASS", 300, LooksBody(2, 5),
                                                          &Keys().GetTable("V2021_4785_PRSQA_NZDCU_E5_BuildCh")));
    const auto& looks = ClassRules::LooksFor(12);
    EXPECT_THAT(looks.Heads, ElementsAre("head_a.cps", "head_b.cps"));
    EXPECT_THAT(looks.Hairs, ElementsAre("hair_a.cps"));
    // The body says 5 but counts only 2 heads, so 2 is expected; the 0 written for the hair comes
    // out as 1.
    EXPECT_EQ(looks.FaceSelect, 2);
    EXPECT_EQ(looks.HairSelect, 1);
    ASSERT_NE(ClassRules::ConstFor(12), nullptr);
    EXPECT_FLOAT_EQ(ClassRules::ConstFor(12)->RunVelo, 36);
}

TEST_F(ClassFiles, ImplausibleLooksAreRefused)
{
    // The body has 20 head slots, so a count of 21 cannot be true.
    EXPECT_FALSE(ClassRules::ParseClassLooks(LooksBody(21, 1)));
    EXPECT_FALSE(ClassRules::ParseClassLooks(LooksBody(2, 1, "head_a.x")));
    // With a head count of 0 the name in the first slot is not held against the file, and the 3
    // becomes 1.
    const auto none = ClassRules::ParseClassLooks(LooksBody(0, 3, "anything"));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->Heads.empty());
    EXPECT_EQ(none->FaceSelect, 1);
    EXPECT_FALSE(ClassConst::Parse(ByteWriter().F32(0.5f).F32(36).Zeros(200).Data()));
    // A class without its file has empty looks and no warning; a broken file warns once.
    EXPECT_TRUE(ClassRules::LooksFor(3).Heads.empty());
    EXPECT_EQ(ClassRules::LooksFor(3).FaceSelect, 1);
    EXPECT_EQ(_log.Count("[DATA] class3.classconst"), 0);
    WriteGlogic("class4.classconst",
                testbed::PcContainer("CLASS", 256, LooksBody(21, 1), &Keys().GetTable("CLASS_CONST_VER_1")));
    EXPECT_TRUE(ClassRules::LooksFor(4).Heads.empty());
    EXPECT_TRUE(ClassRules::LooksFor(4).Heads.empty());
    EXPECT_EQ(_log.Count("[DATA] class4.classconst"), 1);
}

TEST_F(ClassFiles, StarterOutfitsPreferActiveRows)
{
    WriteGlogic("class1A.charset",
                "//PutOnItems HEAD 9 9\nPutOnItems upper = [12, 3]\nPutOnItems RHAND 0 0\nPutOnItems CAPE 1 1\n"
                "PutOnItems VEHICLE 40 1\n");
    const auto& outfit = ClassRules::StarterOutfit(1, 10);
    EXPECT_EQ(outfit[0], 0xFFFFFFFFu);
    // The second number goes into the high half: 12 | 3 << 16 is 196620.
    EXPECT_EQ(outfit[1], 12u | 3u << 16);
    EXPECT_EQ(outfit[5], 0xFFFFFFFFu);
    EXPECT_EQ(outfit[13], 40u | 1u << 16);
    // Rows behind // count only when no active row exists; above, the active rows left slot 0
    // empty.
    EXPECT_EQ(ClassRules::ParseOutfit("//PutOnItems HEAD 9 9\n")[0], 9u | 9u << 16);
    EXPECT_EQ(ClassRules::StarterOutfit(2, 10)[1], 0xFFFFFFFFu);
    EXPECT_EQ(_log.Count("[DATA] charset"), 0);
}

TEST(ClassRules, BuiltInTables)
{
    EXPECT_EQ(ClassRules::DefaultSkin(16), "o_m.chf");
    EXPECT_EQ(ClassRules::DefaultSkin(-1), "o_m.chf");
    EXPECT_EQ(ClassRules::DefaultSkin(3), "o_w.chf");
    // Styles 0 to 7 by the class's palette, 8 to 19 from one list for all; the class and style are clamped.
    for (const auto& [classIndex, style, colour] : {std::tuple{3, 0, 30278},
                                                    {0, 7, 32767},
                                                    {-4, -1, 22923},
                                                    {5, 8, 0},
                                                    {9, 19, 20831},
                                                    {5, 25, 20831},
                                                    {20, 18, 32499}})
        EXPECT_EQ(ClassRules::HairColor(classIndex, style), colour) << classIndex << " " << style;
    EXPECT_TRUE(ClassRules::IsFemale(13));
    EXPECT_FALSE(ClassRules::IsFemale(16));
    EXPECT_EQ(ClassRules::ClassFileName(11), "classB.classconst");
}

} // namespace
} // namespace qel
