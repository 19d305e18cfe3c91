#include "engine/widgets/WidgetRenderer.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Mask.h"
#include "engine/widgets/RawImageWidget.h"
#include "engine/widgets/Shadow.h"
#include "engine/widgets/TextLabel.h"
#include "engine/widgets/UiAtlas.h"

#include <glm/gtc/matrix_transform.hpp>

namespace qel {
namespace {

Color32 Mix(Color32 a, Color32 b, float t)
{
    const auto channel = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {channel(a.R, b.R), channel(a.G, b.G), channel(a.B, b.B), channel(a.A, b.A)};
}

UiVertex Between(const UiVertex& a, const UiVertex& b, float t)
{
    return {a.Position + (b.Position - a.Position) * t, a.Uv + (b.Uv - a.Uv) * t, Mix(a.Tint, b.Tint, t)};
}

/// Cuts a convex polygon by one edge of a rectangle, in place through a scratch buffer.
template <class Inside, class Cross>
void ClipBy(std::vector<UiVertex>& polygon, std::vector<UiVertex>& scratch, Inside inside, Cross cross)
{
    scratch.clear();
    for (size_t i = 0; i < polygon.size(); ++i) {
        const UiVertex& a = polygon[i];
        const UiVertex& b = polygon[(i + 1) % polygon.size()];
        const bool inA = inside(a.Position), inB = inside(b.Position);
        if (inA)
            scratch.push_back(a);
        if (inA != inB)
            scratch.push_back(Between(a, b, cross(a.Position, b.Position)));
    }
    polygon.swap(scratch);
}

bool SameStencil(const StencilState& a, const StencilState& b)
{
    return a == b;
}

bool SameVertex(const UiVertex& a, const UiVertex& b)
{
    return a.Position == b.Position && a.Uv == b.Uv && a.Tint == b.Tint;
}

} // namespace

WidgetRenderer::WidgetRenderer(RenderSystem& render) : _render(render)
{
    render.OverlayDrawing.Connect(this, &WidgetRenderer::Draw);
}

WidgetRenderer::~WidgetRenderer() = default;

bool WidgetRenderer::NeedsFullRebuild()
{
    const Vec2 screen = Canvas::ScreenSize();
    if (_layoutStamp == RectTransform::LayoutStamp() && _lookStamp == Graphic::LookStamp() && _screen == screen)
        return false;
    _layoutStamp = RectTransform::LayoutStamp();
    _lookStamp = Graphic::LookStamp();
    _screen = screen;
    return true;
}

void WidgetRenderer::Rebuild(bool everything)
{
    const auto& order = Canvas::DrawOrder();
    bool counted = false;
    const bool sameOrder = _canvases.size() == order.size();
    _canvases.resize(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        CanvasMesh& mesh = _canvases[i];
        Canvas& root = order[i]->Root();
        const uint64_t revision = root.Object().Revision(), stamp = root.ChangeStamp();
        if (!everything && sameOrder && mesh.Owner.Get() == order[i] && mesh.Revision == revision &&
            mesh.Stamp == stamp)
            continue;
        counted = true;
        mesh.Owner = order[i];
        mesh.Revision = revision;
        mesh.Stamp = stamp;
        if (!mesh.Shape) {
            mesh.Shape = Mesh::Create("Widgets");
            mesh.Shape->SetIndexFormat(IndexFormat::U32);
            mesh.Shape->MarkDynamic();
        }
        ++_canvasBuilds;
        BuildCanvas(*order[i], mesh);
    }
    if (!counted)
        return;
    ++_rebuilds;
    // Raw images may have changed their textures: the materials of those no longer drawn go.
    _rawTextures.clear();
    for (const CanvasMesh& mesh : _canvases)
        for (const auto& texture : mesh.RawTextures)
            _rawTextures[texture.get()] = texture;
    for (auto* materials : {&_materials, &_maskMaterials}) {
        std::erase_if(*materials, [this](const auto& entry) {
            return !_pages.contains(static_cast<const UiAtlasPage*>(entry.first)) &&
                   !_rawTextures.contains(entry.first);
        });
    }
}

void WidgetRenderer::BuildCanvas(Canvas& canvas, CanvasMesh& out)
{
    _positions.clear();
    _uvs.clear();
    _colors.clear();
    _indices.clear();
    out.Batches.clear();
    _openMasks.clear();
    out.RawTextures.clear();
    _building = &out;
    const float ppu = canvas.ScaleFactor();
    const Canvas::Visitor visit = [this, ppu](Graphic& graphic, const WidgetContext& context) {
        AddGraphic(graphic, context, ppu);
    };
    // After a shape mask's subtree its shape is taken back out of the stencil, so that siblings start clean.
    const Canvas::MaskVisitor leave = [this](SceneObject&, const WidgetContext& context) {
        if (_openMasks.empty())
            return;
        const OpenMask mask = std::move(_openMasks.back());
        _openMasks.pop_back();
        _clipped = mask.Vertices;
        const StencilState undo{.Enabled = true,
                                .Compare = DepthTest::Equal,
                                .Reference = context.ShapeMaskDepth + 1,
                                .OnPass = StencilState::Action::Decrement,
                                .WritesColor = false};
        for (size_t i = 0; i + 2 < _clipped.size(); i += 3)
            EmitTriangle(mask.Texture[i / 3], undo, _clipped[i], _clipped[i + 1], _clipped[i + 2]);
    };
    canvas.WalkGraphics(visit, &leave);

    Mesh& mesh = *out.Shape;
    // The points change places with the mesh's old ones, which are cleared for the next build; the triangles
    // follow, a sub-mesh for each batch.
    _noIndices.clear();
    mesh.Exchange(_positions, _uvs, _colors, _noIndices);
    mesh.SetSubMeshCount(static_cast<int>(out.Batches.size()));
    for (const Batch& batch : out.Batches)
        mesh.SetTriangles(std::span(_indices).subspan(batch.First * 3, batch.Count * 3), batch.SubMesh);
}

uint32_t WidgetRenderer::EmitVertex(const UiVertex& vertex)
{
    _positions.emplace_back(vertex.Position, 0);
    _uvs.push_back(vertex.Uv);
    _colors.push_back(vertex.Tint);
    return static_cast<uint32_t>(_positions.size() - 1);
}

void WidgetRenderer::EmitTriangle(const void* texture, const StencilState& stencil, const UiVertex& a,
                                  const UiVertex& b, const UiVertex& c)
{
    for (const UiVertex* v : {&a, &b, &c})
        _indices.push_back(EmitVertex(*v));
    AddToBatch(texture, stencil, 1);
}

void WidgetRenderer::AddToBatch(const void* texture, const StencilState& stencil, uint32_t triangles)
{
    std::vector<Batch>& batches = _building->Batches;
    if (batches.empty() || batches.back().Texture != texture || !SameStencil(batches.back().Stencil, stencil)) {
        const uint32_t first = batches.empty() ? 0 : batches.back().First + batches.back().Count;
        batches.push_back({texture, stencil, static_cast<int>(batches.size()), first, 0});
    }
    batches.back().Count += triangles;
}

void WidgetRenderer::EmitUnclipped(const StencilState& stencil)
{
    // Room for every vertex of the graphic at once, written in place and cut back to those used: a vertex a
    // time, three appends cost several times the writing.
    const size_t first = _positions.size();
    const size_t room = _local.Vertices.size();
    _positions.resize(first + room);
    _uvs.resize(first + room);
    _colors.resize(first + room);
    // Growing by half at least: reserving the exact size every graphic would copy the list every time.
    if (_indices.capacity() < _indices.size() + room)
        _indices.reserve(std::max(_indices.size() + room, _indices.capacity() * 3 / 2));
    Vec3* const positions = _positions.data();
    Vec2* const uvs = _uvs.data();
    Color32* const colors = _colors.data();
    auto used = static_cast<uint32_t>(first);
    const auto put = [&](const UiVertex& vertex) {
        positions[used] = Vec3(vertex.Position, 0);
        uvs[used] = vertex.Uv;
        colors[used] = vertex.Tint;
        return used++;
    };
    const std::vector<const void*>& textures = _local.Textures;
    for (size_t t = 0; t < textures.size(); ++t) {
        const UiVertex* corners = &_local.Vertices[t * 3];
        if (t + 1 < textures.size() && textures[t + 1] == textures[t] && SameVertex(corners[3], corners[0]) &&
            SameVertex(corners[4], corners[2])) {
            // Two triangles (a, b, c) and (a, c, d) that share their diagonal: four vertices where six would do.
            const uint32_t a = put(corners[0]), b = put(corners[1]), c = put(corners[2]), d = put(corners[5]);
            for (const uint32_t index : {a, b, c, a, c, d})
                _indices.push_back(index);
            AddToBatch(textures[t], stencil, 2);
            ++t;
            continue;
        }
        for (int k = 0; k < 3; ++k)
            _indices.push_back(put(corners[k]));
        AddToBatch(textures[t], stencil, 1);
    }
    _positions.resize(used);
    _uvs.resize(used);
    _colors.resize(used);
}

void WidgetRenderer::AddGraphic(Graphic& graphic, const WidgetContext& context, float pixelsPerUnit)
{
    _local.Clear();
    graphic.Build(_local, pixelsPerUnit);
    graphic.Object().ForEach<Shadow>([&](const Shadow& shadow) {
        if (shadow.IsLive())
            shadow.Apply(_local, 0);
    });
    if (_local.Vertices.empty())
        return;
    if (const auto* raw = dynamic_cast<const RawImageWidget*>(&graphic); raw && raw->GetTexture())
        _building->RawTextures.push_back(raw->GetTexture());

    const glm::mat3 toScreen = graphic.Layout().ToScreen();
    for (UiVertex& vertex : _local.Vertices) {
        vertex.Position = Vec2(toScreen * glm::vec3(vertex.Position, 1));
        if (context.Alpha < 1)
            vertex.Tint.A = static_cast<uint8_t>(std::lround(vertex.Tint.A * context.Alpha));
    }
    // Glyphs lie whole pixels apart; moving the label onto the pixel grid keeps each one sharp.
    const bool upright = toScreen[0][1] == 0 && toScreen[1][0] == 0;
    if (upright && dynamic_cast<const TextLabel*>(&graphic)) {
        const Vec2 first = _local.Vertices.back().Position;
        const Vec2 shift = glm::round(first) - first;
        for (UiVertex& vertex : _local.Vertices)
            vertex.Position += shift;
    }

    StencilState stencil;
    if (context.ShapeMaskDepth > 0)
        stencil = {.Enabled = true, .Compare = DepthTest::Equal, .Reference = context.ShapeMaskDepth};
    if (const ShapeMask* mask = graphic.Object().Get<ShapeMask>(); mask && mask->IsLive()) {
        // The mask's own graphic marks its shape one level deeper, where only what lies below it may draw.
        stencil = {.Enabled = true,
                   .Compare = DepthTest::Equal,
                   .Reference = context.ShapeMaskDepth,
                   .OnPass = StencilState::Action::Increment,
                   .WritesColor = mask->ShowsGraphic()};
        _openMasks.push_back({_local.Vertices, _local.Textures});
    }

    if (!context.Clip) {
        EmitUnclipped(stencil);
        return;
    }
    for (size_t t = 0; t < _local.Textures.size(); ++t) {
        const UiVertex* corners = &_local.Vertices[t * 3];
        const Rect clip = *context.Clip;
        _clipped.assign(corners, corners + 3);
        ClipBy(
            _clipped, _scratch, [&](Vec2 p) { return p.x >= clip.X; },
            [&](Vec2 a, Vec2 b) { return (clip.X - a.x) / (b.x - a.x); });
        ClipBy(
            _clipped, _scratch, [&](Vec2 p) { return p.x <= clip.X + clip.Width; },
            [&](Vec2 a, Vec2 b) { return (clip.X + clip.Width - a.x) / (b.x - a.x); });
        ClipBy(
            _clipped, _scratch, [&](Vec2 p) { return p.y >= clip.Y; },
            [&](Vec2 a, Vec2 b) { return (clip.Y - a.y) / (b.y - a.y); });
        ClipBy(
            _clipped, _scratch, [&](Vec2 p) { return p.y <= clip.Y + clip.Height; },
            [&](Vec2 a, Vec2 b) { return (clip.Y + clip.Height - a.y) / (b.y - a.y); });
        for (size_t i = 1; i + 1 < _clipped.size(); ++i)
            EmitTriangle(_local.Textures[t], stencil, _clipped[0], _clipped[i], _clipped[i + 1]);
    }
}

const Material& WidgetRenderer::MaterialFor(const void* texture, bool mask)
{
    auto& materials = mask ? _maskMaterials : _materials;
    auto found = materials.find(texture);
    if (found != materials.end())
        return *found->second;
    auto material = Material::Create(Shader::Find(mask ? "Engine/WidgetMask" : "Engine/Sprite"), "Widgets");
    // Widgets lie over whatever the cameras drew, whatever its depth.
    material->SetFloat("_ZTest", static_cast<float>(DepthTest::Always));
    material->SetFloat("_ZWrite", 0);
    material->SetFloat("_Cull", 0);
    if (const auto page = _pages.find(static_cast<const UiAtlasPage*>(texture)); page != _pages.end())
        material->SetMainTexture(page->second.Gpu);
    else if (const auto raw = _rawTextures.find(texture); raw != _rawTextures.end())
        material->SetMainTexture(raw->second);
    return *materials.emplace(texture, std::move(material)).first->second;
}

void WidgetRenderer::UploadAtlas()
{
    const UiAtlas& atlas = UiAtlas::Shared();
    for (size_t i = 0; i < atlas.PageCount(); ++i) {
        const UiAtlasPage& page = atlas.Page(i);
        PageTexture& texture = _pages[&page];
        const bool sameContext = texture.Gpu && texture.Generation == GlDevice::Generation();
        if (sameContext && texture.Revision == page.Revision)
            continue;
        const std::span<const Color32> pixels = page.Pixels.Pixels;
        if (!sameContext) {
            // A page's first upload, and its first in a new context, which holds nothing of it, are whole.
            texture.Gpu =
                Texture::FromImage(page.Pixels, {.Name = "Widget atlas", .Mipmaps = false, .Wrap = TextureWrap::Clamp});
            _materials.erase(&page);
            _maskMaterials.erase(&page);
            _atlasBytes += pixels.size_bytes();
        } else if (!page.ChangesSince(texture.Revision, _atlasAreas)) {
            _atlasBytes += texture.Gpu->ApplyArea(pixels, {0, 0, UiAtlasPage::Side, UiAtlasPage::Side});
        } else {
            for (const PixelRect& area : _atlasAreas)
                _atlasBytes += texture.Gpu->ApplyArea(pixels, area);
        }
        texture.Revision = page.Revision;
        texture.Generation = GlDevice::Generation();
    }
}

void WidgetRenderer::Draw()
{
    if (Canvas::DrawOrder().empty())
        return;
    Rebuild(NeedsFullRebuild());

    UploadAtlas();

    GlDevice& device = GlDevice::Current();
    const int before = device.DrawCalls();
    const ViewSetup view{Mat4(1), glm::ortho(0.f, _screen.x, 0.f, _screen.y, -1.f, 1.f), false};
    for (const CanvasMesh& canvas : _canvases) {
        if (!canvas.Owner)
            continue;
        for (const Batch& batch : canvas.Batches) {
            device.Apply(batch.Stencil);
            const bool mask = batch.Stencil.OnPass != StencilState::Action::Keep;
            _render.DrawMesh(*canvas.Shape, batch.SubMesh, MaterialFor(batch.Texture, mask), Mat4(1), view);
        }
    }
    device.Apply(StencilState{});
    _lastDrawCalls = device.DrawCalls() - before;
}

} // namespace qel
