/*
 * Turns one piece file into a scene object and passes it on to the systems that decorate it.
 * BuildSkinPiece reads the piece data, corrects its type from the slot or the file name, fetches
 * the mesh and then takes either the skinned or the rigid path. Both paths meet again at the trace
 * points, which sit on the parent object, and at StartPieceFx, which looks up the worn grade and
 * own effect before calling the effects sink. The build context is shared by the pieces of a build
 * and carries the parsed mesh files, the worn effects and that sink.
 */
#include "character/PieceBuilder.h"

#include "base/Text.h"
#include "character/BackpackAlbedoGuard.h"
#include "character/BackpackTextures.h"
#include "character/BuildContext.h"
#include "character/CharacterLines.h"
#include "character/CharacterMaterials.h"
#include "character/MeshUpload.h"
#include "character/PieceFxSink.h"
#include "character/RigidMount.h"
#include "character/TracePoints.h"
#include "character/WornFx.h"
#include "data/AssetPaths.h"
#include "data/character/CpsData.h"
#include "data/character/CpsLoader.h"
#include "data/mesh/XFileCache.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace qel {

namespace {

// Moves effect records to another piece number, so that they agree with a piece type overridden
// after loading. Texture records follow only with `backpackRecords`; boards leave theirs as
// loaded.
void SetFxPiece(EffSkin& fx, int piece, bool backpackRecords)
{
    for (auto& single : fx.Singles)
        single.Piece = piece;
    for (auto& blur : fx.Blurs)
        blur.Piece = piece;
    if (!backpackRecords)
        return;
    for (auto& diff : fx.TexDiffs)
        diff.Piece = piece;
    for (auto& multi : fx.MultiTexs)
        multi.Piece = piece;
}

/// The parsed mesh file, once a build and through the cache between builds. A read error is not caught: it ends
/// the character.
const XFileData& MeshFile(BuildContext& context, const Path& path, CryptTables::Variant variant)
{
    // The slot is a reference into the context's map, so filling it here is what lets a second
    // piece from the same path skip the load. The returned data belongs to that slot.
    auto& slot = context.XFiles[path.string()];
    if (!slot)
        slot = XFileCache::Load(path, variant);
    return *slot;
}

// Tells whether a piece without grade or own effect is still worth handing over. Glows count only
// when neon and ambients only when they stay on; a piece with nothing but other glows gives false.
bool HasEffects(const EffSkin& fx)
{
    return !fx.Singles.empty() || !fx.Blurs.empty() || !fx.TexDiffs.empty() || !fx.MultiTexs.empty() ||
           !fx.Line2Bones.empty() || !fx.Paths.empty() ||
           std::ranges::any_of(fx.Glows, [](const EffSkin::Glow& g) { return g.IsNeon; }) ||
           std::ranges::any_of(fx.Ambients, [](const EffSkin::Ambient& a) { return a.StaysOn(); });
}

} // namespace

TracePoints& PieceBuilder::TracesOn(SceneObject& parent)
{
    return parent.GetOrAdd<TracePoints>();
}

SceneObject& PieceBuilder::CreateMeshObject(const XMesh& xmesh, const CpsData& cps, SceneObject& parent,
                                            std::string_view pieceName)
{
    SceneObject& object = SceneObject::Create(std::string(pieceName), &parent);
    // The number of lists sizes the materials too, keeping one material count for mesh and
    // renderer.
    const auto subMeshes = CharacterMaterials::SplitSubmeshes(xmesh);
    auto mesh = UploadXMesh(xmesh, subMeshes);
    object.Add<MeshRenderer>(std::move(mesh), CharacterMaterials::BuildMaterials(
                                                  xmesh, &cps, static_cast<int>(subMeshes.size()), pieceName));
    return object;
}

