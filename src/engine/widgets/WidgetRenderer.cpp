/*
 * Turns the canvases' graphics into meshes and draws them over the finished picture, rebuilding
 * only what changed. Draw first brings the meshes up to date, then uploads the atlas, then issues
 * the batches; materials look up textures that the first two steps registered, so the order
 * matters. A canvas is kept as a row of pieces, its own runs alternating with inner canvases, so
 * that one inner canvas can be built again alone. Builds share the scratch lists and the pointer
 * to the piece under construction, so one piece must be finished before the next is started.
 */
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

// Expects t from 0 to 1, which keeps the rounded result within a byte. The difference is taken as
// int and may be negative: from 200 to 100 at 0.25 gives 175.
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
    // Walks the edges a to b, wrapping from the last vertex to the first. An empty polygon skips
    // the loop, so the remainder by zero is never reached.
    for (size_t i = 0; i < polygon.size(); ++i) {
        const UiVertex& a = polygon[i];
        const UiVertex& b = polygon[(i + 1) % polygon.size()];
        const bool inA = inside(a.Position), inB = inside(b.Position);
        if (inA)
            scratch.push_back(a);
        // The crossing is worked out only when the ends lie on different sides, so the callers'
        // divisions by b - a never divide by zero. Pushing it after a keeps the vertices in their
        // order round the polygon.
        if (inA != inB)
            scratch.push_back(Between(a, b, cross(a.Position, b.Position)));
    }
    polygon.swap(scratch);
}

bool SameStencil(const StencilState& a, const StencilState& b)
{
    return a == b;
}

// Exact comparison without tolerance: corners that differ in position, texture coordinate or tint
// must stay separate vertices.
bool SameVertex(const UiVertex& a, const UiVertex& b)
{
    return a.Position == b.Position && a.Uv == b.Uv && a.Tint == b.Tint;
}

} // namespace

// Compares what an inner piece was built from: its content by revision and stamp, its placement,
// and the alpha, clip and masks it inherits. An input added to the build must be added here too,
// or a stale mesh is reused. Masks are compared with the piece's own copy because BuildCanvas
// empties the one in Context.
bool WidgetRenderer::Unchanged(const Piece& piece, const Canvas& inner, const WidgetContext& context,
                               const glm::mat3& toScreen, const Rect& box)
{
    return piece.IsInner && piece.Inner.Get() == &inner && piece.Revision == inner.Object().Revision() &&
           piece.Stamp == inner.ChangeStamp() && piece.ToScreen == toScreen && piece.Box == box &&
           piece.Context.Alpha == context.Alpha && piece.Context.Clip == context.Clip &&
           piece.Context.ShapeMaskDepth == context.ShapeMaskDepth && std::ranges::equal(piece.Masks, context.Masks);
}

WidgetRenderer::WidgetRenderer(RenderSystem& render) : _render(render)
{
    render.OverlayDrawing.Connect(this, &WidgetRenderer::Draw);
}

WidgetRenderer::~WidgetRenderer() = default;

