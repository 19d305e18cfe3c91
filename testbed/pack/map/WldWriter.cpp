/*
 * Serialises a map description into a WORLD container, and builds the navigation section and tail
 * entries that go into it. The body runs strictly forward: header, reserved marks, frames,
 * animation chain, placed objects, tail lists, then side blocks and trailer. Frames recurse
 * through children and siblings, with a presence word before each optional part instead of
 * offsets. Only the marks are filled in afterwards, when the places of the side blocks are known.
 * Tail entries arrive as finished bytes and are copied in unchanged.
 */
#include "testbed/pack/map/WldWriter.h"

#include "testbed/pack/PcContainer.h"

namespace qel::testbed {

namespace {

void Matrix(ByteWriter& out, const DxMatrix& m)
{
    for (const float f : m)
        out.F32(f);
}

void Mesh(ByteWriter& out, const WldMesh& mesh)
{
    // With no materials the count of 0 stands alone: the texture flag below is left out too, and
    // any textures are not written.
    out.U32(static_cast<uint32_t>(mesh.Diffuse.size()));
    if (!mesh.Diffuse.empty()) {
        for (const Color& c : mesh.Diffuse)
            out.F32(c.R).F32(c.G).F32(c.B).F32(c.A).Zeros(48).F32(0);
        out.Zeros(8 * mesh.Diffuse.size());
        // The texture names follow a flag and no count, so there must be one for each material or
        // everything behind them shifts.
        out.U32(mesh.Textures.empty() ? 0 : 1);
        for (const std::string& texture : mesh.Textures)
            CountedString(out, texture);
    }
    out.U32(mesh.Name.empty() ? 0 : 1);
    if (!mesh.Name.empty())
        CountedString(out, mesh.Name);
    out.U32(0).U32(static_cast<uint32_t>(mesh.Positions.size()));
    for (size_t i = 0; i < mesh.Positions.size(); ++i) {
        // Missing normals and texture coordinates get defaults, so either list may be empty or
        // short; each vertex still takes 32 bytes.
        out.V3(mesh.Positions[i]).V3(i < mesh.Normals.size() ? mesh.Normals[i] : Vec3(0, 1, 0));
        out.V2(i < mesh.Uvs.size() ? mesh.Uvs[i] : Vec2(0));
    }
    out.U32(static_cast<uint32_t>(mesh.Indices.size() / 3));
    for (const uint16_t index : mesh.Indices)
        out.U16(index);
    out.U32(static_cast<uint32_t>(mesh.Ranges.size()));
    for (const WldMesh::Range& range : mesh.Ranges)
        out.U32(range.Attribute).U32(range.FaceStart).U32(range.FaceCount).U32(0).U32(0);
    // The box tree is a chain of first children, closed by one absent second child a level. Depth
    // 2 gives 1, a box, 1, a box, 0 for the missing first child, then two more zeros.
    out.U32(mesh.BoxTreeDepth > 0 ? 1 : 0);
    for (int level = 0; level < mesh.BoxTreeDepth; ++level)
        out.Zeros(28).U32(level + 1 < mesh.BoxTreeDepth ? 1 : 0);
    for (int level = 0; level < mesh.BoxTreeDepth; ++level)
        out.U32(0);
}

// Writes frames[index], its children, then its next sibling, so `index` must exist and callers
// test for an empty list first. For A with child B, followed by C, the order is A, B, C. Each
// sibling is one more level of recursion, so long lists cost stack.
void Frames(ByteWriter& out, const std::vector<WldFrame>& frames, size_t index)
{
    const WldFrame& frame = frames[index];
    out.Zeros(24 + 64 + 64);
    Matrix(out, frame.Matrix);
    out.U32(frame.Name.empty() ? 0 : 1);
    if (!frame.Name.empty())
        CountedString(out, frame.Name);
    out.U32(frame.Meshes.empty() ? 0 : 1);
    for (size_t i = 0; i < frame.Meshes.size(); ++i) {
        Mesh(out, frame.Meshes[i]);
        // The meshes form a linked chain: each is followed by a word that says whether another
        // comes.
        out.U32(i + 1 < frame.Meshes.size() ? 1 : 0);
    }
    out.U32(0).U32(0);
    out.U32(frame.Children.empty() ? 0 : 1);
    if (!frame.Children.empty())
        Frames(out, frame.Children, 0);
    out.U32(index + 1 < frames.size() ? 1 : 0);
    if (index + 1 < frames.size())
        Frames(out, frames, index + 1);
}

void AnimationChain(ByteWriter& out, const std::vector<WldFrame>& frames)
{
    out.U32(frames.empty() ? 0 : 1);
    if (frames.empty())
        return;
    out.U32(0).F32(0).U32(1);
    Frames(out, frames, 0);
    // The DirectX animation: each of the two keeps scale, rotation, position and matrix keys; the closing blocks
    // follow the inner one, one each, with a few bytes of their own.
    out.U32(1);
    // Each key list is a count and its keys: one of 16 bytes, two of 20, one of 16 and one of 80.
    // The last word is 1 on the outer level only, announcing the inner animation.
    for (int level = 0; level < 2; ++level)
        out.U32(1).Zeros(16).U32(2).Zeros(2 * 20).U32(1).Zeros(16).U32(1).Zeros(80).U32(level == 0 ? 1 : 0);
    for (int level = 0; level < 2; ++level)
        out.U32(1).I32(6).Zeros(6);
    out.U32(0);
}

// How many tail lists a version carries. The number does not simply grow: 0x114 has four, 0x115 to
// 0x120 have three, and later ones such as 0x206 have four again.
int ListsOf(uint32_t version)
{
    if (version <= 0x109)
        return 0;
    if (version == 0x110)
        return 2;
    if (version <= 0x112)
        return 3;
    if (version <= 0x114)
        return 4;
    return version <= 0x120 ? 3 : 4;
}

} // namespace

// With row vectors the offset belongs in the fourth row, elements 12 to 14.
DxMatrix DxTranslation(Vec3 offset)
{
    DxMatrix m = DxIdentity;
    m[12] = offset.x;
    m[13] = offset.y;
    m[14] = offset.z;
    return m;
}

Bytes WldNavSection(const WldNav& nav)
{
    ByteWriter out;
    out.U32(1).U32(static_cast<uint32_t>(nav.Vertices.size()));
    for (const Vec3& v : nav.Vertices)
        out.V3(v);
    out.U32(static_cast<uint32_t>(nav.Cells.size()));
    // A cell takes 188 bytes: its id, three corners and 172 zero bytes. The links come in a second
    // pass, behind all cells.
    for (size_t c = 0; c < nav.Cells.size(); ++c) {
        out.U32(static_cast<uint32_t>(c)).U32(nav.Cells[c][0]).U32(nav.Cells[c][1]).U32(nav.Cells[c][2]);
        out.Zeros(172);
    }
    for (size_t c = 0; c < nav.Cells.size(); ++c)
        for (int k = 0; k < 3; ++k) {
            // A cell without an entry in Links gets -1 on all three sides, so it is walled in. A
            // wall costs one word, a link two.
            const int32_t link = c < nav.Links.size() ? nav.Links[c][static_cast<size_t>(k)] : -1;
            if (link < 0)
                out.U32(0);
            else
                out.U32(1).U32(static_cast<uint32_t>(link));
        }
    return out.Take();
}

Bytes WriteWld(const WldFile& file)
{
    ByteWriter body;
    body.U32(file.MapId).CStr(file.Name, 128);
    body.U32(file.MarkVersion).U32(16);
    // Remembers where the four mark words go; they are held as zeros until the side blocks have
    // been placed.
    const size_t marks = body.Size();
    body.Zeros(16);
    if (file.Version > 0x201)
        body.U32(2).U32(8).Zeros(8);
    // The octree: one root node without children.
    body.U32(1).Zeros(24).U32(0).U32(0).U32(file.Frames.empty() ? 0 : 1);
    if (!file.Frames.empty())
        Frames(body, file.Frames, 0);
    body.Zeros(8 * 4);
    // Outside these versions AnimatedFrames is not written at all, not even as an empty chain.
    if (file.Version >= 0x108 && file.Version <= 0x114)
        AnimationChain(body, file.AnimatedFrames);
    // Each placed object opens with a 1, and the 0 behind the loop ends the list.
    for (const WldPlaced& placed : file.Placed) {
        body.U32(1).F32(0).U32(placed.File.empty() ? 0 : 1);
        if (!placed.File.empty())
            CountedString(body, placed.File);
        body.U32(placed.Frame.empty() ? 0 : 1);
        if (!placed.Frame.empty()) {
            body.U32(1);
            CountedString(body, placed.Frame);
        }
        Matrix(body, placed.Matrix);
    }
    body.U32(0);
    if (file.Version >= 0x115)
        body.U32(0);
    // The version fixes the number of lists: missing ones are written as a count of 0, and surplus
    // ones in file.Lists are left out.
    for (int list = 0; list < ListsOf(file.Version); ++list) {
        const std::vector<Bytes> none;
        const auto& entries =
            static_cast<size_t>(list) < file.Lists.size() ? file.Lists[static_cast<size_t>(list)] : none;
        body.U32(static_cast<uint32_t>(entries.size()));
        for (const Bytes& entry : entries)
            body.Raw(entry);
    }
    // The navigation section opens with its own presence word of 1, so the plain 0 is its absent
    // form.
    if (file.Version >= 0x200) {
        if (file.TailNav)
            body.Raw(WldNavSection(*file.TailNav));
        else
            body.U32(0);
    }

    // Side blocks stand behind the tail; marks count from the body's start.
    const auto place = [&body](const Bytes& block) {
        const auto at = static_cast<uint32_t>(body.Size());
        body.Raw(block);
        return at;
    };
    // A mark of 0 means no block, which cannot be mistaken for a place because the header already
    // fills the start of the body. The blocks lie in the order nav, fog, gates, but the marks list
    // gates before fog.
    const uint32_t nav = file.Nav ? place(WldNavSection(*file.Nav)) : 0;
    const uint32_t fog = file.Fog ? place(*file.Fog) : 0;
    const uint32_t gates = file.Gates ? place(*file.Gates) : 0;
    body.Raw(file.Trailer);
    // Patching comes last, since it moves the write position back into the header.
    body.At(marks).U32(nav).U32(0).U32(gates).U32(fog);
    return PcContainer("WORLD", file.Version, body.Data(), file.Table);
}

Bytes WldRiverEntry(const std::vector<WldWaterNode>& nodes, uint32_t version)
{
    ByteWriter properties;
    properties.Zeros(8).F32(0.05f).F32(0.02f).F32(0.1f).F32(0.2f).F32(0.3f);
    properties.F32(0.04f).F32(0.5f).F32(0.6f).F32(0.7f).F32(0.8f).F32(0.9f);
    // The two names take 260 bytes each from offset 76, which ends the properties at 76 + 520 =
    // 596.
    properties.At(76).CStr("dark.dds", 260).CStr("flash.dds", 260).At(596);
    // Each node is the first child of the one before it; every other child is absent.
    ByteWriter tree;
    for (const WldWaterNode& node : nodes) {
        tree.I32(1).Zeros(36).I32(static_cast<int32_t>(node.Vertices.size()));
        tree.I32(static_cast<int32_t>(node.Indices.size() / 3));
        // The byte size of the node's geometry: 4 vertices and 6 indices give 48 + 12 = 60.
        tree.I32(static_cast<int32_t>(node.Vertices.size() * 12 + node.Indices.size() * 2));
        for (const Vec3& v : node.Vertices)
            tree.V3(v);
        for (const uint16_t i : node.Indices)
            tree.U16(i);
    }
    for (size_t i = 0; i <= nodes.size(); ++i)
        tree.I32(0);
    ByteWriter out;
    out.U32(0).U32(0x2006).U32(version).U32(static_cast<uint32_t>(properties.Size())).Raw(properties.Data());
    out.U32(0).U32(static_cast<uint32_t>(tree.Size())).Raw(tree.Data());
    return out.Take();
}

Bytes WldRiverEntry(const std::vector<Vec3>& vertices, const std::vector<uint16_t>& indices, uint32_t version)
{
    return WldRiverEntry(std::vector{WldWaterNode{vertices, indices}}, version);
}

Bytes WldTilingEntry(std::string_view texture, const std::vector<Vec3>& corners, uint32_t colorArgb)
{
    ByteWriter faces;
    faces.U32(1).U32(0).CStr(texture, 255).I32(static_cast<int32_t>(corners.size() / 3));
    // Corners are not shared or indexed: each three in a row form a triangle, and each takes 36
    // bytes. The running number as u keeps the vertices distinct.
    for (size_t i = 0; i < corners.size(); ++i)
        faces.V3(corners[i]).Zeros(12).U32(colorArgb).F32(static_cast<float>(i)).F32(0.5f);
    ByteWriter out;
    out.U32(0).U32(0x2014).U32(0x101).U32(0).U32(0);
    out.U32(4).U32(7).U32(static_cast<uint32_t>(faces.Size())).Raw(faces.Data()).U32(0);
    return out.Take();
}

Bytes WldOtherEntry(uint32_t type, uint32_t blockSize)
{
    ByteWriter out;
    // The leading 1 announces a name, where river and tiling entries have a 0. The block size
    // precedes exactly that many zero bytes, so a reader can step over the entry.
    out.U32(1).I32(4).Raw("name").U32(type).U32(0x100).U32(0).U32(1).Zeros(36).U32(blockSize).Zeros(blockSize);
    return out.Take();
}

} // namespace qel::testbed
