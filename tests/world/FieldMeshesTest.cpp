/*
 * Feeds small text meshes, written into a temporary data root, through FieldMeshes and checks
 * names, merging, sharing and failure. A test writes its files with WriteObject, then calls Load
 * or Attach, which look under the data root. The cache is static and outlives a test, so the
 * fixture empties it first; otherwise a mesh from an earlier folder could answer for a file that
 * is not there.
 */
#include "world/FieldMeshes.h"
#include "data/AssetPaths.h"
#include "engine/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "platform/Files.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

class FieldMeshesTest : public testing::Test {
protected:
    FieldMeshesTest()
    {
        AssetPaths::SetDataRoot(_folder.Path());
        FieldMeshes::Cache.clear();
    }
    // The folder goes away with the fixture, so the root must not keep pointing at it.
    ~FieldMeshesTest() override { AssetPaths::SetDataRoot({}); }

    void WriteObject(const std::string& name, std::string_view body)
    {
        // The text header is put in front here, so the test bodies hold just their Mesh blocks.
        Files::Write(_folder.Path() / "Data" / "object" / name, AsBytes("xof 0303txt 0032\n" + std::string(body)));
    }

    Engine _engine{{.Width = 16, .Height = 16}};
    testbed::TempFolder _folder;
};

constexpr std::string_view Triangle = "Mesh a { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3; 0,1,2;; }";
constexpr std::string_view Quad =
    "Mesh b { 4; 0.0;0.0;0.0;, 2.0;0.0;0.0;, 2.0;0.0;2.0;, 0.0;0.0;2.0;; 2; 3; 0,1,2;, 3; 0,2,3;; }";

TEST_F(FieldMeshesTest, MoneyAndFileKindsByName)
{
    // The steps come after 60 and after 200, and a negative amount takes the first file.
    for (const auto& [amount, file] : std::vector<std::pair<int64_t, std::string>>{
             {-5, "Money_1.X"}, {60, "Money_1.X"}, {61, "Money_2.X"}, {200, "Money_2.X"}, {201, "Money_3.X"}})
        EXPECT_EQ(FieldMeshes::MoneyFile(amount), file) << amount;
    EXPECT_TRUE(FieldMeshes::IsMesh("Sword.X"));
    EXPECT_TRUE(FieldMeshes::IsMesh("ring.MXF"));
    EXPECT_FALSE(FieldMeshes::IsMesh(""));
    EXPECT_FALSE(FieldMeshes::IsMesh("spark.egp"));
    EXPECT_TRUE(FieldMeshes::IsEffect("Spark.EGP"));
    EXPECT_FALSE(FieldMeshes::IsEffect("ring.x"));
}

TEST_F(FieldMeshesTest, MeshesOfAFileMergeIntoOne)
{
    // The quad's vertices follow the triangle's three, so its indices 0,1,2, 0,2,3 move up by 3 to
    // 3,4,5, 3,5,6.
    WriteObject("pair.x", std::string(Triangle) + "\n" + std::string(Quad));
    SceneObject& loot = SceneObject::Create("loot");
    Bounds bounds;
    ASSERT_TRUE(FieldMeshes::Attach(loot, "pair.x", bounds));
    const auto* renderer = loot.FindChild("Model")->Get<MeshRenderer>();
    const Mesh& mesh = *renderer->GetMesh();
    EXPECT_EQ(mesh.Vertices().size(), 7u);
    ASSERT_EQ(mesh.SubMeshCount(), 2);
    EXPECT_THAT(std::vector<uint32_t>(mesh.Triangles(1).begin(), mesh.Triangles(1).end()),
                testing::ElementsAre(3, 4, 5, 3, 5, 6));
    EXPECT_EQ(renderer->Materials().size(), 2u);
    EXPECT_EQ(mesh.Normals().size(), 7u);
    // y 1 comes from the triangle, x 2 and z 2 from the quad.
    EXPECT_EQ(bounds.Max, Vec3(2, 1, 2));
    // Every loot object showing the file shares the one mesh.
    SceneObject& other = SceneObject::Create("other");
    ASSERT_TRUE(FieldMeshes::Attach(other, "PAIR.X", bounds));
    EXPECT_EQ(other.FindChild("Model")->Get<MeshRenderer>()->GetMesh().get(), &mesh);
}

TEST_F(FieldMeshesTest, AMissingMxfFallsBackToItsXTwin)
{
    WriteObject("coin.x", Triangle);
    ASSERT_TRUE(FieldMeshes::Load("coin.MXF"));
    // The entry is filed under the lower-case name asked for, not under the twin that was read.
    EXPECT_TRUE(FieldMeshes::Cache.contains("coin.mxf"));
}

TEST_F(FieldMeshesTest, FilesWithoutTrianglesOrMissingOnesShowNothingAndAreWarnedOnce)
{
    WriteObject("flat.x", "Mesh c { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 0;; }");
    SceneObject& loot = SceneObject::Create("loot");
    // Starts out filled, so an empty result proves that a failed Attach resets it.
    Bounds bounds = Bounds::Around(Vec3(1), Vec3(1));
    EXPECT_FALSE(FieldMeshes::Attach(loot, "flat.x", bounds));
    EXPECT_TRUE(bounds.IsEmpty());
    EXPECT_TRUE(loot.Children().empty());

    testbed::LogCapture log;
    EXPECT_FALSE(FieldMeshes::Load("gone.x"));
    // The miss is remembered, so a second request logs nothing more.
    EXPECT_FALSE(FieldMeshes::Load("gone.x"));
    EXPECT_EQ(log.Count("[LOOT] field mesh not found: gone.x"), 1);
}

} // namespace
} // namespace qel
