/*
 * Writes one small character in two forms and checks that both read back the same. WritePack
 * stores the linked files, and Read follows the links: character file to body part and wing link,
 * link to wing, body part to mesh and texture. The names inside the files keep their plain
 * spelling while the enciphered pack scrambles those on disk, so each lookup has to ignore letter
 * case.
 */
#include "data/AssetPaths.h"
#include "data/character/AbfLoader.h"
#include "data/character/AblLoader.h"
#include "data/character/ChfLoader.h"
#include "data/character/CpsLoader.h"
#include "data/mesh/XFileLoader.h"
#include "data/texture/DdsLoader.h"
#include "testbed/pack/CpsWriter.h"
#include "testbed/pack/SkinWriter.h"
#include "testbed/pack/XFileWriter.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"
#include "tests/data/TestKeys.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using Variant = CryptTables::Variant;

/// What one character reads as, from its character file down to its mesh and texture.
struct Character {
    ChfData Chf;
    CpsData Body;
    AblData Link;
    // Holds a ChfData because AbfLoader returns its content in the same form as a character file.
    ChfData Wing;
    XFileData Mesh;
    std::optional<TextureImage> Texture;
};

/// The same character twice: once in plain files of older versions under their own names, once enciphered in
/// the newest versions by the third build, under names in scrambled letter case.
class ScrambledPackTest : public test::WithTestKeys {
protected:
    // The flag changes only file names, versions, tables and the wrapping of the mesh. The content
    // must stay equal in both branches, or the comparison in the test loses its meaning.
    void WritePack(const Path& root, bool third)
    {
        const auto name = [&](std::string_view plain, std::string_view scrambled) {
            return std::string(third ? scrambled : plain);
        };
        // A null table is what the writers get for the plain pack.
        const auto table = [&](std::string_view kind) { return third ? &Keys().GetTable(kind) : nullptr; };
        const Path objects = root / "Data" / "skinobject";

        testbed::SkinSpec chf{
            third ? 514u : 264u, "Skel_Man.x", {std::nullopt, "Body_01.cps"}, {"Run01.cfg", "Idle.cfg"}};
        // Makes room for slot 10, which holds the wing link; the list above fills only slots 0 and
        // 1. Read depends on the body in slot 1 and the link in slot 10.
        chf.Pieces.resize(11);
        chf.Pieces[10] = "Wing_Link.abl";
        chf.Scale = 1.5f;
        chf.HeightRadius = {{18, 6}};
        _folder.Write(objects / name("man.chf", "MAN.Chf"), testbed::SkinWriter::Chf(chf, table("SkinCharBuildChy")));

        testbed::CpsSpec cps{third ? 515u : 272u};
        cps.XFile = "Body.x";
        cps.MeshName = "Body01";
        cps.Materials = {{257, 1, 2, "Body.dds"}};
        cps.Traces = {{"STRACE_HAND", 257, 2, {1, 2, 3}, {0, 1, 0}}};
        _folder.Write(objects / name("Body_01.cps", "bOdY_01.CpS"), testbed::WriteCps(cps, table("SkinPieceBuildChy")));

        testbed::LinkSpec abl{third ? 515u : 257u, 1, 10, 2, "", "Wing_Bone.abf", "Skel_Man.x", "Bip01 Spine"};
        abl.BoneTransAffine = {1, 2, 3, 0, 90, 0, 1, 1, 1};
        _folder.Write(objects / name("Wing_Link.abl", "wING_lINK.aBl"),
                      testbed::SkinWriter::Abl(abl, table("AttBoneLinkBuildChy")));

        testbed::SkinSpec abf{third ? 513u : 258u, "Skel_Wing.x", {"Feather.cps"}, {"Flap.cfg"}};
        _folder.Write(objects / name("Wing_Bone.abf", "wInG_bOnE.ABF"),
                      testbed::SkinWriter::Abf(abf, table("AttBoneDataBuildChy")));

        // One face with four corners, so the loader has to split it into triangles before they can
        // be compared.
        const Bytes mesh = ToBytes(R"(xof 0303txt 0032
            Frame Body01 { Mesh { 4; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 1.0;1.0;0.0;, 0.0;1.0;0.0;; 1; 4; 0,1,2,3;;
              MeshMaterialList { 1; 1; 0;; Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;;
                TextureFilename { "Body.dds"; } } } } })");
        // Compression comes first and the XOR layer goes around it, so reading has to undo them in
        // the opposite order. The key is the Else one because at version 513 BuildChy shares it.
        const Bytes stored = third ? testbed::XFileWriter::XorLayer(testbed::XFileWriter::Compress(mesh), 513,
                                                                    Keys().GetKey("XorKeyV3Else"))
                                   : mesh;
        _folder.Write(root / "Data" / "skin" / name("Body.x", "bOdY.X"), stored);

