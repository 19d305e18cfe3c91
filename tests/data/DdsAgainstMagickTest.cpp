#include "data/texture/DdsLoader.h"
#include "platform/Files.h"
#include "testbed/support/TempFolder.h"

#include <cstdio>
#include <gmock/gmock.h>

namespace qel {
namespace {

/// Runs ImageMagick's convert and gives what it writes to standard output.
Bytes Convert(const std::string& arguments)
{
    const std::string command = "convert " + arguments + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    Bytes out;
    uint8_t buffer[4096];
    for (size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        out.insert(out.end(), buffer, buffer + n);
    return out;
}

/// The picture as RGBA rows from the top, as ImageMagick decodes it.
Bytes TheirPixels(const Path& file)
{
    // A TGA keeps its row order as a note, which only -auto-orient applies.
    return Convert(file.string() + " -auto-orient -depth 8 rgba:-");
}

Bytes OurPixels(const Image& image)
{
    Bytes rgba;
    for (int y = image.Height - 1; y >= 0; --y)
        for (int x = 0; x < image.Width; ++x) {
            const Color32 c = image.At(x, y);
            rgba.insert(rgba.end(), {c.R, c.G, c.B, c.A});
        }
    return rgba;
}

// Pictures written by another program decode to the pixels that that program reads back from them.
TEST(DdsAgainstMagick, DecodesWhatItWrites)
{
    const testbed::TempFolder folder;
    const std::string source = (folder / "source.png").string();
    Convert("-size 13x7 -seed 7 plasma: -alpha set -channel A -fx \"(i+2*j)/(w+2*h)\" +channel " + source);
    ASSERT_TRUE(Files::IsFile(source));

    const struct {
        std::string_view Name;
        std::string_view Options;
    } cases[] = {
        {"dxt1.dds", "-define dds:compression=dxt1 -define dds:mipmaps=0"},
        {"dxt3.dds", "-define dds:compression=dxt3 -define dds:mipmaps=0"},
        {"dxt5.dds", "-define dds:compression=dxt5 -define dds:mipmaps=0"},
        {"plain.dds", "-define dds:compression=none -define dds:mipmaps=0"},
        {"mips.dds", "-define dds:compression=dxt5"},
        {"plain.tga", "-compress none"},
        {"runs.tga", "-compress RLE"},
        {"opaque.tga", "-alpha off -compress RLE"},
        {"rgb.bmp", "-alpha off -type TrueColor BMP3:"},
        {"palette.bmp", "-alpha off -colors 40 -type Palette -compress none BMP3:"},
    };
    for (const auto& [name, options] : cases) {
        const Path file = folder / name;
        const std::string_view prefix = options.ends_with(':') ? options.substr(options.rfind(' ') + 1) : "";
        const std::string_view rest = prefix.empty() ? options : options.substr(0, options.size() - prefix.size());
        Convert(fmt::format("{} {} {}{}", source, rest, prefix, file.string()));
        ASSERT_TRUE(Files::IsFile(file)) << name;
        const auto ours = DdsLoader::Load(file);
        ASSERT_TRUE(ours) << name;
        EXPECT_EQ(ours->Pixels.Width, 13) << name;
        EXPECT_EQ(ours->Pixels.Height, 7) << name;
        EXPECT_EQ(OurPixels(ours->Pixels), TheirPixels(file)) << name;
    }
}

} // namespace
} // namespace qel
