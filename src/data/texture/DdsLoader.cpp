/*
 * Turns a texture file into an Image by looking at its content, never at its extension. A file
 * with a DDS header has its pixel format matched to a decoder; other files are sniffed and go to
 * the image codec or to the TGA and BMP readers here. The decoders in this code store the bottom
 * row first, so formats that start at the top are flipped while they are written or afterwards.
 * They check the claimed size against the bytes present before they allocate, and throw
 * InvalidData on a mismatch. Loading turns that into an empty result with an error text or a log
 * line.
 */
#include "data/texture/DdsLoader.h"

#include "base/Log.h"
#include "data/DataFile.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"

#include <cstring>

namespace qel {
namespace {

// Bits of the pixel format flags, the u32 at byte 80 of a DDS header.
constexpr uint32_t FlagFourCc = 0x4;
constexpr uint32_t FlagRgb = 0x40;

// Gives the value that a little-endian read of the four characters yields: "DXT1" becomes
// 0x31545844. The casts to uint8_t keep a negative char from spreading its sign into the higher
// bytes.
constexpr uint32_t FourCc(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 | uint32_t(uint8_t(code[2])) << 16 |
           uint32_t(uint8_t(code[3])) << 24;
}

// Neither this nor U32At checks bounds: each caller compares the file size with the header length
// it needs first.
uint16_t U16At(ByteSpan bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Copied rather than cast, since header fields and file data need not be aligned. The bytes are
// taken in the machine's own order, which matches these formats on a little-endian machine.
uint32_t U32At(ByteSpan bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

void CheckSize(int64_t width, int64_t height)
{
    if (!Image::IsValidSize(width, height))
        throw InvalidData("impossible size {}x{}", width, height);
}

/// Checks that `length` bytes of pixels follow `offset`, before anything is allocated for them.
void CheckData(ByteSpan file, int64_t offset, int64_t length)
{
    // The offset is subtracted from the size instead of being added to the length, so a huge
    // length cannot overflow the sum. An offset past the end leaves a negative remainder, which
    // fails for every length from 0 up.
    if (offset < 0 || length > std::ssize(file) - offset)
        throw InvalidData("the pixels need {} bytes from offset {}, the file has {}", length, offset, file.size());
}

/// Blocks of 4 x 4 pixels, row of blocks after row of blocks; pixels of edge blocks outside the image are dropped.
/// `decode(block, row, step)` writes the block's 16 pixels, packed as their four bytes R, G, B, A in memory order,
/// four to a row: row y of the block starts at `row + y * step`. Whole blocks go straight into the picture; those
/// on a right or top edge go through a block of their own and are cut.
template <int BlockBytes, class DecodeBlock>
Image DecodeBlocks(ByteSpan file, int64_t offset, int width, int height, DecodeBlock&& decode)
{
    // The picture is written below as uint32_t, one to a pixel.
    static_assert(sizeof(Color32) == 4);
    // The size comes straight from the file and may be negative, so it is checked before it is
    // rounded up to blocks and multiplied.
    CheckSize(width, height);
    // Partial blocks are stored whole: a 10 x 6 picture has 3 x 2 blocks, 48 bytes in DXT1.
    const int across = (width + 3) / 4;
    const int down = (height + 3) / 4;
    CheckData(file, offset, int64_t{across} * down * BlockBytes);
    Image image(width, height);
    auto* const pixels = reinterpret_cast<uint32_t*>(image.Pixels.data());
    const uint8_t* block = file.data() + offset;
    const int wholeAcross = width / 4;
    uint32_t decoded[16];
    for (int by = 0; by < down; ++by) {
        // For a height of 6 the second row of blocks has 2 rows left, and its top row is image row
        // 1.
        const int rows = std::min(4, height - 4 * by);
        // File row r is image row height - 1 - r.
        uint32_t* const top = pixels + static_cast<size_t>(height - 1 - 4 * by) * width;
        // In a cut row of blocks even the full-width ones must take the slower path, as decoding
        // four rows in place would write below image row 0.
        const int whole = rows == 4 ? wholeAcross : 0;
        for (int bx = 0; bx < whole; ++bx, block += BlockBytes)
            decode(block, top + 4 * bx, -static_cast<ptrdiff_t>(width));
        for (int bx = whole; bx < across; ++bx, block += BlockBytes) {
            // The scratch block is laid out top row first, hence the positive step; the copy below
            // does the flip and drops the surplus columns and rows.
            decode(block, decoded, ptrdiff_t{4});
            const int columns = std::min(4, width - 4 * bx);
            for (int y = 0; y < rows; ++y)
                std::memcpy(top - static_cast<ptrdiff_t>(y) * width + 4 * bx, &decoded[4 * y],
                            static_cast<size_t>(columns) * 4);
        }
    }
    return image;
}

// Repeats the top bits in the low ones, so that the range ends map exactly: 0 gives 0, 31 gives
// 255, and 16 gives 132.
uint8_t Expand5(int v)
{
    return static_cast<uint8_t>(v << 3 | v >> 2);
}

// The same for six bits: 63 gives 255 and 32 gives 130.
uint8_t Expand6(int v)
{
    return static_cast<uint8_t>(v << 2 | v >> 4);
}

// Each part must lie in 0 to 255; nothing is masked, so a larger value would spill into the next
// channel.
uint32_t Pack(int r, int g, int b, int a)
{
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
           static_cast<uint32_t>(a) << 24;
}

/// The four colours of a block, packed as R, G, B, A bytes in memory order.
void PackedPalette(uint16_t c0, uint16_t c1, bool dxt1, uint32_t (&colours)[4])
{
    // The end points are widened to eight bits before they are mixed, so the mixes are rounded
    // down at eight-bit precision.
    const int r0 = Expand5(c0 >> 11), g0 = Expand6(c0 >> 5 & 0x3F), b0 = Expand5(c0 & 0x1F);
    const int r1 = Expand5(c1 >> 11), g1 = Expand6(c1 >> 5 & 0x3F), b1 = Expand5(c1 & 0x1F);
    colours[0] = Pack(r0, g0, b0, 255);
    colours[1] = Pack(r1, g1, b1, 255);
    // In DXT1 the order of the end points selects the mode, and equal ones count as the
    // three-colour mode. The other formats keep their alpha elsewhere and use four colours
    // whatever the order: red 255 and 0 give mixes of 170 and 85.
    if (dxt1 && c1 >= c0) {
        colours[2] = Pack((r0 + r1) / 2, (g0 + g1) / 2, (b0 + b1) / 2, 255);
        colours[3] = 0; // Transparent black.
    } else {
        colours[2] = Pack((2 * r0 + r1) / 3, (2 * g0 + g1) / 3, (2 * b0 + b1) / 3, 255);
        colours[3] = Pack((r0 + 2 * r1) / 3, (g0 + 2 * g1) / 3, (b0 + 2 * b1) / 3, 255);
    }
}

/// The eight alpha levels of a DXT5 block. Written out, so that the divisions are by constants, and without a
/// branch, since the two modes alternate at random.
void Levels(int a, int b, uint32_t (&levels)[8])
{
    // End points 200 and 60 give 200, 60, 180, 160, 140, 120, 100, 80. Swapped, they give 60, 200,
    // 88, 116, 144, 172 and then the fixed 0 and 255. Equal end points use the second mode.
    const bool eight = a > b;
    const auto pick = [eight](int ifEight, int otherwise) {
        return static_cast<uint32_t>(eight ? ifEight : otherwise);
    };
    levels[0] = static_cast<uint32_t>(a);
    levels[1] = static_cast<uint32_t>(b);
    levels[2] = pick((6 * a + b) / 7, (4 * a + b) / 5);
    levels[3] = pick((5 * a + 2 * b) / 7, (3 * a + 2 * b) / 5);
    levels[4] = pick((4 * a + 3 * b) / 7, (2 * a + 3 * b) / 5);
    levels[5] = pick((3 * a + 4 * b) / 7, (a + 4 * b) / 5);
    levels[6] = pick((2 * a + 5 * b) / 7, 0);
    levels[7] = pick((a + 6 * b) / 7, 255);
}

/// The colour part of a block: two 5-6-5 end points and sixteen 2-bit indices.
void DecodeColours(const uint8_t* part, bool dxt1, uint32_t* row, ptrdiff_t step)
{
    uint32_t colours[4];
    PackedPalette(static_cast<uint16_t>(part[0] | part[1] << 8), static_cast<uint16_t>(part[2] | part[3] << 8), dxt1,
                  colours);
    uint32_t indices;
    std::memcpy(&indices, part + 4, 4);
    // The lowest two bits belong to the left pixel of the block's top row. The shift runs on
    // across rows, so the 32 bits are used up exactly after sixteen pixels.
    for (int y = 0; y < 4; ++y, row += step)
        for (int x = 0; x < 4; ++x, indices >>= 2)
            row[x] = colours[indices & 3];
}

// Rows are taken as tightly packed, width * Bytes each, with no padding and no pitch read from the
// header. The first row in the file becomes the last image row. `convert` receives a pointer to
// the Bytes bytes of one pixel.
template <int Bytes, class Convert>
Image DecodeUncompressed(ByteSpan file, int64_t offset, int width, int height, Convert&& convert)
{
    CheckSize(width, height);
    CheckData(file, offset, int64_t{width} * height * Bytes);
    Image image(width, height);
    const uint8_t* pixel = file.data() + offset;
    for (int y = 0; y < height; ++y) {
        Color32* row = &image.At(0, height - 1 - y);
        for (int x = 0; x < width; ++x, pixel += Bytes)
            row[x] = convert(pixel);
    }
    return image;
}

// Full red, 0xF800, becomes 255, 0, 0 with opaque alpha.
Color32 From565(uint16_t c)
{
    return {Expand5(c >> 11), Expand6(c >> 5 & 0x3F), Expand5(c & 0x1F), 255};
}

using Decoder = Image (*)(ByteSpan, int64_t, int, int);

} // namespace

// The weighted mean, rounded down: 255 and 0 with weights 2 and 1 give 170. The weights must not
// add up to 0, as their sum is the divisor.
uint8_t DdsLoader::Lerp(int a, int b, int weightA, int weightB)
{
    return static_cast<uint8_t>((a * weightA + b * weightB) / (weightA + weightB));
}

// Gives the palette that the block decoders use, as Color32. The copy relies on that type being
// four bytes in the order R, G, B, A.
std::array<Color32, 4> DdsLoader::DxtPalette(uint16_t c0, uint16_t c1, bool dxt1)
{
    uint32_t packed[4];
    PackedPalette(c0, c1, dxt1, packed);
    std::array<Color32, 4> colours;
    std::memcpy(colours.data(), packed, sizeof packed);
    return colours;
}

std::array<uint8_t, 8> DdsLoader::AlphaPalette(uint8_t a0, uint8_t a1)
{
    uint32_t levels[8];
    Levels(a0, a1, levels);
    std::array<uint8_t, 8> result;
    // Narrowing loses nothing: every level is a mean of two bytes, or 0 or 255.
    std::ranges::copy(levels, result.begin());
    return result;
}

// A block is 8 bytes, all of it the colour part; alpha comes solely from the transparent palette
// entry.
Image DdsLoader::DecodeDxt1(ByteSpan file, int64_t offset, int width, int height)
{
    return DecodeBlocks<8>(file, offset, width, height, [](const uint8_t* block, uint32_t* row, ptrdiff_t step) {
        DecodeColours(block, true, row, step);
    });
}

Image DdsLoader::DecodeDxt3(ByteSpan file, int64_t offset, int width, int height)
{
    return DecodeBlocks<16>(file, offset, width, height, [](const uint8_t* block, uint32_t* row, ptrdiff_t step) {
        // The colours must be written first, since the loop below replaces the opaque alpha that
        // they bring. The call takes `row` by value, so the loop starts at the block's top row
        // again.
        DecodeColours(block + 8, false, row, step);
        uint64_t alpha;
        std::memcpy(&alpha, block, 8);
        // Four bits of alpha to a pixel, lowest first. Multiplying by 17 spreads them over the
        // whole byte: 15 gives 255 and 8 gives 136.
        for (int y = 0; y < 4; ++y, row += step)
            for (int x = 0; x < 4; ++x, alpha >>= 4)
                row[x] = (row[x] & 0x00FF'FFFF) | static_cast<uint32_t>((alpha & 0xF) * 17) << 24;
    });
}

Image DdsLoader::DecodeDxt5(ByteSpan file, int64_t offset, int width, int height)
{
    return DecodeBlocks<16>(file, offset, width, height, [](const uint8_t* block, uint32_t* row, ptrdiff_t step) {
        uint32_t colours[4];
        // The colour part starts at byte 8: end points in bytes 8 to 11, indices from byte 12.
        PackedPalette(static_cast<uint16_t>(block[8] | block[9] << 8),
                      static_cast<uint16_t>(block[10] | block[11] << 8), false, colours);
        uint32_t alphas[8];
        Levels(block[0], block[1], alphas);
        // The alphas are moved to the top byte and the colours' own alpha is cleared once per
        // block, so that a pixel needs just two lookups and an OR.
        for (int i = 0; i < 8; ++i)
            alphas[i] <<= 24;
        for (uint32_t& colour : colours)
            colour &= 0x00FF'FFFF;
        uint32_t indices;
        std::memcpy(&indices, block + 12, 4);
        // The 48 bits of alpha indices, after the two end points; the colour's end points above them are shifted
        // out before they are reached.
        uint64_t alpha;
        std::memcpy(&alpha, block, 8);
        alpha >>= 16;
        for (int y = 0; y < 4; ++y, row += step)
            for (int x = 0; x < 4; ++x, alpha >>= 3, indices >>= 2)
                row[x] = colours[indices & 3] | alphas[alpha & 7];
    });
}

// The file holds blue, green, red, alpha, so the first and third bytes change places.
Image DdsLoader::DecodeRgba(ByteSpan file, int64_t offset, int width, int height)
{
    return DecodeUncompressed<4>(file, offset, width, height, [](const uint8_t* p) {
        return Color32{p[2], p[1], p[0], p[3]};
    });
}

Image DdsLoader::DecodeRgb24(ByteSpan file, int64_t offset, int width, int height)
{
    return DecodeUncompressed<3>(file, offset, width, height, [](const uint8_t* p) {
        return Color32{p[2], p[1], p[0], 255};
    });
}

// Each pixel is a little-endian u16 with red in its top five bits.
Image DdsLoader::DecodeRgb565(ByteSpan file, int64_t offset, int width, int height)
{
    return DecodeUncompressed<2>(file, offset, width, height,
                                 [](const uint8_t* p) { return From565(static_cast<uint16_t>(p[0] | p[1] << 8)); });
}

// Reads true-colour and grey pictures, plain (types 2 and 3) or run-length coded (types 10 and
// 11). Any other type or pixel width gives an empty result, while a header or data that is too
// short throws InvalidData.
std::optional<Image> DdsLoader::DecodeTga(ByteSpan file)
{
    if (file.size() < 18)
        throw InvalidData("a TGA header needs 18 bytes, the file has {}", file.size());
    const int type = file[2];
    const int bytesPerPixel = file[16] / 8;
    const bool rle = type == 10 || type == 11;
    if ((type != 2 && type != 3 && !rle) || (bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4))
        return std::nullopt;
    const int width = U16At(file, 12);
    const int height = U16At(file, 14);
    CheckSize(width, height);

    // A colour map is skipped, never applied.
    size_t at = size_t{18} + file[0];
    // The map follows the id text, whose length is byte 0. Its entries are rounded up to whole
    // bytes: 256 entries of 24 bits take 768 bytes, and one of 15 bits takes 2.
    if (file[1] == 1)
        at += size_t{U16At(file, 5)} * ((file[7] + 7u) / 8);

    // A run packet of at most five bytes gives 128 pixels; a picture larger than its bytes could ever describe
    // would only be an allocation that a few bytes can ask for.
    const int64_t available = std::max<int64_t>(std::ssize(file) - static_cast<int64_t>(at), 0);
    // `available` is 0 when the id text and the map already reach past the end, and then every
    // picture is refused.
    if (int64_t{width} * height > available * 128)
        throw InvalidData("a TGA of {}x{} pixels cannot come from {} bytes", width, height, available);
    Image image(width, height);
    const size_t total = static_cast<size_t>(width) * height;
    // Reads one pixel and moves `at` past it, so the order of calls is the order in the file. One
    // byte is a grey level, copied to all three channels.
    const auto pixel = [&]() {
        if (at + bytesPerPixel > file.size())
            throw InvalidData("a TGA pixel at {} lies beyond the data", at);
        const uint8_t* p = file.data() + at;
        at += bytesPerPixel;
        if (bytesPerPixel == 1)
            return Color32{p[0], p[0], p[0], 255};
        return Color32{p[2], p[1], p[0], bytesPerPixel == 4 ? p[3] : uint8_t{255}};
    };
    size_t written = 0;
    // Data that ends between pixels or packets ends the loop, and the remaining pixels stay as
    // Image made them; an end inside a pixel or a packet throws.
    while (written < total && at < file.size()) {
        if (!rle) {
            image.Pixels[written++] = pixel();
            continue;
        }
        const uint8_t packet = file[at++];
        // The low seven bits hold the count less one, and the high bit marks a run: 0x85 repeats
        // one pixel 6 times, 0x05 is followed by 6 pixels. The count is cut to what the picture
        // still lacks, or the last packet could write past its end.
        const size_t count = std::min<size_t>((packet & 0x7F) + 1, total - written);
        if (packet & 0x80) {
            // pixel() is an argument here, so it runs once and takes one pixel from the file for
            // the whole run.
            std::fill_n(image.Pixels.begin() + static_cast<ptrdiff_t>(written), count, pixel());
            written += count;
        } else {
            for (size_t k = 0; k < count; ++k)
                image.Pixels[written++] = pixel();
        }
    }
    // Rows run from the bottom unless the descriptor puts the origin at the top.
    if (file[17] & 0x20)
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(&image.At(0, y), &image.At(0, y) + width, &image.At(0, height - 1 - y));
    return image;
}

// Reads uncompressed pictures of 8, 24 or 32 bits. Other kinds give an empty result, as does pixel
// data that is too short; a header that is too short or an impossible size throws InvalidData.
std::optional<Image> DdsLoader::DecodeBmp(ByteSpan file)
{
    if (file.size() < 30)
        throw InvalidData("a BMP header needs 30 bytes, the file has {}", file.size());
    // The signed fields are widened to 64 bits, so that negating the height and the sums below
    // cannot overflow.
    const int64_t offset = static_cast<int32_t>(U32At(file, 10));
    const int64_t infoSize = static_cast<int32_t>(U32At(file, 14));
    const int64_t width = static_cast<int32_t>(U32At(file, 18));
    const int64_t rawHeight = static_cast<int32_t>(U32At(file, 22));
    const int bits = U16At(file, 28);
    if (infoSize >= 40 && file.size() < 34)
        throw InvalidData("a BMP header needs 34 bytes, the file has {}", file.size());
    const int32_t compression = infoSize >= 40 ? static_cast<int32_t>(U32At(file, 30)) : 0;
    // A negative height marks a picture stored from the top row down; its size is the absolute
    // value.
    const int64_t height = rawHeight < 0 ? -rawHeight : rawHeight;
    if (width <= 0 || height <= 0 || compression != 0 || (bits != 8 && bits != 24 && bits != 32))
        return std::nullopt;
    CheckSize(width, height);

    std::array<Color32, 256> palette{};
    if (bits == 8) {
        int64_t used = 256;
        if (infoSize >= 40) {
            if (file.size() < 50)
                throw InvalidData("a BMP header needs 50 bytes, the file has {}", file.size());
            const int64_t given = static_cast<int32_t>(U32At(file, 46));
            // A count of 0 stands for the full 256 colours, and one out of range is treated
            // likewise.
            used = given >= 1 && given <= 256 ? given : 256;
        }
        // The palette follows the info header, four bytes to an entry: blue, green, red and one
        // unused. A table that the file cuts short ends the loop, and the other entries keep their
        // initial value, so every index byte still has an entry.
        for (int64_t i = 0, at = 14 + infoSize; i < used && at >= 0 && at + 4 <= std::ssize(file); ++i, at += 4)
            palette[static_cast<size_t>(i)] = {file[at + 2], file[at + 1], file[at], 255};
    }

    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes, stored as 12.
    const int64_t rowSize = (bits * width + 31) / 32 * 4;
    // The last row may lack its padding, so it counts with its pixel bytes alone: the picture 3
    // pixels wide needs 21 bytes for two rows, not 24.
    if (offset < 0 || std::ssize(file) < offset + bits * width / 8 + rowSize * (height - 1))
        return std::nullopt;
    Image image(static_cast<int>(width), static_cast<int>(height));
    const int bytesPerPixel = bits / 8;
    for (int64_t j = 0; j < height; ++j) {
        const uint8_t* source = file.data() + offset + j * rowSize;
        // A positive height means that the file, like the image, starts with the bottom row, so no
        // flip is needed.
        Color32* row = &image.At(0, static_cast<int>(rawHeight > 0 ? j : height - 1 - j));
        for (int64_t x = 0; x < width; ++x, source += bytesPerPixel)
            row[x] = bits == 8 ? palette[*source] : Color32{source[2], source[1], source[0], 255};
    }
    return image;
}

std::string_view DdsLoader::SniffNonDds(ByteSpan header)
{
    // Cut to the 128 bytes that DescribeFormat reads, so that a whole file and its header alone
    // give the same answer.
    header = header.first(std::min<size_t>(header.size(), 128));
    const std::string_view text = AsText(header);
    const size_t n = header.size();
    // The length is tested first because substr throws when it starts past the end of the text.
    if (n >= 8 && header[0] == 0x89 && text.substr(1, 3) == "PNG")
        return "png";
    if (n >= 3 && header[0] == 0xFF && header[1] == 0xD8 && header[2] == 0xFF)
        return "jpeg";
    if (n >= 12 && text.starts_with("RIFF") && text.substr(8, 4) == "WEBP")
        return "webp";
    // A TGA has no signature at its start, so the colour map flag, the type and the pixel width
    // must all be plausible. The signatures "8BPS" and "BM" cannot match here, as their second
    // letter is far above 1.
    if (n >= 18 && header[1] <= 1 && (header[2] == 2 || header[2] == 3 || header[2] == 10 || header[2] == 11) &&
        (header[16] == 8 || header[16] == 24 || header[16] == 32))
        return "tga";
    if (text.starts_with("8BPS"))
        return "psd";
    if (n >= 30 && text.starts_with("BM"))
        return "bmp";
    return "unknown";
}

// The path serves for the texture's name alone. `error` is set just for a damaged TGA or BMP; a
// kind that has no decoder here, such as "psd", gives an empty result without a text.
std::optional<TextureImage> DdsLoader::LoadNonDds(ByteSpan file, const Path& path, std::string* error)
{
    const std::string_view kind = SniffNonDds(file);
    std::optional<Image> pixels;
    if (kind == "png" || kind == "jpeg" || kind == "webp") {
        pixels = ImageCodec::Decode(file);
    } else if (kind == "tga" || kind == "bmp") {
        try {
            pixels = kind == "tga" ? DecodeTga(file) : DecodeBmp(file);
        } catch (const InvalidData& damage) {
            // A damaged picture is one that cannot be shown; the caller says so.
            if (error)
                *error = damage.what();
        }
    }
    if (!pixels)
        return std::nullopt;
    return TextureImage{std::move(*pixels), path.stem().string(), true};
}

std::optional<TextureImage> DdsLoader::Load(const Path& path, std::string* error)
{
    // A missing file is not reported: `error` stays untouched and nothing is logged.
    if (path.empty() || !Files::IsFile(path))
        return std::nullopt;
    Bytes file;
    try {
        file = DataFile::Read(path);
    } catch (const std::runtime_error& failure) {
        // Unreadable, or larger than any texture.
        if (error)
            *error = failure.what();
        else
            Log::Warning("[DDS] decode failed {}: {}", path.string(), failure.what());
        return std::nullopt;
    }
    // The DDS fields below reach byte 91 and the pixels start at 128 or later, so a shorter file
    // is no usable DDS. It may still be a small picture of another kind.
    if (file.size() < 128 || !AsText(file).starts_with("DDS ")) {
        // Collected apart from `error`, which may be null, so that a failure without a text of its
        // own can get the general one.
        std::string damage;
        auto texture = LoadNonDds(file, path, &damage);
        if (!texture && error)
            *error = damage.empty() ? std::string("unsupported non-DDS image") : std::move(damage);
        else if (!texture)
            Log::Warning("[DDS] unsupported non-DDS image: {}", path.string());
        return texture;
    }

    // The height comes before the width in a DDS header.
    const int height = static_cast<int32_t>(U32At(file, 12));
    const int width = static_cast<int32_t>(U32At(file, 16));
    const uint32_t flags = U32At(file, 80);
    const uint32_t code = U32At(file, 84);
    const uint32_t bits = U32At(file, 88);
    const bool hasCode = flags & FlagFourCc;
    // A "DX10" code announces a further header of 20 bytes between the main one and the pixels.
    const int64_t offset = hasCode && code == FourCc("DX10") ? 148 : 128;

    // The compressed codes are tried before the bit count. DXT2 and DXT4 share the block layouts
    // of DXT3 and DXT5, and their colours are returned as stored.
    Decoder decoder = nullptr;
    if (hasCode && code == FourCc("DXT1"))
        decoder = DecodeDxt1;
    else if (hasCode && (code == FourCc("DXT2") || code == FourCc("DXT3")))
        decoder = DecodeDxt3;
    else if (hasCode && (code == FourCc("DXT4") || code == FourCc("DXT5")))
        decoder = DecodeDxt5;
    else if (bits == 32)
        decoder = DecodeRgba;
    else if (!hasCode && bits == 24)
        decoder = DecodeRgb24;
    else if ((flags & FlagRgb) && !hasCode && bits == 16)
        decoder = DecodeRgb565;
    if (!decoder) {
        const std::string problem = fmt::format("unsupported format 0x{:X} bits={} pfFlags=0x{:X}", code, bits, flags);
        if (error)
            *error = problem;
        else
            Log::Warning("[DDS] {} {}", problem, path.string());
        return std::nullopt;
    }
    // The decoder's own checks catch a negative or oversized picture and missing pixels, which is
    // why the header values are passed on unchecked.
    try {
        return TextureImage{decoder(file, offset, width, height), path.stem().string(), false};
    } catch (const InvalidData& damage) {
        if (error)
            *error = damage.what();
        else
            Log::Warning("[DDS] decode failed {}: {}", path.string(), damage.what());
        return std::nullopt;
    }
}

// Names the format from the first 128 bytes without decoding any pixels. A file that cannot be
// opened or read is "unknown" rather than an error.
DdsLoader::FormatDescription DdsLoader::DescribeFormat(const Path& path)
{
    Bytes header(128);
    try {
        File file = File::Open(path);
        // Shrinks the buffer to what was read, so that the size test below notices a short file.
        header.resize(file.Read(header));
    } catch (const std::system_error&) {
        return {"unknown", false};
    }
    if (header.size() < 128 || !AsText(header).starts_with("DDS "))
        return [](std::string_view kind) {
            return FormatDescription{std::string(kind),
                                     kind == "png" || kind == "jpeg" || kind == "tga" || kind == "bmp"};
        }(SniffNonDds(header));

    const uint32_t flags = U32At(header, 80);
    const uint32_t code = U32At(header, 84);
    const uint32_t bits = U32At(header, 88);
    if (flags & FlagFourCc) {
        // Trailing zero bytes are cut from the code. If all four are zero, the name is empty and
        // the number is shown instead, as "FourCC:0x0".
        std::string name(reinterpret_cast<const char*>(header.data() + 84), 4);
        name.erase(name.find_last_not_of('\0') + 1);
        const bool dxt = name.size() == 4 && name.starts_with("DXT") && name[3] >= '1' && name[3] <= '5';
        return {name.empty() ? fmt::format("FourCC:0x{:X}", code) : "FourCC:" + name, dxt};
    }
    if (bits == 24 || bits == 32)
        return {bits == 24 ? "RGB24" : "RGB32", true};
    if ((flags & FlagRgb) && bits == 16)
        return {"RGB16", true};
    return {fmt::format("pf=0x{:X}/bits={}", flags, bits), false};
}

} // namespace qel
