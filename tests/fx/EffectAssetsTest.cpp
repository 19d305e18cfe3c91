/*
 * Checks how effect textures, materials and meshes are found, repaired, shared and replaced when
 * they are missing or damaged. The tests write small files into a temporary data folder, reset the
 * path lookup and then ask for the assets by name, reading the outcome from texture names, pointer
 * equality and captured log lines. Repeated requests matter throughout: the same request has to
 * return the same object, or warn once and stay silent afterwards. Two tests also draw a sprite
 * and measure the picture.
 */
#include "fx/EffectAssets.h"
#include "platform/Files.h"
#include "testbed/pack/hud/DdsWriter.h"
#include "testbed/support/LogCapture.h"
#include "tests/fx/FxScene.h"

namespace qel::test {
namespace {

using Assets = FxScene;

TEST_F(Assets, AlphaIsRepairedForTheWayATextureIsUsed)
{
    const Path folder = _data.Path() / "Textures" / "effect";
    // Painted opaque on black, with a real alpha channel, and with no alpha at all.
    Files::Write(folder / "flat.tga", testbed::SolidTga(4, {200, 100, 0, 255}, false));
    Files::Write(folder / "soft.tga", testbed::SolidTga(4, {200, 100, 0, 255}, true));
    Files::Write(folder / "clear.tga", testbed::SolidTga(4, {200, 100, 0, 0}, false));
    // The reset comes after the files are written and before the first request, so the lookup
    // starts afresh with them present; the other tests keep the same order.
    AssetPaths::Reset();

    const auto flat = EffectAssets::Texture("flat.tga", false);
    ASSERT_NE(flat, nullptr);
    // The suffix of the name tells which repair was made: "_effa" for alpha taken from brightness,
    // "_opq" for alpha made opaque for additive use, and no suffix when the file's own alpha is
    // kept.
    EXPECT_EQ(flat->Name(), "flat_effa");
    EXPECT_EQ(EffectAssets::Texture("soft.tga", false)->Name(), "soft");
    EXPECT_EQ(EffectAssets::Texture("clear.tga", true)->Name(), "clear_opq");
    EXPECT_EQ(EffectAssets::Texture("clear.tga", false)->Name(), "clear");
    // One file can need different repairs for the two uses, so the use is part of the identity of
    // the texture, while the case of the name is not.
    EXPECT_NE(EffectAssets::Texture("flat.tga", true), flat);
    EXPECT_EQ(EffectAssets::Texture("FLAT.TGA", false), flat);

    // The edges: an alpha below 250 anywhere is a real alpha channel; any alpha above 7 serves additive use.
    for (const auto& [alpha, additive, repaired] :
         {std::tuple{250, false, "_effa"}, {249, false, ""}, {7, true, "_opq"}, {8, true, ""}}) {
        // Each case gets a file name of its own, so a texture remembered from an earlier case
        // cannot answer for it.
        const std::string name = fmt::format("edge_{}_{}", alpha, additive);
        Files::Write(folder / (name + ".tga"), testbed::SolidTga(4, {200, 100, 0, static_cast<uint8_t>(alpha)}, false));
        AssetPaths::Reset();
        EXPECT_EQ(EffectAssets::Texture(name + ".tga", additive)->Name(), name + repaired) << name;
    }

    // The brightness becomes the alpha: 200 of 255.
    Image pixels(4, 4, {200, 100, 0, 255});
    auto readable = Texture::FromImage(pixels, {.Name = "probe"}, true);
    const auto repaired = EffectAssets::EnsureEffectAlpha(readable);
    ASSERT_NE(repaired, readable);
}

TEST_F(Assets, MissingTexturesFallBackToTheFlareAndAreWarnedOnce)
{
    testbed::LogCapture log;
    const auto material = EffectAssets::Material(SequenceProp{}, "fx_gone.dds");
    EXPECT_EQ(material->MainTexture(), EffectAssets::MissingTexture());
    EffectAssets::Texture("fx_gone.dds", true);
    EffectAssets::Texture("fx_gone.dds", false);
    EffectAssets::Texture("fx_gone.dds", false);
    // Once for the additive use that the material asked for, once for the other.
    EXPECT_EQ(log.Count("[EFF] texture not found: fx_gone.dds"), 2);

    Files::Write(_data.Path() / "Textures" / "effect" / "_eff_ring.tga", testbed::SolidTga(4, {9, 9, 9, 255}, false));
    // An empty file stands beside the real flare picture, and the fallback still has to settle on
    // flare.png.
    Files::Write(_data.Path() / "Textures" / "effect" / "flare.dds.tga", Bytes{});
    Files::Write(_data.Path() / "Textures" / "effect" / "flare.png", testbed::SolidTga(4, {9, 9, 9, 255}, false));
    AssetPaths::Reset();
    EXPECT_EQ(EffectAssets::ResolveTexture("effect/__ring.dds").filename(), "_eff_ring.tga");
    EXPECT_EQ(EffectAssets::ResolveTexture("nothing_like_it.dds").filename(), "flare.png");

    // The underscored name comes before the effect name, and a DDS, or the pictures that stand for one, before a
    // bitmap.
    for (const char* file : {"_ember.bmp", "_eff_ember.dds", "_spark.bmp", "_spark.png"})
        Files::Write(_data.Path() / "Textures" / "effect" / file, testbed::SolidTga(4, {9, 9, 9, 255}, false));
    AssetPaths::Reset();
    // The kind of name outranks the kind of file: "_ember.bmp" beats "_eff_ember.dds". With equal
    // names the file kind decides, so "_spark.png" beats "_spark.bmp".
    EXPECT_EQ(EffectAssets::ResolveTexture("fx/ember.dds").filename(), "_ember.bmp");
    EXPECT_EQ(EffectAssets::ResolveTexture("fx/spark.dds").filename(), "_spark.png");
}

TEST_F(Assets, ADamagedTextureIsWarnedWithWhatIsWrong)
{
    // A 2 x 2 TGA of 32-bit pixels whose data ends inside its second pixel.
    Bytes tga(18);
    // In the TGA header, byte 2 is the image type (2 is uncompressed true colour), bytes 12 and 14
    // the low bytes of width and height, and byte 16 the bits per pixel. The image needs 2 x 2 x 4
    // = 16 bytes but gets 5.
    tga[2] = 2;
    tga[12] = 2;
    tga[14] = 2;
    tga[16] = 32;
    tga.insert(tga.end(), {1, 2, 3, 4, 5});
    // A 2 x 2 DDS of 32-bit pixels cut inside its pixels, and one of 8-bit pixels, which no decoder takes.
    Bytes cutDds = testbed::WriteDdsRgba(Image(2, 2, {9, 9, 9, 255}));
    // A DDS starts with 128 bytes of magic and header, so 5 of the 16 pixel bytes remain.
    cutDds.resize(128 + 5);
    Bytes palettedDds = testbed::WriteDdsRgba(Image(2, 2, {9, 9, 9, 255}));
    // Byte 88 is the low byte of the bit count in the DDS pixel format, so 32 bits become 8.
    palettedDds[88] = 8;
    const struct {
        const char* Name;
        Bytes File;
        const char* Problem;
    } cases[] = {
        {"broken.tga", tga, "beyond"},
        {"cut.dds", cutDds, "the pixels need 16 bytes"},
        {"paletted.dds", palettedDds, "unsupported format 0x0 bits=8"},
    };
    for (const auto& [name, file, problem] : cases) {
        Files::Write(_data.Path() / "Textures" / "effect" / name, file);
        AssetPaths::Reset();
        testbed::LogCapture log;
        EXPECT_EQ(EffectAssets::Texture(name, false), nullptr);
        // The second request must return null from memory: decoding again would log a second
        // warning and break the count of 1.
        EXPECT_EQ(EffectAssets::Texture(name, false), nullptr);
        EXPECT_EQ(log.Count(fmt::format("[EFF] texture {}: ", name)), 1) << name;
        EXPECT_EQ(log.Count(problem), 1) << name;
        EXPECT_EQ(log.Count("not found"), 0) << name;
        // The decoder's reason has to appear inside the effect's own line and not as a separate
        // line of the decoder.
        EXPECT_EQ(log.Count("[DDS]"), 0) << name;
    }
}

TEST_F(Assets, MaterialsAreSharedByTextureAndBlend)
{
    SequenceProp a;
    a.Texture = "practice_spark.tga";
    SequenceProp b = a;
    const auto first = EffectAssets::Material(a);
    EXPECT_EQ(EffectAssets::Material(b), first);
    // Records with equal drawing settings share a material; changing the power alone must give
    // another one, or two effects would overwrite each other's settings.
    b.Power = 2;
    EXPECT_NE(EffectAssets::Material(b), first);
    EXPECT_FLOAT_EQ(first->GetFloat("_DstBlend"), 1);
    EXPECT_FLOAT_EQ(first->GetFloat("_ZTest"), 4);
    EXPECT_EQ(first->GetRenderQueue(), RenderQueue::Transparent);

    SequenceProp opaque = a;
    opaque.Additive = false;
    // Opaque with additive switched off still ends in the additive factor 1; without the opaque
    // flag the factor is 10.
    opaque.Opaque = true;
    EXPECT_FLOAT_EQ(EffectAssets::Material(opaque)->GetFloat("_DstBlend"), 1);
    SequenceProp blended = a;
    blended.Additive = false;
    EXPECT_FLOAT_EQ(EffectAssets::Material(blended)->GetFloat("_DstBlend"), 10);
    EXPECT_EQ(EffectAssets::Material(SequenceProp{}, "")->MainTexture(), nullptr);
}

TEST_F(Assets, WithoutTheEffectShaderEffectsDrawWithTheSpriteShader)
{
    // An assets folder whose shaders lack the effect shader.
    const Path assetsBefore = Folders::Assets();
    testbed::TempFolder assets;
    std::filesystem::create_directories(assets.Path() / "shaders");
    for (const auto& entry : std::filesystem::directory_iterator(assetsBefore / "shaders"))
        if (entry.path().filename() != "Effect.json")
            std::filesystem::copy(entry.path(), assets.Path() / "shaders" / entry.path().filename());
    Folders::SetAssets(assets.Path());
    // Shaders loaded earlier must be dropped, or the effect shader would still be served from
    // memory although its file is absent from the new folder.
    Shader::ForgetAll();

    Files::Write(_data.Path() / "Textures" / "effect" / "fallback_spark.tga",
                 testbed::SolidTga(4, {250, 200, 90, 255}, true));
    const SequenceProp spark = Billboard("fallback_spark.tga");
    Put("fallback.egp", 0, {testbed::FxNode(spark)});
    EffectPlayer::Play({.File = "fallback.egp", .Pos = Spot});
    const Image shown = Run(0.3f);
    const auto material = EffectAssets::Material(spark);
    // The folder is global, so it is put back before the first ASSERT, which could leave the test
    // early and strand later tests on a deleted folder. The picture and the material are made
    // before this point, while the reduced folder is still active.
    Folders::SetAssets(assetsBefore);
    Shader::ForgetAll();

    ASSERT_NE(material->GetShader(), nullptr);
    EXPECT_EQ(material->GetShader()->Name(), "Engine/Sprite");
    EXPECT_GT(Lit(shown), 20);
}

TEST_F(Assets, MeshFilesMergeIntoOneMeshAndRememberMisses)
{
    const auto square = EffectAssets::XMesh("practice_square.x");
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->Vertices().size(), 4u);
    EXPECT_EQ(EffectAssets::XMeshTexture("practice_square.x"), "practice_ring.tga");
    // A mesh named with the other extension is found as the plain file of the effect folders.
    const auto renamed = EffectAssets::XMesh("practice_square.mxf");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->Vertices().size(), 4u);
    testbed::LogCapture log;
    EXPECT_EQ(EffectAssets::XMesh("none.x"), nullptr);
    EXPECT_EQ(EffectAssets::XMesh("none.x"), nullptr);
    EXPECT_EQ(log.Count("[EFF] mesh not found: none.x"), 1);

