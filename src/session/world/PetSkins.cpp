/*
 * Finds a character file for a pet by trying sources from the surest to the loosest.
 * ResolvePetSkin asks for the pet's own file, then for the one GuessPetSkin reads out of its name,
 * then for that of a monster with a matching name, and takes the first that AssetPaths can find.
 * The monster records are scanned through a sorted list that is kept between calls.
 */
#include "session/world/PetSkins.h"

#include "base/Text.h"
#include "data/AssetPaths.h"
#include "gamedata/GameData.h"
#include "gamedata/LazyTable.h"

#include <algorithm>
#include <array>
#include <vector>

namespace qel {
namespace {

struct PetGuess {
    // Places a row does not fill stay empty views, which GuessPetSkin skips.
    std::array<std::string_view, 5> Words;
    std::string_view Chf;
};
// The order of the rows matters, since the first word found anywhere in the name wins: "Bearcat"
// gives pet_bear.chf, because the bear row stands before the cat row.
const std::array<PetGuess, 8> PetGuesses{{
    {{"husky", "malamute", "samoyed", "wolfdog", "wolf dog"}, "Pet_001.chf"},
    {{"pixie", "fairy"}, "pet_Fairy.chf"},
    {{"bear"}, "pet_bear.chf"},
    {{"fox"}, "pet_Fox.chf"},
    {{"cat", "persian", "siamese"}, "pet_cat.chf"},
    {{"tiger"}, "Pet_002.chf"},
    {{"leopard", "panther"}, "pet_Leopard.chf"},
    {{"dinosaur", "saurus"}, "pet_Dinosaur.chf"},
}};

bool Exists(std::string_view chf)
{
    return !chf.empty() && !AssetPaths::FindChf(chf).empty();
}

/// The records of the installed monster table in the file's order, put in order once for each load of the data.
const std::vector<const CrowInfo*>& InTableOrder(const CrowTable::Map& crows)
{
    static LazyTable<std::vector<const CrowInfo*>> ordered;
    static const std::vector<const CrowInfo*> none;
    const auto* records = ordered.Get("[DATA] ", "monster order", [&] {
        std::vector<const CrowInfo*> sorted;
        sorted.reserve(crows.size());
        for (const auto& [id, record] : crows)
            sorted.push_back(&record);
        // Sorting by TableIndex keeps the choice between several fitting monsters independent of
        // the map's own order. The list points into the map's records and does not own them.
        std::ranges::sort(sorted, {}, &CrowInfo::TableIndex);
        return sorted;
    });
    return records ? *records : none;
}

} // namespace

std::string_view PetSkins::GuessPetSkin(std::string_view name)
{
    for (const PetGuess& guess : PetGuesses) {
        for (const std::string_view word : guess.Words) {
            if (!word.empty() && ContainsIgnoreCase(name, word))
                return guess.Chf;
        }
    }
    return {};
}

std::string PetSkins::ResolvePetSkin(std::string_view crowSkin, std::string_view displayName)
{
    if (Exists(crowSkin))
        return std::string(crowSkin);
    const std::string_view guess = GuessPetSkin(displayName);
    if (Exists(guess))
        return std::string(guess);
    if (const CrowTable::Map* crows = GameData::Crows(); crows && !displayName.empty()) {
        // In the table's own order: the first record of the file that fits wins.
        for (const CrowInfo* record : InTableOrder(*crows)) {
            if (record->SkinChf.empty() || (record->Kind != CrowKind::Other && record->Kind != CrowKind::Mob))
                continue;
            const std::string name = record->Name();
            // Either name may contain the other: a pet "Baby Wolf" fits a monster "Wolf", and a
            // pet "Wolf" fits "Grey Wolf". A fitting record whose file cannot be found is passed
            // over and the scan goes on.
            if (!name.empty() && (ContainsIgnoreCase(displayName, name) || ContainsIgnoreCase(name, displayName)) &&
                Exists(record->SkinChf))
                return record->SkinChf;
        }
    }
    // No file was found, so the caller gets a name that did not resolve: the pet's own, or the
    // guess when it has none.
    return std::string(crowSkin.empty() ? guess : crowSkin);
}

} // namespace qel
