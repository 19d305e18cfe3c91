/*
 * Draws a frame: RenderFrame prepares and clears the screen buffer, runs the live cameras by
 * depth, lets overlays draw and then resolves the samples to the window. For each camera, Collect
 * turns visible renderers into items, Sort orders them and Draw issues them one by one. A pass
 * number marks which programs already have the camera's matrices, and the last program and
 * material are remembered to save uploads. DrawMesh draws a single mesh outside that list. Drawing
 * needs a GL context, and one RenderSystem exists at a time.
 */
#include "engine/render/RenderSystem.h"

#include "base/Log.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

namespace qel {
namespace {

RenderSystem* current = nullptr;
Vec2 screenSize{0};

bool SortsByDistance(int queue)
{
    return queue >= RenderQueue::FirstSorted;
}

// Draws in these queues skip the grouping by shader and material: they go by serial, then by
// sub-mesh.
bool KeepsCreationOrder(int queue)
{
    return queue == RenderQueue::Tiles || queue == RenderQueue::SoftTerrain;
}

} // namespace

namespace RenderSettings {

FogSettings& Fog()
{
    static FogSettings fog;
    return fog;
}

} // namespace RenderSettings

RenderSystem& RenderSystem::Current()
{
    if (!current)
        throw std::logic_error("there is no drawing engine");
    return *current;
}

bool RenderSystem::Exists()
{
    return current != nullptr;
}

Vec2 RenderSystem::ScreenSize()
{
    return screenSize;
}

RenderSystem::RenderSystem()
{
    if (current)
        throw std::logic_error("there is a drawing engine already");
    current = this;
    _items.reserve(1024);
}

RenderSystem::~RenderSystem()
{
    // Once the device is gone its names mean nothing, so only the pointer is cleared. Each
    // deletion takes back one count added in PrepareScreenBuffer.
    if (GlDevice::IsAlive()) {
        const unsigned framebuffers[] = {_msaaFramebuffer, _resolveFramebuffer};
        for (unsigned framebuffer : framebuffers) {
            if (framebuffer) {
                glDeleteFramebuffers(1, &framebuffer);
                GlDevice::CountObject(GlDevice::Kind::Framebuffer, -1);
            }
        }
        const unsigned buffers[] = {_msaaColor, _msaaDepth};
        for (unsigned buffer : buffers) {
            if (buffer) {
                glDeleteRenderbuffers(1, &buffer);
                GlDevice::CountObject(GlDevice::Kind::Renderbuffer, -1);
            }
        }
    }
    current = nullptr;
}

int RenderSystem::LiveGpuObjects() const
{
    return GlDevice::LiveObjects();
}

// Returns early unless the sample count changed or, with multisampling on, the size did. The names
// are generated once, and later calls give them new storage.
void RenderSystem::PrepareScreenBuffer(Vec2 size)
{
    const GlDevice& device = GlDevice::Current();
    const int samples = std::min(QualitySettings::Current().Samples, device.MaxSamples());
    const glm::ivec2 pixels(std::max(1, RoundToInt(size.x)), std::max(1, RoundToInt(size.y)));
    if (samples == _msaaSamples && (samples == 0 || pixels == _msaaSize))
        return;
    _msaaSamples = samples;
    _msaaSize = pixels;
    if (samples == 0)
        return;
    if (!_msaaFramebuffer) {
        glGenFramebuffers(1, &_msaaFramebuffer);
        glGenFramebuffers(1, &_resolveFramebuffer);
        glGenRenderbuffers(1, &_msaaColor);
        glGenRenderbuffers(1, &_msaaDepth);
        GlDevice::CountObject(GlDevice::Kind::Framebuffer, 2);
        GlDevice::CountObject(GlDevice::Kind::Renderbuffer, 2);
    }
    _resolveTexture = Texture::Create(
        pixels.x, pixels.y,
        {.Name = "resolved screen", .Mipmaps = false, .Filter = TextureFilter::Point, .Wrap = TextureWrap::Clamp});
    _resolveTexture->Apply(true);
    _resolveTexture->Bind(GlDevice::UploadUnit);
    GlDevice::Current().BindFramebuffer(_resolveFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _resolveTexture->GlName(), 0);
    glBindRenderbuffer(GL_RENDERBUFFER, _msaaColor);
    // This format has to match the resolve texture's, or the blit in FinishScreen fails.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, pixels.x, pixels.y);
    glBindRenderbuffer(GL_RENDERBUFFER, _msaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, pixels.x, pixels.y);
    GlDevice::Current().BindFramebuffer(_msaaFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _msaaDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("[GFX] no multisampled screen buffer with {} samples", samples);
        // Zero samples make BindScreen choose the window's own framebuffer and FinishScreen return
        // at once, so the frame is still drawn.
        _msaaSamples = 0;
    }
    GlDevice::CheckErrors("screen buffer");
}

// Hides from callers whether samples are in use. The viewport becomes the whole screen; the
// scissor is left alone.
void RenderSystem::BindScreen()
{
    GlDevice& device = GlDevice::Current();
    device.BindFramebuffer(_msaaSamples > 0 ? _msaaFramebuffer : 0);
    device.SetViewport(0, 0, RoundToInt(screenSize.x), RoundToInt(screenSize.y));
}

void RenderSystem::SetScreenSize(Vec2 size)
{
    screenSize = size;
}

void RenderSystem::RenderFrame(Vec2 size)
{
    screenSize = size;
    ++_frameNumber;
    GlDevice& device = GlDevice::Current();
    device.ResetFrameCounters();
    _current = {};
    PrepareScreenBuffer(size);
    BindScreen();
    // A clear obeys the scissor, so a rectangle left by an earlier draw would leave old pixels
    // standing.
    device.SetScissor(std::nullopt);
    device.Apply(StencilState{});
    // Whatever no camera covers stays black rather than last frame's.
    device.Clear(Color::Black, true, true);

    _cameras.clear();
    for (Camera* camera : Camera::Live()) {
        if (camera->IsLive())
            _cameras.push_back(camera);
    }
    // By depth, keeping the order of creation among equals, without the buffer that a stable sort takes.
    for (size_t i = 1; i < _cameras.size(); ++i) {
        // Only a strictly greater depth moves, so depths 1, 0, 0 become 0, 0, 1 with the two zeros
        // in their old order.
        for (size_t j = i; j > 0 && _cameras[j - 1]->Depth > _cameras[j]->Depth; --j)
            std::swap(_cameras[j - 1], _cameras[j]);
    }
    for (Camera* camera : _cameras)
        RenderCamera(*camera);

    // The last camera may have left its own viewport and scissor. Overlays get the whole screen,
    // ahead of the resolve so that they share its samples.
    BindScreen();
    device.SetScissor(std::nullopt);
    OverlayDrawing();
    FinishScreen();
    _current.DrawCalls = device.DrawCalls();
    _current.StateChanges = device.StateChanges();
    _last = _current;
    // ReadScreen takes the window's framebuffer, which holds the picture only once FinishScreen
    // has run. A request is dropped even when saving fails.
    if (_screenshot) {
        SaveScreenshot(*_screenshot);
        _screenshot.reset();
    }
    GlDevice::CheckErrors("frame");
}

void RenderSystem::FinishScreen()
{
    if (_msaaSamples == 0)
        return;
    GlDevice& device = GlDevice::Current();
    // Samples resolve only into a buffer of their own format, which the screen's need not be.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaaFramebuffer);
    // This binding and the one before go past GlDevice, which is why Invalidate() follows before
    // it binds again.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFramebuffer);
    glBlitFramebuffer(0, 0, _msaaSize.x, _msaaSize.y, 0, 0, _msaaSize.x, _msaaSize.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    device.Invalidate();
    // Some screens take no blit at all; a drawn square reaches every one.
    device.BindFramebuffer(0);
    device.SetViewport(0, 0, _msaaSize.x, _msaaSize.y);
    device.Apply(StencilState{});
    if (!_copyMaterial) {
        _copyMaterial = Material::Create(Shader::Find("Engine/Sprite"), "screen copy");
        _copyMaterial->SetFloat("_SrcBlend", 1);
        _copyMaterial->SetFloat("_DstBlend", 0);
        _copyMaterial->SetFloat("_ZTest", 8);
        _copyQuad = Mesh::Create("screen copy");
        const Vec3 corners[] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
        const Vec2 uvs[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const uint32_t triangles[] = {0, 1, 2, 0, 2, 3};
        _copyQuad->SetVertices(corners);
        _copyQuad->SetUvs(uvs);
        _copyQuad->SetTriangles(triangles);
    }
    // Set every frame, since PrepareScreenBuffer makes a new texture when the size changes.
    _copyMaterial->SetMainTexture(_resolveTexture);
    DrawMesh(*_copyQuad, 0, *_copyMaterial, Mat4(1), ViewSetup{});
}

void RenderSystem::RenderCamera(Camera& camera)
{
    GlDevice& device = GlDevice::Current();
    if (camera.Target)
        camera.Target->BindTarget();
    else
        BindScreen();
    const Vec2 target = camera.TargetSize();
    // The viewport is given in fractions: X 0.5 and Width 0.5 on a target 1920 wide start at 960
    // and cover 960.
    const Rect pixels{camera.Viewport.X * target.x, camera.Viewport.Y * target.y, camera.Viewport.Width * target.x,
                      camera.Viewport.Height * target.y};
    device.SetViewport(RoundToInt(pixels.X), RoundToInt(pixels.Y), RoundToInt(pixels.Width), RoundToInt(pixels.Height));
    // The GL viewport does not limit clears, so a camera with part of the target also needs the
    // scissor, or it would wipe its neighbours.
    const bool whole = pixels.X <= 0 && pixels.Y <= 0 && pixels.Width >= target.x && pixels.Height >= target.y;
    device.SetScissor(whole ? std::nullopt : std::optional(pixels));
    device.Apply(StencilState{});
    if (camera.Clear == CameraClear::SolidColor)
        device.Clear(camera.Background, true, true);
    else if (camera.Clear == CameraClear::DepthOnly)
        device.Clear(std::nullopt, true, true);

    const ViewSetup view{.View = camera.ViewMatrix(), .Projection = camera.ProjectionMatrix(), .Fog = camera.Fog};
    Collect(camera, view.Projection * view.View);
    Sort();
    // A new number makes each program take this camera's matrices at its first draw; forgetting
    // the program and material makes the first draw send its material too.
    ++_pass;
    _program = nullptr;
    _material = nullptr;
    for (const uint32_t index : _order)
        Draw(_items[index], view);
    device.SetScissor(std::nullopt);
    if (camera.Target)
        BindScreen();
}

// Adds one item for each usable material of each visible renderer. Items hold plain pointers, so
// what they point to must outlive the camera's draw loop.
void RenderSystem::Collect(const Camera& camera, const Mat4& viewProjection)
{
    _items.clear();
    const Frustum frustum(viewProjection);
    const Vec3 eye = camera.Object().Position();
    const Vec3 forward = camera.Object().Forward();
    for (Renderer* renderer : Renderer::Live()) {
        // The mask has one bit a layer: 5 lets through layers 0 and 2, while 5 >> 1 & 1 is 0.
        // Placement is checked before the world bounds are asked for, so a refused matrix does not
        // reach the culling.
        if (!renderer->IsLive() || !(camera.CullingMask >> renderer->Object().Layer() & 1) ||
            !renderer->CheckPlacement(renderer->Object().WorldMatrix()))
            continue;
        const Bounds bounds = renderer->WorldBounds();
        if (!renderer->Backdrop && !frustum.Sees(bounds)) {
            ++_current.Culled;
            continue;
        }
        DrawSource source;
        if (!renderer->Prepare(camera, source) || !source.DrawnMesh)
            continue;
        ++_current.Drawn;
        const int subMeshes = source.DrawnMesh->SubMeshCount();
        if (subMeshes == 0)
            continue;
        // Measured along the view direction, not straight to the eye: a centre 10 ahead and 5 to
        // the side gives 10, and one behind gives less than 0.
        const float depth = glm::dot(bounds.Center() - eye, forward);
        const auto& materials = renderer->Materials();
        for (size_t i = 0; i < materials.size(); ++i) {
            Material* material = materials[i].get();
            if (!material || !material->GetShader())
                continue;
            // Materials pair with sub-meshes by place. Three materials on two sub-meshes draw 0, 1
            // and 1 again; with fewer materials the remaining sub-meshes are not drawn.
            _items.push_back({.Owner = renderer,
                              .UsedMaterial = material,
                              .UsedShader = material->GetShader().get(),
                              .UsedMesh = source.DrawnMesh,
                              .SubMesh = std::min(static_cast<int>(i), subMeshes - 1),
                              .Queue = renderer->Backdrop ? RenderQueue::Background - 1 : material->GetRenderQueue(),
                              .Depth = depth,
                              .Order = renderer->SortingOrder,
                              .Serial = renderer->Serial(),
                              .Source = source});
        }
    }
}

void RenderSystem::Sort()
{
    _order.resize(_items.size());
    for (size_t i = 0; i < _order.size(); ++i)
        _order[i] = static_cast<uint32_t>(i);
    std::ranges::sort(_order, [this](uint32_t left, uint32_t right) {
        const Item& a = _items[left];
        const Item& b = _items[right];
        if (a.Queue != b.Queue)
            return a.Queue < b.Queue;
        // Farther goes first, so that nearer draws land on top: depth 10 comes before depth 5.
        if (SortsByDistance(a.Queue) && a.Depth != b.Depth)
            return a.Depth > b.Depth;
        if (!SortsByDistance(a.Queue) && !KeepsCreationOrder(a.Queue)) {
            if (a.Order != b.Order)
                return a.Order < b.Order;
            // Opaque draws go by what they bind, so that state changes only when it must.
            if (a.UsedShader != b.UsedShader)
                return a.UsedShader < b.UsedShader;
            if (a.UsedMaterial != b.UsedMaterial)
                return a.UsedMaterial < b.UsedMaterial;
            if (a.UsedMesh != b.UsedMesh)
                return a.UsedMesh < b.UsedMesh;
        }
        // Creation order settles ties between renderers, which would otherwise be free to swap
        // from frame to frame.
        if (a.Serial != b.Serial)
            return a.Serial < b.Serial;
        return a.SubMesh < b.SubMesh;
    });
}

void RenderSystem::Draw(const Item& item, const ViewSetup& view)
{
    GlDevice& device = GlDevice::Current();
    const bool skinned = item.Source.BoneTexture != 0;
    const ShaderProgram* program = item.UsedShader->Compiled(skinned);
    if (!program || !item.UsedMesh->Bind())
        return;
    // Bind comes before Range, as the offset is a place in the index buffer that Bind has filled
    // and bound.
    const auto [offset, count] = item.UsedMesh->Range(item.SubMesh);
    if (count == 0)
        return;
    device.UseProgram(program->Name);
    RenderState state = item.UsedMaterial->State();
    // Without depth writes a backdrop cannot hide what is drawn after it, and Collect has given it
    // a queue below Background.
    if (item.Owner->Backdrop) {
        state.DepthWrite = false;
        state.Depth = DepthTest::Always;
    }
    if (program->Pass != _pass) {
        program->Pass = _pass;
        // The value below is 0 or 1, so -1 makes the program's first draw in the pass send the fog
        // colour.
        program->FogBlack = -1;
        glUniformMatrix4fv(program->View, 1, GL_FALSE, glm::value_ptr(view.View));
        glUniformMatrix4fv(program->Projection, 1, GL_FALSE, glm::value_ptr(view.Projection));
        const FogSettings& fog = RenderSettings::Fog();
        const bool on = view.Fog && fog.Enabled && item.UsedShader->Fogs();
        // The end is kept past the start: 10 and 10 give 10.001, which leaves the fog a span above
        // 0.
        glUniform3f(program->Fog, fog.Start, std::max(fog.End, fog.Start + 1e-3f), on ? 1.f : 0.f);
    }
    // Adding light must fade to nothing with distance, not to the fog's colour.
    const int black = state.Blends() && state.Dst == BlendFactor::One ? 1 : 0;
    if (program->FogBlack != black) {
        program->FogBlack = black;
        const Color fog = black ? Color::Black : RenderSettings::Fog().Tint;
        glUniform4f(program->FogColor, fog.R, fog.G, fog.B, fog.A);
    }
    glUniformMatrix4fv(program->Model, 1, GL_FALSE, glm::value_ptr(item.Source.Model));
    const MaterialProperties& overrides = item.Owner->Overrides();
    // Uniforms stay in a program between draws. A draw after one with overrides must upload again
    // even with the same material, or it would show the other renderer's values.
    if (program != _program || item.UsedMaterial != _material || _overridden || !overrides.IsEmpty()) {
        UploadMaterial(*program, *item.UsedShader, *item.UsedMaterial, overrides.IsEmpty() ? nullptr : &overrides);
        _program = program;
        _material = item.UsedMaterial;
        _overridden = !overrides.IsEmpty();
    }
    if (skinned) {
        // Unit 0 is kept for the bones; UploadMaterial numbers its textures from 1.
        device.BindTexture(0, item.Source.BoneTexture);
        glUniform1i(program->BoneRowLength, SkinnedMeshRenderer::BonesARow);
    }
    // A mirrored model turns its triangles' winding round, so the front side is swapped with it.
    device.Apply(state, !item.Source.Mirrored);
    device.DrawElements(GL_TRIANGLES, count, item.UsedMesh->HasWideIndices(), offset);
}

// Walks the shader's properties, whose positions also index the program's locations. Overrides
// come first, then the material's own values, then defaults.
void RenderSystem::UploadMaterial(const ShaderProgram& program, const Shader& shader, const Material& material,
                                  const MaterialProperties* overrides)
{
    GlDevice& device = GlDevice::Current();
    ++_current.MaterialChanges;
    const auto& properties = shader.Properties();
    int unit = 1;
    for (size_t p = 0; p < properties.size(); ++p) {
        const ShaderProperty& property = properties[p];
        const PropertyValue* value = overrides ? overrides->Find(property.Name) : nullptr;
        const PropertyValue* own = material.Values().Find(property.Name);
        const int location = program.Properties[p];
        if (property.Type == PropertyType::Texture) {
            const auto* set = value ? std::get_if<std::shared_ptr<Texture>>(&value->Value) : nullptr;
            // An override without a texture falls back to the material's, and white stands in when
            // both have none.
            if (!set || !*set)
                set = own ? std::get_if<std::shared_ptr<Texture>>(&own->Value) : nullptr;
            Texture* texture = set && *set ? set->get() : Texture::White().get();
            // The unit moves on for each texture property, even one the program does not use. No
            // sampler uniform is set here, so samplers must already point at units in this order.
            texture->Bind(unit++);
            const PropertyValue* transform = value ? value : own;
            const Vec4 st = transform ? transform->TextureTransform : Vec4(1, 1, 0, 0);
            if (program.TextureTransforms[p] >= 0)
                glUniform4f(program.TextureTransforms[p], st.x, st.y, st.z, st.w);
            continue;
        }
        if (location < 0)
            continue;
        const PropertyValue* chosen = value ? value : own;
        if (property.Type == PropertyType::Float) {
            const float* number = chosen ? std::get_if<float>(&chosen->Value) : nullptr;
            glUniform1f(location, number ? *number : property.Default.x);
        } else {
            const Vec4* vector = chosen ? std::get_if<Vec4>(&chosen->Value) : nullptr;
            const Vec4 v = vector ? *vector : property.Default;
            glUniform4f(location, v.x, v.y, v.z, v.w);
        }
    }
    (void)device;
}

// Draws at once into whatever framebuffer and viewport are bound, with no culling or sorting. Call
// it outside a camera's draw loop: there, Draw would take the matrices left here for the camera's.
void RenderSystem::DrawMesh(Mesh& mesh, int subMesh, const Material& material, const Mat4& model, const ViewSetup& view,
                            const MaterialProperties* overrides)
{
    if (!material.GetShader())
        return;
    const ShaderProgram* program = material.GetShader()->Compiled(false);
    if (!program || !mesh.Bind())
        return;
    const auto [offset, count] = mesh.Range(subMesh);
    if (count == 0)
        return;
    GlDevice& device = GlDevice::Current();
    device.UseProgram(program->Name);
    ++_pass;
    program->Pass = _pass;
    program->FogBlack = 1;
    glUniformMatrix4fv(program->View, 1, GL_FALSE, glm::value_ptr(view.View));
    glUniformMatrix4fv(program->Projection, 1, GL_FALSE, glm::value_ptr(view.Projection));
    const FogSettings& fog = RenderSettings::Fog();
    glUniform3f(program->Fog, fog.Start, std::max(fog.End, fog.Start + 1e-3f), view.Fog && fog.Enabled ? 1.f : 0.f);
    glUniform4f(program->FogColor, 0, 0, 0, 1);
    glUniformMatrix4fv(program->Model, 1, GL_FALSE, glm::value_ptr(model));
    UploadMaterial(*program, *material.GetShader(), material, overrides);
    // The uniforms now hold this material, so the next Draw must not think its own is still
    // loaded.
    _program = nullptr;
    _material = nullptr;
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    device.Apply(material.State(), !mirrored);
    device.DrawElements(GL_TRIANGLES, count, mesh.HasWideIndices(), offset);
    ++_current.Drawn;
}

Image RenderSystem::ReadScreen()
{
    const glm::ivec2 size(RoundToInt(screenSize.x), RoundToInt(screenSize.y));
    if (size.x <= 0 || size.y <= 0)
        return {};
    GlDevice::Current().BindFramebuffer(0);
    Image image(size.x, size.y);
    // Four bytes a pixel make each row a multiple of 4, GL's default row alignment, so rows follow
    // each other without padding.
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
    GlDevice::CheckErrors("screen read");
    return image;
}

// A standard exception from reading, encoding or writing ends here as a log line and false, so a
// failed write does not stop the frame.
bool RenderSystem::SaveScreenshot(const Path& path)
{
    try {
        Files::Write(path, ImageCodec::EncodePng(ReadScreen()));
        return true;
    } catch (const std::exception& error) {
        Log::Error("[GFX] screenshot {}: {}", path.string(), error.what());
        return false;
    }
}

} // namespace qel
