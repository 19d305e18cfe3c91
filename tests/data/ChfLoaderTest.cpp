/*
 * Feeds character files (.chf) to ChfLoader and checks the resulting ChfData. LoadRaw reads one
 * file as it is, while Load also replaces a character by the vehicle (.vcf) that one of its piece
 * slots names, the step that MergeVehicle does on data filled by hand. The vehicle is found
 * through the static AssetPaths lookup, so VehicleTest points the data root into its own folder
 * and the tests reset the lookup after each vehicle they write. Encrypted versions name a table of
 * the test keys, and one test swaps the installed keys for a while.
 */
#include "data/character/ChfLoader.h"
#include "base/ByteWriter.h"
#include "data/AssetPaths.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/SkinWriter.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"
#include "tests/data/TestKeys.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;
using Variant = CryptTables::Variant;

class ChfLoaderTest : public test::WithTestKeys {
protected:
    Path Write(std::string_view name, ByteSpan bytes) const { return _folder.Write(name, bytes); }

    testbed::TempFolder _folder;
};

TEST_F(ChfLoaderTest, AVersion259FileLaidOutByHand)
{
    // Version 259: scale, pieces, skeleton, animations and, only when bytes follow, the bounding box.
    ByteWriter body;
    // After the scale come 2 piece slots, each with a flag: 0 is an empty slot without further
    // bytes, 1 is followed by length and name. So up.cps lands in slot 1, not 0. The skeleton
    // takes 6 bytes, of which the two zeros at the end are cut.
    body.F32(2)
        .U32(2)
        .I32(0)
        .I32(1)
        .U32(6)
        .Raw("up.cps")
        .U32(6)
        .Raw(std::string_view("sk.x\0\0", 6))
        .U32(1)
        .U32(9)
        .Raw("run01.cfg");
    Bytes file = testbed::PcContainer("SKIN", 0, body.Data(), nullptr, 259);
    const ChfData plain = ChfLoader::LoadRaw(Write("a.chf", file));
    EXPECT_EQ(plain.Version, 259u);
    EXPECT_EQ(plain.Scale, 2);
    EXPECT_EQ(plain.Pieces[1], "up.cps");
    EXPECT_EQ(plain.Skeleton, "sk.x");
    EXPECT_THAT(plain.Animations, ElementsAre("run01.x"));
    // The file ends before the box, so the default applies: 7 to each side and 20 high, standing
    // on the ground.
    EXPECT_EQ(plain.Max, Vec3(7, 20, 7));
    EXPECT_EQ(plain.Min, Vec3(-7, 0, -7));
    EXPECT_EQ(plain.SourcePath, _folder / "a.chf");

    // The writer appends to the same body, so this file is the first one plus a flag of 1 and the
    // two corners, Max before Min.
    body.I32(1).F32(1).F32(2).F32(3).F32(-1).F32(-2).F32(-3);
    const ChfData boxed =
        ChfLoader::LoadRaw(Write("b.chf", testbed::PcContainer("SKIN", 0, body.Data(), nullptr, 259)));
    EXPECT_EQ(boxed.Max, Vec3(1, 2, 3));
    EXPECT_EQ(boxed.Min, Vec3(-1, -2, -3));
}

TEST_F(ChfLoaderTest, EveryVersionWithItsTable)
{
    // The three rows of version 514 differ only in table and build. LoadRaw gets no hint, so it
    // has to find the build itself and report it in CryptVariant.
    const struct {
        uint32_t Version;
        std::string_view Table;
        Variant Build;
    } cases[] = {
        {256, "", Variant::Else},
        {257, "", Variant::Else},
        {260, "", Variant::Else},
        {263, "", Variant::Else},
        {512, "SKIN_CONTAINER_VER_1", Variant::Else},
        {513, "SKIN_CONTAINER_VER_2", Variant::Else},
        {514, "SkinCharElse", Variant::Else},
        {514, "SkinCharBuildCh", Variant::BuildCh},
        {514, "SkinCharBuildChy", Variant::BuildChy},
    };
    for (const auto& [version, table, build] : cases) {
        // Every round sets every field, whatever the version can hold. The checks below then tell
        // which versions carry a field and which fall back to a default.
        testbed::SkinSpec spec{
            version, "Skel_M.x", {"head.cps", std::nullopt, "lo.cps"}, {"walk.bin", "a.b.bin", "idle"}};
        spec.Scale = 1.25f;
        spec.HeightRadius = {{18, 6}};
        spec.MaxMin = {{Vec3(3, 4, 5), Vec3(-3, 0, -5)}};
        spec.ForceSafeSlot = true;
        const Bytes file = testbed::SkinWriter::Chf(spec, table.empty() ? nullptr : &Keys().GetTable(table));
        const ChfData data = ChfLoader::LoadRaw(Write("c.chf", file));
        SCOPED_TRACE(version);
        EXPECT_EQ(data.Skeleton, "Skel_M.x");
        EXPECT_EQ(data.CryptVariant, build);
        EXPECT_EQ(data.Pieces[0], "head.cps");
        // An empty slot keeps its place as an empty name, so the pieces after it do not move up.
        EXPECT_EQ(data.Pieces[1], "");
        EXPECT_EQ(data.Pieces[2], "lo.cps");
        if (version == 256)
            EXPECT_THAT(data.Animations, ElementsAre("walk.bin", "a.b.bin", "idle")); // Kept as stored.
        else
            EXPECT_THAT(data.Animations, ElementsAre("walk.x", "a.b.x", "idle"));
        // Version 256 has no scale and reads as 1.
        EXPECT_EQ(data.Scale, version == 256 ? 1 : 1.25f);
        // The height is read from version 260 on; earlier files get the default 20.
        EXPECT_EQ(data.Height, version >= 260 ? 18 : 20);
        // The box is missing from the middle versions only. For 263 both comparisons are false,
        // which gives the default box, while 257 and 512 give the stored one.
        EXPECT_EQ(data.Max, version < 260 || version >= 512 ? Vec3(3, 4, 5) : Vec3(7, 20, 7));
        EXPECT_EQ(data.ForceSafeSlot, version >= 513);
    }
}

