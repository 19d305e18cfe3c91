/*
 * Draws small scenes into a 64 x 64 frame and checks the pixels, draw counts, GPU object counts
 * and log lines that come out. The tests share a fixture that holds an engine, and helpers that
 * put coloured squares before the main camera. A typical test makes materials, places squares,
 * calls DrawFrame and reads the returned image, whose row 0 is the bottom. Changes to objects,
 * materials or settings have to come before the DrawFrame whose image is tested.
 */
#include "engine/render/GlDevice.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"
#include "testbed/driver/Frames.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gmock/gmock.h>

namespace qel {
namespace {

using testbed::DrawFrame;
using testbed::Near;

constexpr Color32 Red{255, 0, 0, 255};
constexpr Color32 Green{0, 255, 0, 255};
constexpr Color32 Blue{0, 0, 255, 255};
constexpr Color32 Black{0, 0, 0, 255};

/// A 64 x 64 screen, with the main camera at the origin looking along +z onto a black background.
class Drawing : public testing::Test {
protected:
    // The engine is a member, so it is built before this body runs and the main camera is already
    // there to be changed. Fog is reset because one test below turns it on through the same static
    // call.
    Drawing()
    {
        Camera::Main()->Background = Color::Black;
        RenderSettings::Fog() = {};
    }

    /// A square of that size at that distance, drawn with the material.
    SceneObject& Place(std::shared_ptr<Material> material, float distance = 5, float size = 4,
                       std::shared_ptr<Mesh> mesh = testbed::Square())
    {
        // The scale acts on a mesh one unit wide, so the defaults give a square from -2 to 2 at
        // depth 5. The camera's 60 degrees show 5.77 units there, so it covers about 44 pixels,
        // from 10 to 54.
        SceneObject& object = SceneObject::Create("square");
        object.SetLocalPosition({0, 0, distance});
        object.SetLocalScale(Vec3(size));
        object.Add<MeshRenderer>(std::move(mesh), std::vector{std::move(material)});
        return object;
    }

    /// An effect material that replaces what is under it, culling back faces.
    static std::shared_ptr<Material> Opaque(Color color, std::shared_ptr<Texture> texture = nullptr)
    {
        auto material = testbed::FlatMaterial("QEL/Effect", color);
        material->SetFloat("_SrcBlend", 1);
        material->SetFloat("_DstBlend", 0);
        material->SetFloat("_Cull", 2);
        material->SetMainTexture(std::move(texture));
        return material;
    }

