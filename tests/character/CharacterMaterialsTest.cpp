/*
 * Checks how a piece's mesh and texture names become sub-meshes, materials and colours.
 * SplitSubmeshes sorts triangles into one index list per material, and BuildMaterials supplies a
 * material for each of those lists, so the two have to agree on order and count. MakeMaterial
 * finds the texture and remembers the outcome, found or not. The last test covers the file names
 * tried for a backpack's texture.
 */
#include "character/CharacterMaterials.h"
#include "character/BackpackTextures.h"
#include "character/TexCache.h"
#include "data/character/CpsData.h"
#include "data/mesh/XFileLoader.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "platform/ImageCodec.h"
#include "tests/character/CastFixture.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::ElementsAre;

TEST(CharacterMaterials, FacesGoToTheSubMeshOfTheirClampedMaterial)
{
    XMesh mesh;
    // Four triangles, written as three corners each.
    mesh.Triangles = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    mesh.Materials.resize(3);
    EXPECT_EQ(CharacterMaterials::SplitSubmeshes(mesh).size(), 1u);
    // Three entries for four faces: 7 is clamped to the last material, 2, and -1 to 0, while the
    // fourth face has no entry and falls to 0. List 0 therefore holds the second, third and fourth
    // triangles, and list 2 the first.
    mesh.FaceMaterials = {7, -1, 0};
    const auto lists = CharacterMaterials::SplitSubmeshes(mesh);
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_THAT(lists[0], ElementsAre(3, 4, 5, 6, 7, 8, 9, 10, 11));
    // The unused material keeps its empty list. Dropping it would move list 2 to place 1, away
    // from its material.
    EXPECT_TRUE(lists[1].empty());
    EXPECT_THAT(lists[2], ElementsAre(0, 1, 2));
}

