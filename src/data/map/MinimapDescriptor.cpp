#include "data/map/MinimapDescriptor.h"

#include "base/CaseBlindMap.h"
#include "base/Log.h"
#include "base/Text.h"
#include "data/AssetPaths.h"
#include "platform/Files.h"

#include <cmath>

namespace qel {

std::shared_ptr<const MinimapDescriptor> MinimapDescriptor::Load(std::string_view levelFile)
{
    if (levelFile.empty())
        return nullptr;
    static CaseBlindMap<std::shared_ptr<const MinimapDescriptor>> cache;
    const std::string key(levelFile);
    if (auto kept = cache.find(key); kept != cache.end())
        return kept->second;
    std::shared_ptr<const MinimapDescriptor> descriptor;
    try {
        if (std::optional<MinimapDescriptor> read = Read(levelFile))
            descriptor = std::make_shared<const MinimapDescriptor>(std::move(*read));
    } catch (const std::exception& error) {
        Log::Warning("[MINIMAP] {}: {}", levelFile, error.what());
    }
    cache.emplace(key, descriptor);
    return descriptor;
}

std::optional<std::vector<float>> MinimapDescriptor::Floats(std::span<const std::string_view> tokens, size_t n)
{
    if (tokens.size() < n + 1)
        return std::nullopt;
    std::vector<float> values;
    for (size_t i = 1; i <= n; ++i) {
        const std::optional<float> value = ParseNumber<float>(tokens[i]);
        if (!value || !std::isfinite(*value))
            return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

std::optional<MinimapDescriptor> MinimapDescriptor::Read(std::string_view levelFile)
{
    const Path file = AssetPaths::FindFile(WithExtension(FileName(levelFile), ".mmp"), {AssetPaths::Map()});
    if (file.empty())
        return std::nullopt;

    MinimapDescriptor descriptor;
    std::optional<std::vector<float>> sizeX, sizeY;
    const std::string text = Files::ReadText(file);
    for (std::string_view line : Split(text, "\n")) {
        line = Trim(line);
        if (line.empty() || line.starts_with("//"))
            continue;
        const std::vector<std::string_view> tokens = SplitWords(line, " \t,");
        if (tokens.size() < 2)
            continue;
        const std::string directive = ToUpper(tokens[0]);
        if (directive == "MINIMAPNAME")
            descriptor.Picture = tokens[1];
        else if (directive == "MAPSIZE_X")
            sizeX = Floats(tokens, 2);
        else if (directive == "MAPSIZE_Y")
            sizeY = Floats(tokens, 2);
        else if (directive == "TEXTURE_SIZE")
            descriptor.TextureSize = Floats(tokens, 2);
    }
    if (descriptor.Picture.empty() || !sizeX || !sizeY)
        return std::nullopt;
    descriptor.SizeX = (*sizeX)[0];
    descriptor.StartX = (*sizeX)[1];
    descriptor.SizeY = (*sizeY)[0];
    descriptor.StartY = (*sizeY)[1];
    return descriptor;
}

} // namespace qel