    Engine _engine{{.Width = 64, .Height = 64}};
};

/// An F, five by seven, white on clear, so that turning or mirroring it shows.
std::shared_ptr<Texture> LetterF()
{
    static constexpr std::array<std::string_view, 7> rows{"#####", "#....", "#....", "####.",
                                                          "#....", "#....", "#...."};
    Image image(5, 7);
    for (int y = 0; y < 7; ++y) {
        // Image rows count from the bottom while the strings are listed from the top, so string 0,
        // the bar of the letter, goes to image row 6.
        for (int x = 0; x < 5; ++x)
            image.At(x, 6 - y) =
                rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#' ? Color32{255, 255, 255, 255} : Color32{};
    }
    return Texture::FromImage(image, {.Name = "F", .Mipmaps = false, .Filter = TextureFilter::Point});
}

/// The letter as the screen shows it: '#' where the square is lit, '.' where it is not, top row first.
std::vector<std::string> ReadLetter(const Image& frame, Rect pixels)
{
    std::vector<std::string> rows;
    for (int row = 6; row >= 0; --row) {
        std::string line;
        for (int column = 0; column < 5; ++column) {
            // Samples the middle of a cell, so edges that round by a pixel do no harm. If the
            // square starts at 9.8 and is 44.3 wide, column 0 is read at 9.8 + 4.4, pixel 14.
            const int x = FloorToInt(pixels.X + (column + 0.5f) * pixels.Width / 5);
            const int y = FloorToInt(pixels.Y + (row + 0.5f) * pixels.Height / 7);
            line += frame.At(x, y).R > 128 ? '#' : '.';
        }
        rows.push_back(line);
    }
    return rows;
}

TEST_F(Drawing, ALetterIsUprightUnmirroredAndFrontFacing)
{
    SceneObject& square = Place(Opaque(Color::White, LetterF()));
    const Rect onScreen = Rect::Between(Vec2(Camera::Main()->WorldToScreenPoint({-2, -2, 5})),
                                        Vec2(Camera::Main()->WorldToScreenPoint({2, 2, 5})));
    EXPECT_THAT(ReadLetter(DrawFrame(_engine), onScreen),
                testing::ElementsAre("#####", "#....", "#....", "####.", "#....", "#....", "#...."));

    // Seen from behind, the culled square is gone; mirrored, it still faces the camera, the other way round.
    square.SetLocalRotation(Euler(0, 180, 0));
    EXPECT_THAT(ReadLetter(DrawFrame(_engine), onScreen), testing::Each("....."));
    square.SetLocalRotation(NoRotation);
    // A negative x scale reverses the winding of the triangles on screen. The renderer has to
    // allow for that, or culling would drop the square as it did the turned one.
    square.SetLocalScale({-4, 4, 4});
    EXPECT_THAT(ReadLetter(DrawFrame(_engine), onScreen),
                testing::ElementsAre("#####", "....#", "....#", ".####", "....#", "....#", "....#"));
}

TEST_F(Drawing, BlendModesCombineAsTheirFactorsSay)
{
    struct Case {
        int Src, Dst;
        Color Under, Over;
        Color32 Expected;
    };
    // In the first row red is 1 x 0.5 and blue 1 x (1 - 0.5), both 127.5, hence 128. The fourth
    // scales the white below by the new colour, giving 0.5, 0.25 and 1. The last adds 0.25 + 0.5 =
    // 0.75 of red, which is 191.
    const Case cases[] = {
        {5, 10, {0, 0, 1, 1}, {1, 0, 0, 0.5f}, {128, 0, 128, 255}},       // alpha
        {5, 1, {0, 0, 0.5f, 1}, {1, 0, 0, 0.5f}, {128, 0, 128, 255}},     // additive
        {1, 0, {0, 0, 1, 1}, {1, 0, 0, 0.5f}, {255, 0, 0, 255}},          // replacing
        {0, 3, {1, 1, 1, 1}, {0.5f, 0.25f, 1, 1}, {128, 64, 255, 255}},   // multiplying
        {1, 1, {0.25f, 0.25f, 0, 1}, {0.5f, 0, 0, 1}, {191, 64, 0, 255}}, // adding
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.Src, c.Dst));
        auto under = testbed::FlatMaterial("QEL/CharacterUnlit", c.Under);
        auto over = testbed::FlatMaterial("QEL/Effect", c.Over);
        over->SetFloat("_SrcBlend", static_cast<float>(c.Src));
        over->SetFloat("_DstBlend", static_cast<float>(c.Dst));
        SceneObject& a = Place(under, 6);
        SceneObject& b = Place(over, 5);
        Color32 pixel = DrawFrame(_engine).At(32, 32);
        pixel.A = 255; // The screen may keep no alpha.
        EXPECT_TRUE(Near(pixel, c.Expected)) << testing::PrintToString(pixel);
        // Both go before the next case, whose squares stand in the same places and must blend over
        // their own background.
        a.Destroy();
        b.Destroy();
    }
}

TEST_F(Drawing, CharacterMaterialsCutOutBelowTheirCutOff)
{
    Image image(2, 1);
    image.At(0, 0) = {255, 0, 0, 30}; // 0.12: below the default of 0.15
    image.At(1, 0) = {0, 255, 0, 51}; // 0.2
    auto material = testbed::FlatMaterial("QEL/CharacterUnlit", Color::White);
    material->SetMainTexture(Texture::FromImage(image, {.Mipmaps = false, .Filter = TextureFilter::Point}));
    Place(material);
    const Image frame = DrawFrame(_engine);
    // The two texels meet at mid-screen, so pixel 24 falls in the left one and 40 in the right.
    // The left is discarded and shows the background. The right keeps green at 255, not 51,
    // because alpha decides whether a pixel stays and does not blend it.
    EXPECT_EQ(frame.At(24, 32), Black);
    EXPECT_EQ(frame.At(40, 32).G, 255);
    EXPECT_EQ(material->GetFloat("_Cutoff"), 0.15f);
}

