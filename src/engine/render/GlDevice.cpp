/*
 * Wraps the OpenGL ES context and remembers what was last set, to skip repeated calls. The
 * constructor registers itself as the one current device, reads the driver's limits and starts
 * with nothing known; after that the Apply, Use, Bind and Set methods compare each request with
 * the remembered state before they call GL. Clear changes write masks itself and therefore forgets
 * the states that they belong to. State changed by GL calls elsewhere goes unnoticed until
 * Invalidate. The generation and the object counts are static, so they can be read without a
 * device.
 */
#include "engine/render/GlDevice.h"

#include "base/Log.h"

#include <GLES3/gl3.h>

// After gl3.h, which it builds on.
#include <GLES2/gl2ext.h>
#include <utility>

namespace qel {
namespace {

GlDevice* current = nullptr;
uint32_t generation = 0;
std::array<int, static_cast<size_t>(GlDevice::Kind::Count)> liveObjects{};

GLenum ToGl(BlendFactor factor)
{
    // Indexed by the enum's number, so the order must match BlendFactor: 5, SrcAlpha, reads
    // GL_SRC_ALPHA. A number beyond the table falls back to GL_ONE.
    static constexpr std::array<GLenum, 11> Table{GL_ZERO,
                                                  GL_ONE,
                                                  GL_DST_COLOR,
                                                  GL_SRC_COLOR,
                                                  GL_ONE_MINUS_DST_COLOR,
                                                  GL_SRC_ALPHA,
                                                  GL_ONE_MINUS_SRC_COLOR,
                                                  GL_DST_ALPHA,
                                                  GL_ONE_MINUS_DST_ALPHA,
                                                  GL_SRC_ALPHA_SATURATE,
                                                  GL_ONE_MINUS_SRC_ALPHA};
    const auto index = static_cast<size_t>(factor);
    return index < Table.size() ? Table[index] : GL_ONE;
}

GLenum ToGl(BlendOp op)
{
    static constexpr std::array<GLenum, 5> Table{GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN,
                                                 GL_MAX};
    const auto index = static_cast<size_t>(op);
    return index < Table.size() ? Table[index] : GL_FUNC_ADD;
}

GLenum ToGl(DepthTest test)
{
    static constexpr std::array<GLenum, 8> Table{GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                                 GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    // DepthTest starts at 1, so Less, which is 2, reads entry 1. A value of 0 becomes -1 and falls
    // back to GL_LEQUAL, as 9 does.
    const int index = static_cast<int>(test) - 1;
    return index >= 0 && index < 8 ? Table[static_cast<size_t>(index)] : GL_LEQUAL;
}

GLenum ToGl(StencilState::Action action)
{
    switch (action) {
    case StencilState::Action::Replace:
        return GL_REPLACE;
    case StencilState::Action::Increment:
        return GL_INCR;
    case StencilState::Action::Decrement:
        return GL_DECR;
    case StencilState::Action::Zero:
        return GL_ZERO;
    case StencilState::Action::Keep:
        break;
    }
    return GL_KEEP;
}

std::string_view ErrorName(GLenum error)
{
    switch (error) {
    case GL_INVALID_ENUM:
        return "invalid enum";
    case GL_INVALID_VALUE:
        return "invalid value";
    case GL_INVALID_OPERATION:
        return "invalid operation";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "invalid framebuffer operation";
    case GL_OUT_OF_MEMORY:
        return "out of memory";
    default:
        return "unknown error";
    }
}

} // namespace

bool GlDevice::IsAlive()
{
    return current != nullptr;
}

uint32_t GlDevice::Generation()
{
    return generation;
}

GlDevice& GlDevice::Current()
{
    if (!current)
        throw std::logic_error("there is no GL context");
    return *current;
}

GlDevice::GlDevice()
{
    if (current)
        throw std::logic_error("there is a GL context already");
    current = this;
    ++generation;
    liveObjects = {}; // Whatever an earlier context held went with it.
    glGetIntegerv(GL_MAX_SAMPLES, &_maxSamples);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &_maxTextureSize);
    // The string may be null, so it is checked before the search. Without the extension the
    // anisotropy stays at 1.
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions && std::string_view(extensions).find("GL_EXT_texture_filter_anisotropic") != std::string_view::npos)
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &_maxAnisotropy);
    // A mesh without colours draws white, one without normals faces the viewer.
    glVertexAttrib4f(1, 0, 0, -1, 0);
    glVertexAttrib4f(3, 1, 1, 1, 1);
    // Rows are packed without padding. GL's default of 4 would expect a 9-byte row, three RGB
    // pixels, to take 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The texture fields start at 0, which would make a first binding of texture 0 look done
    // already; this marks them unknown.
    Invalidate();
    // Needs `current` to be set, as it is above, because CheckErrors asks GL nothing without a
    // device.
    CheckErrors("context set-up");
}

