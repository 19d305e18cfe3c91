/*
 * Reads a level's minimap picture and converts between world points and places on it. Load answers
 * from a process-wide cache and calls Read on a miss; Read takes the world rectangle from the
 * descriptor, finds and decodes the picture and fills a new map. The mapping methods then work
 * from those fields alone.
 */
#include "view/hud/MinimapMap.h"

#include "base/CaseBlindMap.h"
#include "base/Log.h"
#include "data/AssetPaths.h"
#include "data/map/MinimapDescriptor.h"
#include "data/texture/DdsLoader.h"
#include "engine/render/Texture.h"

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
    std::shared_ptr<const MinimapMap> map;
    try {
        map = Read(levelFile);
    } catch (const std::exception& error) {
        Log::Warning("[MINIMAP] {}: {}", levelFile, error.what());
    }
    // Reached after a caught exception too, so the null is stored and the same level is neither
    // read nor logged again.
    cache.emplace(key, map);
    return map;
}

std::optional<std::vector<float>> MinimapMap::Floats(std::span<const std::string_view> tokens, size_t n)
{
    return MinimapDescriptor::Floats(tokens, n);
}

std::shared_ptr<const MinimapMap> MinimapMap::Read(std::string_view levelFile)
{
    const std::optional<MinimapDescriptor> descriptor = MinimapDescriptor::Read(levelFile);
    if (!descriptor)
        return nullptr;

    const Path gui = AssetPaths::Textures() / "Gui";
    const Path picturePath = AssetPaths::FindFile(descriptor->Picture, {gui / "Minimap", gui});
    if (picturePath.empty())
        return nullptr;
    std::optional<TextureImage> picture = DdsLoader::Load(picturePath);
    if (!picture)
        return nullptr;

    const std::optional<std::vector<float>>& textureSize = descriptor->TextureSize;
    auto map = std::make_shared<MinimapMap>();
    // The floor of 1 here and below keeps the divisions in the mapping away from zero.
    map->SizeX = std::max(descriptor->SizeX, 1.f);
    map->StartX = descriptor->StartX;
    map->SizeY = std::max(descriptor->SizeY, 1.f);
    map->StartY = descriptor->StartY;
    // A size given by the descriptor wins over the decoded picture's own.
    map->TexW = std::max(textureSize ? (*textureSize)[0] : static_cast<float>(picture->Pixels.Width), 1.f);
    map->TexH = std::max(textureSize ? (*textureSize)[1] : static_cast<float>(picture->Pixels.Height), 1.f);
    map->Picture = Texture::FromImage(
        picture->Pixels,
        {.Name = picture->Name, .Mipmaps = false, .Filter = TextureFilter::Bilinear, .Wrap = TextureWrap::Clamp});
    return map;
}

Vec2 MinimapMap::WorldToUv(float x, float z) const
{
    const float column = (x - StartX) * TexW / SizeX;
    // Rows count down from the top edge: z = StartY gives row TexH and v = 0, z = StartY + SizeY
    // gives row 0 and v = 1.
    const float row = (SizeY - z + StartY) * TexH / SizeY;
    return {column / TexW, 1 - row / TexH};
}

Vec2 MinimapMap::UvToWorld(float u, float v) const
{
    return {u * SizeX + StartX, (SizeY + StartY) - (1 - v) * SizeY};
}

float MinimapMap::ViewPixels() const
{
    const float smaller = std::min(TexW, TexH);
    // A smaller side of 512 gives 128, 200 gives 64 instead of 50, and 40 gives 40.
    return std::min(std::max(smaller * 0.25f, 64.f), smaller);
}

Rect MinimapMap::ViewRect(float x, float z) const
{
    const Vec2 uv = WorldToUv(x, z);
    const float a = ViewPixels();
    return {uv.x - a / TexW / 2, uv.y - a / TexH / 2, a / TexW, a / TexH};
}

float MinimapMap::WorldRange() const
{
    // With SizeX 1000, TexW 512 and a view of 128 pixels this is 1000 / 512 * 64 = 125 units. The
    // scale is taken along x only.
    return SizeX / TexW * (ViewPixels() / 2);
}

} // namespace qel