TEST_F(Drawing, FogFadesWithDepthAndAddedLightFadesToBlack)
{
    RenderSettings::Fog() = {.Enabled = true, .Tint = {0, 0, 1, 1}, .Start = 4, .End = 8};
    Place(testbed::FlatMaterial("QEL/CharacterUnlit", Color{1, 0, 0, 1}), 6); // halfway
    EXPECT_TRUE(Near(DrawFrame(_engine).At(32, 32), {128, 0, 128, 255}));

    auto added = testbed::FlatMaterial("QEL/Effect", Color{0, 1, 0, 1});
    // What lies under added light already carries the fog. Fading the light to black adds half a
    // green, 128; fading it to the tint would add blue a second time and lift that channel to 255.
    added->SetFloat("_DstBlend", 1);
    Place(added, 6, 1);
    EXPECT_TRUE(Near(DrawFrame(_engine).At(32, 32), {128, 128, 128, 255}));

    Camera::Main()->Fog = false;
    EXPECT_TRUE(Near(DrawFrame(_engine).At(32, 32), {255, 255, 0, 255}));
}

/// An effect material in that queue that replaces what is under it and writes no depth.
std::shared_ptr<Material> Replacing(Color color, int queue)
{
    auto material = testbed::FlatMaterial("QEL/Effect", color);
    material->SetFloat("_SrcBlend", 1);
    material->SetFloat("_DstBlend", 0);
    material->SetRenderQueue(queue);
    return material;
}

TEST_F(Drawing, QueuesDrawOpaqueFirstThenTerrainInCreationOrderThenFarToNear)
{
    // Made near first: drawn far first, so the near one ends on top although depth is not written.
    Place(Replacing(Color{1, 0, 0, 1}, 3000), 5, 2);
    Place(Replacing(Color{0, 1, 0, 1}, 3000), 7, 2);
    // Terrain keeps creation order whatever the depth; the opaque floor behind goes first although made last.
    Place(Replacing(Color{0, 0, 1, 1}, 2445), 6, 6).SetLocalPosition({0, 2, 6});
    // Yellow is nearer than blue, 4 against 6, and made later, yet its lower queue number sends it
    // first. Sorting by depth or by creation would have left yellow on top at pixel (32, 60), so
    // blue there speaks for the queue.
    Place(Replacing(Color{1, 1, 0, 1}, 2440), 4, 6).SetLocalPosition({0, 2.5f, 4});
    // Drawn last, this floor would cover the other squares, which leave no depth to hold it back.
    Place(testbed::FlatMaterial("QEL/CharacterUnlit", Color{1, 1, 1, 1}), 9, 20);

    const Image frame = DrawFrame(_engine);
    EXPECT_EQ(frame.At(32, 32), Red);
    EXPECT_EQ(frame.At(32, 60), Blue); // 2445 after 2440
    EXPECT_EQ(frame.At(2, 2), (Color32{255, 255, 255, 255}));
}

TEST_F(Drawing, TilesInOneQueueDrawInTheOrderTheyWereMadeWhateverTheyBind)
{
    for (const int queue : {2440, 2445}) {
        // The materials are made the other way round, so that only the order of the tiles puts green on top.
        const auto green = Replacing(Color{0, 1, 0, 1}, queue);
        const auto red = Replacing(Color{1, 0, 0, 1}, queue);
        // Both tiles lie at depth 5, so distance cannot settle their order.
        SceneObject& under = Place(red, 5, 4);
        SceneObject& over = Place(green, 5, 4);
        EXPECT_EQ(DrawFrame(_engine).At(32, 32), Green) << queue;
        under.Destroy();
        over.Destroy();
    }
}

