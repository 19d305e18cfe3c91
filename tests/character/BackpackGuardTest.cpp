/*
 * Tests the component that keeps a backpack's texture bound to its mesh and swaps out materials
 * that are almost black. Textures come from PNG files that the fixture writes and are looked up by
 * piece name. A test builds a one-triangle renderer, attaches the guard, and may then disturb the
 * materials and run frames to see the guard put them right again.
 */
#include "character/BackpackAlbedoGuard.h"
#include "character/CharacterMaterials.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "platform/ImageCodec.h"
#include "tests/character/CastFixture.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

class Backpacks : public CastTest {
protected:
    Backpacks()
    {
        // Both files hold the same pixels, so textures can differ by name alone.
        for (const char* name : {"backpack_red.png", "backpack_blue.png"})
            Put(Path("Textures/Item") / name, ImageCodec::EncodePng(Image(4, 4, {200, 30, 30, 255})));
    }

    // Makes one triangle that spans 2 by 4 units, with one material per colour. The default UVs
    // cover two of its three points, which is what makes the guard replace them.
    MeshRenderer& Piece(std::vector<Color> colours, std::vector<Vec2> uvs = {{0, 0}, {1, 0}})
    {
        auto mesh = Mesh::Create("pack");
        mesh->SetVertices(std::vector<Vec3>{{0, 0, 0}, {2, 0, 0}, {0, 4, 0}});
        mesh->SetUvs(std::move(uvs));
        mesh->SetTriangles(std::vector<uint32_t>{0, 1, 2});
        mesh->RecalculateBounds();
        std::vector<std::shared_ptr<Material>> materials;
        for (Color colour : colours) {
            materials.push_back(CharacterMaterials::SolidTint(colour));
            materials.back()->SetMainTexture(Texture::White());
        }
        return SceneObject::Create("pack").Add<MeshRenderer>(mesh, materials);
    }
};

TEST_F(Backpacks, TexturesAreKeptByNameWithSeveralBackpiecesInView)
{
    const auto red = BackpackAlbedoGuard::LoadTex("w_backpack_red_m.cps");
    const auto blue = BackpackAlbedoGuard::LoadTex("backpack_blue.cps");
    ASSERT_TRUE(red && blue);
    EXPECT_NE(red, blue);
    // The prefixes w_ and m_ and the suffix _m fall away, so this name leads to the same
    // backpack_red.png and must return the very same texture object.
    EXPECT_EQ(BackpackAlbedoGuard::LoadTex("m_backpack_red.cps"), red);
    EXPECT_EQ(BackpackAlbedoGuard::LoadTex("backpack_blue.cps"), blue);
}

TEST_F(Backpacks, TheGuardRebindsItsTextureAndReplacesNearBlackMaterials)
{
    // The first colour peaks at 0.15 and counts as near black; the second reaches 0.3 in red and
    // does not, though its other channels are zero.
    MeshRenderer& renderer = Piece({{0.1f, 0.15f, 0.05f, 1}, {0.3f, 0, 0, 1}});
    const auto kept = renderer.Materials()[1];
    BackpackAlbedoGuard::Attach(renderer, "w_backpack_red.cps");
    const auto texture = BackpackAlbedoGuard::LoadTex("w_backpack_red.cps");
    ASSERT_EQ(renderer.Materials().size(), 2u);
    for (const auto& material : renderer.Materials())
        EXPECT_EQ(material->MainTexture(), texture);
    EXPECT_EQ(renderer.Materials()[0]->Name(), "backpack_" + texture->Name());
    // UVs that cover only some points are replaced by a planar projection.
    EXPECT_EQ(renderer.GetMesh()->Uvs()[2], Vec2(0, 1));
    EXPECT_TRUE(_log.Has("[BACKPACK] albedo ok"));

    // A later pass keeps a material that has the texture and is not near black, and binds it again.
    renderer.SetMaterials({kept, kept});
    // Sets up a material with the right texture but a dark red tint. The pass must leave the
    // object in place and reset its colour to white.
    kept->SetMainTexture(texture);
    kept->SetMainColor({0.3f, 0, 0, 1});
    // A child of this name has to be removed by the guard; two frames are allowed for that.
    renderer.Object().CreateChild("PieceLayer");
    Run(1);
    EXPECT_EQ(renderer.Materials()[1], kept);
    EXPECT_EQ(kept->MainColor(), Color::White);
    Run(1);
    EXPECT_FALSE(renderer.Object().FindChild("PieceLayer"));
}

TEST_F(Backpacks, UVsThatCoverEveryPointAreKept)
{
    // Three UVs for three points, so there is no gap to fill and the projection must not run.
    const std::vector<Vec2> own{{0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.9f}};
    MeshRenderer& renderer = Piece({{0.3f, 0, 0, 1}}, own);
    BackpackAlbedoGuard::Attach(renderer, "backpack_blue.cps");
    EXPECT_EQ(renderer.GetMesh()->Uvs(), own);
}

} // namespace
} // namespace qel
