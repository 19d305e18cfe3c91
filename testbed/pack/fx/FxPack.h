#pragma once

#include "base/Bytes.h"
#include "data/effect/EffBase.h"
#include "platform/Folders.h"
#include "testbed/pack/PackKeys.h"
#include "testbed/pack/effect/EffectGroupWriter.h"

#include <string>

namespace qel::testbed {

/// Property blocks of effect nodes, laid out as the current version of each kind stores them. The record's
/// blend is written as the stored code that reads back to it.
EgpNode FxNode(const SequenceProp& record, std::vector<EgpNode> children = {});
EgpNode FxNode(const ParticleProp& record, std::vector<EgpNode> children = {});
EgpNode FxNode(const GroundProp& record, std::vector<EgpNode> children = {});
EgpNode FxNode(const MeshProp& record, std::vector<EgpNode> children = {});
EgpNode FxNode(const BlurProp& record, std::vector<EgpNode> children = {});
EgpNode FxNode(const LightningProp& record, std::vector<EgpNode> children = {});
EgpNode FxNode(const MoveRotateProp& record, std::vector<EgpNode> children = {});
EgpNode FxNode(const MoveTargetProp& record, std::vector<EgpNode> children = {});
EgpNode FxNode(const SkinMeshProp& record, std::vector<EgpNode> children = {});
EgpNode FxNode(const PointLightProp& record, std::vector<EgpNode> children = {});

/// A flat curve.
Curve4 Flat(float value);
/// From `start` to `end` in a straight line.
Curve4 Ramp(float start, float end);

/// An uncompressed 32-bit TGA of one colour, with a soft round alpha when `round`.
Bytes SolidTga(int size, Color32 colour, bool round);
/// A text mesh file of one square of half-size 1 in the xz plane, naming `texture`.
std::string SquareMeshText(std::string_view texture);

/// Writes an effect group enciphered under `keys` as the current PC data stores it, under `root`/Data/effect.
Path WriteFxFile(const Path& root, std::string_view name, uint32_t flags, std::vector<EgpNode> nodes,
                 const PackKeys& keys = PackKeys::Standard());

/// The practice pack's effects, under `root`: "practice_hit.egp", "practice_projectile.egp" (flies to its
/// target), "practice_buff.egp" (lives for ever), "practice_gate.egp" and "practice_death.egp", with their
/// textures and mesh.
void WritePracticeFx(const Path& root, const PackKeys& keys = PackKeys::Standard());

} // namespace qel::testbed
