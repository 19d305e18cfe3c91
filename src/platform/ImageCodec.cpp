/*
 * Turns PNG, JPEG and WebP bytes into an Image and an Image back into PNG bytes. Decode picks a
 * decoder by the first bytes, and each decoder checks the size in the header before it allocates
 * pixels. Image keeps its bottom row first while the files start with the top one, so each path
 * flips the rows in its own way. A failed decode ends as an empty optional, a failed encode as an
 * exception.
 */
#include "platform/ImageCodec.h"

#include "base/ScopeExit.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <webp/decode.h>

namespace qel::ImageCodec {
namespace {

/// A negative stride tells libpng that the bottom row comes first.
png_int_32 BottomUpStride(const Image& image)
{
    // The cast keeps the product signed; with a plain sizeof it would turn into a huge unsigned
    // number. With four-byte pixels, a width of 100 gives -400.
    return -image.Width * static_cast<int>(sizeof(Color32));
}

std::optional<Image> DecodePng(ByteSpan file)
{
    png_image png{.version = PNG_IMAGE_VERSION};
    // Also needed when only the size check fails, because by then libpng has allocated its reading
    // state.
    const ScopeExit release([&] { png_image_free(&png); });
    if (!png_image_begin_read_from_memory(&png, file.data(), file.size()) || !Image::IsValidSize(png.width, png.height))
        return std::nullopt;
    // Reading the header filled in the file's own format; overwriting it asks libpng to convert
    // everything to 8-bit RGBA.
    png.format = PNG_FORMAT_RGBA;
    // Without this flag libpng takes a 16-bit file that doesn't state its colour space as linear.
    png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.Pixels.data(), BottomUpStride(image), nullptr))
        return std::nullopt;
    return image;
}

/// libjpeg leaves by a long jump, so this frame holds nothing that has a destructor.
bool ReadJpeg(jpeg_decompress_struct& jpeg, ByteSpan file, Image& image)
{
    std::jmp_buf failure;
    // Set before jpeg_create_decompress, which can already fail and which keeps client_data and
    // err while it clears the rest.
    jpeg.client_data = &failure;
    // Returns 0 at first; after an error in a libjpeg call below, control comes back here with 1.
    if (setjmp(failure))
        return false;
    jpeg_create_decompress(&jpeg);
    jpeg_mem_src(&jpeg, file.data(), file.size());
    jpeg_read_header(&jpeg, TRUE);
    if (!Image::IsValidSize(jpeg.image_width, jpeg.image_height))
        return false;
    jpeg.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&jpeg);
    image = Image(static_cast<int>(jpeg.output_width), static_cast<int>(jpeg.output_height));
    // Scanlines arrive from the top, so a picture of height 3 fills rows 2, 1 and 0.
    for (int y = image.Height - 1; y >= 0; --y) {
        auto* row = reinterpret_cast<JSAMPLE*>(&image.At(0, y));
        jpeg_read_scanlines(&jpeg, &row, 1);
    }
    return true;
}

std::optional<Image> DecodeJpeg(ByteSpan file)
{
    jpeg_error_mgr errors{};
    jpeg_decompress_struct jpeg{.err = jpeg_std_error(&errors)};
    // libjpeg requires that error_exit never returns, hence the jump back into ReadJpeg.
    errors.error_exit = [](j_common_ptr info) { std::longjmp(*static_cast<std::jmp_buf*>(info->client_data), 1); };
    errors.output_message = [](j_common_ptr) {};
    const ScopeExit release([&] { jpeg_destroy_decompress(&jpeg); });
    Image image;
    return ReadJpeg(jpeg, file, image) ? std::optional(std::move(image)) : std::nullopt;
}

std::optional<Image> DecodeWebp(ByteSpan file)
{
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config) || WebPGetFeatures(file.data(), file.size(), &config.input) != VP8_STATUS_OK ||
        !Image::IsValidSize(config.input.width, config.input.height))
        return std::nullopt;
    Image image(config.input.width, config.input.height);
    config.options.flip = 1;
    config.output.colorspace = MODE_RGBA;
    // WebP writes straight into the image's pixels, so the decoder has no output buffer to
    // release. The flip option does here what the negative stride does for PNG.
    config.output.is_external_memory = 1;
    config.output.u.RGBA = {.rgba = reinterpret_cast<uint8_t*>(image.Pixels.data()),
                            .stride = image.Width * static_cast<int>(sizeof(Color32)),
                            .size = image.Pixels.size() * sizeof(Color32)};
    if (WebPDecode(file.data(), file.size(), &config) != VP8_STATUS_OK)
        return std::nullopt;
    return image;
}

} // namespace

std::optional<Image> Decode(ByteSpan file)
{
    const std::string_view start = AsText(file);
    if (start.starts_with("\x89PNG"))
        return DecodePng(file);
    if (start.starts_with("\xFF\xD8"))
        return DecodeJpeg(file);
    // Other RIFF files, such as WAV, get here too and fail in WebPGetFeatures.
    if (start.starts_with("RIFF"))
        return DecodeWebp(file);
    return std::nullopt;
}

Bytes EncodePng(const Image& image)
{
    png_image png{.version = PNG_IMAGE_VERSION,
                  .width = static_cast<png_uint_32>(image.Width),
                  .height = static_cast<png_uint_32>(image.Height),
                  .format = PNG_FORMAT_RGBA,
                  .flags = PNG_IMAGE_FLAG_FAST};
    // An upper bound for the encoded size; the write replaces it with the real size, to which the
    // buffer is then cut.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    Bytes file(size);
    if (image.Pixels.empty() ||
        !png_image_write_to_memory(&png, file.data(), &size, 0, image.Pixels.data(), BottomUpStride(image), nullptr))
        throw std::runtime_error("cannot encode the picture");
    file.resize(size);
    return file;
}

} // namespace qel::ImageCodec
