/*
 * Builds terrain files from the inside out: leaves go into an octree, trees into the entries of a
 * mesh block, and finished blocks into a container, either several behind a count or one alone.
 * Counts come from the vectors as they are written, and the version numbers choose which extra
 * words appear. A version and the words it brings must therefore change together.
 */
#include "testbed/pack/map/TerrainWriter.h"

#include "base/ByteWriter.h"
#include "testbed/pack/PcContainer.h"

namespace qel::testbed {

namespace {

// Faces are counted as indices / 3 while every index is written, so the index list must hold whole
// triangles.
void Leaf(ByteWriter& out, const TerrainLeaf& leaf)
{
    constexpr uint32_t Fvf = 0x112;
    out.U32(1);
    if (leaf.Z) {
        out.U32(leaf.LeafVersion).U32(Fvf).U32(static_cast<uint32_t>(leaf.Positions.size()));
        out.U32(static_cast<uint32_t>(leaf.Indices.size() / 3)).U32(*leaf.Z);
    } else {
        out.U32(Fvf)
            .U32(static_cast<uint32_t>(leaf.Positions.size()))
            .U32(static_cast<uint32_t>(leaf.Indices.size() / 3));
    }
    for (size_t i = 0; i < leaf.Positions.size(); ++i)
        out.V3(leaf.Positions[i]).V3({0, 0, 1}).F32(0.5f).F32(0.25f);
    for (const uint16_t index : leaf.Indices)
        out.U16(index);
    // Only a z word that is set and equal to 0 brings 16 more bytes a vertex; an unset one
    // compares unequal to 0u and adds nothing.
    if (leaf.Z == 0u)
        out.Zeros(16 * leaf.Positions.size());
    out.U32(0);
}

/// A type-0 octree, or an old one, whose nodes hang as first children, one leaf a node.
void Tree(ByteWriter& out, const std::vector<TerrainLeaf>& leaves, bool old)
{
    out.U32(old ? 0x100 : 0x101).U32(0).Zeros(24).U32(leaves.empty() ? 0 : 1);
    for (const TerrainLeaf& leaf : leaves) {
        // Marks a node as present: the root for the first leaf, then the first child of the node
        // just written.
        out.U32(1);
        if (!old)
            out.U32(0x101).U32(0);
        out.Zeros(28);
        Leaf(out, leaf);
        if (!old)
            out.U32(0);
    }
    // The last node's first child, then every node's second child, all absent.
    if (!leaves.empty())
        out.Zeros(4 * (leaves.size() + 1));
}

} // namespace

// The number of groups is not written, so the caller passes as many as the version calls for,
// empty ones included.
Bytes TerrainBlock(uint32_t version, const std::vector<std::vector<TerrainEntry>>& groups)
{
    ByteWriter out;
    out.U32(version).U32(0).Zeros(24);
    if (version == 0x105 || version == 0x200)
        out.U32(0);
    for (const auto& group : groups) {
        out.U32(static_cast<uint32_t>(group.size()));
        for (const TerrainEntry& entry : group) {
            CountedString(out, entry.Key);
            if (version == 0x104 || version == 0x105)
                out.U32(0);
            // The mesh header repeats the key and is built apart, because its length goes in front
            // of it.
            ByteWriter header;
            CountedString(header, entry.Key);
            out.U32(entry.MeshVersion).U32(static_cast<uint32_t>(header.Size())).Raw(header.Data()).U32(1);
            if (entry.MeshVersion >= 0x104) {
                out.U32(entry.LightMap ? 1 : 0);
                if (entry.LightMap) {
                    out.U32(0).U32(5).Zeros(5);
                    // A light-map entry ends here, and its leaves are not written.
                    continue;
                }
            }
            Tree(out, entry.Leaves, entry.OldTree);
        }
    }
    return out.Take();
}

Bytes WriteMultiTerrain(uint32_t multiVersion, const std::vector<Bytes>& blocks, const PackKeys::Table* table)
{
    // The block count and the blocks are enciphered as one run, while the version and the zero
    // word stay plain; a null table leaves everything plain.
    ByteWriter enciphered;
    enciphered.U32(static_cast<uint32_t>(blocks.size()));
    for (const Bytes& block : blocks)
        enciphered.Raw(block);
    Bytes rest = enciphered.Take();
    if (table)
        rest = PackKeys::Encipher(*table, rest);
    ByteWriter body;
    body.U32(multiVersion).U32(0).Raw(rest);
    return PcContainer("TERRAIN", 1, body.Data());
}

Bytes WriteSingleTerrain(const Bytes& block)
{
    return PcContainer("TERRAIN", 1, block);
}

} // namespace qel::testbed
