/*
 * Keeps decoded textures by name in one process-wide map. Get tries Find first, then
 * LoadTextureOrNull, and stores the outcome even when it is null, so a missing texture is warned
 * about once until Reset. LoadTextureOrNull itself neither reads nor fills the map.
 */
#include "character/TexCache.h"

#include "character/CharacterLines.h"
#include "data/AssetPaths.h"
#include "data/texture/DdsLoader.h"
#include "engine/render/Texture.h"

namespace qel {

std::unordered_map<std::string, std::shared_ptr<Texture>>& TexCache::Entries()
{
    static std::unordered_map<std::string, std::shared_ptr<Texture>> entries;
    return entries;
}

std::optional<std::shared_ptr<Texture>> TexCache::Find(std::string_view name)
{
    const auto found = Entries().find(std::string(name));
    if (found == Entries().end())
        return std::nullopt;
    return found->second;
}

void TexCache::Store(std::string name, std::shared_ptr<Texture> texture)
{
    Entries().insert_or_assign(std::move(name), std::move(texture));
}

std::shared_ptr<Texture> TexCache::Get(std::string_view name)
{
    // Tests the optional, not the pointer inside: a remembered miss returns null here without a
    // new search.
    if (auto cached = Find(name))
        return *cached;
    auto texture = LoadTextureOrNull(name);
    if (!texture)
        CharacterLines::Warning("[CHAR] texture missing: {}", name);
    Store(std::string(name), texture);
    return texture;
}

std::shared_ptr<Texture> TexCache::LoadTextureOrNull(std::string_view name)
{
    if (name.empty())
        return nullptr;
    const Path path = AssetPaths::FindTexture(name);
    if (path.empty())
        return nullptr;
    const auto decoded = DdsLoader::Load(path);
    if (!decoded)
        return nullptr;
    return Texture::FromImage(decoded->Pixels, {.Name = decoded->Name, .Mipmaps = decoded->Mipmaps});
}

void TexCache::Reset()
{
    // Drops only the map's references; a texture still shared elsewhere lives on.
    Entries().clear();
}

} // namespace qel