TEST_F(ChfLoaderTest, CountsAndVersionsThatAreRefused)
{
    const auto load = [&](const testbed::SkinSpec& spec) {
        ChfLoader::LoadRaw(Write("d.chf", testbed::SkinWriter::Chf(spec)));
    };
    testbed::SkinSpec many{263};
    many.Pieces.assign(30, std::string("p.cps"));
    // Index 27 is the first slot beyond the 27 that are kept. The file still loads, so the three
    // extra names are read past and dropped instead of being refused.
    many.Pieces[27] = "dropped.cps";
    const ChfData thirty = ChfLoader::LoadRaw(Write("e.chf", testbed::SkinWriter::Chf(many)));
    EXPECT_EQ(thirty.UsedPieces().size(), 27u);

    many.Pieces.assign(65, std::nullopt);
    EXPECT_THAT([&] { load(many); }, ThrowsMessage<InvalidData>("implausible piece count 65"));

    ByteWriter huge;
    huge.U32(0).U32(0).U32(4).Raw("sk.x").U32(90'000); // Far more names than bytes left.
    EXPECT_THAT([&] { ChfLoader::LoadRaw(Write("f.chf", testbed::PcContainer("S", 0, huge.Data(), nullptr, 258))); },
                ThrowsMessage<InvalidData>("implausible animation count 90000"));

    // These values lie just outside the supported ranges or in a gap between them, such as 261
    // after 260.
    for (const uint32_t version : {255u, 261u, 265u, 511u, 515u}) {
        EXPECT_FALSE(ChfLoader::IsSupported(version));
        EXPECT_THAT([&] { load({version}); },
                    ThrowsMessage<InvalidData>(
                        fmt::format("Unsupported CHF version 0x{:X} (the game client rejects it too)", version)));
    }
    EXPECT_THAT([&] { load({261}); }, ThrowsMessage<InvalidData>(HasSubstr("0x105")));

    testbed::SkinSpec unprintable{260, "bad\tname.x"};
    EXPECT_THAT([&] { load(unprintable); },
                ThrowsMessage<InvalidData>("CHF 0x104 decoded but skeleton name is not printable"));
}

TEST_F(ChfLoaderTest, ANewestFileThatNoBuildDecodesNamesTheLastError)
{
    // The table belongs to piece files, so each build's attempt at this character file fails. The
    // open bracket at the end of the expected text is where the last error follows.
    testbed::SkinSpec spec{514};
    const Path path = Write("g.chf", testbed::SkinWriter::Chf(spec, &Keys().GetTable("SKIN_PIECE_VER_1")));
    EXPECT_THAT([&] { ChfLoader::LoadRaw(path); },
                ThrowsMessage<InvalidData>(
                    HasSubstr("CHF 0x202 decrypt failed: no build variant produced a sane skeleton name (")));

    // Without its keys the file cannot be read, and the error says which entry is missing.
    const KeyFile before = KeyFile::Current();
    KeyFile::Install(KeyFile());
    EXPECT_THAT([&] { ChfLoader::LoadRaw(path); }, ThrowsMessage<InvalidData>(HasSubstr("SkinCharBuildChy")));
    KeyFile::Install(before);
}

TEST_F(ChfLoaderTest, UsedPiecesInSlotOrder)
{
    // Filled in reverse order on purpose: the result goes by slot, 1 before 7, and leaves out the
    // empty slots.
    ChfData data;
    data.Pieces[7] = "hair.cps";
    data.Pieces[1] = "up.cps";
    const auto used = data.UsedPieces();
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used[0].Slot, 1);
    EXPECT_EQ(used[1].FileName, "hair.cps");
}

// The base class is built first and destroyed last, so _folder exists both when the root is set
// and when it is cleared.
class VehicleTest : public ChfLoaderTest {
protected:
    VehicleTest() { AssetPaths::SetDataRoot(_folder / "root"); }
    ~VehicleTest() override { AssetPaths::SetDataRoot({}); }