// Stores the new values as it compares them, so a second call without a further change returns
// false. The stamps are shared by all canvases, hence one layout or look change rebuilds
// everything. Draw also takes its projection from the screen size kept here.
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
    // Must be read before the resize below. It compares only the counts; the loop checks the owner
    // of each slot.
    const bool sameOrder = _canvases.size() == order.size();
    _canvases.resize(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        CanvasMesh& mesh = _canvases[i];
        Canvas& root = order[i]->Root();
        const bool same = !everything && sameOrder && mesh.Owner.Get() == order[i];
        if (const auto own = same ? OwnStamps(root, mesh) : std::nullopt;
            own && own->first == mesh.Revision && own->second == mesh.Stamp) {
            // The change, if any, lies within inner canvases: those are built again alone, where they stand.
            bool built = false;
            for (Piece& piece : mesh.Pieces) {
                Canvas* inner = piece.Inner.Get();
                if (!inner || (piece.Revision == inner->Object().Revision() && piece.Stamp == inner->ChangeStamp()))
                    continue;
                BuildInner(*inner, piece);
                built = true;
            }
            if (!built)
                continue;
        } else {
            mesh.Owner = order[i];
            BuildCanvas(*order[i], mesh, same);
            // Taken after the build, because the new pieces decide which inner canvases are
            // subtracted.
            const auto built = OwnStamps(root, mesh);
            mesh.Revision = built ? built->first : 0;
            mesh.Stamp = built ? built->second : 0;
        }
        counted = true;
        ++_canvasBuilds;
    }
    if (!counted)
        return;
    // From here on something was built, so the set of raw textures may differ. Dropping materials
    // of textures no longer drawn also keeps a new texture at a reused address from finding an old
    // material.
    ++_rebuilds;
    // Raw images may have changed their textures: the materials of those no longer drawn go.
    _rawTextures.clear();
    for (const CanvasMesh& mesh : _canvases)
        for (const Piece& piece : mesh.Pieces)
            for (const auto& texture : piece.RawTextures)
                _rawTextures[texture.get()] = texture;
    for (auto* materials : {&_materials, &_maskMaterials}) {
        std::erase_if(*materials, [this](const auto& entry) {
            return !_pages.contains(static_cast<const UiAtlasPage*>(entry.first)) &&
                   !_rawTextures.contains(entry.first);
        });
    }
}

// Gives the root's revision and stamp less those of its inner canvases, so that a change inside
// one cancels out. With the root at 12 and an inner canvas at 4 the result is 8; after a change
// inside, 13 - 5 is still 8, while a change of the canvas's own gives 9.
std::optional<std::pair<uint64_t, uint64_t>> WidgetRenderer::OwnStamps(Canvas& root, const CanvasMesh& mesh)
{
    // A change inside an inner canvas raises its revision or stamp and the root's alike.
    uint64_t revision = root.Object().Revision(), stamp = root.ChangeStamp();
    for (const Piece& piece : mesh.Pieces) {
        if (!piece.IsInner)
            continue;
        const Canvas* inner = piece.Inner.Get();
        // A destroyed inner canvas can no longer be subtracted; returning nothing sends the whole
        // canvas through BuildCanvas.
        if (!inner)
            return std::nullopt;
        revision -= inner->Object().Revision();
        stamp -= inner->ChangeStamp();
    }
    return std::pair(revision, stamp);
}

// Reuses the mesh already at this index and clears the inner canvas's marks, since the slot may
// have held one in an earlier build. The resize can move pieces, so references to other pieces of
// this canvas do not outlive the call.
WidgetRenderer::Piece& WidgetRenderer::StartPiece(CanvasMesh& mesh, size_t index)
{
    if (mesh.Pieces.size() <= index)
        mesh.Pieces.resize(index + 1);
    Piece& piece = mesh.Pieces[index];
    if (!piece.Shape) {
        piece.Shape = Mesh::Create("Widgets");
        piece.Shape->SetIndexFormat(IndexFormat::U32);
        piece.Shape->MarkDynamic();
    }
    piece.IsInner = false;
    piece.Inner = nullptr;
    BeginPiece(piece);
    return piece;
}

void WidgetRenderer::BeginPiece(Piece& piece)
{
    _positions.clear();
    _uvs.clear();
    _colors.clear();
    _indices.clear();
    piece.Batches.clear();
    piece.RawTextures.clear();
    _building = &piece;
}

void WidgetRenderer::FinishPiece(Piece& piece)
{
    Mesh& mesh = *piece.Shape;
    // The points change places with the mesh's old ones, which are cleared for the next build; the triangles
    // follow, a sub-mesh for each batch.
    _noIndices.clear();
    mesh.Exchange(_positions, _uvs, _colors, _noIndices);
    mesh.SetSubMeshCount(static_cast<int>(piece.Batches.size()));
    // Batches count triangles and the list holds indices, hence the factor of 3: First 2 and Count
    // 3 take indices 6 to 14.
    for (const Batch& batch : piece.Batches)
        mesh.SetTriangles(std::span(_indices).subspan(batch.First * 3, batch.Count * 3), batch.SubMesh);
}

