/*
 * Turns a tree of effect nodes into the bytes of one effect-group file. WriteEgp writes the body's
 * head, then WriteChain recurses along siblings and into children, each link being a 1 and the
 * next node's type, or a 0 where the list ends. The finished body passes through the optional
 * substitution table before it goes behind the name and version, which stay plain.
 */
#include "testbed/pack/effect/EffectGroupWriter.h"

#include "base/ByteWriter.h"

namespace qel::testbed {

namespace {

// The caller has already written this node's type, and `index` must lie inside `chain`.
void WriteChain(ByteWriter& out, const std::vector<EgpNode>& chain, size_t index)
{
    const EgpNode& node = chain[index];
    out.U32(node.Version).U32(node.StoredSize.value_or(static_cast<uint32_t>(node.Props.size())));
    out.Raw(node.Props);
    out.U16(0).U16(node.FixedSound ? 100 : 0).F32(0).F32(0);
    if (node.FixedSound)
        out.CStr(node.Sound, 256).U16(0);
    else
        out.I32(static_cast<int32_t>(node.Sound.size())).Raw(node.Sound);
    out.U32(0);
    if (index + 1 < chain.size()) {
        out.U32(1).U32(chain[index + 1].Type);
        WriteChain(out, chain, index + 1);
    } else {
        out.U32(0);
    }
    if (!node.Children.empty()) {
        out.U32(1).U32(node.Children[0].Type);
        WriteChain(out, node.Children, 0);
    } else {
        out.U32(0);
    }
}

} // namespace

Bytes WriteEgp(const EgpFile& file)
{
    ByteWriter body;
    body.U32(file.Flags).V3(file.First).V3(file.Second);
    if (file.Version >= 258)
        body.V3(file.Third);
    if (file.Nodes.empty()) {
        body.U32(0);
    } else {
        body.U32(1).U32(file.Nodes[0].Type);
        WriteChain(body, file.Nodes, 0);
    }
    Bytes bytes = body.Take();
    if (file.Table)
        for (uint8_t& byte : bytes)
            byte = (*file.Table)[byte];
    ByteWriter out;
    out.CStr("EFFECT GROUP", 132).U32(file.Version).Raw(bytes);
    return out.Take();
}

} // namespace qel::testbed
