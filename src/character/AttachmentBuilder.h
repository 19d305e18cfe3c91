#pragma once

#include "character/SkeletonBuilder.h"

#include <memory>
#include <string_view>

namespace qel {

struct AnimClip;
struct BuildContext;
struct ChfData;
class SceneObject;

/// Builds what an attachment link (".abl") describes: its bone file's own skeleton and pieces under an "Att_"
/// object on the wearer's bone, a weapon mount for weapon links, and the attachment's idle animation.
class AttachmentBuilder {
public:
    /// False, with a warning and nothing created, for a link or bone file that is missing or unreadable, and for
    /// a link already being built further out. Adds the mesh pieces it built to `meshes`.
    static bool BuildAttachment(BuildContext& context, std::string_view ablFileName, SceneObject& parent,
                                const SkeletonBuilder::BuiltSkeleton* skeleton, int& meshes);
    /// The bone file's first "stay" animation, else its first one; null when there is none or it fails.
    static std::shared_ptr<const AnimClip> LoadAttachmentIdle(const ChfData& abf);
};

} // namespace qel