// Pieces come out as own run, inner canvas, own run and so on, with a run at both ends even if it
// is empty: two inner canvases give five pieces. With `reuse`, inner pieces that still match are
// kept and only the canvas's own runs are built again.
void WidgetRenderer::BuildCanvas(Canvas& canvas, CanvasMesh& out, bool reuse)
{
    _openMasks.clear();
    const float ppu = canvas.ScaleFactor();
    const Canvas::Visitor visit = [this, ppu](Graphic& graphic, const WidgetContext& context) {
        AddGraphic(graphic, context, ppu);
    };
    // After a shape mask's subtree its shape is taken back out of the stencil, so that siblings start clean.
    const Canvas::MaskVisitor leave = [this](SceneObject&, const WidgetContext& context) {
        CloseShapeMask(context, 0);
    };
    // An inner canvas ends the run of the canvas's own graphics before it and draws from a mesh of its own.
    size_t pieces = 0;
    const Canvas::CanvasVisitor nested = [&](Canvas& inner, const WidgetContext& context) {
        // Comes before StartPiece, which clears the shared lists and may move the piece that
        // _building points to.
        FinishPiece(*_building);
        const size_t at = pieces++;
        Rect box;
        const glm::mat3 toScreen = inner.Object().Get<RectTransform>()->ToScreen(box);
        if (reuse && at < out.Pieces.size() && Unchanged(out.Pieces[at], inner, context, toScreen, box)) {
            // The inner piece keeps its mesh; only the run that follows it is opened.
            StartPiece(out, pieces++);
            return;
        }
        Piece& piece = StartPiece(out, at);
        piece.IsInner = true;
        piece.Inner = &inner;
        // The inherited state is copied into the piece, which outlives this walk, so that Rebuild
        // can later call BuildInner without walking the outer canvas.
        piece.Masks.assign(context.Masks.begin(), context.Masks.end());
        piece.Context = context;
        piece.Context.Masks = {};
        BuildInner(inner, piece);
        StartPiece(out, pieces++);
    };
    StartPiece(out, pieces++);
    canvas.WalkGraphics(visit, &leave, &nested);
    FinishPiece(*_building);
    // Drops pieces left over from an earlier build that had more inner canvases.
    out.Pieces.resize(pieces);
}

// Draws the latest mask's triangles again to lower the stencil from depth + 1 to depth, without
// colour. `context` must carry the depth at which the mask itself was marked: a mask at depth 0
// raised 0 to 1, and this turns 1 back into 0. Masks up to `keep` stay open.
void WidgetRenderer::CloseShapeMask(const WidgetContext& context, size_t keep)
{
    if (_openMasks.size() <= keep)
        return;
    const OpenMask mask = std::move(_openMasks.back());
    _openMasks.pop_back();
    // These vertices were saved before clipping, but the stencil test passes only where the mask
    // really left its mark, so the extra area changes nothing.
    _clipped = mask.Vertices;
    const StencilState undo{.Enabled = true,
                            .Compare = DepthTest::Equal,
                            .Reference = context.ShapeMaskDepth + 1,
                            .OnPass = StencilState::Action::Decrement,
                            .WritesColor = false};
    for (size_t i = 0; i + 2 < _clipped.size(); i += 3)
        EmitTriangle(mask.Texture[i / 3], undo, _clipped[i], _clipped[i + 1], _clipped[i + 2]);
}

