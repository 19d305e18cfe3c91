#pragma once

#include "base/Bytes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qel::testbed {

/// An item as the practice pack describes it, laid out by the writers below on their own.
struct PracticeItem {
    uint16_t Main = 0;
    uint16_t Sub = 0;
    uint32_t Level = 0;
    uint32_t Type = 0;
    std::string NameKey;
    float ExpMultiple = 1.0f;
    uint32_t Flags = 0;
    uint32_t Buy = 0;
    uint32_t Sell = 0;
    uint32_t ClassMask = 0xFFFFFFFF;
    uint32_t SchoolMask = 0xFFFFFFFF;
    uint16_t LevelDown = 0;
    /// The stats it asks of its wearer, Pow to Stm; none by default.
    std::array<uint16_t, 6> Stats{};
    /// 0 for the light side only, 1 for the dark, 2 for either.
    int32_t Bright = 2;
    uint16_t IconX = 0;
    uint16_t IconY = 0;
    std::string IconFile;
    /// The mesh it lies on the ground as.
    std::string FieldFile = "field.x";
    std::array<std::string, 16> WearRight;
    bool WithTail = true;
    uint32_t Activity = 0;
    uint32_t Contribution = 0;
    std::string GenSet;
    uint32_t Suit = 0xFFFFFFFF;
    uint16_t DamageLow = 0;
    uint16_t DamageHigh = 0;
    int16_t Defense = 0;
    uint32_t Attack = 0;
    std::array<std::pair<int32_t, int32_t>, 4> Addons{};
};

/// The data of a version-545 basic block.
Bytes ItemBasicBlock(const PracticeItem& item);
/// A version-513 equipment block of 110 bytes.
Bytes ItemSuitBlock(const PracticeItem& item);

} // namespace qel::testbed
