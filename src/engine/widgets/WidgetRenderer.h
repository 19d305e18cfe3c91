#pragma once

#include "base/Handle.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"

#include <memory>
#include <optional>
#include <unordered_map>

namespace qel {

class Material;
class Mesh;
class RenderSystem;
class Texture;
struct UiAtlasPage;

/// Draws the live canvases over the frame, in their order. Each canvas is a dynamic mesh whose sub-meshes
/// are runs of triangles that share a texture and a mask (a quad's two triangles share their corners), so a screen of
/// kit widgets draws in a call or two; a canvas inside it that draws with it has a mesh of its own, drawn in its
/// place. A canvas's meshes are built again only after a widget below its root canvas has changed, and of those
/// only the inner canvas's where the change lies within one; a frame without changes builds nothing and allocates
/// nothing. The engine owns the one instance.
class WidgetRenderer : public Tracked {
public:
    explicit WidgetRenderer(RenderSystem& render);
    ~WidgetRenderer();

    /// Draw calls that the widgets took in the last frame.
    int LastDrawCalls() const { return _lastDrawCalls; }
    /// How many times the meshes have been built: a build of any of them counts once a frame.
    uint64_t Rebuilds() const { return _rebuilds; }
    /// How many times one canvas's meshes have been built, whole or in part.
    uint64_t CanvasBuilds() const { return _canvasBuilds; }
    /// How many graphics have been built into meshes so far.
    uint64_t GraphicsBuilt() const { return _graphicsBuilt; }
    /// Bytes of atlas pixels sent to the GPU so far: a page goes up whole at first, then only where it changed.
    uint64_t AtlasBytesUploaded() const { return _atlasBytes; }

private:
    struct Batch {
        const void* Texture = nullptr;
        StencilState Stencil;
        int SubMesh = 0;
        uint32_t First = 0, Count = 0;
    };
    /// A run of a canvas's graphics that draws as one mesh: those of the draw root itself between two canvases
    /// inside it, or all of one such canvas.
    struct Piece {
        /// The canvas inside, when it is one.
        bool IsInner = false;
        Handle<Canvas> Inner;
        /// The inner canvas's subtree revision and change stamp when it was built, and what held where it stands.
        uint64_t Revision = 0, Stamp = 0;
        WidgetContext Context;
        std::vector<RectTransform*> Masks;
        /// Where the inner canvas's box stood: its subtree is laid out from it.
        glm::mat3 ToScreen{1};
        Rect Box;
        std::shared_ptr<Mesh> Shape;
        std::vector<Batch> Batches;
        /// The raw images' textures that it draws.
        std::vector<std::shared_ptr<Texture>> RawTextures;
    };
    struct CanvasMesh {
        Handle<Canvas> Owner;
        /// What it was built from: its root canvas's subtree revision and change stamp, less the inner canvases'.
        uint64_t Revision = 0, Stamp = 0;
        std::vector<Piece> Pieces;
    };
    struct PageTexture {
        std::shared_ptr<Texture> Gpu;
        uint64_t Revision = 0;
        /// Of the context that holds the upload.
        uint32_t Generation = 0;
    };

    void Draw();
    /// Sends the atlas pages' changes since the last frame, before anything draws from them.
    void UploadAtlas();
    /// Everything is built again after a change that no one canvas holds: the screen, the draw order.
    bool NeedsFullRebuild();
    void Rebuild(bool everything);
    /// `reuse`: the inner canvases that have not changed and stand as they stood keep their meshes.
    void BuildCanvas(Canvas& canvas, CanvasMesh& out, bool reuse);
    /// The root's revision and change stamp less those of the inner canvases; none when one of them is gone.
    static std::optional<std::pair<uint64_t, uint64_t>> OwnStamps(Canvas& root, const CanvasMesh& mesh);
    /// Whether an inner canvas's piece can be drawn as it was built, where it stands now.
    static bool Unchanged(const Piece& piece, const Canvas& inner, const WidgetContext& context,
                          const glm::mat3& toScreen, const Rect& box);
    /// The mesh's piece at `index`, made ready for the canvas's own graphics.
    Piece& StartPiece(CanvasMesh& mesh, size_t index);
    /// Clears what a piece was built from; what is emitted next goes to it.
    void BeginPiece(Piece& piece);
    void BuildInner(Canvas& inner, Piece& piece);
    /// Takes the shape of the last shape mask opened, past the first `keep`, back out of the stencil.
    void CloseShapeMask(const WidgetContext& context, size_t keep);
    /// Hands the piece's points and triangles, emitted since it started, to its mesh.
    void FinishPiece(Piece& piece);
    void AddGraphic(Graphic& graphic, const WidgetContext& context, float pixelsPerUnit);
    uint32_t EmitVertex(const UiVertex& vertex);
    void EmitTriangle(const void* texture, const StencilState& stencil, const UiVertex& a, const UiVertex& b,
                      const UiVertex& c);
    /// The graphic's triangles, unclipped; two that share an edge as UiGeometry::Quad makes them share four
    /// corners.
    void EmitUnclipped(const StencilState& stencil);
    /// Adds triangles just emitted to the last batch, or to a new one where the texture or the stencil changes:
    /// runs of triangles that share both become one sub-mesh each.
    void AddToBatch(const void* texture, const StencilState& stencil, uint32_t triangles);
    /// `mask`: for marking a mask's shape in the stencil, where transparent pixels must not count.
    const Material& MaterialFor(const void* texture, bool mask);

    RenderSystem& _render;
    std::vector<CanvasMesh> _canvases;
    std::unordered_map<const void*, std::shared_ptr<Material>> _materials, _maskMaterials;
    std::unordered_map<const UiAtlasPage*, PageTexture> _pages;

    // Scratch space, kept between builds.
    UiGeometry _local;
    std::vector<UiVertex> _clipped, _scratch;
    struct OpenMask {
        std::vector<UiVertex> Vertices;
        std::vector<const void*> Texture;
    };
    std::vector<OpenMask> _openMasks;
    Piece* _building = nullptr;
    std::unordered_map<const void*, std::shared_ptr<Texture>> _rawTextures;
    std::vector<Vec3> _positions;
    std::vector<Vec2> _uvs;
    std::vector<Color32> _colors;
    std::vector<uint32_t> _indices;
    /// Empty: the canvas mesh's triangles go by sub-mesh after its points.
    std::vector<uint32_t> _noIndices;
    std::vector<PixelRect> _atlasAreas;

    uint64_t _layoutStamp = 0, _lookStamp = 0;
    Vec2 _screen{};
    uint64_t _rebuilds = 0, _canvasBuilds = 0, _graphicsBuilt = 0, _atlasBytes = 0;
    int _lastDrawCalls = 0;
};

} // namespace qel