// Serves both BuildCanvas and the lone rebuild in Rebuild, so it relies only on what the piece
// itself holds.
void WidgetRenderer::BuildInner(Canvas& inner, Piece& piece)
{
    BeginPiece(piece);
    // Read before the walk: a change raised while walking leaves the piece out of date and has it
    // built again at the next check.
    piece.Revision = inner.Object().Revision();
    piece.Stamp = inner.ChangeStamp();
    piece.ToScreen = inner.Object().Get<RectTransform>()->ToScreen(piece.Box);
    // A canvas that is not live or active ends up with an empty piece. Its stamps are recorded all
    // the same, so it is not built again until something changes.
    if (inner.IsLive() && inner.Object().IsActive()) {
        // Shape masks inside it close inside it, so the masks open around it are left as they are.
        const size_t openMasks = _openMasks.size();
        const float ppu = inner.ScaleFactor();
        const Canvas::Visitor visit = [this, ppu](Graphic& graphic, const WidgetContext& context) {
            AddGraphic(graphic, context, ppu);
        };
        const Canvas::MaskVisitor leave = [this, openMasks](SceneObject&, const WidgetContext& context) {
            CloseShapeMask(context, openMasks);
        };
        WidgetContext from = piece.Context;
        from.Masks = piece.Masks;
        // No canvas visitor is passed, so canvases deeper inside get no piece of their own.
        inner.WalkGraphics(visit, &leave, nullptr, from);
    }
    FinishPiece(piece);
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

// Call it once the indices are appended, three for each triangle, since batches cover that list
// end to end. Only the last batch can grow, which preserves the drawing order: textures A, B, A
// make three batches, because the last triangles may have to cover the ones between.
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
    // These pointers hold only until the lists are resized again, so nothing may append to them
    // before the cut at the end. Writing stays within the room made, as no source vertex is put
    // twice.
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
        // Checking that a next triangle exists comes first, as corners 3 to 5 belong to it.
        if (t + 1 < textures.size() && textures[t + 1] == textures[t] && SameVertex(corners[3], corners[0]) &&
            SameVertex(corners[4], corners[2])) {
            // Two triangles (a, b, c) and (a, c, d) that share their diagonal: four vertices where six would do.
            const uint32_t a = put(corners[0]), b = put(corners[1]), c = put(corners[2]), d = put(corners[5]);
            // With 10 vertices already present, a quad adds 10 to 13 and the indices 10, 11, 12,
            // 10, 12, 13.
            for (const uint32_t index : {a, b, c, a, c, d})
                _indices.push_back(index);
            AddToBatch(textures[t], stencil, 2);
            // Steps over the second triangle, which the quad has already drawn.
            ++t;
            continue;
        }
        for (int k = 0; k < 3; ++k)
            _indices.push_back(put(corners[k]));
        AddToBatch(textures[t], stencil, 1);
    }
    // The three lists must stay equally long, because EmitVertex takes the next index from the
    // positions alone.
    _positions.resize(used);
    _uvs.resize(used);
    _colors.resize(used);
}

