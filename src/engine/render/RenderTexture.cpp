/*
 * Pairs a colour texture with a framebuffer and a depth and stencil renderbuffer. Create makes
 * only the texture; the first BindTarget builds the GL objects and stamps them with the device
 * generation, and a bind under another generation builds them anew. ReadPixels goes through
 * BindTarget, so it needs a context too and leaves this target bound.
 */
#include "engine/render/RenderTexture.h"

#include "base/Log.h"
#include "engine/render/GlDevice.h"

#include <GLES3/gl3.h>

namespace qel {

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, std::string name)
{
    auto color =
        Texture::Create(width, height, {.Name = std::move(name), .Mipmaps = false, .Wrap = TextureWrap::Clamp});
    if (!color)
        return nullptr;
    color->Apply(true);
    return std::shared_ptr<RenderTexture>(new RenderTexture(std::move(color)));
}

RenderTexture::~RenderTexture()
{
    // Names from another generation are not this device's, and the same numbers may stand for its
    // live objects, so they are left alone.
    if (!GlDevice::IsAlive() || _generation != GlDevice::Generation())
        return;
    if (_framebuffer) {
        glDeleteFramebuffers(1, &_framebuffer);
        GlDevice::CountObject(GlDevice::Kind::Framebuffer, -1);
        // GL falls back to framebuffer 0 when the bound one is deleted, and may hand the name out
        // again, so remembered bindings no longer hold.
        GlDevice::Current().Invalidate();
    }
    if (_depthStencil) {
        glDeleteRenderbuffers(1, &_depthStencil);
        GlDevice::CountObject(GlDevice::Kind::Renderbuffer, -1);
    }
}

void RenderTexture::BindTarget()
{
    GlDevice& device = GlDevice::Current();
    if (_generation != GlDevice::Generation())
        _framebuffer = _depthStencil = 0;
    if (!_framebuffer) {
        _generation = GlDevice::Generation();
        _color->Bind(GlDevice::UploadUnit);
        glGenFramebuffers(1, &_framebuffer);
        glGenRenderbuffers(1, &_depthStencil);
        GlDevice::CountObject(GlDevice::Kind::Framebuffer, 1);
        GlDevice::CountObject(GlDevice::Kind::Renderbuffer, 1);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, Width(), Height());
        device.BindFramebuffer(_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color->GlName(), 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencil);
        // An incomplete framebuffer keeps its name, so later binds neither rebuild nor report it
        // until the generation changes.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("[GFX] render texture {} is incomplete", _color->Name());
        GlDevice::CheckErrors("render texture");
    }
    device.BindFramebuffer(_framebuffer);
    device.SetViewport(0, 0, Width(), Height());
}

Image RenderTexture::ReadPixels()
{
    BindTarget();
    Image image(Width(), Height());
    // Four bytes a pixel make each row a multiple of four, so GL's default pack alignment adds no
    // padding.
    glReadPixels(0, 0, Width(), Height(), GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
    GlDevice::CheckErrors("render texture read");
    return image;
}

} // namespace qel
