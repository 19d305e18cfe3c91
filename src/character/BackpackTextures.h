#pragma once

#include "platform/Folders.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class Renderer;
class Texture;

/// The main texture of back-pieces: a name derived from the piece's file name, a fixed order of candidate names
/// and folders, and a default texture as the last resort. Found textures go into the texture cache under the
/// candidate that found them; misses are not remembered.
class BackpackTextures {
public:
    static constexpr std::string_view DefaultTexture = "mirla_backpack_8bit.png";
    static constexpr std::string_view ForcedTexture = "mirla_backpack_8bit_force.png";

    /// "w_backpack_red_m.cps" gives "backpack_red.png": no folder or extension, no "w_"/"m_" in front, no
    /// "_w"/"_m" behind. Empty for an empty name.
    static std::string BackpackPngFromPiece(std::string_view pieceFileName);
    /// The same stripping, but a stem without "backpack" gives the default texture.
    static std::string StemPng(std::string_view file);
    /// Names to try, in order, without repeats in any letter case.
    static std::vector<std::string> BackpackTextureCandidates(std::string_view texName, std::string_view pieceFileName);
    /// Where one texture file may lie besides the data tree's lookup: the overlay's and the data root's item
    /// texture folders.
    static std::vector<Path> BackpackAbsolutePaths(std::string_view leaf);
    /// The first candidate that loads from the cache, the data tree, the folders above or the app's packaged
    /// item textures; null when none does.
    static std::shared_ptr<Texture> LoadBackpackTexture(std::string_view texName, std::string_view pieceFileName);
    /// The app's packaged item texture of that stem, or null.
    static std::shared_ptr<Texture> LoadPackaged(std::string_view stem);
    /// Decodes a file that exists; null otherwise.
    static std::shared_ptr<Texture> LoadFile(const Path& path);
    /// Puts the back-pack texture on every material of the renderer, white and with a low cut-out.
    static void ForceBackpackAlbedo(Renderer* pieceRenderer, std::string_view pieceFileName);
};

} // namespace qel