        ByteWriter dds;
        // A 4 by 4 DXT1 image is a single block. The pixel data starts at 128, after the 4 magic
        // bytes and the header of 124. The first colour, 0xF800, is pure red in 5-6-5 bits, and
        // zero indexes give it to all 16 pixels.
        dds.Raw("DDS ").U32(124).U32(0).I32(4).I32(4).At(80).U32(4).Raw("DXT1").At(128).U16(0xF800).U16(0).U32(0);
        _folder.Write(root / "Textures" / "Char" / name("Body.dds", "bODY.DdS"), dds.Data());
    }

    Character Read(const Path& root)
    {
        // The data root is shared state that every Find call below uses. It is cleared again at
        // the end so that it does not stay pointed at this pack.
        AssetPaths::SetDataRoot(root);
        Character character;
        character.Chf = ChfLoader::Load(AssetPaths::FindChf("man.chf"));
        // The variant found in the character file is handed on to the body part here and to the
        // mesh below. The link and wing loaders are called without one.
        character.Body = CpsLoader::Load(AssetPaths::FindCps(character.Chf.Pieces[1]), character.Chf.CryptVariant);
        // An EXPECT, since a fatal ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(AblLoader::LooksLikeAbl(character.Chf.Pieces[10]));
        character.Link = AblLoader::Load(AssetPaths::FindAbl(character.Chf.Pieces[10]));
        character.Wing = AbfLoader::Load(AssetPaths::FindAbf(character.Link.AttBoneData));
        character.Mesh = XFileLoader::Load(AssetPaths::FindX(character.Body.XFile), character.Chf.CryptVariant);
        character.Texture = DdsLoader::Load(AssetPaths::FindTexture(character.Body.Materials.at(0).Texture));
        AssetPaths::SetDataRoot({});
        return character;
    }

    testbed::TempFolder _folder;
    testbed::LogCapture _log;
};

TEST_F(ScrambledPackTest, ReadsLikeAPlainOne)
{
    WritePack(_folder / "plain", false);
    WritePack(_folder / "third", true);
    const Character plain = Read(_folder / "plain");
    const Character third = Read(_folder / "third");

    // Nothing told the reader which build wrote the pack; it had to work that out from the
    // character file itself.
    EXPECT_EQ(third.Chf.CryptVariant, Variant::BuildChy);
    EXPECT_EQ(third.Chf.Skeleton, plain.Chf.Skeleton);
    EXPECT_EQ(third.Chf.Pieces, plain.Chf.Pieces);
    EXPECT_EQ(third.Chf.Animations, plain.Chf.Animations);
    EXPECT_EQ(third.Chf.Scale, plain.Chf.Scale);
    EXPECT_EQ(third.Chf.Height, plain.Chf.Height);

    EXPECT_EQ(third.Body.MeshName, plain.Body.MeshName);
    EXPECT_EQ(third.Body.Materials.at(0).Texture, plain.Body.Materials.at(0).Texture);
    EXPECT_EQ(third.Body.Traces.at(0).Position, plain.Body.Traces.at(0).Position);

    // The two link files differ in version, 257 against 515, so equal transforms show that both
    // layouts are read to the same values.
    EXPECT_EQ(third.Link.BoneTrans, plain.Link.BoneTrans);
    EXPECT_EQ(third.Link.BoneTransAffine, plain.Link.BoneTransAffine);
    EXPECT_EQ(third.Wing.Skeleton, plain.Wing.Skeleton);
    EXPECT_EQ(third.Wing.Pieces, plain.Wing.Pieces);

    ASSERT_EQ(third.Mesh.Meshes.size(), 1u);
    EXPECT_EQ(third.Mesh.Meshes[0].Triangles, plain.Mesh.Meshes[0].Triangles);
    // The mesh name from the body file must lead to this very element, so the addresses are
    // compared.
    EXPECT_EQ(third.Mesh.FindMesh(third.Body.MeshName), &third.Mesh.Meshes[0]);
    // Both optionals must hold an image before the lines below dereference them.
    ASSERT_TRUE(third.Texture && plain.Texture);
    EXPECT_EQ(third.Texture->Pixels, plain.Texture->Pixels);
    // A fixed colour as well, because two images decoded wrongly in the same way would still be
    // equal.
    EXPECT_EQ(third.Texture->Pixels.At(0, 3), (Color32{255, 0, 0, 255}));
}

} // namespace
} // namespace qel
