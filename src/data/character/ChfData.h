#pragma once

#include "base/Math.h"
#include "data/container/CryptTables.h"
#include "platform/Folders.h"

#include <array>
#include <string>
#include <vector>

namespace qel {

/// The slots of a character's pieces. Slots from 13 on have no names.
enum class DxPiece : int32_t {
    Head = 0,
    UpBody = 1,
    LoBody = 2,
    Glove = 3,
    RHand = 4,
    LHand = 5,
    Foot = 6,
    Hair = 7,
    Headgear = 8,
    Vehicle = 9,
    Cape = 10,
    Neck = 11,
    Wrist = 12,
    /// How many slots there are.
    Size = 27,
    /// How many of them a character file of the PC edition saves.
    SizeToSave = 18,
};

/// One filled slot.
struct ChfPieceRef {
    int Slot = 0;
    std::string FileName;
};

/// What a character, vehicle or attachment-bone file names: a skeleton, a piece per slot, animations and sizes.
struct ChfData {
    static constexpr size_t SlotCount = static_cast<size_t>(DxPiece::Size);

    uint32_t Version = 0;
    /// The build whose table decoded the file; Else for plain files and single tables.
    CryptTables::Variant CryptVariant = CryptTables::Variant::Else;
    /// The skeleton's ".x" file.
    std::string Skeleton;
    /// A ".cps", ".abl" or ".vcf" file name per slot; empty for an empty slot.
    std::array<std::string, SlotCount> Pieces;
    /// Animation files by their ".x" names, in file order.
    std::vector<std::string> Animations;
    float Scale = 1;
    float Height = 20;
    float Radius = 7;
    /// The bounding box.
    Vec3 Max{7, 20, 7};
    Vec3 Min{-7, 0, -7};
    bool WorldObj = false;
    bool ForceSafeSlot = false;
    Path SourcePath;

    /// The filled slots in ascending order.
    std::vector<ChfPieceRef> UsedPieces() const;
};

} // namespace qel
