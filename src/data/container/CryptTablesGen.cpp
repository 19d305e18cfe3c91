/*
 * Resolves table names to substitution tables held in the installed key file. Both lookups first
 * search a fixed list and go on to KeyFile only for a listed name, so a misspelt name never
 * reaches it. They part on a miss: Table throws, while Get2021 returns an empty optional. Nothing
 * is kept between calls, as each lookup asks KeyFile::Current() afresh.
 */
#include "data/container/CryptTablesGen.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <stdexcept>

namespace qel {
namespace {

// The size is spelled out, so it must change with the entries. One set too high would leave empty
// names at the end, which Table would then accept.
constexpr std::array<std::string_view, 52> LegacyNameList{
    "NONE",
    "OLD",
    "QEL2",
    "ITEM_VER_1",
    "ITEM_VER_2",
    "ITEM_VER_3",
    "SKILL_VER_1",
    "SKILL_VER_2",
    "SKILL_VER_3",
    "CROW_VER_1",
    "CROW_VER_2",
    "CROW_VER_3",
    "LEVEL_VER_1",
    "LEVEL_VER_2",
    "LEVEL_VER_3",
    "NPCTALK_VER_1",
    "NPCTALK_VER_2",
    "NPCTALK_VER_3",
    "QUEST_VER_1",
    "MAPS_LIST_VER_1",
    "MAPS_LIST_VER_2",
    "ITEMIX",
    "TAXI_STATION_VER_1",
    "RANDOM_OPTION_VER_1",
    "RANDOM_OPTION_VER_2",
    "ACTIVITY_FILE_VER_1",
    "ACTIVITY_FILE_VER_2",
    "SKIN_CONTAINER_VER_1",
    "SKIN_CONTAINER_VER_2",
    "SKIN_PIECE_VER_1",
    "ANI_CFG_VER_1",
    "ANI_BIN_VER_1",
    "EFFECT_EGP_VER_1",
    "MAP_SHADER_VER_1",
    "MAP_MATERIAL_VER_1",
    "CLASS_CONST_VER_1",
    "WLD1_VER_1",
    "WLD1_VER_2",
    "WLD1_VER_3",
    "WLD1_VER_4",
    "WLD2_VER_1",
    "WLD2_VER_2",
    "WLD2_VER_3",
    "WLD2_VER_4",
    "WLD3_VER_1",
    "WLD3_VER_2",
    "WLD3_VER_3",
    "MAP_PIE_VER_1",
    "MAP_PIE_VER_2",
    "MAP_PIE_VER_3",
    "SERVER_CFG_VER_1",
    "SERVER_CFG_VER_2",
};

// Each text goes unchanged into the entry name that Get2021 builds, so editing one also changes
// which key file entry is read.
constexpr std::array<std::string_view, 25> Kind2021List{
    "6390_NLDY_Q2",          "1913_RYOZP_H4",         "0437_GJMY_C2",          "8890_QWBZW_L2",
    "6884_DKR_QGOU_G2",      "4196_COXD_RDGL_W5",     "2021_ITEM_MIX_V1",      "1160_ANCB_UUXLFPW_N4",
    "2021_RANDOM_OPTION_V1", "2021_ACTIVITY_V1",      "4785_PRSQA_NZDCU_E5",   "2021_SKIN_PIECE_V1",
    "2021_SKIN_CHAR_V1",     "2021_ATT_BONE_DATA_V1", "2021_ATT_BONE_LINK_V1", "8932_FDVNFJB_MHKN_R0",
    "2021_EFFECT_GROUP_V1",  "2021_ANI_CFG_V1",       "2021_ANI_BIN_V1",       "2021_WLD1_V1",
    "2021_WLD2_V1",          "2021_WLD3_V1",          "2021_PIE_V1",           "2021_SERVER_CFG_V1",
    "0300_UJS_HKSHNF_E0",
};

} // namespace

std::span<const std::string_view> CryptTablesGen::LegacyNames()
{
    // The span points at constant static storage and stays valid for the whole run.
    return LegacyNameList;
}

std::span<const std::string_view> CryptTablesGen::Kinds2021()
{
    return Kind2021List;
}

CryptTables::Table CryptTablesGen::Table(std::string_view name)
{
    if (std::ranges::find(LegacyNameList, name) == LegacyNameList.end())
        throw std::invalid_argument(fmt::format("no substitution table is called {}", name));
    return KeyFile::Current().GetTable(name);
}

std::optional<CryptTables::Table> CryptTablesGen::Get2021(std::string_view kind, Variant variant)
{
    if (std::ranges::find(Kind2021List, kind) == Kind2021List.end())
        return std::nullopt;
    // Kind 2021_WLD1_V1 with BuildChy asks for V2021_2021_WLD1_V1_BuildChy; a variant number such
    // as 7 ends in Else.
    const std::string_view suffix = variant == Variant::BuildCh    ? "BuildCh"
                                    : variant == Variant::BuildChy ? "BuildChy"
                                                                   : "Else";
    return KeyFile::Current().GetTable(fmt::format("V2021_{}_{}", kind, suffix));
}

} // namespace qel
