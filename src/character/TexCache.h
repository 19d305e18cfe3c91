#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qel {

class Texture;

/// The textures of characters, map meshes and loot by name, decoded once per process and shared. A name that
/// failed to load is kept as none and not tried again. Keys are compared exactly. Main thread only.
class TexCache {
public:
    /// The cached entry: none when never asked, a null texture for a remembered miss.
    static std::optional<std::shared_ptr<Texture>> Find(std::string_view name);
    static void Store(std::string name, std::shared_ptr<Texture> texture);
    /// The data tree's texture of that name, through the cache; null when missing or undecodable.
    static std::shared_ptr<Texture> Get(std::string_view name);
    /// A decode without the cache: null for an empty name or a file that is missing or undecodable.
    static std::shared_ptr<Texture> LoadTextureOrNull(std::string_view name);
    /// For when the installed data changes.
    static void Reset();

private:
    static std::unordered_map<std::string, std::shared_ptr<Texture>>& Entries();
};

} // namespace qel
