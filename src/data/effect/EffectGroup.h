#pragma once

#include "base/Bytes.h"
#include "base/CaseBlindMap.h"
#include "data/container/CryptTables.h"
#include "data/effect/EffBase.h"
#include "platform/Folders.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel {

/// One node of an effect group's tree, with its property block and, when that parsed, its record.
struct EffectNode {
    EffType Type = EffType::Particle;
    uint32_t Version = 0;
    /// The property block, as long as the reader settled on.
    Bytes Data;
    /// A sound file name, or empty.
    std::string Sound;
    std::unique_ptr<EffectNode> Sibling;
    std::unique_ptr<EffectNode> Child;
    /// Null when the block had no layout or failed to parse.
    std::unique_ptr<EffBase> Prop;
};

/// An effect-group file: group-wide values and a tree of typed nodes. Shared read-only by all its players.
class EffectGroup {
public:
    static constexpr uint32_t FlagTargetLine = 0x200, FlagNone = 0x1000, FlagTargetPos = 0x2000, FlagTargetId = 0x4000,
                              FlagMove = 0x8000, FlagNeverDie = 0x10000, FlagEvent = 0x100000;

    /// The trimmed name it was asked for under.
    std::string Name;
    uint32_t Version = 0;
    uint32_t Flags = 0;
    Vec3 Local{}, Min{}, Max{};
    /// The first top-level node; the others are its siblings.
    std::unique_ptr<EffectNode> Root;

    /// Every node, depth first: a node, its child's subtree, then its sibling's.
    std::vector<const EffectNode*> Nodes() const;

    /// The group of a file name, read once and then served while the file keeps its path, time and length.
    /// None when the file is missing or cannot be read, which is logged and not remembered.
    static std::shared_ptr<const EffectGroup> Find(std::string_view file);

    /// Reads a file, trying the build variants where its version has them. Throws InvalidData.
    static EffectGroup Load(const Path& path);

    /// Parses a whole file's bytes (the body from byte 136) with a substitution table in the writing direction,
    /// or none. Throws InvalidData.
    static EffectGroup Parse(ByteSpan file, uint32_t version, std::optional<CryptTables::Table> table);

    /// The file in the data root's effect folder, else in the shipped copy's; empty when in neither.
    static Path ResolveEffectPath(std::string_view file);

    /// The alternative name of a file that is missing under its own: a leading 'A' before B, C, F, K or S dropped.
    static std::optional<std::string> StripLeadingA(std::string_view file);
};

} // namespace qel