TEST_F(Drawing, ALayerAtEqualDepthCoversItsPieceEverywhere)
{
    SceneObject& piece = Place(testbed::FlatMaterial("QEL/CharacterUnlit", Color{1, 0, 0, 1}), 5, 5);
    piece.SetLocalRotation(Euler(55, 30, 0)); // Depth varies across the square.
    auto layer = testbed::FlatMaterial("QEL/Effect", Color{0, 1, 0, 1});
    layer->SetFloat("_SrcBlend", 1);
    layer->SetFloat("_DstBlend", 0);
    // The second material draws the same triangles again. Both passes have to arrive at the same
    // depth for a pixel, though their shaders differ, or red would show in patches where the layer
    // failed the depth test.
    piece.Get<MeshRenderer>()->SetMaterials({piece.Get<MeshRenderer>()->GetMaterial(), layer});

    const Image frame = DrawFrame(_engine);
    int red = 0;
    int green = 0;
    for (const Color32 pixel : frame.Pixels) {
        red += pixel == Red;
        green += pixel == Green;
    }
    EXPECT_EQ(red, 0);
    // A frame with nothing in it has no red either, so the green count proves that the piece was
    // drawn.
    EXPECT_GT(green, 200);
}

TEST_F(Drawing, CullsWhatTheCameraCannotSeeAndCountsDraws)
{
    auto material = testbed::FlatMaterial("QEL/CharacterUnlit", Color::White);
    auto mesh = testbed::Square();
    Place(material, 5, 1, mesh);
    Place(material, -5, 1, mesh); // behind
    Place(material, 5, 1, mesh).SetLocalPosition({50, 0, 5});
    SceneObject& hidden = Place(material, 5, 1, mesh);
    hidden.SetLayer(3);
    Camera::Main()->CullingMask = ~(1u << 3);
    // Bounds set by the caller are believed: these lie out of view, though the square is in it.
    Place(material, 5, 1, mesh).Get<MeshRenderer>()->SetLocalBounds(Bounds::Around({0, 0, -100}, Vec3(1)));
    DrawFrame(_engine);
    // Of five squares one is drawn and three are culled by their bounds: the one behind, the one
    // at x = 50 and the one with false bounds. The square on the masked layer appears in neither
    // count.
    EXPECT_EQ(_engine.GetRenderer().LastFrame().Drawn, 1);
    EXPECT_EQ(_engine.GetRenderer().LastFrame().Culled, 3);
    EXPECT_EQ(_engine.GetRenderer().LastFrame().DrawCalls, 1);
}

TEST_F(Drawing, GpuObjectsGoWithTheirLastUser)
{
    int during = 0;
    {
        // The block ends the test's own hold on mesh, texture and material, leaving the two
        // squares as their users. The count is taken inside, after a frame has been drawn with
        // both.
        auto mesh = testbed::Square();
        auto texture = Texture::Create(4, 4);
        auto material = testbed::FlatMaterial("QEL/CharacterUnlit", Color::White);
        material->SetMainTexture(texture);
        Place(material, 5, 1, mesh);
        Place(material, 5, 1, mesh); // shares all of it
        DrawFrame(_engine);
        during = _engine.GetRenderer().LiveGpuObjects();
    }
    _engine.GetScene().Find("square")->Destroy();
    DrawFrame(_engine);
    EXPECT_EQ(_engine.GetRenderer().LiveGpuObjects(), during);
    _engine.GetScene().Find("square")->Destroy();
    DrawFrame(_engine);
    // The mesh's array and two buffers, and the texture; the program stays with its shader.
    EXPECT_EQ(_engine.GetRenderer().LiveGpuObjects(), during - 4);
}

TEST_F(Drawing, BadInputIsRefusedWithOneLineAndLeavesNoGlError)
{
    testbed::LogCapture log;
    auto mesh = testbed::Square();
    const uint32_t outOfRange[] = {0, 1, 4};
    EXPECT_FALSE(mesh->SetTriangles(outOfRange));
    EXPECT_EQ(mesh->Triangles(0).size(), 6u);
    EXPECT_EQ(Texture::Create(0, 16), nullptr);
    SceneObject& broken = Place(testbed::FlatMaterial("QEL/CharacterUnlit", Color::White), 5, 4, mesh);
    broken.SetLocalPosition({std::nanf(""), 0, 5});
    DrawFrame(_engine);
    DrawFrame(_engine);
    // One line each for the triangles, the texture and the square whose position is not a number.
    // The second frame meets the same square and adds no line.
    EXPECT_EQ(log.Lines().size(), 3u) << fmt::format("{}", fmt::join(log.Lines(), "\n"));
    EXPECT_TRUE(GlDevice::CheckErrors("test"));
}

