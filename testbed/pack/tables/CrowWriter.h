#pragma once

#include "base/Bytes.h"

#include <array>
#include <cstdint>
#include <string>

namespace qel::testbed {

/// A monster or NPC as the practice pack describes it.
struct PracticeCrow {
    uint16_t Main = 0;
    uint16_t Sub = 0;
    uint32_t Kind = 1;
    std::string NameKey = "CN_001";
    uint16_t Level = 1;
    uint32_t MaxHp = 100;
    float Walk = 8;
    float Run = 20;
    uint16_t Radius = 6;
    std::string Skin = "npc_guard.chf";
    /// Written as the skin name's length word instead of the real one.
    std::optional<int32_t> SkinLength;
    std::string Talk = "guard.ntk";
    std::array<std::string, 3> Sales = {"guard_sale.txt", "", ""};
    std::string Shop = "guard_shop.ini";
    bool EndAfterShop = false;
    std::string Exchange = "guard_exchange.ini";
};

Bytes CrowBasicBlock(const PracticeCrow& crow);
Bytes CrowActionBlock(const PracticeCrow& crow);

} // namespace qel::testbed
