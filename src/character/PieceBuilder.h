#pragma once

#include "character/SkeletonBuilder.h"
#include "data/container/CryptTables.h"

#include <string_view>

namespace qel {

struct BuildContext;
struct CpsData;
class Renderer;
class SceneObject;
class TracePoints;

/// Makes one piece file of a character into a mesh object: skinned to the skeleton, or rigid and hung on a
/// bone; then registers its trace points and hands it to the piece effects.
class PieceBuilder {
public:
    struct Result {
        /// None when no piece object was made.
        Renderer* Renderer = nullptr;
        bool Skinned = false;
    };

    /// A missing or unreadable piece, mesh file or mesh is logged and skipped; an unreadable mesh file throws.
    /// `chfSlot` is the slot it fills, -1 inside attachments.
    static Result BuildSkinPiece(BuildContext& context, std::string_view pieceFileName,
                                 CryptTables::Variant cryptVariant, SceneObject& parent,
                                 const SkeletonBuilder::BuiltSkeleton* skeleton, int chfSlot);

    /// A rigid mesh object as the file placed the mesh.
    static SceneObject& CreateMeshObject(const XMesh& xmesh, const CpsData& cps, SceneObject& parent,
                                         std::string_view pieceName);

    /// The trace-point component of the parent's object, added when missing.
    static TracePoints& TracesOn(SceneObject& parent);

    /// Hands a built piece to the effects when it has something to show; hides "hide_box" meshes.
    static void StartPieceFx(BuildContext& context, const CpsData& cps, TracePoints& traces, Renderer* pieceRenderer,
                             std::string_view pieceFileName);
    /// No piece is excluded from piece effects.
    static bool SkipPieceFx(const CpsData&, std::string_view) { return false; }
};

} // namespace qel
