#include "data/texture/DdsLoader.h"

#include "base/Log.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"

#include <cstring>

namespace qel {
namespace {

constexpr uint32_t FlagFourCc = 0x4;
constexpr uint32_t FlagRgb = 0x40;

constexpr uint32_t FourCc(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 | uint32_t(uint8_t(code[2])) << 16 |
           uint32_t(uint8_t(code[3])) << 24;
}

uint16_t U16At(ByteSpan bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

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
    if (offset < 0 || length > std::ssize(file) - offset)
        throw InvalidData("the pixels need {} bytes from offset {}, the file has {}", length, offset, file.size());
}

/// Blocks of 4 x 4 pixels, row of blocks after row of blocks; pixels of edge blocks outside the image are dropped.
template <int BlockBytes, class DecodeBlock>
Image DecodeBlocks(ByteSpan file, int64_t offset, int width, int height, DecodeBlock&& decode)
{
    CheckSize(width, height);
    const int across = (width + 3) / 4;
    const int down = (height + 3) / 4;
    CheckData(file, offset, int64_t{across} * down * BlockBytes);
    Image image(width, height);
    const uint8_t* block = file.data() + offset;
    std::array<Color32, 16> pixels;
    for (int by = 0; by < down; ++by) {
        for (int bx = 0; bx < across; ++bx, block += BlockBytes) {
            decode(block, pixels);
            const int columns = std::min(4, width - 4 * bx);
            for (int y = 0; y < 4 && 4 * by + y < height; ++y) {
                Color32* row = &image.At(4 * bx, height - 1 - (4 * by + y));
                std::copy_n(&pixels[4 * y], columns, row);
            }
        }
    }
    return image;
}

void DecodeColours(const uint8_t* part, bool dxt1, std::array<Color32, 16>& pixels, bool keepAlpha)
{
    const auto palette = DdsLoader::DxtPalette(static_cast<uint16_t>(part[0] | part[1] << 8),
                                               static_cast<uint16_t>(part[2] | part[3] << 8), dxt1);
    uint32_t indices;
    std::memcpy(&indices, part + 4, 4);
    for (int k = 0; k < 16; ++k, indices >>= 2) {
        const Color32 colour = palette[indices & 3];
        if (keepAlpha)
            pixels[k] = {colour.R, colour.G, colour.B, pixels[k].A};
        else
            pixels[k] = colour;
    }
}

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

uint8_t Expand5(int v)
{
    return static_cast<uint8_t>(v << 3 | v >> 2);
}

uint8_t Expand6(int v)
{
    return static_cast<uint8_t>(v << 2 | v >> 4);
}

Color32 From565(uint16_t c)
{
    return {Expand5(c >> 11), Expand6(c >> 5 & 0x3F), Expand5(c & 0x1F), 255};
}

using Decoder = Image (*)(ByteSpan, int64_t, int, int);

} // namespace

uint8_t DdsLoader::Lerp(int a, int b, int weightA, int weightB)
{
    return static_cast<uint8_t>((a * weightA + b * weightB) / (weightA + weightB));
}

std::array<Color32, 4> DdsLoader::DxtPalette(uint16_t c0, uint16_t c1, bool dxt1)
{
    const Color32 a = From565(c0);
    const Color32 b = From565(c1);
    const auto mix = [&](int wa, int wb) {
        return Color32{Lerp(a.R, b.R, wa, wb), Lerp(a.G, b.G, wa, wb), Lerp(a.B, b.B, wa, wb), 255};
    };
    if (dxt1 && c1 >= c0)
        return {a, b, mix(1, 1), Color32{0, 0, 0, 0}};
    return {a, b, mix(2, 1), mix(1, 2)};
}

std::array<uint8_t, 8> DdsLoader::AlphaPalette(uint8_t a0, uint8_t a1)
{
    std::array<uint8_t, 8> levels{a0, a1};
    if (a0 > a1) {
        for (int i = 0; i < 6; ++i)
            levels[2 + i] = Lerp(a0, a1, 6 - i, i + 1);
    } else {
        for (int i = 0; i < 4; ++i)
            levels[2 + i] = Lerp(a0, a1, 4 - i, i + 1);
        levels[6] = 0;
        levels[7] = 255;
    }
    return levels;
}

Image DdsLoader::DecodeDxt1(ByteSpan file, int64_t offset, int width, int height)
{
    return DecodeBlocks<8>(file, offset, width, height,
                           [](const uint8_t* block, auto& pixels) { DecodeColours(block, true, pixels, false); });
}

Image DdsLoader::DecodeDxt3(ByteSpan file, int64_t offset, int width, int height)
{
    return DecodeBlocks<16>(file, offset, width, height, [](const uint8_t* block, auto& pixels) {
        uint64_t alpha;
        std::memcpy(&alpha, block, 8);
        for (int k = 0; k < 16; ++k, alpha >>= 4)
            pixels[k].A = static_cast<uint8_t>((alpha & 0xF) * 17);
        DecodeColours(block + 8, false, pixels, true);
    });
}

Image DdsLoader::DecodeDxt5(ByteSpan file, int64_t offset, int width, int height)
{
    return DecodeBlocks<16>(file, offset, width, height, [](const uint8_t* block, auto& pixels) {
        const auto levels = AlphaPalette(block[0], block[1]);
        uint64_t indices = 0;
        std::memcpy(&indices, block + 2, 6);
        for (int k = 0; k < 16; ++k, indices >>= 3)
            pixels[k].A = levels[indices & 7];
        DecodeColours(block + 8, false, pixels, true);
    });
}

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

Image DdsLoader::DecodeRgb565(ByteSpan file, int64_t offset, int width, int height)
{
    return DecodeUncompressed<2>(file, offset, width, height,
                                 [](const uint8_t* p) { return From565(static_cast<uint16_t>(p[0] | p[1] << 8)); });
}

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
    if (file[1] == 1)
        at += size_t{U16At(file, 5)} * ((file[7] + 7u) / 8);