    // Together 70000 vertices, more than 16-bit indices can address. The first mesh has no
    // triangles, so the first merged index is the second mesh's 0 moved up by the 40000 vertices
    // before it.
    XFileData big;
    big.Meshes.resize(2);
    big.Meshes[0].Vertices.resize(40000);
    big.Meshes[1].Vertices.resize(30000);
    big.Meshes[1].Triangles = {0, 1, 2};
    std::optional<std::string> texture;
    const auto merged = EffectAssets::BuildMesh("big", big, texture);
    EXPECT_EQ(merged->GetIndexFormat(), IndexFormat::U32);
    EXPECT_EQ(merged->Triangles(0)[0], 40000u);
}

TEST_F(Assets, GlowIsASoftWhiteDisc)
{
    const auto glow = EffectAssets::GlowTexture();
    EXPECT_EQ(glow->Width(), 64);
    // The generated glow is reached by its reserved name and comes back as the same object for
    // both uses, without an alpha repair.
    EXPECT_EQ(EffectAssets::Texture(EffectAssets::GlowTextureName, true), glow);
    EXPECT_EQ(EffectAssets::Texture(EffectAssets::GlowTextureName, false), glow);

    // Drawn as a sprite over black: white in the middle, and halfway out the square of 1 - 0.5 squared.
    Put("glow.egp", 0, {testbed::FxNode(Billboard(std::string(EffectAssets::GlowTextureName), 16))});
    EffectPlayer* player = EffectPlayer::Play({.File = "glow.egp", .Pos = Spot});
    const Image shown = Run(0.2f);
    const auto& corners = player->Instances()[0]->Mesh->Vertices();
    ASSERT_EQ(corners.size(), 4u);
    // A quarter of the full edge is half of the half side, so the point lies halfway from the
    // centre to the rim. There (1 - 0.25) squared is 0.5625, a brightness of about 143.
    const Vec3 halfway = Spot + (corners[1] - corners[0]) / 4.f;
    const auto brightness = [&](Vec3 at) {
        const Vec2 p = OnScreen(at);
        return shown.At(static_cast<int>(p.x), static_cast<int>(p.y)).G;
    };
    // The sprite must span more than 40 pixels, so that the centre and the halfway point fall on
    // clearly separate pixels.
    EXPECT_GT(OnScreen(corners[1]).x - OnScreen(corners[0]).x, 40);
    EXPECT_GE(brightness(Spot), 245);
    EXPECT_NEAR(brightness(halfway), 255 * 0.5625f, 12);
}

} // namespace
} // namespace qel::test