PieceBuilder::Result PieceBuilder::BuildSkinPiece(BuildContext& context, std::string_view pieceFileName,
                                                  CryptTables::Variant cryptVariant, SceneObject& parent,
                                                  const SkeletonBuilder::BuiltSkeleton* skeleton, int chfSlot)
{
    const Path piecePath = AssetPaths::FindCps(pieceFileName);
    if (piecePath.empty()) {
        CharacterLines::Warning("[CHAR] missing cps {}", pieceFileName);
        return {};
    }
    CpsData cps;
    try {
        cps = CpsLoader::Load(piecePath, cryptVariant);
    } catch (const std::exception& error) {
        CharacterLines::Warning("[CHAR] cps {}: {}", pieceFileName, error.what());
        return {};
    }
    // The slot or the name outranks the type in the file. Both tests run in turn, so a piece that
    // matches both ends as type 11. This must come before mounting and the grade lookup, which
    // read PieceType.
    if (chfSlot == 9 || CharacterMaterials::LooksLikeHoverboard(pieceFileName)) {
        cps.PieceType = 9;
        SetFxPiece(cps.Fx, 9, false);
    }
    if (chfSlot == 11 || CharacterMaterials::LooksLikeBackpack(pieceFileName)) {
        cps.PieceType = 11;
        SetFxPiece(cps.Fx, 11, true);
    }
    const Path xPath = AssetPaths::FindX(cps.XFile);
    if (xPath.empty()) {
        CharacterLines::Warning("[CHAR] missing x {}", cps.XFile);
        return {};
    }
    const XFileData& xdata = MeshFile(context, xPath, cryptVariant);
    const XMesh* xmesh = xdata.FindMesh(cps.MeshName);
    if (!xmesh || xmesh->Vertices.empty() || xmesh->Triangles.size() < 3) {
        CharacterLines::Warning("[CHAR] mesh not in x: {} of {}", cps.MeshName, cps.XFile);
        return {};
    }

    // Wider than the type test above: a piece whose mesh file has a backpack name gets the albedo
    // guard even when its own name and slot say nothing, and its PieceType then stays as loaded.
    const bool backpack =
        CharacterMaterials::LooksLikeBackpack(pieceFileName) || CharacterMaterials::LooksLikeBackpack(cps.XFile);
    Result result;
    // Boards take the rigid path even when their mesh has skin weights, because the leveler is
    // attached by the rigid mount.
    if (skeleton && xmesh->IsSkinned() && cps.PieceType != 9) {
        const auto subMeshes = CharacterMaterials::SplitSubmeshes(*xmesh);
        auto materials =
            CharacterMaterials::BuildMaterials(*xmesh, &cps, static_cast<int>(subMeshes.size()), pieceFileName);
        auto& renderer = SkeletonBuilder::BuildSkinned(*xmesh, subMeshes, *skeleton, parent, std::move(materials));
        renderer.Object().SetName(std::string(pieceFileName));
        result = {&renderer, true};
    } else {
        SceneObject& object = CreateMeshObject(*xmesh, cps, parent, pieceFileName);
        // Without a skeleton the piece simply stays under `parent`, where the file placed it.
        if (skeleton)
            RigidMount::MountRigidPiece(object, xdata, *xmesh, cps, *skeleton);
        result = {object.Get<Renderer>(), false};
    }
    TracePoints& traces = TracesOn(parent);
    traces.Add(cps, result.Renderer);
    StartPieceFx(context, cps, traces, result.Renderer, pieceFileName);
    if (backpack)
        BackpackAlbedoGuard::Attach(*result.Renderer, std::string(pieceFileName));
    return result;
}

void PieceBuilder::StartPieceFx(BuildContext& context, const CpsData& cps, TracePoints& traces, Renderer* pieceRenderer,
                                std::string_view pieceFileName)
{
    // Hiding switches off just the renderer; the object stays, and its effects are still
    // considered below.
    if (pieceRenderer && ContainsIgnoreCase(cps.XFile, "hide_box"))
        pieceRenderer->SetEnabled(false);
    const WornFx* worn = context.Worn;
    const std::string_view key = context.AttachItem.empty() ? pieceFileName : std::string_view(context.AttachItem);
    int grade = 0;
    std::shared_ptr<const EffSkin> self;
    if (worn) {
        // The first positive grade wins, from the most specific name to the slot. If the key and
        // the full name give 0 and the bare file name gives 7, the grade is 7 and the slot is not
        // asked.
        grade = worn->GradeOf(key);
        if (grade <= 0)
            grade = worn->GradeOf(pieceFileName);
        if (grade <= 0 && !pieceFileName.empty())
            grade = worn->GradeOf(FileName(pieceFileName));
        if (grade <= 0 && cps.PieceType >= 0)
            grade = worn->GradeOfSlot(cps.PieceType);
        if (const std::string file = worn->SelfEffectOf(key); !file.empty())
            self = EffSkin::FindSelf(file);
        // Also reached when the key names an effect file that FindSelf could not supply, so the
        // piece name is a second chance in both cases.
        if (!self) {
            if (const std::string file = worn->SelfEffectOf(pieceFileName); !file.empty())
                self = EffSkin::FindSelf(file);
        }
    }
    const bool backpack = ContainsIgnoreCase(pieceFileName, "backpack") || ContainsIgnoreCase(cps.XFile, "backpack");
    // Backpacks are handed over even with no grade, own effect or records; other pieces stop here
    // when they have none of these.
    if (backpack)
        BackpackTextures::ForceBackpackAlbedo(pieceRenderer, pieceFileName);
    else if (!self && grade <= 0 && !HasEffects(cps.Fx))
        return;
    context.Fx.AddPiece(traces.Object(), cps, traces, pieceRenderer, grade, std::move(self));
}

} // namespace qel
