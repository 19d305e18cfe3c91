#pragma once

#include "base/Image.h"
#include "base/Signal.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "platform/Folders.h"

namespace qel {

/// Where a draw looks from.
struct ViewSetup {
    Mat4 View{1};
    Mat4 Projection{1};
    /// Whether the scene's fog applies.
    bool Fog = false;
};

/// What the last frame cost.
struct FrameStats {
    int DrawCalls = 0;
    /// Program, texture and vertex array changes.
    int StateChanges = 0;
    /// Times that material values were sent.
    int MaterialChanges = 0;
    /// Renderers drawn and those that the cameras did not see.
    int Drawn = 0;
    int Culled = 0;
};

/// Turns the live cameras and renderers into a frame: per camera it culls by layer and view, sorts by queue
/// (opaque by state, the two terrain queues in creation order, from 2950 on far to near) and draws. Then it
/// raises OverlayDrawing for whatever draws over the screen. The engine owns the one instance.
class RenderSystem {
public:
    /// Throws std::logic_error when there is none.
    static RenderSystem& Current();
    static bool Exists();
    /// The screen's size in pixels as of the last frame; (0, 0) with no drawing engine.
    static Vec2 ScreenSize();

    RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;
    ~RenderSystem();

    /// The engine tells it at start and before each frame.
    void SetScreenSize(Vec2 size);
    /// Every enabled camera by depth, then the overlay; leaves the frame on the screen's back buffer.
    void RenderFrame(Vec2 screenSize);
    /// One camera into its target.
    void RenderCamera(Camera& camera);
    /// One sub-mesh at once, for overlays. Needs a bound target and viewport.
    void DrawMesh(Mesh& mesh, int subMesh, const Material& material, const Mat4& model, const ViewSetup& view,
                  const MaterialProperties* overrides = nullptr);
    /// Binds the screen as the target of drawing, over its whole size.
    void BindScreen();

    /// Raised after the cameras, with the screen bound; widgets draw here.
    Signal<> OverlayDrawing;

    const FrameStats& LastFrame() const { return _last; }
    /// Rises with each frame drawn.
    uint64_t FrameNumber() const { return _frameNumber; }
    /// Textures, buffers, programs and the like that are alive on the GPU.
    int LiveGpuObjects() const;

    /// The screen as the last frame left it, row 0 at the bottom.
    Image ReadScreen();
    /// Writes the next finished frame to a PNG file.
    void RequestScreenshot(Path path) { _screenshot = std::move(path); }
    /// Writes the screen as it is now; false with a log line when that fails.
    bool SaveScreenshot(const Path& path);

private:
    struct Item {
        Renderer* Owner;
        Material* UsedMaterial;
        Shader* UsedShader;
        Mesh* UsedMesh;
        int SubMesh;
        int Queue;
        float Depth;
        /// The renderer's, copied here so that sorting stays in this array.
        int Order;
        uint64_t Serial;
        DrawSource Source;
    };

    void Collect(const Camera& camera, const Mat4& viewProjection);
    void Sort();
    void Draw(const Item& item, const ViewSetup& view);
    void UploadMaterial(const ShaderProgram& program, const Shader& shader, const Material& material,
                        const MaterialProperties* overrides);
    void PrepareScreenBuffer(Vec2 size);
    void FinishScreen();

    std::vector<Item> _items;
    /// Indices into _items in drawing order; sorting these moves less than sorting the items.
    std::vector<uint32_t> _order;
    std::vector<Camera*> _cameras;
    FrameStats _last;
    FrameStats _current;
    std::optional<Path> _screenshot;
    // Per draw, what is already set.
    const ShaderProgram* _program = nullptr;
    const Material* _material = nullptr;
    bool _overridden = false;
    uint64_t _pass = 0;
    uint64_t _frameNumber = 0;
    // The multisampled screen buffer, when the detail level asks for one.
    unsigned _msaaFramebuffer = 0;
    unsigned _msaaColor = 0;
    unsigned _msaaDepth = 0;
    unsigned _resolveFramebuffer = 0;
    std::shared_ptr<Texture> _resolveTexture;
    std::shared_ptr<Material> _copyMaterial;
    std::shared_ptr<Mesh> _copyQuad;
    int _msaaSamples = 0;
    glm::ivec2 _msaaSize{};
};

} // namespace qel