GlDevice::~GlDevice()
{
    // From here on IsAlive is false and Current throws, while the generation keeps its number for
    // the next device to raise.
    current = nullptr;
}

void GlDevice::Invalidate()
{
    _state.reset();
    _frontClockwise.reset();
    _stencil.reset();
    // Unknown cannot be written as 0, since 0 is a real binding: no program, or the default
    // framebuffer.
    _program = _vertexArray = _framebuffer = ~0u;
    _activeUnit = -1;
    _textures.fill(~0u);
    _viewport = {-1, -1, -1, -1};
    _scissorKnown = false;
}

void GlDevice::Apply(const RenderState& state, bool frontClockwise)
{
    // Winding is not part of RenderState, so it has to be compared before the early return;
    // otherwise a mirrored draw with an equal state would keep the old winding.
    if (_frontClockwise != frontClockwise) {
        glFrontFace(frontClockwise ? GL_CW : GL_CCW);
        _frontClockwise = frontClockwise;
    }
    if (_state == state)
        return;
    // After a reset there is nothing to compare with, so `old` only fills the gap and `known`
    // overrides the comparisons.
    const RenderState old = _state.value_or(RenderState{.Cull = CullMode(-1)});
    const bool known = _state.has_value();
    if (!known || old.Blends() != state.Blends())
        state.Blends() ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    if (state.Blends() && (!known || old.Src != state.Src || old.Dst != state.Dst))
        glBlendFunc(ToGl(state.Src), ToGl(state.Dst));
    if (state.Blends() && (!known || old.Op != state.Op))
        glBlendEquation(ToGl(state.Op));
    if (!known || old.DepthWrite != state.DepthWrite)
        glDepthMask(state.DepthWrite ? GL_TRUE : GL_FALSE);
    if (!known || old.Depth != state.Depth) {
        // Always passing still writes depth, which a disabled test would not.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(ToGl(state.Depth));
    }
    if (!known || old.Cull != state.Cull) {
        if (state.Cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(state.Cull == CullMode::Front ? GL_FRONT : GL_BACK);
        }
    }
    if (!known || old.OffsetFactor != state.OffsetFactor || old.OffsetUnits != state.OffsetUnits) {
        const bool offset = state.OffsetFactor != 0 || state.OffsetUnits != 0;
        // Either value alone switches the offset on; both at 0 switch it off.
        offset ? glEnable(GL_POLYGON_OFFSET_FILL) : glDisable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(state.OffsetFactor, state.OffsetUnits);
    }
    _state = state;
}

void GlDevice::Apply(const StencilState& state)
{
    // An empty optional equals no state, so the first call after a reset always goes through.
    if (_stencil == state)
        return;
    if (state.Enabled) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(ToGl(state.Compare), state.Reference, state.ReadMask);
        // The stored value changes only when both the stencil and the depth test pass.
        glStencilOp(GL_KEEP, GL_KEEP, ToGl(state.OnPass));
        glStencilMask(state.WriteMask);
    } else {
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
    }
    const GLboolean color = state.WritesColor ? GL_TRUE : GL_FALSE;
    // Set even with the stencil test off, because the colour mask is remembered as part of this
    // state.
    glColorMask(color, color, color, color);
    _stencil = state;
}

void GlDevice::UseProgram(unsigned program)
{
    // Stores the new program and compares the old one in a single step; only a real change is
    // counted.
    if (std::exchange(_program, program) != program) {
        glUseProgram(program);
        ++_stateChanges;
    }
}

void GlDevice::BindVertexArray(unsigned vertexArray)
{
    if (std::exchange(_vertexArray, vertexArray) != vertexArray) {
        glBindVertexArray(vertexArray);
        ++_stateChanges;
    }
}