TEST_F(Drawing, AMeshRebuiltEveryFrameTradesArraysWithItsBuilderAndDrawsEachFrameAsGiven)
{
    auto mesh = Mesh::Create("rebuilt");
    mesh->MarkDynamic();
    Place(Opaque(Color::White), 5, 4, mesh);
    std::vector<Vec3> points;
    std::vector<Vec2> uvs;
    std::vector<Color32> colours;
    std::vector<uint32_t> indices;
    const auto square = [&](float x, Color32 colour) {
        // Taken before the corners are added, so that the indices point at this square's own. For
        // a second square it is 4, and the triangles are 4, 5, 6 and 4, 6, 7.
        const auto first = static_cast<uint32_t>(points.size());
        for (const Vec2 corner : {Vec2{-0.5f, -0.5f}, Vec2{-0.5f, 0.5f}, Vec2{0.5f, 0.5f}, Vec2{0.5f, -0.5f}}) {
            points.push_back({x + corner.x, corner.y, 0});
            uvs.push_back(corner + 0.5f);
            colours.push_back(colour);
        }
        for (const uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(first + k);
    };
    const auto centre = [&] {
        Color32 pixel = DrawFrame(_engine).At(32, 32);
        pixel.A = 255;
        return pixel;
    };

    square(0, Red);
    // Exchange swaps the arrays with those the mesh holds. The mesh was new, so the builder gets
    // empty ones back.
    ASSERT_TRUE(mesh->Exchange(points, uvs, colours, indices));
    EXPECT_EQ(mesh->Vertices().size(), 4u);
    EXPECT_TRUE(points.empty() && uvs.empty() && colours.empty() && indices.empty()); // the new mesh's arrays
    EXPECT_TRUE(Near(centre(), Red));

    // More points than the buffer holds, then fewer: each frame draws what it was given, in its colours, and the
    // builder gets the frame before's arrays back as room.
    points.clear(), uvs.clear(), colours.clear(), indices.clear();
    square(0, Green);
    // Far outside the view, this one doubles the points from 4 to 8 and stretches the bounds to
    // 100 + 0.5.
    square(100, Green);
    ASSERT_TRUE(mesh->Exchange(points, uvs, colours, indices));
    EXPECT_EQ(points.size(), 4u);
    EXPECT_EQ(colours.front(), Red);
    EXPECT_EQ(mesh->GetBounds().Max.x, 100.5f);
    EXPECT_TRUE(Near(centre(), Green));
    // The arrays come back with an earlier frame's contents, so they must be cleared before
    // building, or the old squares would be sent again.
    points.clear(), uvs.clear(), colours.clear(), indices.clear();
    square(0, Blue);
    ASSERT_TRUE(mesh->Exchange(points, uvs, colours, indices));
    EXPECT_EQ(points.size(), 8u);
    EXPECT_EQ(mesh->GetBounds().Max.x, 0.5f);
    EXPECT_TRUE(Near(centre(), Blue));

    // A refusal says so once and moves nothing: the mesh draws its last frame, the builder keeps its arrays.
    struct Case {
        const char* What;
        std::function<void()> Spoil;
    };
    // Each case breaks one thing in a valid square: three colours for four points, index 4 where 3
    // is the last, five indices where three make a triangle. The lambdas change the builder's
    // arrays in place, so they run after the square has been added.
    const Case cases[] = {
        {"a point that is not a number", [&] { points[1].y = std::nanf(""); }},
        {"a colour short", [&] { colours.pop_back(); }},
        {"an index past the points", [&] { indices.back() = 4; }},
        {"an index short of a triangle", [&] { indices.pop_back(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        testbed::LogCapture log;
        points.clear(), uvs.clear(), colours.clear(), indices.clear();
        square(0, Red);
        c.Spoil();
        EXPECT_FALSE(mesh->Exchange(points, uvs, colours, indices));
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(points.size(), 4u);
        // Both sides hold four points, so it is the colour that shows nothing was swapped: the
        // mesh still has the blue of the last accepted call.
        EXPECT_EQ(mesh->Colors().front(), Blue);
        EXPECT_EQ(mesh->Triangles(0).size(), 6u);
        EXPECT_TRUE(Near(centre(), Blue));
    }
    EXPECT_TRUE(GlDevice::CheckErrors("test"));
}

TEST_F(Drawing, CompressedBlocksUploadWhenTheyFitTheirSize)
{
    // One ETC block of a single red, repeated for every 4 x 4 tile of an 8 x 8 texture.
    const std::array<uint8_t, 8> red{0xFF, 0x00, 0x00, 0x00, 0, 0, 0, 0};
    Bytes level0;
    for (int i = 0; i < 4; ++i)
        level0.insert(level0.end(), red.begin(), red.end());
    auto texture = Texture::Create(8, 8, {.Mipmaps = false});
    testbed::LogCapture log;
    // An 8 x 8 texture has four tiles of 8 bytes, 32 in all, so 24 bytes are one block short.
    const ByteSpan tooShort[] = {ByteSpan(level0).first(24)};
    EXPECT_FALSE(texture->UploadCompressed(CompressedFormat::Etc2Rgb, tooShort));
    EXPECT_EQ(log.Count("[GFX]"), 1);
    const ByteSpan levels[] = {level0};
    ASSERT_TRUE(texture->UploadCompressed(CompressedFormat::Etc2Rgb, levels));
    Place(testbed::FlatMaterial("QEL/CharacterUnlit", Color::White), 5, 4)
        .Get<MeshRenderer>()
        ->OwnMaterial()
        ->SetMainTexture(texture);
    EXPECT_TRUE(Near(DrawFrame(_engine).At(32, 32), {255, 2, 2, 255}));
}

TEST_F(Drawing, AnAreaGoesUpAloneOnceTheTextureIsThere)
{
    auto texture = Texture::Create(4, 4, {.Mipmaps = false});
    const std::vector<Color32> pixels(16, Color32{1, 2, 3, 4});
    EXPECT_EQ(texture->ApplyArea(pixels, {0, 0, 1, 1}), 64u); // nothing there yet: all of it goes
    // The result is the number of bytes sent, four to a pixel: 3 x 2 x 4 = 24. An empty area sends
    // none, even at the corner (4, 4).
    EXPECT_EQ(texture->ApplyArea(pixels, {1, 2, 3, 2}), 24u);
    EXPECT_EQ(texture->ApplyArea(pixels, {4, 4, 0, 0}), 0u);
    EXPECT_EQ(texture->Pixels()[2 * 4 + 1], (Color32{1, 2, 3, 4})); // the kept copy follows
    EXPECT_EQ(texture->Pixels()[0], (Color32{1, 2, 3, 4}));
    // Areas are x, y, width and height. 3 + 2 passes the edge at 4 in x or in y, and a negative
    // start or width is refused as well.
    for (const PixelRect area :
         {PixelRect{-1, 0, 2, 2}, PixelRect{3, 0, 2, 1}, PixelRect{0, 3, 1, 2}, PixelRect{0, 0, -1, 1}})
        EXPECT_THROW(texture->ApplyArea(pixels, area), std::invalid_argument);
    // The pixels are the whole picture whatever the area, so 15 fall short of 4 x 4 even when one
    // is to be sent.
    EXPECT_THROW(texture->ApplyArea(std::span(pixels).first(15), {0, 0, 1, 1}), std::invalid_argument);
}

TEST_F(Drawing, TheOverlayDrawsOverTheScreenClippedByScissorAndStencil)
{
    auto mesh = testbed::Square();
    auto material = testbed::FlatMaterial("QEL/Effect", Color{0, 1, 0, 1});
    material->SetFloat("_ZTest", 8);
    // One unit is one pixel, with the origin at the bottom left. The unit square scaled by 64
    // around (32, 32) therefore covers the whole screen.
    const ViewSetup screen{.Projection = glm::orthoLH_NO(0.f, 64.f, 0.f, 64.f, -1.f, 1.f)};
    const Mat4 everywhere = glm::scale(glm::translate(Mat4(1), {32, 32, 0}), {64, 64, 1});
    auto mask = testbed::FlatMaterial("QEL/Effect", Color::White);
    mask->SetFloat("_ZTest", 8);
    _engine.GetRenderer().OverlayDrawing.Connect([&] {
        GlDevice& device = GlDevice::Current();
        // A mask over the left half, then green wherever the mask is, in the lower half only.
        device.Apply(StencilState{
            .Enabled = true, .Reference = 1, .OnPass = StencilState::Action::Replace, .WritesColor = false});
        // Covers x from 0 to 32 at full height. This pass writes 1 to the stencil and no colour,
        // so the white of the mask does not show.
        const Mat4 left = glm::scale(glm::translate(Mat4(1), {16, 32, 0}), {32, 64, 1});
        _engine.GetRenderer().DrawMesh(*mesh, 0, *mask, left, screen);
        // Passes where the stencil holds 1; the write mask of 0 leaves the mask as it is.
        device.Apply(StencilState{.Enabled = true, .Compare = DepthTest::Equal, .Reference = 1, .WriteMask = 0});
        device.SetScissor(Rect{0, 0, 64, 32});
        _engine.GetRenderer().DrawMesh(*mesh, 0, *material, everywhere, screen);
        // Device state outlasts the handler, so scissor and stencil are put back; left on, they
        // would clip what is drawn next.
        device.SetScissor(std::nullopt);
        device.Apply(StencilState{});
    });
    const Image frame = DrawFrame(_engine);
    EXPECT_EQ(frame.At(8, 8), Green);
    EXPECT_EQ(frame.At(56, 8), Black); // outside the mask
    EXPECT_EQ(frame.At(8, 56), Black); // outside the scissor
    EXPECT_TRUE(GlDevice::CheckErrors("overlay"));
}

TEST_F(Drawing, AFrameIsSavedAsAPictureTheRightWayUp)
{
    auto material = testbed::FlatMaterial("QEL/CharacterUnlit", Color::White);
    Image pair(1, 2);
    pair.At(0, 0) = Red;
    pair.At(0, 1) = Green;
    material->SetMainTexture(Texture::FromImage(pair, {.Mipmaps = false, .Filter = TextureFilter::Point}));
    Place(material, 1, 3);
    const testbed::TempFolder folder;
    // This asks for a picture that is taken from the next frame, so it has to come before
    // DrawFrame.
    _engine.GetRenderer().RequestScreenshot(folder.Path() / "frame.png");
    const Image frame = DrawFrame(_engine);
    const auto saved = ImageCodec::Decode(Files::Read(folder.Path() / "frame.png"));
    ASSERT_TRUE(saved);
    // PNG stores the top row first while row 0 is the bottom here. A turn missing on one side,
    // saving or loading, would make red and green change places.
    EXPECT_EQ(saved->At(32, 8), Red);
    EXPECT_EQ(saved->At(32, 56), Green);
    EXPECT_EQ(saved->Pixels.size(), frame.Pixels.size());
}

TEST_F(Drawing, TheLoopKeepsToTheTargetFrameRate)
{
    struct Counter : Component {
        explicit Counter(SceneObject& object) : Component(object)
        {
            // Run does not return until told to quit, so the component ends the loop from inside,
            // on its sixth frame.
            EachFrame(Phase::Logic, [this] {
                if (++Frames == 6)
                    Engine::Current().Quit();
            });
        }
        int Frames = 0;
    };
    SceneObject::Create("counter").Add<Counter>();
    QualitySettings::SetTargetFrameRate(20);
    const auto start = std::chrono::steady_clock::now();
    _engine.Run();
    QualitySettings::SetTargetFrameRate(60);
    // Six frames at 20 a second take 6 x 50 = 300 ms. There is no upper limit, since a busy
    // machine may take longer.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

TEST_F(Drawing, AReloadSuppliesAFreshMainCamera)
{
    Camera* first = Camera::Main();
    ASSERT_TRUE(first);
    // A value other than the default of 60 marks the old camera, whose pointer must not be
    // followed after the reload.
    first->FieldOfView = 30;
    _engine.GetScene().Reload();
    DrawFrame(_engine);
    Camera* fresh = Camera::Main();
    ASSERT_TRUE(fresh);
    // The new camera may well stand where the freed one stood in memory: its settings tell the two apart.
    EXPECT_EQ(fresh->FieldOfView, 60);
    EXPECT_FLOAT_EQ(fresh->Near, 0.3f);
}

} // namespace
} // namespace qel
