/*
 * Finds the texture for a back-piece and puts it on the piece's materials. The file name is first
 * stripped to a stem, then widened into an ordered list of candidate names. Each candidate goes
 * through the cache, the data tree, the item folders and the packaged files before the next one
 * gets a turn, so a better name in a poor place beats a worse name in a good one. The only state
 * the functions share is the texture cache, which lets ForceBackpackAlbedo ask again for each
 * material.
 */
#include "character/BackpackTextures.h"

#include "base/CaseBlindMap.h"
#include "base/Text.h"
#include "character/CharacterLines.h"
#include "character/TexCache.h"
#include "data/AssetPaths.h"
#include "data/texture/DdsLoader.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"

namespace qel {

namespace {

/// The piece's stem without its sex marks; empty when nothing is left.
std::string StrippedStem(std::string_view file)
{
    // One mark at most comes off each end, in any letter case: "m_w_bag_w.cps" gives "w_bag". The
    // views point into the argument, so the result is copied out at the end.
    std::string_view stem = FileStem(FileName(file));
    if (StartsWithIgnoreCase(stem, "w_") || StartsWithIgnoreCase(stem, "m_"))
        stem.remove_prefix(2);
    if (EndsWithIgnoreCase(stem, "_w") || EndsWithIgnoreCase(stem, "_m"))
        stem.remove_suffix(2);
    return std::string(stem);
}

} // namespace

std::string BackpackTextures::BackpackPngFromPiece(std::string_view pieceFileName)
{
    if (pieceFileName.empty() || FileStem(FileName(pieceFileName)).empty())
        return {};
    return StrippedStem(pieceFileName) + ".png";
}

std::string BackpackTextures::StemPng(std::string_view file)
{
    if (file.empty() || FileStem(FileName(file)).empty())
        return {};
    const std::string stem = StrippedStem(file);
    // The test runs on the stripped stem and keeps its letter case: "M_Backpack_Blue.cps" gives
    // "Backpack_Blue.png", while "w_hat.cps" gives the default.
    return ContainsIgnoreCase(stem, "backpack") ? stem + ".png" : std::string(DefaultTexture);
}

std::vector<std::string> BackpackTextures::BackpackTextureCandidates(std::string_view texName,
                                                                     std::string_view pieceFileName)
{
    std::vector<std::string> names;
    CaseBlindSet seen;
    // The set takes its own copy before the name is moved into the list, so the two steps must
    // stay in this order.
    const auto add = [&](std::string name) {
        if (!name.empty() && seen.insert(name).second)
            names.push_back(std::move(name));
    };
    // With "backpack_red.png" and "w_backpack_red_m.cps" the list is "backpack_red.png",
    // "backpack_red.dds", then the two fixed names; the repeats from the piece name drop out.
    if (!texName.empty()) {
        add(std::string(texName));
        add(std::string(FileStem(texName)) + ".png");
        add(std::string(FileStem(texName)) + ".dds");
    }
    const std::string fromPiece = BackpackPngFromPiece(pieceFileName);
    add(fromPiece);
    if (!fromPiece.empty())
        add(std::string(FileStem(fromPiece)) + ".dds");
    add(std::string(DefaultTexture));
    add(std::string(ForcedTexture));
    return names;
}

std::vector<Path> BackpackTextures::BackpackAbsolutePaths(std::string_view leaf)
{
    if (leaf.empty())
        return {};
    std::vector<Path> paths;
    // The overlay comes first, so its file wins over the data root's. An empty root is skipped
    // because joining to it would give a path relative to the working directory.
    for (const Path& root : {AssetPaths::OverlayRoot(), AssetPaths::Root()}) {
        if (!root.empty())
            paths.push_back(AssetPaths::Join(root / "Textures" / "Item", leaf));
    }
    return paths;
}

std::shared_ptr<Texture> BackpackTextures::LoadFile(const Path& path)
{
    // With the error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return nullptr;
    const auto decoded = DdsLoader::Load(path);
    if (!decoded)
        return nullptr;
    return Texture::FromImage(decoded->Pixels, {.Name = decoded->Name, .Mipmaps = decoded->Mipmaps});
}

std::shared_ptr<Texture> BackpackTextures::LoadPackaged(std::string_view stem)
{
    if (stem.empty())
        return nullptr;
    const Path folder = Folders::Assets() / "Item";
    for (std::string_view extension : {".png", ".dds", ".tga"}) {
        if (auto texture = LoadFile(AssetPaths::Join(folder, std::string(stem) + std::string(extension))))
            return texture;
    }
    return nullptr;
}

std::shared_ptr<Texture> BackpackTextures::LoadBackpackTexture(std::string_view texName, std::string_view pieceFileName)
{
    for (const std::string& candidate : BackpackTextureCandidates(texName, pieceFileName)) {
        // A cache entry that holds null does not end the search; the candidate is looked up again.
        if (auto cached = TexCache::Find(candidate); cached && *cached)
            return *cached;
        auto texture = TexCache::LoadTextureOrNull(candidate);
        // The path list is empty when the data tree already delivered, so the folders are searched
        // only after a miss there.
        for (const Path& path : texture ? std::vector<Path>{} : BackpackAbsolutePaths(FileName(candidate))) {
            texture = LoadFile(path);
            if (texture)
                break;
        }
        if (!texture)
            texture = LoadPackaged(FileStem(candidate));
        if (texture) {
            TexCache::Store(candidate, texture);
            return texture;
        }
    }
    return nullptr;
}

void BackpackTextures::ForceBackpackAlbedo(Renderer* pieceRenderer, std::string_view pieceFileName)
{
    if (!pieceRenderer)
        return;
    std::string name = BackpackPngFromPiece(pieceFileName);
    if (name.empty())
        name = BackpackPngFromPiece(pieceRenderer->Object().Name());
    if (name.empty())
        name = DefaultTexture;
    pieceRenderer->Overrides().Clear();
    bool applied = false;
    for (const auto& material : pieceRenderer->Materials()) {
        if (!material)
            continue;
        // Every material needs its own pointer because it is moved away below. After the first
        // success the cache answers.
        auto texture = LoadBackpackTexture(name, pieceFileName);
        if (!texture)
            continue;
        material->SetMainTexture(std::move(texture));
        material->SetTextureScale("_MainTex", {1, 1});
        material->SetTextureOffset("_MainTex", {0, 0});
        material->SetMainColor(Color::White);
        material->SetFloat("_Cutoff", 0.01f);
        applied = true;
    }
    // A renderer without materials stays silent; the warning means there were entries but none
    // could be textured.
    if (applied)
        pieceRenderer->Overrides().Clear();
    else if (!pieceRenderer->Materials().empty())
        CharacterLines::Warning("[CHAR] ForceBackpackAlbedo failed for {} on {}", name, pieceRenderer->Object().Name());
}

} // namespace qel
