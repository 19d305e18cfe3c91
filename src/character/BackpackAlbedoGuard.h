#pragma once

#include "base/Handle.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace qel {

class Material;
class Renderer;
class Texture;

/// Keeps a back-piece's texture on its materials after everything else of the frame has run: on each of the
/// first 300 passes, then every 15th, and strips overlay layers every frame. It logs only its first outcome.
class BackpackAlbedoGuard : public Component {
public:
    static constexpr int EagerPasses = 300;
    static constexpr int SlowPeriod = 15;

    explicit BackpackAlbedoGuard(SceneObject& object);

    /// Adds the guard to the renderer's object, or reuses the one there, and applies once with new materials.
    static BackpackAlbedoGuard& Attach(Renderer& r, std::string pieceHint);

    void Apply(bool forceNewMats);
    /// The late step.
    void Guard();
    /// The texture, white, full scale and a low cut-out; nothing without both.
    static void BindTex(Material* m, const std::shared_ptr<Texture>& tex);
    /// A planar projection when the mesh's UVs are missing or do not cover every point.
    void EnsureMeshUVs();
    /// Destroys the overlay layers ("PieceLayer") under the parent and under the guard's own object.
    void StripLayers();
    /// The texture for a hint, decoded once per name per process.
    static std::shared_ptr<Texture> LoadTex(std::string_view hint);

    int Frames() const { return _frames; }

private:
    Handle<Renderer> _renderer;
    std::string _pieceHint;
    int _frames = 0;
    bool _logged = false;
};

} // namespace qel
