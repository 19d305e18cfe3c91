#pragma once

#include "base/Bytes.h"
#include "base/Image.h"
#include "platform/Folders.h"

#include <optional>
#include <string>
#include <string_view>

namespace qel {

/// A decoded texture file, ready for upload: wrap mode repeat, bilinear filtering.
struct TextureImage {
    /// Upright: row 0 is the picture's bottom row.
    Image Pixels;
    /// The file name without its extension.
    std::string Name;
    /// DDS files carry their own top level only and get no mip chain; every other picture gets one.
    bool Mipmaps = false;
};

/// Decodes the PC data's textures (DDS with DXT1 to DXT5 or uncompressed pixels, TGA, BMP) into 8-bit RGBA, and
/// hands PNG, JPEG and WebP to the platform's decoder.
///
/// A file that cannot be decoded gives none and a "[DDS] " warning; nothing throws. Sizes above Image::MaxSide,
/// or of 0, are refused before anything is allocated.
class DdsLoader {
public:
    /// None, without a word, for an empty path or a missing file.
    static std::optional<TextureImage> Load(const Path& path) { return Load(path, nullptr); }
    /// The same, except that no failure of a file that is there is logged here: what went wrong (unreadable,
    /// damaged, an unsupported format) goes to `error`, for the caller to word.
    static std::optional<TextureImage> Load(const Path& path, std::string* error);
    /// The non-DDS branch of Load; a damaged TGA or BMP picture gives none, its problem going to `error` if given.
    static std::optional<TextureImage> LoadNonDds(ByteSpan file, const Path& path, std::string* error = nullptr);

    /// "png", "jpeg", "webp", "tga", "psd", "bmp" or "unknown", from at most the first 128 bytes.
    static std::string_view SniffNonDds(ByteSpan header);

    struct FormatDescription {
        std::string Text;
        bool Supported = false;
    };
    /// A diagnostic from the first 128 bytes: "FourCC:DXT5", "RGB32", "pf=0x41/bits=8", or the sniffed kind.
    static FormatDescription DescribeFormat(const Path& path);

    // The DDS decoders: pixels from `offset` on, file row 0 becoming the top row. Throw InvalidData when the data
    // ends early or the size is impossible.
    static Image DecodeDxt1(ByteSpan file, int64_t offset, int width, int height);
    static Image DecodeDxt3(ByteSpan file, int64_t offset, int width, int height);
    static Image DecodeDxt5(ByteSpan file, int64_t offset, int width, int height);
    /// Blue, green, red, alpha.
    static Image DecodeRgba(ByteSpan file, int64_t offset, int width, int height);
    /// Blue, green, red.
    static Image DecodeRgb24(ByteSpan file, int64_t offset, int width, int height);
    /// 5-6-5 from the high bits down.
    static Image DecodeRgb565(ByteSpan file, int64_t offset, int width, int height);

    /// Throw InvalidData for a header or pixel that lies beyond the data, or a size out of range; none for a
    /// kind of file they do not take.
    static std::optional<Image> DecodeTga(ByteSpan file);
    static std::optional<Image> DecodeBmp(ByteSpan file);

    /// The four colours of a block from its two 5-6-5 end points; DXT1 with c1 >= c0 has three and transparent
    /// black.
    static std::array<Color32, 4> DxtPalette(uint16_t c0, uint16_t c1, bool dxt1);
    /// The eight alpha levels of a DXT5 block.
    static std::array<uint8_t, 8> AlphaPalette(uint8_t a0, uint8_t a1);
    /// (a * weightA + b * weightB) / (weightA + weightB), cut towards zero.
    static uint8_t Lerp(int a, int b, int weightA, int weightB);
};

} // namespace qel
