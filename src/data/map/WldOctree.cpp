/*
 * Walks the nested part of the body and gathers its meshes into one list that is passed down by
 * reference. An octree node leads to a chain of frames, a frame to its mesh list, and each mesh to
 * materials, vertices, faces and material ranges; the animation chain reuses the same frame
 * reader. The blocks follow one another without gaps, so even unused fields must be consumed
 * exactly, or everything after them is misread. Errors are thrown up to the caller, and counts are
 * checked against the rest of the file before memory is reserved for them.
 */
#include "data/container/SerialFile.h"
#include "data/map/WldLoader.h"
#include "data/mesh/XFileLoader.h"

namespace qel {

namespace {

// These limits stop a misread count at once, instead of letting it drive a long run of pointless
// reads.
constexpr uint32_t MaxFrameEffects = 1000;
constexpr int32_t MaxEffectName = 4096;
constexpr uint32_t MaxEffectProperties = 1'000'000;
// Bytes per stored entry, used just for the count checks, so they must follow the reads below: a
// material is 16 + 48 + 4, a vertex 12 + 12 + 8, a range three words plus 8 skipped bytes.
constexpr int64_t MaterialSize = 68;
constexpr int64_t VertexSize = 32;
constexpr int64_t RangeSize = 20;
/// Nesting that real maps never come near; beyond it a file is taken as broken rather than overflowing the stack.
constexpr int MaxOctreeDepth = 64;
constexpr int MaxFrameDepth = 256;
constexpr int MaxBoxTreeDepth = 512;

void CheckDepth(int depth, int limit, std::string_view what)
{
    if (depth > limit)
        throw InvalidData("{} nested deeper than {}", what, limit);
}

/// Throws the reader's error unless `count` entries of `size` bytes can still follow.
void CheckCount(const SerialFile& file, int64_t count, int64_t size, std::string_view what)
{
    // Runs before the vectors are resized, so a broken count of some billions fails here rather
    // than in a huge allocation.
    if (!file.Holds(count, size))
        throw InvalidData("{} {} of {} bytes past end of file ({} left)", count, what, size, file.Remaining());
}

Mat4 ReadDxMatrix(SerialFile& file)
{
    const std::vector<float> values = WldLoader::ReadFloats(file, 16);
    return XFileLoader::MatrixFromDx(values);
}

void LoadFrameChain(SerialFile& file, std::vector<XMesh>& meshes, int depth);

void LoadOctree(SerialFile& file, std::vector<XMesh>& meshes, int depth)
{
    CheckDepth(depth, MaxOctreeDepth, "octree");
    // The value is not used, but the flag must be read to reach the fields behind it.
    file.ReadBool32();
    file.Skip(24);
    file.Skip(8);
    if (file.ReadBool32())
        LoadFrameChain(file, meshes, 0);
    // Each child's whole subtree stands directly behind its flag, so it has to be read to the end
    // before the next flag can be.
    for (int child = 0; child < 8; ++child)
        if (file.ReadBool32())
            LoadOctree(file, meshes, depth + 1);
}

void LoadFrameChain(SerialFile& file, std::vector<XMesh>& meshes, int depth)
{
    CheckDepth(depth, MaxFrameDepth, "frames");
    // Siblings follow one another in a loop; only children nest.
    for (bool more = true; more;) {
        // Two of the three matrices are passed over; the one read next places the meshes. It is
        // not combined with the parent's, as children are called without any matrix.
        file.Skip(24 + 64 + 64);
        const Mat4 matrix = ReadDxMatrix(file);
        std::string name;
        if (file.ReadBool32())
            name = file.ReadString();
        if (file.ReadBool32())
            for (XMesh& mesh : WldLoader::LoadMeshList(file, matrix, name))
                meshes.push_back(std::move(mesh));
        // Two effect lists follow each other, each with its own count. Both are stepped over in
        // the same way.
        const uint32_t local = file.ReadU32();
        if (local > MaxFrameEffects)
            throw InvalidData("frame '{}' implausible local effect count {}", name, local);
        for (uint32_t i = 0; i < local; ++i)
            WldLoader::SkipFrameEffect(file, name);
        const uint32_t next = file.ReadU32();
        if (next > MaxFrameEffects)
            throw InvalidData("frame '{}' implausible next-effect count {}", name, next);
        for (uint32_t i = 0; i < next; ++i)
            WldLoader::SkipFrameEffect(file, name);
        // Children come before the sibling flag, so reading these two in the other order would
        // lose the place.
        if (file.ReadBool32())
            LoadFrameChain(file, meshes, depth + 1);
        more = file.ReadBool32();
    }
}

void SkipBoxTree(SerialFile& file, int depth)
{
    // The second child continues the loop, the first nests.
    for (bool more = true; more; ++depth) {
        // Checked on every turn of the loop, since second children raise the depth too: a tree
        // that is one straight chain may have 513 nodes, at depths 0 to 512.
        CheckDepth(depth, MaxBoxTreeDepth, "bounding-box tree");
        file.Skip(24 + 4);
        if (file.ReadBool32())
            SkipBoxTree(file, depth + 1);
        more = file.ReadBool32();
    }
}

} // namespace

std::vector<float> WldLoader::ReadFloats(SerialFile& file, int32_t n)
{
    CheckCount(file, n, 4, "floats");
    std::vector<float> values(static_cast<size_t>(n));
    for (float& value : values)
        value = file.ReadF32();
    return values;
}

void WldLoader::LoadOctreeNode(SerialFile& file, std::vector<XMesh>& meshes)
{
    LoadOctree(file, meshes, 0);
}

void WldLoader::LoadFrame(SerialFile& file, std::vector<XMesh>& meshes)
{
    LoadFrameChain(file, meshes, 0);
}

void WldLoader::SkipAabbNode(SerialFile& file)
{
    SkipBoxTree(file, 0);
}

void WldLoader::SkipFrameEffect(SerialFile& file, const std::string& frameName)
{
    if (file.ReadBool32()) {
        const int32_t length = file.ReadI32();
        if (length < 0 || length > MaxEffectName)
            throw InvalidData("frame '{}' effect name length {}", frameName, length);
        file.Skip(length);
    }
    file.Skip(8);
    const uint32_t properties = file.ReadU32();
    if (properties > MaxEffectProperties)
        throw InvalidData("frame '{}' effect property size {}", frameName, properties);
    file.Skip(properties);
    if (file.ReadBool32())
        file.Skip(36);
    // No fixed limit applies to this block; only the bytes left in the file bound it.
    const uint32_t buffer = file.ReadU32();
    if (buffer > file.Remaining())
        throw InvalidData("frame '{}' effect buffer size {} past end of file", frameName, buffer);
    file.Skip(buffer);
}

std::vector<XMesh> WldLoader::LoadMeshList(SerialFile& file, const Mat4& frame, const std::string& frameName)
{
    // The caller has already read the flag for the first mesh, so the loop reads a mesh first and
    // asks for another afterwards. The list is never empty.
    std::vector<XMesh> meshes;
    do
        meshes.push_back(LoadOneMesh(file, frame, frameName));
    while (file.ReadBool32());
    return meshes;
}

XMesh WldLoader::LoadOneMesh(SerialFile& file, const Mat4& xform, const std::string& frameName)
{
    const uint32_t count = file.ReadU32();
    std::vector<XMaterial> materials;
    if (count > 0) {
        // Covers both arrays at once, 68 bytes per material and the 8-byte records behind them:
        // ten materials need 760 bytes.
        CheckCount(file, count, MaterialSize + 8, "materials");
        materials.resize(count);
        for (XMaterial& material : materials) {
            const std::vector<float> diffuse = ReadFloats(file, 4);
            material.Diffuse = {diffuse[0], diffuse[1], diffuse[2], diffuse[3]};
            file.Skip(48 + 4);
        }
        file.Skip(int64_t{count} * 8);
        // One flag serves all materials: either each has a texture string or none has. With a
        // count of zero the flag itself is absent.
        if (file.ReadBool32())
            for (XMaterial& material : materials)
                material.TextureFile = file.ReadString();
    }
    std::string name;
    if (file.ReadBool32())
        name = file.ReadString();
    XMesh mesh = LoadOctreeMesh(file, xform, name.empty() ? frameName : name, frameName);
    // Faces outside any range get material 0, so a mesh stored without materials receives one grey
    // entry for that index to name.
    if (materials.empty())
        materials.push_back({.Diffuse = {0.5f, 0.5f, 0.5f, 1}});
    mesh.Materials = std::move(materials);
    return mesh;
}

XMesh WldLoader::LoadOctreeMesh(SerialFile& file, const Mat4& xform, const std::string& meshName,
                                const std::string& frameName)
{
    XMesh mesh;
    mesh.Name = meshName;
    mesh.FrameName = frameName;
    // The vertices below are stored already moved by this matrix; applying it to them again would
    // move them twice.
    mesh.Transform = xform;
    file.Skip(4);

    const uint32_t vertexCount = file.ReadU32();
    CheckCount(file, vertexCount, VertexSize, "vertices");
    mesh.Vertices.resize(vertexCount);
    mesh.Normals.resize(vertexCount);
    mesh.UVs.resize(vertexCount);
    // Leaves out the translation, which must not affect directions; normalizing afterwards removes
    // a uniform scale.
    const Mat4 normalMatrix = Mat4(glm::mat3(xform));
    for (uint32_t i = 0; i < vertexCount; ++i) {
        mesh.Vertices[i] = TransformPoint(xform, file.ReadV3());
        mesh.Normals[i] = Normalized(TransformVector(normalMatrix, file.ReadV3()));
        const float u = file.ReadF32();
        // V is flipped, so a stored 0.25 becomes 0.75.
        mesh.UVs[i] = {u, 1 - file.ReadF32()};
    }

    const uint32_t faceCount = file.ReadU32();
    CheckCount(file, faceCount, 6, "faces");
    const Bytes indices = file.ReadBuffer(int64_t{faceCount} * 6);
    mesh.Triangles.resize(3 * size_t{faceCount});
    // Indices are 16-bit, low byte first: the bytes 0x34 0x12 give 0x1234.
    for (size_t i = 0; i < mesh.Triangles.size(); ++i)
        mesh.Triangles[i] = static_cast<uint32_t>(indices[2 * i] | indices[2 * i + 1] << 8);

    mesh.FaceMaterials.assign(faceCount, 0);
    const uint32_t ranges = file.ReadU32();
    CheckCount(file, ranges, RangeSize, "attribute ranges");
    for (uint32_t r = 0; r < ranges; ++r) {
        const uint32_t attribute = file.ReadU32();
        const uint32_t start = file.ReadU32();
        const uint32_t count = file.ReadU32();
        file.Skip(8);
        // Added in 64 bits so that a large start cannot wrap round, then cut to the face count:
        // start 10 and count 20 in a mesh of 25 faces fill 10 to 24. A start past the end fills
        // nothing, and a later range overwrites an earlier one.
        const uint64_t end = std::min<uint64_t>(uint64_t{start} + count, faceCount);
        for (uint64_t face = start; face < end; ++face)
            mesh.FaceMaterials[face] = static_cast<int>(attribute);
    }
    if (file.ReadBool32())
        SkipAabbNode(file);
    // Indices go on to drawing and collision, which must never see one beyond the vertices.
    mesh.DropBadTriangles();
    return mesh;
}

void WldLoader::LoadOptionalAnimationMan(SerialFile& file, std::vector<XMesh>& meshes)
{
    if (file.ReadBool32())
        LoadAnimationManNode(file, meshes);
}

void WldLoader::LoadAnimationManNode(SerialFile& file, std::vector<XMesh>& meshes)
{
    // Meshes found here join the octree's in the same list. As with mesh lists, the flag for a
    // further node follows the node.
    do {
        file.Skip(8);
        if (file.ReadBool32())
            LoadFrame(file, meshes);
        if (file.ReadBool32())
            SkipDxAnimation(file);
    } while (file.ReadBool32());
}

void WldLoader::SkipDxAnimation(SerialFile& file)
{
    // An animation may hold another before its own closing block: read the key lists of each nested one, then
    // the closing blocks from the innermost out, without recursion.
    int64_t levels = 0;
    for (;;) {
        for (const int64_t keySize : {int64_t{DxAnimScaleKeySize}, int64_t{DxAnimRotateKeySize},
                                      int64_t{DxAnimPositionKeySize}, int64_t{DxAnimMatrixKeySize}}) {
            const uint32_t count = file.ReadU32();
            // Multiplied in 64 bits, because a 32-bit count times 80 could overflow.
            file.Skip(int64_t{count} * keySize);
        }
        if (!file.ReadBool32())
            break;
        ++levels;
    }
    // The outermost animation has a closing block as well, hence the inclusive bound: with one
    // nested animation levels is 1 and two blocks are read.
    for (int64_t level = 0; level <= levels; ++level)
        if (file.ReadBool32())
            if (const int32_t size = file.ReadI32(); size > 0)
                file.Skip(size);
}

} // namespace qel
