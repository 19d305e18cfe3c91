/*
 * Runs the shared character assembly with a receiver that forwards worn pieces and the body aura
 * to a PieceFxHost on the model, so that a built character shows its effects.
 */
#include "fx/CharacterBuild.h"

#include "character/TracePoints.h"
#include "data/character/CpsData.h"
#include "engine/scene/SceneObject.h"
#include "fx/PieceFxHost.h"

namespace qel {

void CharacterBuild::Sink::AddPiece(SceneObject& model, const CpsData& cps, TracePoints& traces, Renderer* renderer,
                                    int grade, std::shared_ptr<const EffSkin> selfEffect)
{
    model.GetOrAdd<PieceFxHost>().Add(cps, traces, renderer, grade, selfEffect.get());
}

void CharacterBuild::Sink::SetAura(SceneObject& model, std::string_view effectGroup)
{
    // Returning before GetOrAdd keeps a model with neither an aura nor a piece to show free of a
    // host.
    if (effectGroup.empty())
        return;
    model.GetOrAdd<PieceFxHost>().SetAura(effectGroup);
}

CharacterBuild::Sink& CharacterBuild::Effects()
{
    static Sink sink;
    return sink;
}

SceneObject& CharacterBuild::Build(std::string_view chfFileName, SceneObject* parent,
                                   std::string_view extraAttachmentAbl, CharacterAssembler::Equipment equipment,
                                   std::optional<Color> hairTint, const WornFx* wornFx)
{
    return CharacterAssembler::Build(chfFileName, parent, extraAttachmentAbl, equipment, hairTint, wornFx, Effects());
}

} // namespace qel
