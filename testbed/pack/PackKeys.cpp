/*
 * Makes named byte-substitution tables and keys for tests, looks them up, and writes them out as
 * JSON. The constructor draws the tables and the XorKeys entries from one seeded generator, so the
 * order of the name lists and of the loops is part of the result: a name put in the middle changes
 * everything drawn after it. Two further groups of keys are copied in from other helpers and do
 * not depend on the seed. Once built, a set is only read here; Without works on a copy.
 */
#include "testbed/pack/PackKeys.h"

#include "testbed/pack/TextFileWriter.h"
#include "testbed/pack/tables/SkillWriter.h"

#include "platform/Files.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <numeric>
#include <random>

namespace qel::testbed {
namespace {

// The tables as the PC edition's tools name them.
constexpr std::string_view VariantKinds[] = {"SkinChar", "SkinPiece", "AttBoneLink", "AniBin", "Wld1"};
// These are complete table names and get no variant suffix. "AttBoneDataBuildChy" is absent
// because GetTable sends that name to another table.
constexpr std::string_view SingleTables[] = {"SkinContainerVer1", "AniBinVer1", "AttBoneDataElse",
                                             "AttBoneDataBuildCh"};
// Each of these names gets 256 random bytes in _keys, apart from the substitution tables.
constexpr std::string_view XorKeys[] = {"XorKeyV2", "XorKeyV3Else", "XorKeyV3BuildCh"};

// Complete names too, one table each, "NONE" included. Append new names with care: the tables of
// the 2021 kinds and the XOR keys are drawn after these and would change.
constexpr std::string_view Legacy[] = {"NONE",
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
                                       "SERVER_CFG_VER_2"};

// Each entry yields three tables, one per variant, so these 25 make 75. The constructor adds the
// prefix and suffix: "2021_WLD1_V1" becomes "V2021_2021_WLD1_V1_Else" and so on, with the year
// twice in such names.
constexpr std::string_view Kinds2021[] = {
    "6390_NLDY_Q2",          "1913_RYOZP_H4",         "0437_GJMY_C2",          "8890_QWBZW_L2",
    "6884_DKR_QGOU_G2",      "4196_COXD_RDGL_W5",     "2021_ITEM_MIX_V1",      "1160_ANCB_UUXLFPW_N4",
    "2021_RANDOM_OPTION_V1", "2021_ACTIVITY_V1",      "4785_PRSQA_NZDCU_E5",   "2021_SKIN_PIECE_V1",
    "2021_SKIN_CHAR_V1",     "2021_ATT_BONE_DATA_V1", "2021_ATT_BONE_LINK_V1", "8932_FDVNFJB_MHKN_R0",
    "2021_EFFECT_GROUP_V1",  "2021_ANI_CFG_V1",       "2021_ANI_BIN_V1",       "2021_WLD1_V1",
    "2021_WLD2_V1",          "2021_WLD3_V1",          "2021_PIE_V1",           "2021_SERVER_CFG_V1",
    "0300_UJS_HKSHNF_E0"};

// Suffixes for VariantKinds and Kinds2021. The order counts, as the tables of one kind are drawn
// in this sequence.
constexpr std::string_view Variants[] = {"Else", "BuildCh", "BuildChy"};

// Two lowercase digits per byte, padded with a zero, so 10 gives "0a" and a 256-byte key gives 512
// characters. The fixed width lets a reader split the text without separators.
std::string Hex(ByteSpan bytes)
{
    std::string text;
    for (const uint8_t byte : bytes)
        text += fmt::format("{:02x}", byte);
    return text;
}

} // namespace

PackKeys::PackKeys(uint32_t seed)
{
    // The generator's sequence is fixed by the standard, but the way shuffle uses it is not, so
    // the same seed can give other tables with another standard library.
    std::mt19937 random(seed);
    // Begins with each byte at its own place and shuffles again until none is left there. Roughly
    // one shuffle in 2.7 passes, so the loop is short. The lambda is made anew for each check,
    // which puts its position counter i back to 0.
    const auto table = [&](std::string name) {
        Table permutation;
        std::iota(permutation.begin(), permutation.end(), uint8_t{0});
        // No byte may stand for itself, or a wrong table could pass for the right one on short names.
        do
            std::ranges::shuffle(permutation, random);
        while (std::ranges::any_of(permutation, [&, i = 0](uint8_t b) mutable { return b == i++; }));
        _tables.emplace(std::move(name), permutation);
    };
    for (const std::string_view kind : VariantKinds)
        for (const std::string_view variant : Variants)
            table(fmt::format("{}{}", kind, variant));
    for (const std::string_view name : SingleTables)
        table(std::string(name));
    for (const std::string_view name : Legacy)
        table(std::string(name));
    for (const std::string_view kind : Kinds2021)
        for (const std::string_view variant : Variants)
            table(fmt::format("V2021_{}_{}", kind, variant));
    for (const std::string_view name : XorKeys) {
        Bytes key(256);
        // One draw per byte, keeping the low eight bits. Bytes may repeat, unlike in a table,
        // since XOR with any value can be undone.
        std::ranges::generate(key, [&] { return static_cast<uint8_t>(random()); });
        _keys.emplace(std::string(name), std::move(key));
    }
    // Emplace leaves an existing entry alone, so if a name comes twice, the key added first stays.
    for (auto& [name, key] : TextKeySet::Practice().Entries())
        _keys.emplace(std::move(name), std::move(key));
    for (auto& [name, key] : PracticeDigestPatchEntries())
        _keys.emplace(std::move(name), std::move(key));
}

// The reference points into this set, so it must not outlive it. An unknown name throws and does
// not fall back to some other table, so a misspelt name shows up at the lookup.
const PackKeys::Table& PackKeys::GetTable(std::string_view name) const
{
    // The newest attachment-bone build shares the 2021 table of its kind.
    if (name == "AttBoneDataBuildChy")
        name = "V2021_2021_ATT_BONE_DATA_V1_BuildChy";
    const auto found = _tables.find(name);
    if (found == _tables.end())
        throw std::out_of_range(fmt::format("no test table {}", name));
    return found->second;
}

// Gives a view of the stored bytes, not a copy, so the set must outlive it. Unlike GetTable it
// takes names literally, with no alias.
ByteSpan PackKeys::GetKey(std::string_view name) const
{
    const auto found = _keys.find(name);
    if (found == _keys.end())
        throw std::out_of_range(fmt::format("no test key {}", name));
    return found->second;
}

std::string PackKeys::ToJson() const
{
    // Both groups start as empty objects, so a set without tables or keys still writes {} for them
    // and not null.
    nlohmann::json top = {{"tables", nlohmann::json::object()}, {"keys", nlohmann::json::object()}};
    for (const auto& [name, table] : _tables)
        top["tables"][name] = Hex(table);
    for (const auto& [name, key] : _keys)
        top["keys"][name] = Hex(key);
    // The library sorts object members by name, so equal sets give equal text. The 1 puts each
    // entry on its own line, indented by one space per level.
    return top.dump(1);
}

void PackKeys::Write(const Path& file) const
{
    Files::Write(file, AsBytes(ToJson()));
}

// For testing how a reader copes when one entry is absent. The name is removed from tables and
// keys alike, and a name in neither gives a plain copy. Aliases are not followed: to take away the
// table behind "AttBoneDataBuildChy", pass its full 2021 name.
PackKeys PackKeys::Without(std::string_view name) const
{
    PackKeys copy = *this;
    if (const auto table = copy._tables.find(name); table != copy._tables.end())
        copy._tables.erase(table);
    if (const auto key = copy._keys.find(name); key != copy._keys.end())
        copy._keys.erase(key);
    return copy;
}

// Replaces each byte by the table's entry at that value: if table[65] is 7, every 65 is stored as
// 7, wherever it stands. The length stays the same. As a table holds each value once, the step can
// be undone with the inverse table.
Bytes PackKeys::Encipher(const Table& table, ByteSpan plain)
{
    Bytes stored(plain.size());
    std::ranges::transform(plain, stored.begin(), [&](uint8_t b) { return table[b]; });
    return stored;
}

const PackKeys& PackKeys::Standard()
{
    // Built on the first call, which C++ makes safe across threads, and kept until the program
    // ends, so references and views taken from it stay valid throughout a test.
    static const PackKeys keys;
    return keys;
}

} // namespace qel::testbed