    void WriteVehicle(float scale, uint32_t version = 513,
                      std::string_view table = "V2021_8932_FDVNFJB_MHKN_R0_BuildCh")
    {
        testbed::SkinSpec ride{version, "horse.x", {std::nullopt, "saddle.cps"}, {"gallop.cfg"}};
        ride.Scale = scale;
        _folder.Write("root/Data/skinobject/vehicle01.vcf",
                      testbed::SkinWriter::Vcf(ride, table.empty() ? nullptr : &Keys().GetTable(table)));
        // The same vehicle is written several times, and without the reset a kept answer, even an
        // empty one, would outlive the write.
        AssetPaths::Reset();
    }
};

TEST_F(VehicleTest, ACharacterThatIsOnlyAVehicleBecomesIt)
{
    WriteVehicle(1.5f);
    // The vehicle's name is the rider's only piece, which is the condition for becoming it. It is
    // in upper case while the file is in lower case, so the lookup has to ignore case.
    testbed::SkinSpec rider{514, "man.x", {std::nullopt, std::nullopt, std::nullopt, "VEHICLE01.VCF"}, {"stand.cfg"}};
    rider.Scale = 2;
    const ChfData data =
        ChfLoader::Load(Write("rider.chf", testbed::SkinWriter::Chf(rider, &Keys().GetTable("SkinCharElse"))));
    EXPECT_EQ(data.Skeleton, "horse.x");
    EXPECT_EQ(data.Pieces[1], "saddle.cps");
    // The slot that named the vehicle is empty afterwards; the saddle comes from the vehicle's own
    // slot 1.
    EXPECT_EQ(data.Pieces[3], "");
    EXPECT_THAT(data.Animations, ElementsAre("gallop.x"));
    // The scales multiply: 2 of the rider times 1.5 of the vehicle.
    EXPECT_EQ(data.Scale, 3);
    // The rider was written with the Else table, so this value comes from the vehicle.
    EXPECT_EQ(data.CryptVariant, Variant::BuildCh);

    // A vehicle scale of 0 or 200 is ignored, so the rider's 2 stays instead of becoming 0 or 400.
    for (const float odd : {0.f, 200.f}) {
        WriteVehicle(odd, 500, "");
        EXPECT_EQ(ChfLoader::Load(Write("rider.chf", testbed::SkinWriter::Chf(rider, &Keys().GetTable("SkinCharElse"))))
                      .Scale,
                  2);
    }
    WriteVehicle(1, 512, "SKIN_CONTAINER_VER_1");
    EXPECT_EQ(
        ChfLoader::Load(Write("rider.chf", testbed::SkinWriter::Chf(rider, &Keys().GetTable("SkinCharElse")))).Skeleton,
        "horse.x");
}

TEST_F(VehicleTest, AVehicleBesideOtherPiecesIsDroppedAndAMissingOneLogged)
{
    // No ride.vcf is written. With a helmet in another slot the character stays itself, and only
    // the slot with the vehicle is cleared.
    ChfData helmet;
    helmet.Pieces[8] = "helmet.cps";
    helmet.Pieces[9] = "ride.vcf";
    ChfLoader::MergeVehicle(helmet);
    EXPECT_EQ(helmet.Pieces[8], "helmet.cps");
    EXPECT_EQ(helmet.Pieces[9], "");

    testbed::LogCapture log;
    ChfData lost;
    lost.Skeleton = "man.x";
    lost.Pieces[9] = "gone.vcf";
    ChfLoader::MergeVehicle(lost);
    // The slot is cleared even when the vehicle cannot be found, so no .vcf name is left among the
    // pieces; the rest of the character stays.
    EXPECT_TRUE(lost.UsedPieces().empty());
    EXPECT_EQ(lost.Skeleton, "man.x");
    EXPECT_TRUE(log.Has("[CHF] vehicle not found: gone.vcf"));

    _folder.Write("root/Data/skinobject/bad.vcf", testbed::SkinWriter::Vcf({513, "x\x01.x"}, &Keys().GetTable("OLD")));
    AssetPaths::Reset();
    ChfData broken;
    broken.Pieces[9] = "bad.vcf";
    EXPECT_THAT([&] { ChfLoader::MergeVehicle(broken); },
                ThrowsMessage<InvalidData>(
                    HasSubstr("VCF 0x201 decrypt failed: no build variant produced a sane skeleton name")));
    // Version 300 is written without a table, so there is no decryption to fail and the name
    // itself is refused.
    _folder.Write("root/Data/skinobject/bad.vcf", testbed::SkinWriter::Vcf({300, "x\x01.x"}));
    AssetPaths::Reset();
    // Set again so that the second merge does not depend on what the failed one left in the slot.
    broken.Pieces[9] = "bad.vcf";
    EXPECT_THAT([&] { ChfLoader::MergeVehicle(broken); },
                ThrowsMessage<InvalidData>("VCF 0x12C skeleton name is not printable"));
}

} // namespace
} // namespace qel