TEST(CharacterMaterials, APiecesPolygonsSplitWholeByTheirMaterial)
{
    // A triangle of material 1, a quad of material 0 and a pentagon of material 1, as a piece file writes them.
    const XFileData data = XFileLoader::Parse(ToBytes(R"(xof 0303txt 0032
        Mesh {
          5; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 1.0;1.0;0.0;, 0.0;1.0;0.0;, 0.5;2.0;0.0;;
          3; 3; 0,1,2;, 4; 0,1,2,3;, 5; 0,1,2,4,3;;
          MeshMaterialList { 2; 3; 1, 0, 1;
            Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
            Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
          }
        })"));
    // The material list has one entry a polygon, not one a triangle, so it must be spread over the
    // triangles cut from each polygon. Each is cut as a fan from its first corner: the pentagon
    // 0,1,2,4,3 gives 0,1,2 then 0,2,4 then 0,4,3. Material 1 thus gets 3 + 9 = 12 indices and
    // material 0 gets 6.
    const auto lists = CharacterMaterials::SplitSubmeshes(data.Meshes.at(0));
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_THAT(lists[0], ElementsAre(0, 1, 2, 0, 2, 3));
    EXPECT_THAT(lists[1], ElementsAre(0, 1, 2, 0, 1, 2, 0, 2, 4, 0, 4, 3));
}

TEST(CharacterMaterials, HairTintUnpacksFiveBitsAChannel)
{
    EXPECT_EQ(CharacterMaterials::HairTint(0x7FFF), Color::White);
    // 0x7C00 sets the top five of the fifteen bits: 31 of 31 is a red of 1, with the other
    // channels at 0.
    EXPECT_EQ(CharacterMaterials::HairTint(0x7C00), (Color{1, 0, 0, 1}));
    // Zero and negative values mean no tint, so hair cannot be tinted pure black.
    EXPECT_EQ(CharacterMaterials::HairTint(0), std::nullopt);
    EXPECT_EQ(CharacterMaterials::HairTint(-5), std::nullopt);
    EXPECT_TRUE(CharacterMaterials::LooksLikeHoverboard("Board_HOVER.cps"));
    EXPECT_FALSE(CharacterMaterials::LooksLikeHoverboard(""));
}

class Materials : public CastTest {};

TEST_F(Materials, UntexturedMaterialsTakeTheirDiffuseUnlessBlack)
{
    // Black gives way to white, so an untextured piece is not drawn as a black shape. In the
    // second case the colour is kept but its alpha of 0 becomes 1, or the piece could vanish.
    const struct {
        Color Diffuse, Expected;
    } cases[] = {{{0, 0, 0, 1}, Color::White}, {{0.5f, 0.2f, 0.1f, 0}, {0.5f, 0.2f, 0.1f, 1}}};
    for (const auto& c : cases) {
        const XMaterial xm{.Diffuse = c.Diffuse};
        const auto material = CharacterMaterials::MakeMaterial("", &xm, "piece.cps");
        EXPECT_EQ(material->MainColor(), c.Expected);
        EXPECT_EQ(material->Name(), "char");
        EXPECT_FLOAT_EQ(material->GetFloat("_Cutoff"), 0.15f);
    }
}

TEST_F(Materials, ATextureThatFailedIsNotLookedUpAgain)
{
    const auto first = CharacterMaterials::MakeMaterial("late.png", nullptr, "piece.cps");
    EXPECT_EQ(first->MainTexture(), nullptr);
    // The file appears after the first failed lookup. The second material still has no texture and
    // logs nothing more, because the failure itself was remembered.
    Put("Textures/Char/late.png", ImageCodec::EncodePng(Image(2, 2, {255, 0, 0, 255})));
    EXPECT_EQ(CharacterMaterials::MakeMaterial("late.png", nullptr, "piece.cps")->MainTexture(), nullptr);
    EXPECT_EQ(_log.Count("[CHAR] texture missing: late.png"), 1);

    // A texture found once is shared by every material that names it.
    const auto a = CharacterMaterials::MakeMaterial("cast_m_atlas.png", nullptr, "x.cps");
    const auto b = CharacterMaterials::MakeMaterial("cast_m_atlas.png", nullptr, "y.cps");
    ASSERT_TRUE(a->MainTexture());
    // Compares the textures themselves, not their contents: both materials hold the same one.
    EXPECT_EQ(a->MainTexture(), b->MainTexture());
}

TEST_F(Materials, MaterialsFollowTheSubMeshCountAndPieceTextures)
{
    XMesh mesh{.Name = "m"};
    mesh.Materials = {{.TextureFile = "cast_m_atlas.png"}, {.Diffuse = {0, 1, 0, 1}}};
    CpsData cps;
    cps.Materials = {{.Texture = ""}, {.Texture = "cast_w_atlas.png"}};
    // Three sub-meshes, but two materials on either side. The first takes the mesh's texture, as
    // the piece names none; the second takes the piece's, as the mesh names none; the third has
    // neither and becomes the plain "char".
    const auto materials = CharacterMaterials::BuildMaterials(mesh, &cps, 3, "p.cps");
    ASSERT_EQ(materials.size(), 3u);
    EXPECT_EQ(materials[0]->Name(), "cast_m_atlas.png");
    EXPECT_EQ(materials[1]->Name(), "cast_w_atlas.png");
    EXPECT_EQ(materials[2]->Name(), "char");
}

TEST(BackpackTextures, NamesComeFromThePieceWithoutSexMarks)
{
    // The columns are the piece, the name taken from it, and the name StemPng gives. Folder,
    // extension and the m or w at either end are dropped: dir/w_backpack_red_m.cps gives
    // backpack_red.png. A piece without "backpack" in its name gets the shared texture from
    // StemPng, and an empty name stays empty.
    const std::tuple<std::string_view, std::string_view, std::string_view> cases[] = {
        {"m_backpack_w.cps", "backpack.png", "backpack.png"},
        {"dir/w_backpack_red_m.cps", "backpack_red.png", "backpack_red.png"},
        {"helmet.cps", "helmet.png", "mirla_backpack_8bit.png"},
        {"", "", ""},
    };
    for (const auto& [piece, fromPiece, stem] : cases) {
        EXPECT_EQ(BackpackTextures::BackpackPngFromPiece(piece), fromPiece) << piece;
        EXPECT_EQ(BackpackTextures::StemPng(piece), stem) << piece;
    }
    // ElementsAre checks the order too: the name as given, the same name as a PNG, then the shared
    // textures. The piece's own name would give backpack01.png, which differs from the second
    // entry only in case and is not listed again.
    EXPECT_THAT(
        BackpackTextures::BackpackTextureCandidates("Backpack01.DDS", "w_backpack01.cps"),
        ElementsAre("Backpack01.DDS", "Backpack01.png", "mirla_backpack_8bit.png", "mirla_backpack_8bit_force.png"));
}

} // namespace
} // namespace qel
