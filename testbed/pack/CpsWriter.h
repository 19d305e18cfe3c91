#pragma once

#include "base/Math.h"
#include "testbed/pack/PackKeys.h"

#include <optional>
#include <string>
#include <vector>

namespace qel::testbed {

struct CpsMaterialSpec {
    uint32_t Version = 257;
    uint32_t Flags = 0;
    uint32_t ZBias = 0;
    std::string Texture;
    /// A body written as it is, for versions without a layout or a damaged one.
    std::optional<Bytes> RawBody;
    /// The size field, when it should lie.
    std::optional<uint32_t> Size;
};

struct CpsTraceSpec {
    std::string Name;
    uint32_t Version = 257;
    int32_t VertexIndex = 0;
    Vec3 Position{};
    Vec3 Normal{};
    /// 0xFFFFFFFF for none.
    uint32_t Bones = 0xFFFF'FFFF;
    /// For versions other than 257: that many bytes.
    uint32_t SkipSize = 0;
};

/// A character piece file, for CpsWriter.
struct CpsSpec {
    uint32_t Version = 515;
    uint32_t Ref = 1;
    std::string XFile = "body.x";
    std::string Skeleton = "skel.x";
    std::string MeshName = "Body";
    int32_t PieceType = 1;
    int32_t WeaponWhereBack = 0;
    std::vector<CpsMaterialSpec> Materials;
    std::vector<CpsTraceSpec> Traces;
    /// Whole effect records (see testbed::SkinRecord), written one after another behind their count.
    std::vector<Bytes> Effects;
    /// Bytes written where the trace count belongs, in place of the traces and effects.
    std::optional<Bytes> RawTail;
};

/// Lays out piece files by version, stored through `table` when one is given.
Bytes WriteCps(const CpsSpec& spec, const PackKeys::Table* table = nullptr);

} // namespace qel::testbed
