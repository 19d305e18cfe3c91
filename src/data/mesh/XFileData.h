#pragma once

#include "base/CaseBlindMap.h"
#include "base/OrderedMap.h"
#include "data/mesh/XMesh.h"
#include "platform/Folders.h"

namespace qel {

/// A named frame of a mesh file.
struct XBone {
    std::string Name;
    /// An earlier bone, or -1 for a root.
    int Parent = -1;
    Mat4 Local{1};
};

/// What a `.x` file holds, in the file's order.
struct XFileData {
    Path SourcePath;
    std::vector<XMesh> Meshes;
    std::vector<XBone> Bones;
    /// The materials that stand outside any mesh, with and without a name.
    OrderedMap<std::string, XMaterial, CaseBlindHash, CaseBlindEqual> NamedMaterials;
    std::vector<XMaterial> LooseMaterials;

    /// By its own or its frame's name in any letter case; "Body[2]" also finds "Body". No name gives the first mesh.
    const XMesh* FindMesh(std::string_view name) const;
    /// The index of the first bone of that name in any letter case, or -1.
    int FindBone(std::string_view name) const;
};

} // namespace qel