    Image image(width, height);
    const size_t total = static_cast<size_t>(width) * height;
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
    while (written < total && at < file.size()) {
        if (!rle) {
            image.Pixels[written++] = pixel();
            continue;
        }
        const uint8_t packet = file[at++];
        const size_t count = std::min<size_t>((packet & 0x7F) + 1, total - written);
        if (packet & 0x80) {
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

std::optional<Image> DdsLoader::DecodeBmp(ByteSpan file)
{
    if (file.size() < 30)
        throw InvalidData("a BMP header needs 30 bytes, the file has {}", file.size());
    const int64_t offset = static_cast<int32_t>(U32At(file, 10));
    const int64_t infoSize = static_cast<int32_t>(U32At(file, 14));
    const int64_t width = static_cast<int32_t>(U32At(file, 18));
    const int64_t rawHeight = static_cast<int32_t>(U32At(file, 22));
    const int bits = U16At(file, 28);
    if (infoSize >= 40 && file.size() < 34)
        throw InvalidData("a BMP header needs 34 bytes, the file has {}", file.size());
    const int32_t compression = infoSize >= 40 ? static_cast<int32_t>(U32At(file, 30)) : 0;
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
            used = given >= 1 && given <= 256 ? given : 256;
        }
        for (int64_t i = 0, at = 14 + infoSize; i < used && at >= 0 && at + 4 <= std::ssize(file); ++i, at += 4)
            palette[static_cast<size_t>(i)] = {file[at + 2], file[at + 1], file[at], 255};
    }

    const int64_t rowSize = (bits * width + 31) / 32 * 4;
    if (offset < 0 || std::ssize(file) < offset + bits * width / 8 + rowSize * (height - 1))
        return std::nullopt;
    Image image(static_cast<int>(width), static_cast<int>(height));
    const int bytesPerPixel = bits / 8;
    for (int64_t j = 0; j < height; ++j) {
        const uint8_t* source = file.data() + offset + j * rowSize;
        Color32* row = &image.At(0, static_cast<int>(rawHeight > 0 ? j : height - 1 - j));
        for (int64_t x = 0; x < width; ++x, source += bytesPerPixel)
            row[x] = bits == 8 ? palette[*source] : Color32{source[2], source[1], source[0], 255};
    }
    return image;
}

std::string_view DdsLoader::SniffNonDds(ByteSpan header)
{
    header = header.first(std::min<size_t>(header.size(), 128));
    const std::string_view text = AsText(header);
    const size_t n = header.size();
    if (n >= 8 && header[0] == 0x89 && text.substr(1, 3) == "PNG")
        return "png";
    if (n >= 3 && header[0] == 0xFF && header[1] == 0xD8 && header[2] == 0xFF)
        return "jpeg";
    if (n >= 12 && text.starts_with("RIFF") && text.substr(8, 4) == "WEBP")
        return "webp";
    if (n >= 18 && header[1] <= 1 && (header[2] == 2 || header[2] == 3 || header[2] == 10 || header[2] == 11) &&
        (header[16] == 8 || header[16] == 24 || header[16] == 32))
        return "tga";
    if (text.starts_with("8BPS"))
        return "psd";
    if (n >= 30 && text.starts_with("BM"))
        return "bmp";
    return "unknown";
}

std::optional<TextureImage> DdsLoader::LoadNonDds(ByteSpan file, const Path& path)
{
    const std::string_view kind = SniffNonDds(file);
    std::optional<Image> pixels;
    if (kind == "png" || kind == "jpeg" || kind == "webp") {
        pixels = ImageCodec::Decode(file);
    } else if (kind == "tga" || kind == "bmp") {
        try {
            pixels = kind == "tga" ? DecodeTga(file) : DecodeBmp(file);
        } catch (const InvalidData&) {
            // A damaged picture is one that cannot be shown; the caller says so.
        }
    }
    if (!pixels)
        return std::nullopt;
    return TextureImage{std::move(*pixels), path.stem().string(), true};
}

std::optional<TextureImage> DdsLoader::Load(const Path& path)
{
    if (path.empty() || !Files::IsFile(path))
        return std::nullopt;
    Bytes file;
    try {
        file = Files::Read(path);
    } catch (const std::system_error& error) {
        Log::Warning("[DDS] decode failed {}: {}", path.string(), error.what());
        return std::nullopt;
    }
    if (file.size() < 128 || !AsText(file).starts_with("DDS ")) {
        auto texture = LoadNonDds(file, path);
        if (!texture)
            Log::Warning("[DDS] unsupported non-DDS image: {}", path.string());
        return texture;
    }

    const int height = static_cast<int32_t>(U32At(file, 12));
    const int width = static_cast<int32_t>(U32At(file, 16));
    const uint32_t flags = U32At(file, 80);
    const uint32_t code = U32At(file, 84);
    const uint32_t bits = U32At(file, 88);
    const bool hasCode = flags & FlagFourCc;
    const int64_t offset = hasCode && code == FourCc("DX10") ? 148 : 128;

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
        Log::Warning("[DDS] unsupported format 0x{:X} bits={} pfFlags=0x{:X} {}", code, bits, flags, path.string());
        return std::nullopt;
    }
    try {
        return TextureImage{decoder(file, offset, width, height), path.stem().string(), false};
    } catch (const InvalidData& error) {
        Log::Warning("[DDS] decode failed {}: {}", path.string(), error.what());
        return std::nullopt;
    }
}

DdsLoader::FormatDescription DdsLoader::DescribeFormat(const Path& path)
{
    Bytes header(128);
    try {
        File file = File::Open(path);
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
