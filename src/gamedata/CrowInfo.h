#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace qel {

enum class CrowKind { Other = 0, Npc = 1, Mob = 2, Pc = 3 };

/// The rule record of a monster or NPC. The table's records never change; the session makes records of its
/// own for other players and pets, which carry a LiteralName.
struct CrowInfo {
    uint16_t MainId = 0;
    uint16_t SubId = 0;
    CrowKind Kind = CrowKind::Other;
    uint32_t RawKind = 0;
    std::string NameKey;
    /// The model's character file.
    std::string SkinChf;
    float WalkVelo = 0;
    float RunVelo = 0;
    uint16_t Level = 0;
    uint32_t MaxHp = 0;
    /// Part of the attack reach.
    uint16_t BodyRadius = 4;
    std::string TalkFile;
    /// One sale file per shop page.
    std::array<std::string, 3> SaleFiles;
    std::string ShopFile;
    std::string ExchangeFile;
    std::string CurrencyShopFile;
    std::string ContributionFile;
    /// Replaces the string table's name.
    std::optional<std::string> LiteralName;
    /// Where the record stands in its table file: 0 for the first.
    uint32_t TableIndex = 0;

    uint32_t Id() const { return uint32_t{MainId} | uint32_t{SubId} << 16; }
    /// The literal name, else the crow string table's text of the key (the key itself when missing).
    std::string Name() const;
    bool IsMerchant() const;
};

} // namespace qel
