/*
 * Turns route files into lists of stops and keeps them by file name. Find looks in the cache and,
 * on a miss, locates, decodes and parses the file; Parse runs the same line reader on text already
 * at hand. Lines are judged one by one, so a line that does not fit costs only itself.
 */
#include "gamedata/BusRoutes.h"

#include "base/CaseBlindMap.h"
#include "base/Log.h"
#include "base/Text.h"
#include "data/AssetPaths.h"
#include "gamedata/GameData.h"
#include "gamedata/LazyTable.h"

namespace qel::BusRoutes {
namespace {

constexpr std::string_view LineKey = "Statin_Info";
constexpr std::string_view Separators = ",\t[]";
constexpr size_t MinPieces = 6;

/// Reads stops into `stops` line by line, so that a failure keeps those read before it.
void ParseInto(std::string_view text, std::vector<Stop>& stops)
{
    for (std::string_view line : Split(text, "\n")) {
        line = Trim(line);
        const size_t equals = line.find('=');
        if (!StartsWithIgnoreCase(line, LineKey) || equals == std::string_view::npos)
            continue;
        std::vector<std::string_view> pieces;
        // Empty pieces are dropped, so the positions below count only pieces with text:
        // `Statin_Info=[3,7,1,250,Town,Gate]` gives Mid 3, Sid 7 and LinkId 250, and the third
        // piece is not used.
        for (const std::string_view piece : Split(line.substr(equals + 1), Separators))
            if (const std::string_view trimmed = Trim(piece); !trimmed.empty())
                pieces.push_back(trimmed);
        if (pieces.size() < MinPieces)
            continue;
        const auto mid = ParseNumber<uint16_t>(pieces[0]);
        const auto sid = ParseNumber<uint16_t>(pieces[1]);
        const auto link = ParseNumber<uint32_t>(pieces[3]);
        if (!mid || !sid || !link || IsHiddenDestination(pieces[4], pieces[5]))
            continue;
        stops.push_back({*mid, *sid, *link, std::string(pieces[4]), std::string(pieces[5])});
    }
}

} // namespace

bool IsHiddenDestination(std::optional<std::string_view> map, std::optional<std::string_view> station)
{
    return (map && ContainsIgnoreCase(*map, "prison")) || (station && ContainsIgnoreCase(*station, "prison"));
}

std::vector<Stop> Parse(std::string_view text)
{
    std::vector<Stop> stops;
    ParseInto(text, stops);
    return stops;
}

const std::vector<Stop>& Find(std::string_view file)
{
    static CaseBlindMap<std::vector<Stop>> cache;
    static uint64_t generation = 0;
    // New data empties the whole cache, so a reference from an earlier call must not be held
    // across a data change.
    if (generation != DataGeneration::Current()) {
        cache.clear();
        generation = DataGeneration::Current();
    }
    if (const auto found = cache.find(file); found != cache.end())
        return found->second;
    std::vector<Stop> stops;
    try {
        Path path = AssetPaths::FindFile(file, {GameData::GlogicDir()});
        if (path.empty())
            path = GameData::GlogicDir() / std::string(file);
        ParseInto(GameData::DecodeTextFile(path), stops);
    } catch (const std::exception& error) {
        Log::Warning("[BUS] {}: {}", file, error.what());
    }
    Log::Info("[BUS] {}: {} stops", file, stops.size());
    // A failed read is cached too, with whatever stops it gave, so the file is not tried again
    // until the data changes.
    return cache.emplace(std::string(file), std::move(stops)).first->second;
}

} // namespace qel::BusRoutes
