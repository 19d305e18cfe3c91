#pragma once

#include "base/Color.h"
#include "character/SkeletonBuilder.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace qel {

class PieceFxSink;
class SceneObject;
struct WornFx;

/// Builds every character the client shows from its character file: a root named after the file, scaled by
/// the file, with one child "Model" turned 180 degrees about the vertical, under which the skeleton, the
/// pieces, the attachments and the trace points live; the root carries a CharacterRig. Synchronous, main
/// thread only.
class CharacterAssembler {
public:
    /// A piece slot and the piece or attachment-link file that fills it.
    using Equipment = std::span<const std::pair<int, std::string>>;

    /// Throws std::runtime_error "CHF not found: " + name for a missing character file, and whatever reading the
    /// character file or a piece's mesh file throws; nothing of a failed build stays in the scene. A missing
    /// skeleton, piece or attachment costs only itself, with a warning.
    ///
    /// `equipment` overrides the file's slots (slots 0 to 26; ".abl" names are built as attachments after
    /// the pieces); `hairTint` colours the hair piece; `wornFx` may be none; `fx` receives the piece effects.
    static SceneObject& Build(std::string_view chfFileName, SceneObject* parent, std::string_view extraAttachmentAbl,
                              Equipment equipment, std::optional<Color> hairTint, const WornFx* wornFx,
                              PieceFxSink& fx);

    /// The skeleton's bone objects under `parent`; none, with a warning, when the file is missing, unreadable or
    /// has no bones.
    static std::shared_ptr<SkeletonBuilder::BuiltSkeleton> LoadSkeleton(std::string_view skeletonName,
                                                                        SceneObject* parent);
};

} // namespace qel