void GlDevice::BindTexture(int unit, unsigned texture)
{
    if (unit < 0 || unit >= TextureUnits)
        throw std::out_of_range("texture unit");
    // Leaves the active unit as it was, which is enough for drawing but not for uploading.
    if (std::exchange(_textures[static_cast<size_t>(unit)], texture) == texture)
        return;
    // The unit is made active only when a bind follows, since glBindTexture acts on the active
    // one.
    if (std::exchange(_activeUnit, unit) != unit)
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    ++_stateChanges;
}

void GlDevice::BindForUpload(unsigned texture)
{
    // If the texture is on the upload unit already, BindTexture returns early and unit 0, say, may
    // still be active. The check below then switches units, or the upload would change the texture
    // bound there. After a real bind it does nothing.
    BindTexture(UploadUnit, texture);
    if (std::exchange(_activeUnit, UploadUnit) != UploadUnit)
        glActiveTexture(GL_TEXTURE0 + UploadUnit);
}

void GlDevice::BindFramebuffer(unsigned framebuffer)
{
    if (std::exchange(_framebuffer, framebuffer) != framebuffer)
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void GlDevice::SetViewport(int x, int y, int width, int height)
{
    const std::array<int, 4> viewport{x, y, width, height};
    if (std::exchange(_viewport, viewport) != viewport)
        glViewport(x, y, width, height);
}

void GlDevice::SetScissor(std::optional<Rect> pixels)
{
    // An empty rectangle means that clipping is off, so a separate flag has to say whether the
    // context's setting is known at all.
    if (_scissorKnown && _scissor == pixels)
        return;
    if (pixels) {
        glEnable(GL_SCISSOR_TEST);
        // The corner rounds down and the size up: X 10.4 and width 5.2 become 10 and 6. Negative
        // sizes become 0, as GL rejects them.
        glScissor(FloorToInt(pixels->X), FloorToInt(pixels->Y), std::max(0, CeilToInt(pixels->Width)),
                  std::max(0, CeilToInt(pixels->Height)));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    _scissor = pixels;
    _scissorKnown = true;
}

void GlDevice::Clear(std::optional<Color> color, bool depth, bool stencil)
{
    GLbitfield mask = 0;
    if (color) {
        glClearColor(color->R, color->G, color->B, color->A);
        // glClear obeys the write masks, so a last draw that wrote only stencil would otherwise
        // leave the colours uncleared.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The colour mask belongs to the stencil state, so forgetting that state makes the next
        // Apply set the mask again.
        _stencil.reset();
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // Likewise, a last draw without depth writes would keep the depth buffer from being
        // cleared. Forgetting the render state lets the next Apply restore its own depth mask.
        glDepthMask(GL_TRUE);
        _state.reset();
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (stencil) {
        glStencilMask(0xFF);
        _stencil.reset();
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (mask)
        glClear(mask);
}

void GlDevice::DrawElements(unsigned mode, int count, bool wideIndices, size_t byteOffset)
{
    // The offset counts bytes, not indices: starting at index 100 means 200 with 16-bit indices
    // and 400 with wide ones.
    glDrawElements(mode, count, wideIndices ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(byteOffset)); // NOLINT: GL takes buffer offsets as pointers.
    ++_drawCalls;
}

void GlDevice::DrawArrays(unsigned mode, int first, int count)
{
    glDrawArrays(mode, first, count);
    ++_drawCalls;
}

void GlDevice::CountObject(Kind kind, int change)
{
    // Needs no device, so an owner can still count a deletion after the context is gone.
    // Kind::Count is the array's size and not a valid index.
    liveObjects[static_cast<size_t>(kind)] += change;
}

int GlDevice::LiveObjects(Kind kind)
{
    return liveObjects[static_cast<size_t>(kind)];
}

int GlDevice::LiveObjects()
{
    int total = 0;
    for (int count : liveObjects)
        total += count;
    return total;
}

bool GlDevice::CheckErrors(std::string_view what)
{
    if (!current)
        return true;
    bool clean = true;
    // GL can hold several error flags and each call returns and clears one, so it is asked until
    // none is left.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        // Only the first error is logged; the others are still taken out, so that a later check
        // does not report them under its own name.
        if (clean)
            Log::Error("[GFX] {}: {}", what, ErrorName(error));
        clean = false;
    }
    return clean;
}

} // namespace qel
