#pragma once

#include "data/character/ChfData.h"

namespace qel {

/// Reads character files (".chf") and vehicle files (".vcf"). Nothing is kept: every call reads the file again.
///
/// Every failure throws InvalidData (or std::system_error for a file that cannot be read).
class ChfLoader {
public:
    /// The newest version understood.
    static constexpr uint32_t VersionChf = 514;

    /// LoadRaw, then MergeVehicle.
    static ChfData Load(const Path& path);
    /// A character file of any supported version; 514 is tried with each build's table.
    static ChfData LoadRaw(const Path& path);
    /// A character whose only piece is a vehicle file becomes the vehicle: its skeleton, pieces and animations,
    /// its scale multiplied in. Vehicle names beside other pieces are dropped. A vehicle file that is not found
    /// is logged and leaves the character without pieces.
    static ChfData& MergeVehicle(ChfData& data);
    static ChfData LoadVcf(const Path& path);

    /// 256 to 260, 262 to 264 and 512 to 514.
    static bool IsSupported(uint32_t version);
};

} // namespace qel
