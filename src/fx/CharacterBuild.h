#pragma once

#include "base/Color.h"
#include "character/CharacterAssembler.h"
#include "character/PieceFxSink.h"

#include <optional>
#include <string_view>

namespace qel {

struct WornFx;

/// How the client builds a character that shows its worn pieces' effects: the character build with the piece
/// effect host as its effects' receiver.
class CharacterBuild {
public:
    /// Hands every piece with something to show to the piece effect host on the "Model" object, added there on
    /// first need, and the body aura to the same host.
    class Sink final : public PieceFxSink {
    public:
        void AddPiece(SceneObject& model, const CpsData& cps, TracePoints& traces, Renderer* renderer, int grade,
                      std::shared_ptr<const EffSkin> selfEffect) override;
        void SetAura(SceneObject& model, std::string_view effectGroup) override;
    };

    /// The one receiver; it holds no state.
    static Sink& Effects();

    /// CharacterAssembler::Build with the piece effects shown; fails as that does.
    static SceneObject& Build(std::string_view chfFileName, SceneObject* parent,
                              std::string_view extraAttachmentAbl = {}, CharacterAssembler::Equipment equipment = {},
                              std::optional<Color> hairTint = std::nullopt, const WornFx* wornFx = nullptr);
};

} // namespace qel
