/*
 * Reads a level's minimap descriptor and picture, and converts between world positions and picture
 * coordinates. Load answers from a cache keyed by the level file's name and calls Read on the
 * first request. Read fills the map's origin, extent and texture size, on which the conversions
 * and the view window around a position then rest.
 */
#include "ui/hud/MinimapMap.h"

#include "base/CaseBlindMap.h"
#include "base/Log.h"
#include "base/Text.h"
#include "data/AssetPaths.h"
#include "data/texture/DdsLoader.h"
#include "engine/render/Texture.h"
#include "platform/Files.h"

#include <cmath>

namespace qel {
namespace {

CaseBlindMap<std::shared_ptr<const MinimapMap>>& Cache()
{
    static CaseBlindMap<std::shared_ptr<const MinimapMap>> cache;
    return cache;
}

} // namespace

std::shared_ptr<const MinimapMap> MinimapMap::Load(std::string_view levelFile)
{
    if (levelFile.empty())
        return nullptr;
    auto& cache = Cache();
    const std::string key(levelFile);
    if (auto kept = cache.find(key); kept != cache.end())
        return kept->second;
    // Stays null when Read finds nothing or throws. That null is cached too, so a level without a
    // minimap is not searched for again.
    std::shared_ptr<const MinimapMap> map;
    try {
        map = Read(levelFile);
    } catch (const std::exception& error) {
        Log::Warning("[MINIMAP] {}: {}", levelFile, error.what());
    }
    cache.emplace(key, map);
    return map;
}

// Takes the n numbers after the directive in tokens[0]; further tokens are ignored. For "MAPSIZE_X
// 1000, -500" and n = 2 it gives 1000 and -500. Too few tokens, or one that is not a finite
// number, gives nullopt.
std::optional<std::vector<float>> MinimapMap::Floats(std::span<const std::string_view> tokens, size_t n)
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

std::shared_ptr<const MinimapMap> MinimapMap::Read(std::string_view levelFile)
{
    const Path descriptor = AssetPaths::FindFile(WithExtension(FileName(levelFile), ".mmp"), {AssetPaths::Map()});
    if (descriptor.empty())
        return nullptr;

    std::string pictureName;
    std::optional<std::vector<float>> sizeX, sizeY, textureSize;
    const std::string text = Files::ReadText(descriptor);
    for (std::string_view line : Split(text, "\n")) {
        line = Trim(line);
        if (line.empty() || line.starts_with("//"))
            continue;
        const std::vector<std::string_view> tokens = SplitWords(line, " \t,");
        if (tokens.size() < 2)
            continue;
        const std::string directive = ToUpper(tokens[0]);
        if (directive == "MINIMAPNAME")
            pictureName = tokens[1];
        else if (directive == "MAPSIZE_X")
            sizeX = Floats(tokens, 2);
        else if (directive == "MAPSIZE_Y")
            sizeY = Floats(tokens, 2);
        else if (directive == "TEXTURE_SIZE")
            textureSize = Floats(tokens, 2);
    }
    // TEXTURE_SIZE may be absent: the picture's own size then stands in for it below.
    if (pictureName.empty() || !sizeX || !sizeY)
        return nullptr;

    const Path gui = AssetPaths::Textures() / "Gui";
    const Path picturePath = AssetPaths::FindFile(pictureName, {gui / "Minimap", gui});
    if (picturePath.empty())
        return nullptr;
    std::optional<TextureImage> picture = DdsLoader::Load(picturePath);
    if (!picture)
        return nullptr;

    auto map = std::make_shared<MinimapMap>();
    // The sizes are held at 1 or more because the conversions divide by them.
    map->SizeX = std::max((*sizeX)[0], 1.f);
    map->StartX = (*sizeX)[1];
    map->SizeY = std::max((*sizeY)[0], 1.f);
    map->StartY = (*sizeY)[1];
    map->TexW = std::max(textureSize ? (*textureSize)[0] : static_cast<float>(picture->Pixels.Width), 1.f);
    map->TexH = std::max(textureSize ? (*textureSize)[1] : static_cast<float>(picture->Pixels.Height), 1.f);
    map->Picture = Texture::FromImage(
        picture->Pixels,
        {.Name = picture->Name, .Mipmaps = false, .Filter = TextureFilter::Bilinear, .Wrap = TextureWrap::Clamp});
    return map;
}

// World z grows upwards in the picture, while rows count from the top, hence the two flips. With
// sizes of 1000 and starts of -500, the point (-250, 250) lies a quarter down from the top and
// gives u 0.25, v 0.75.
Vec2 MinimapMap::WorldToUv(float x, float z) const
{
    const float column = (x - StartX) * TexW / SizeX;
    const float row = (SizeY - z + StartY) * TexH / SizeY;
    return {column / TexW, 1 - row / TexH};
}

// The inverse of WorldToUv: with the same numbers, (0.25, 0.75) gives (-250, 250) again.
Vec2 MinimapMap::UvToWorld(float u, float v) const
{
    return {u * SizeX + StartX, (SizeY + StartY) - (1 - v) * SizeY};
}

// A quarter of the smaller side, at least 64 but no more than that side: 1024 gives 256, 200 gives
// 64, and 48 gives 48.
float MinimapMap::ViewPixels() const
{
    const float smaller = std::min(TexW, TexH);
    return std::min(std::max(smaller * 0.25f, 64.f), smaller);
}

// Centred on the position and not held inside the picture, so near an edge it reaches below 0 or
// above 1.
Rect MinimapMap::ViewRect(float x, float z) const
{
    const Vec2 uv = WorldToUv(x, z);
    const float a = ViewPixels();
    return {uv.x - a / TexW / 2, uv.y - a / TexH / 2, a / TexW, a / TexH};
}

// Half the view's width in world units, by the x scale: a SizeX of 2048 over 1024 pixels gives 2 x
// 128 = 256.
float MinimapMap::WorldRange() const
{
    return SizeX / TexW * (ViewPixels() / 2);
}

} // namespace qel
