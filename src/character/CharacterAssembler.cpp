/*
 * Builds a character in the scene from its CHF file, the worn equipment and an optional extra
 * attachment. Build settles the slot table first: file, vehicle merge, equipment, then mask
 * pieces. Only then does it create the root and its "Model" child and let BuildInto add skeleton,
 * pieces, attachments, rig and aura, so a slot changed later would have no effect on the pieces
 * built. A missing CHF file throws, while a missing skeleton or an unreadable mask piece is logged
 * and the build goes on.
 */
#include "character/CharacterAssembler.h"

#include "base/Text.h"
#include "character/AttachmentBuilder.h"
#include "character/BuildContext.h"
#include "character/CharacterLines.h"
#include "character/CharacterMaterials.h"
#include "character/CharacterRig.h"
#include "character/PieceBuilder.h"
#include "character/PieceFxSink.h"
#include "character/WornFx.h"
#include "data/AssetPaths.h"
#include "data/character/AblLoader.h"
#include "data/character/ChfLoader.h"
#include "data/character/CpsLoader.h"
#include "data/mesh/XFileCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneObject.h"

namespace qel {

namespace {

struct Counts {
    int Pieces = 0;
    int Skinned = 0;
    int Attachments = 0;
};

/// A mask piece of a link takes the place of the piece in the slot its piece type names.
void ApplyMaskPiece(ChfData& chf, const std::string& link)
{
    // Errors stay within the one link: the slot keeps its piece and the character is still built.
    try {
        const Path ablPath = AssetPaths::FindAbl(link);
        if (ablPath.empty())
            return;
        const AblData abl = AblLoader::Load(ablPath);
        if (abl.MaskPiece.empty())
            return;
        const Path cpsPath = AssetPaths::FindCps(abl.MaskPiece);
        if (cpsPath.empty())
            return;
        const int type = CpsLoader::Load(cpsPath, CryptTables::Variant::Else).PieceType;
        // A type outside the slot table leaves every slot as it was, so the mask piece is then
        // ignored.
        if (type >= 0 && type < static_cast<int>(ChfData::SlotCount))
            chf.Pieces[static_cast<size_t>(type)] = abl.MaskPiece;
    } catch (const std::exception& error) {
        CharacterLines::Warning("[CHAR] mask piece of {}: {}", link, error.what());
    }
}

void BuildInto(SceneObject& root, SceneObject& model, ChfData& chf, std::span<const std::string> links,
               std::optional<Color> hairTint, BuildContext& context, std::string_view chfFileName)
{
    // May be null; the builders are then handed a null skeleton and the summary reports 0 bones.
    auto skeleton = CharacterAssembler::LoadSkeleton(chf.Skeleton, &model);
    Counts counts;
    for (const ChfPieceRef& piece : chf.UsedPieces()) {
        // A slot can name an attachment link instead of a skin piece; it is built as an attachment
        // and gets no hair tint.
        if (AblLoader::LooksLikeAbl(piece.FileName)) {
            if (AttachmentBuilder::BuildAttachment(context, piece.FileName, model, skeleton.get(), counts.Pieces))
                ++counts.Attachments;
            continue;
        }
        // Marks where this piece's own children will start. With 3 children before and 5 after,
        // the tint below reaches indices 3 and 4 and leaves earlier pieces alone.
        const size_t childrenBefore = model.Children().size();
        const auto built =
            PieceBuilder::BuildSkinPiece(context, piece.FileName, chf.CryptVariant, model, skeleton.get(), piece.Slot);
        if (!built.Renderer)
            continue;
        ++counts.Pieces;
        counts.Skinned += built.Skinned ? 1 : 0;
        if (hairTint && piece.Slot == static_cast<int>(DxPiece::Hair)) {
            const auto tint = [&](const SceneObject& object) {
                // Inactive objects are included, so that a layer switched on later already has the
                // hair colour.
                object.ForEachInChildren<Renderer>(
                    [&](Renderer& renderer) { CharacterMaterials::Tint(renderer, *hairTint); }, Inactive::Include);
            };
            // The piece wherever it ended up (rigid hair hangs on a bone, not under "Model") with the layers its
            // effects hang on it, and whatever the piece put under "Model": a skinned piece's layers stand beside it.
            tint(built.Renderer->Object());
            for (size_t i = childrenBefore; i < model.Children().size(); ++i)
                tint(*model.Children()[i]);
        }
    }
    for (const std::string& link : links) {
        if (AttachmentBuilder::BuildAttachment(context, link, model, skeleton.get(), counts.Pieces))
            ++counts.Attachments;
    }
    // Counted before the skeleton is moved into the rig, since the pointer is null afterwards.
    const size_t bones = skeleton ? skeleton->Bones.size() : 0;
    root.Add<CharacterRig>(std::move(skeleton), chf);
    if (context.Worn && !context.Worn->AuraEgp.empty())
        context.Fx.SetAura(model, context.Worn->AuraEgp);
    const auto shader = Shader::Find(CharacterMaterials::ShaderName);
    CharacterLines::Info(
        "[CHAR] {} skeleton={} bones={} pieces={} skinned={} attachments={} scale={} pipeline={} shader={}",
        chfFileName, chf.Skeleton, bones, counts.Pieces, counts.Skinned, counts.Attachments, chf.Scale, "builtin",
        shader ? shader->Name() : std::string("null"));
}

} // namespace

SceneObject& CharacterAssembler::Build(std::string_view chfFileName, SceneObject* parent,
                                       std::string_view extraAttachmentAbl, Equipment equipment,
                                       std::optional<Color> hairTint, const WornFx* wornFx, PieceFxSink& fx)
{
    const Path chfPath = AssetPaths::FindChf(chfFileName);
    // Thrown before any scene object exists, so there is nothing to clean up.
    if (chfPath.empty())
        throw std::runtime_error("CHF not found: " + std::string(chfFileName));
    ChfData chf = ChfLoader::LoadRaw(chfPath);
    ChfLoader::MergeVehicle(chf);

    std::vector<std::string> links;
    // A link joins the attachment list and its slot number is ignored, so the slot's own piece
    // remains. Other files replace the slot's piece, a later entry winning over an earlier one;
    // slots out of range are skipped.
    for (const auto& [slot, file] : equipment) {
        if (file.empty())
            continue;
        if (AblLoader::LooksLikeAbl(file))
            links.push_back(file);
        else if (slot >= 0 && slot < static_cast<int>(ChfData::SlotCount))
            chf.Pieces[static_cast<size_t>(slot)] = file;
    }
    if (!extraAttachmentAbl.empty())
        links.emplace_back(extraAttachmentAbl);
    // Runs after the equipment, so a mask piece also displaces a worn piece. If two links name the
    // same slot, the later one wins, and the extra attachment comes last.
    for (const std::string& link : links)
        ApplyMaskPiece(chf, link);

    SceneObject& root = SceneObject::Create(std::string(FileStem(FileName(chfFileName))), parent);
    // Zero and negative scales become 0.01, which keeps the character from collapsing to a point
    // or being mirrored.
    root.SetLocalScale(Vec3(chf.Scale < 0.01f ? 0.01f : chf.Scale));
    SceneObject& model = root.CreateChild("Model");
    // The half turn sits on the child, so the root's own rotation stays free for whoever places
    // the character.
    model.SetLocalRotation(Euler(0, 180, 0));
    BuildContext context(fx, wornFx);
    try {
        BuildInto(root, model, chf, links, hairTint, context, chfFileName);
    } catch (...) {
        // A half-built character would stay in the scene with nobody holding it.
        root.Destroy();
        throw;
    }
    return root;
}

std::shared_ptr<SkeletonBuilder::BuiltSkeleton> CharacterAssembler::LoadSkeleton(std::string_view skeletonName,
                                                                                 SceneObject* parent)
{
    const Path path = AssetPaths::FindSkeleton(skeletonName);
    if (path.empty()) {
        CharacterLines::Warning("[CHAR] missing skeleton {}", skeletonName);
        return nullptr;
    }
    std::shared_ptr<const XFileData> data;
    try {
        data = XFileCache::Load(path, CryptTables::Variant::Else);
    } catch (const std::exception& error) {
        CharacterLines::Warning("[CHAR] skeleton {}: {}", skeletonName, error.what());
        return nullptr;
    }
    // A skeleton without bones is treated like a missing one, so callers need only test for null.
    if (data->Bones.empty()) {
        CharacterLines::Warning("[CHAR] skeleton {} parsed with 0 bones", skeletonName);
        return nullptr;
    }
    auto skeleton = SkeletonBuilder::Build(*data, parent);
    skeleton->SourceName = skeletonName;
    return skeleton;
}

} // namespace qel