// Builds one graphic in its own units, moves it to the screen, then chooses its stencil test and
// emits it to the current piece. Shadows come before the transform, so what they do to the
// vertices goes through the same scaling, fading and clipping.
void WidgetRenderer::AddGraphic(Graphic& graphic, const WidgetContext& context, float pixelsPerUnit)
{
    ++_graphicsBuilt;
    _local.Clear();
    graphic.Build(_local, pixelsPerUnit);
    graphic.Object().ForEach<Shadow>([&](const Shadow& shadow) {
        if (shadow.IsLive())
            shadow.Apply(_local, 0);
    });
    if (_local.Vertices.empty())
        return;
    // Batches hold textures as bare pointers; this reference keeps the texture alive as long as
    // the piece draws it.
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
        // One shift for the whole label keeps the spacing of its glyphs: if the reference vertex
        // is at x 10.3, every vertex moves by -0.3.
        const Vec2 shift = glm::round(first) - first;
        for (UiVertex& vertex : _local.Vertices)
            vertex.Position += shift;
    }

    StencilState stencil;
    // Inside masks the stencil holds the number of masks covering a pixel, so equality with the
    // depth means inside all of them.
    if (context.ShapeMaskDepth > 0)
        stencil = {.Enabled = true, .Compare = DepthTest::Equal, .Reference = context.ShapeMaskDepth};
    if (const ShapeMask* mask = graphic.Object().Get<ShapeMask>(); mask && mask->IsLive()) {
        // The mask's own graphic marks its shape one level deeper, where only what lies below it may draw.
        stencil = {.Enabled = true,
                   .Compare = DepthTest::Equal,
                   .Reference = context.ShapeMaskDepth,
                   .OnPass = StencilState::Action::Increment,
                   .WritesColor = mask->ShowsGraphic()};
        // Copied after the move to the screen, as CloseShapeMask replays them once the graphics
        // below have overwritten _local.
        _openMasks.push_back({_local.Vertices, _local.Textures});
    }

    if (!context.Clip) {
        EmitUnclipped(stencil);
        return;
    }
    for (size_t t = 0; t < _local.Textures.size(); ++t) {
        const UiVertex* corners = &_local.Vertices[t * 3];
        const Rect clip = *context.Clip;
        // The triangle passes through four cuts, each working on what the last one left. Each cut
        // adds at most one vertex to a convex polygon, so at most 7 remain. Points on the border
        // count as inside.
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
        // A fan from vertex 0 covers the convex remainder: 5 vertices give 3 triangles, and fewer
        // than 3 give none.
        for (size_t i = 1; i + 1 < _clipped.size(); ++i)
            EmitTriangle(_local.Textures[t], stencil, _clipped[0], _clipped[i], _clipped[i + 1]);
    }
}

// Materials are made on first use and kept by texture, with a separate set for batches that write
// the stencil, which use another shader. Pages and raw textures must be registered before this
// runs, since a cached material is not looked up again.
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
    // The pointer may belong to a page or to a raw texture; the cast only serves to search by
    // address and is not followed.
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
        // Keyed by the page's address, which stays the same because the atlas holds its pages
        // through pointers and never removes one.
        PageTexture& texture = _pages[&page];
        const bool sameContext = texture.Gpu && texture.Generation == GlDevice::Generation();
        if (sameContext && texture.Revision == page.Revision)
            continue;
        const std::span<const Color32> pixels = page.Pixels.Pixels;
        if (!sameContext) {
            // A page's first upload, and its first in a new context, which holds nothing of it, are whole.
            texture.Gpu =
                Texture::FromImage(page.Pixels, {.Name = "Widget atlas", .Mipmaps = false, .Wrap = TextureWrap::Clamp});
            // Materials made earlier still point to the replaced texture; MaterialFor makes new
            // ones when they are next needed.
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

    // Follows the rebuild, so that pictures added to the atlas while graphics were built reach the
    // texture before they are drawn.
    UploadAtlas();

    GlDevice& device = GlDevice::Current();
    const int before = device.DrawCalls();
    // Vertices are already in screen pixels, so the model matrix is the identity and the
    // projection maps the screen with its origin at the bottom left.
    const ViewSetup view{Mat4(1), glm::ortho(0.f, _screen.x, 0.f, _screen.y, -1.f, 1.f), false};
    for (const CanvasMesh& canvas : _canvases) {
        if (!canvas.Owner)
            continue;
        for (const Piece& piece : canvas.Pieces) {
            for (const Batch& batch : piece.Batches) {
                device.Apply(batch.Stencil);
                // A batch that changes the stencil marks or clears a mask shape and needs the mask
                // shader; one that merely tests it draws with the ordinary one.
                const bool mask = batch.Stencil.OnPass != StencilState::Action::Keep;
                _render.DrawMesh(*piece.Shape, batch.SubMesh, MaterialFor(batch.Texture, mask), Mat4(1), view);
            }
        }
    }
    // Puts back the default stencil state, so that the last batch's test does not carry over into
    // later drawing.
    device.Apply(StencilState{});
    _lastDrawCalls = device.DrawCalls() - before;
}

} // namespace qel
