#pragma once

#include "base/CaseBlindMap.h"
#include "data/mesh/XFileData.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace qel {

class PieceFxSink;
struct WornFx;

/// What one character build shares between its steps, and nothing beyond it: the effects' receiver, the worn
/// grades, the attachment link whose pieces are being built, the links under way and the parsed mesh files.
struct BuildContext {
    BuildContext(PieceFxSink& fx, const WornFx* worn) : Fx(fx), Worn(worn) {}

    PieceFxSink& Fx;
    /// None when the caller gave no worn record.
    const WornFx* Worn;
    /// The innermost attachment link being built; empty outside attachments.
    std::string AttachItem;
    /// Links whose pieces are being built, so that a bone file that names one of them again is refused.
    CaseBlindSet LinksBuilding;
    /// By full path: pieces that share a mesh file parse it once a build.
    std::unordered_map<std::string, std::shared_ptr<const XFileData>> XFiles;
};

} // namespace qel
