/*
 * Turns an attachment link into scene objects. BuildAttachment refuses a link nested in itself and
 * records the link's name in the context; Build then loads the link and its bone file, hangs a new
 * object from the wearer's bone, and fills it with the bone file's skeleton, pieces and idle clip.
 * A piece that is itself a link goes back through BuildAttachment, with the new object as parent
 * and the attachment's own skeleton to search for bones.
 */
#include "character/AttachmentBuilder.h"

#include "base/ScopeExit.h"
#include "base/Text.h"
#include "character/BuildContext.h"
#include "character/CharacterAssembler.h"
#include "character/CharacterLines.h"
#include "character/LegacyAnimator.h"
#include "character/PieceBuilder.h"
#include "character/RigidMount.h"
#include "character/WeaponMount.h"
#include "data/AssetPaths.h"
#include "data/anim/AnimationLoader.h"
#include "data/character/AbfLoader.h"
#include "data/character/AblLoader.h"
#include "engine/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace qel {

namespace {

bool Build(BuildContext& context, std::string_view ablFileName, SceneObject& parent,
           const SkeletonBuilder::BuiltSkeleton* skeleton, int& meshes)
{
    // Both files are loaded before any object is created, so each early return leaves the scene as
    // it was.
    const Path ablPath = AssetPaths::FindAbl(ablFileName);
    if (ablPath.empty()) {
        CharacterLines::Warning("[CHAR] missing abl {}", ablFileName);
        return false;
    }
    AblData abl;
    try {
        abl = AblLoader::Load(ablPath);
    } catch (const std::exception& error) {
        CharacterLines::Warning("[CHAR] abl {}: {}", ablFileName, error.what());
        return false;
    }
    const Path abfPath = AssetPaths::FindAbf(abl.AttBoneData);
    if (abfPath.empty()) {
        CharacterLines::Warning("[CHAR] missing abf {} (from {})", abl.AttBoneData, ablFileName);
        return false;
    }
    ChfData abf;
    try {
        abf = AbfLoader::Load(abfPath);
    } catch (const std::exception& error) {
        CharacterLines::Warning("[CHAR] abf {}: {}", abl.AttBoneData, error.what());
        return false;
    }

    const int hostIndex = skeleton ? skeleton->IndexOf(abl.BoneTrans) : -1;
    const bool resolved = hostIndex >= 0;
    if (!resolved)
        CharacterLines::Warning(
            "[CHAR] {}: bone '{}' not found in skeleton (or no skeleton loaded); attaching to character "
            "root instead.",
            ablFileName, abl.BoneTrans);
    // The fallback is the parent that was passed in, which for a nested link is the outer
    // attachment's object.
    SceneObject* host = resolved ? skeleton->Bones[static_cast<size_t>(hostIndex)] : &parent;
    SceneObject& att = SceneObject::Create("Att_" + std::string(FileStem(FileName(ablFileName))), host);
    // The floor keeps a zero or negative scale from collapsing or mirroring the attachment.
    const float s = std::max(abf.Scale, 0.01f);
    const Mat4 scale = glm::scale(Mat4(1), Vec3(s));
    // The scale is applied first, in the attachment's own space, so the link's translation keeps
    // its length.
    const Mat4 local = abl.BoneTransAffine.ToMirroredLocal() * scale;
    WeaponMount::Apply(att, local);
    // Both placements carry the same scale. Without a resolved bone there is no hand bone to
    // record, so no mount is added.
    if (resolved && (abl.PieceType == 4 || abl.PieceType == 5)) {
        auto& mount = att.Add<WeaponMount>();
        mount.Hand = host;
        mount.HandLocal = local;
        mount.Slot = RigidMount::FindPeaceSlot(skeleton, abl.WeaponWhereBack);
        mount.SlotLocal = abl.PeaceZoneAffine.ToMirroredLocal() * scale;
    }

    std::shared_ptr<SkeletonBuilder::BuiltSkeleton> own;
    if (!abf.Skeleton.empty())
        own = CharacterAssembler::LoadSkeleton(abf.Skeleton, &att);
    const int before = meshes;
    for (const ChfPieceRef& piece : abf.UsedPieces()) {
        // A link that could not be built falls through and is tried as a skin piece under the same
        // name. One that was built has already counted its own pieces.
        if (AblLoader::LooksLikeAbl(piece.FileName) &&
            AttachmentBuilder::BuildAttachment(context, piece.FileName, att, own.get(), meshes))
            continue;
        if (PieceBuilder::BuildSkinPiece(context, piece.FileName, abf.CryptVariant, att, own.get(), -1).Renderer)
            ++meshes;
    }
    if (own) {
        if (auto idle = AttachmentBuilder::LoadAttachmentIdle(abf)) {
            auto& animator = att.Add<LegacyAnimator>();
            // The animator takes a share of the skeleton, because the local pointer ends with this
            // function.
            animator.Skeleton = own;
            animator.IdleClip = idle;
            animator.Clip = idle;
        }
    }
    CharacterLines::Info("[ABL] {} -> {} bone={} resolvedToRealBone={} pieces={}", ablFileName, abl.AttBoneData,
                         abl.BoneTrans, resolved ? "True" : "False", meshes - before);
    return true;
}

} // namespace

bool AttachmentBuilder::BuildAttachment(BuildContext& context, std::string_view ablFileName, SceneObject& parent,
                                        const SkeletonBuilder::BuiltSkeleton* skeleton, int& meshes)
{
    // A bone file that names a link being built would otherwise nest until the stack gives out.
    if (!context.LinksBuilding.insert(std::string(ablFileName)).second) {
        CharacterLines::Warning("[CHAR] abl {} names itself; not built again", ablFileName);
        return false;
    }
    std::string outer = std::exchange(context.AttachItem, std::string(ablFileName));
    // Runs on return and on exceptions. Erasing the name lets the same link be built again
    // elsewhere, since only nesting inside itself is refused; AttachItem goes back to the outer
    // link's name.
    const ScopeExit restore([&context, &outer, ablFileName] {
        context.AttachItem = std::move(outer);
        context.LinksBuilding.erase(std::string(ablFileName));
    });
    return Build(context, ablFileName, parent, skeleton, meshes);
}

std::shared_ptr<const AnimClip> AttachmentBuilder::LoadAttachmentIdle(const ChfData& abf)
{
    if (abf.Animations.empty())
        return nullptr;
    // The first animation stands unless a name contains "stay" in any letter case: of "run",
    // "Stay_a" and "stay_b", the loop picks "Stay_a".
    std::string_view name = abf.Animations.front();
    for (const std::string& candidate : abf.Animations) {
        if (ContainsIgnoreCase(candidate, "stay")) {
            name = candidate;
            break;
        }
    }
    const Path path = AssetPaths::FindAnimationBin(name);
    if (path.empty()) {
        CharacterLines::Warning("[CHAR] attachment anim missing: {}", name);
        return nullptr;
    }
    try {
        return std::make_shared<const AnimClip>(AnimationLoader::Load(path));
    } catch (const std::exception& error) {
        CharacterLines::Warning("[CHAR] attachment anim {}: {}", name, error.what());
        return nullptr;
    }
}

} // namespace qel
