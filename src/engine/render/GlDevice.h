#pragma once

#include "base/Color.h"
#include "base/Geometry.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace qel {

/// Blend factors, numbered as materials store them.
enum class BlendFactor {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};

enum class BlendOp { Add = 0, Subtract = 1, ReverseSubtract = 2, Min = 3, Max = 4 };

/// Depth comparisons, numbered as materials store them.
enum class DepthTest {
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8
};

enum class CullMode { Off = 0, Front = 1, Back = 2 };

/// The fixed-function state of one draw.
struct RenderState {
    BlendFactor Src = BlendFactor::One;
    BlendFactor Dst = BlendFactor::Zero;
    BlendOp Op = BlendOp::Add;
    bool DepthWrite = true;
    DepthTest Depth = DepthTest::LessEqual;
    CullMode Cull = CullMode::Back;
    float OffsetFactor = 0;
    float OffsetUnits = 0;

    bool Blends() const { return !(Src == BlendFactor::One && Dst == BlendFactor::Zero && Op == BlendOp::Add); }
    bool operator==(const RenderState&) const = default;
};

/// What the stencil test does; the widget layer masks with it.
struct StencilState {
    bool Enabled = false;
    /// Passes where (stored & ReadMask) compares to (Reference & ReadMask) by Compare.
    DepthTest Compare = DepthTest::Always;
    int Reference = 0;
    uint8_t ReadMask = 0xFF;
    uint8_t WriteMask = 0xFF;
    /// What a passing fragment does to the stored value.
    enum class Action { Keep, Replace, Increment, Decrement, Zero } OnPass = Action::Keep;
    /// False draws only into the stencil.
    bool WritesColor = true;

    bool operator==(const StencilState&) const = default;
};

/// Everything of the GL context that is state, in one place: it applies only what changes, counts draws and
/// live objects, and turns GL errors into log lines. Main thread only; there is one context at a time.
class GlDevice {
public:
    /// Whether a context is current; GL objects outliving it are dropped without a GL call.
    static bool IsAlive();
    /// Rises with every new context. A GL object made under another is gone: its owner makes it again.
    static uint32_t Generation();
    /// Throws std::logic_error when there is none.
    static GlDevice& Current();

    /// Made by the window once its context is current.
    GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;
    ~GlDevice();

    /// Forgets what it knows of the context's state, so that the next calls set it all again.
    void Invalidate();

    void Apply(const RenderState& state, bool frontClockwise);
    void Apply(const StencilState& state);
    void UseProgram(unsigned program);
    void BindVertexArray(unsigned vertexArray);
    void BindTexture(int unit, unsigned texture);
    /// Binds it on the upload unit and makes that unit active, for calls that change the texture.
    void BindForUpload(unsigned texture);
    void BindFramebuffer(unsigned framebuffer);
    /// In pixels from the bottom left.
    void SetViewport(int x, int y, int width, int height);
    /// None switches clipping off.
    void SetScissor(std::optional<Rect> pixels);
    void Clear(std::optional<Color> color, bool depth, bool stencil);

    void DrawElements(unsigned mode, int count, bool wideIndices, size_t byteOffset);
    void DrawArrays(unsigned mode, int first, int count);

    /// Draw calls since ResetFrameCounters.
    int DrawCalls() const { return _drawCalls; }
    /// Program, texture or vertex array changes since ResetFrameCounters.
    int StateChanges() const { return _stateChanges; }
    void ResetFrameCounters() { _drawCalls = _stateChanges = 0; }

    enum class Kind { Texture, Buffer, VertexArray, Program, Framebuffer, Renderbuffer, Count };
    /// Counts one made (+1) or deleted (-1) GL object.
    static void CountObject(Kind kind, int change);
    static int LiveObjects(Kind kind);
    static int LiveObjects();

    /// Logs and clears what GL has flagged since the last call, with `what` in the line. True when all was well.
    static bool CheckErrors(std::string_view what);

    /// The largest number of samples a multisampled framebuffer can have.
    int MaxSamples() const { return _maxSamples; }
    /// 1 when the driver cannot filter anisotropically.
    float MaxAnisotropy() const { return _maxAnisotropy; }
    int MaxTextureSize() const { return _maxTextureSize; }

    /// The unit that uploads bind to, which no draw uses.
    static constexpr int UploadUnit = 7;

private:
    static constexpr int TextureUnits = 8;

    std::optional<RenderState> _state;
    std::optional<bool> _frontClockwise;
    std::optional<StencilState> _stencil;
    unsigned _program = ~0u;
    unsigned _vertexArray = ~0u;
    unsigned _framebuffer = ~0u;
    int _activeUnit = -1;
    std::array<unsigned, TextureUnits> _textures{};
    std::array<int, 4> _viewport{};
    std::optional<Rect> _scissor;
    bool _scissorKnown = false;
    int _drawCalls = 0;
    int _stateChanges = 0;
    int _maxSamples = 0;
    float _maxAnisotropy = 1;
    int _maxTextureSize = 2048;
};

} // namespace qel
