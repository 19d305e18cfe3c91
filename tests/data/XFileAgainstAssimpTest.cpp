/*
 * Reads each model twice, with the project's XFileLoader and with Assimp, and requires both to
 * agree. FromOurs and FromAssimp each reduce a file to a Counts, which the test compares whole, so
 * positions, weights and materials take no part.
 */
#include "data/mesh/XFileLoader.h"
#include "platform/Files.h"

#include <assimp/cimport.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gmock/gmock.h>
#include <set>

namespace qel {
namespace {

const Path models = "/usr/share/assimp/models/X";

struct Counts {
    size_t Triangles = 0;
    std::set<std::string> Bones;
    bool operator==(const Counts&) const = default;
};

void PrintTo(const Counts& counts, std::ostream* out)
{
    *out << counts.Triangles << " triangles, bones " << fmt::format("{}", fmt::join(counts.Bones, " "));
}

Counts FromAssimp(const Path& file)
{
    const aiScene* scene = aiImportFile(file.c_str(), aiProcess_Triangulate);
    if (!scene)
        throw std::runtime_error(aiGetErrorString());
    Counts counts;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        // Triangulating leaves points and lines as faces of one or two indices, so only faces of
        // three are counted.
        for (unsigned f = 0; f < mesh->mNumFaces; ++f)
            counts.Triangles += mesh->mFaces[f].mNumIndices == 3;
        for (unsigned b = 0; b < mesh->mNumBones; ++b)
            counts.Bones.insert(mesh->mBones[b]->mName.C_Str());
    }
    // The scene belongs to Assimp and needs this call to be freed; the names were copied into the
    // set before it.
    aiReleaseImport(scene);
    return counts;
}

Counts FromOurs(const Path& file)
{
    const XFileData data = XFileLoader::Parse(XFileLoader::MaybeDecompress(Files::Read(file)));
    Counts counts;
    for (const XMesh& mesh : data.Meshes) {
        // Triangles is a flat list of vertex indices, three to a triangle.
        counts.Triangles += mesh.Triangles.size() / 3;
        for (const XSkinOffset& offset : mesh.SkinOffsets)
            counts.Bones.insert(offset.Bone);
    }
    return counts;
}

// Files written by other tools, in the text, binary and compressed forms, as a packaged test set has them.
TEST(XFileAgainstAssimp, FindsTheSameTrianglesAndBones)
{
    for (const std::string_view name :
         {"test.x", "test_cube_text.x", "test_cube_binary.x", "test_cube_compressed.x", "fromtruespace_bin32.x",
          "anim_test.x", "Testwuson.X", "BCN_Epileptic.X", "kwxport_test_cubewithvcolors.x"}) {
        const Path file = models / name;
        ASSERT_TRUE(Files::IsFile(file)) << file;
        const Counts theirs = FromAssimp(file);
        // Two loaders that both found nothing would agree, so the reference must find something
        // first.
        EXPECT_GT(theirs.Triangles, 0u) << name;
        EXPECT_EQ(FromOurs(file), theirs) << name;
    }
}

} // namespace
} // namespace qel
