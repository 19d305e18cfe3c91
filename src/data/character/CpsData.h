#pragma once

#include "base/Math.h"
#include "data/effect/EffSkin.h"
#include "platform/Folders.h"

#include <string>
#include <vector>

namespace qel {

/// The settings of one material of a piece.
struct CpsMaterial {
    uint32_t Version = 0;
    uint32_t Flags = 0;
    uint32_t ZBias = 0;
    std::string Texture;
};

/// A named point on a piece's mesh where effects attach.
struct CpsTrace {
    std::string Name;
    int32_t VertexIndex = 0;
    Vec3 Position{};
    Vec3 Normal{};
};

/// The header of an effect record of a piece file.
struct CpsFxRecord {
    uint32_t Type = 0;
    uint32_t Version = 0;
    uint32_t Size = 0;
};

/// What a character piece file (".cps") says: the mesh, the skeleton it was made for, its slot kind, material
/// settings, trace points and skin effects.
struct CpsData {
    uint32_t Version = 0;
    /// The first field of the body; kept, not interpreted.
    uint32_t Ref = 0;
    /// The ".x" or ".mxf" file that holds the mesh.
    std::string XFile;
    std::string Skeleton;
    /// The mesh inside XFile, for XFileData::FindMesh.
    std::string MeshName;
    /// Numbered like DxPiece.
    int32_t PieceType = 0;
    /// Where a weapon is carried when sheathed.
    int32_t WeaponWhereBack = 0;
    std::vector<CpsMaterial> Materials;
    std::vector<CpsTrace> Traces;
    /// The skin effects of the file's effect records.
    EffSkin Fx;
    /// Every effect record met, in order.
    std::vector<CpsFxRecord> FxRecords;
    Path SourcePath;
};

} // namespace qel
