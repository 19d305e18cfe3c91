/*
 * Encodes small pictures with libjpeg and libwebp and checks that the decoder returns them the
 * same way up and with the same colours as a PNG. Images here keep row 0 at the bottom while the
 * files start with the top row, so both helpers walk the rows from the last to the first. The last
 * test pins the decoder's width limit.
 */
#include "platform/ImageCodec.h"

#include <cstdio>
#include <gmock/gmock.h>
#include <jpeglib.h>
#include <tuple>
#include <webp/encode.h>

namespace qel {
namespace {

/// A baseline JPEG of the image, at full quality, top row first.
Bytes Jpeg(const Image& image)
{
    jpeg_compress_struct jpeg{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it.
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    // Given a null buffer, jpeg_mem_dest allocates one itself; it belongs to the caller and is
    // released with free after the copy.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&jpeg, &out, &size);
    jpeg.image_width = static_cast<JDIMENSION>(image.Width);
    jpeg.image_height = static_cast<JDIMENSION>(image.Height);
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space and overwrite quality and sampling, so they
    // come after the one and before the others.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, 100, TRUE);
    jpeg.comp_info[0].h_samp_factor = jpeg.comp_info[0].v_samp_factor = 1; // no shared colour between the halves
    jpeg_start_compress(&jpeg, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(image.Width) * 3);
    for (int y = image.Height - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width; ++x) {
            const Color32 c = image.At(x, y);
            // Three bytes per pixel and no alpha: the pixel at x = 2 fills places 6, 7 and 8.
            row[static_cast<size_t>(x) * 3] = c.R;
            row[static_cast<size_t>(x) * 3 + 1] = c.G;
            row[static_cast<size_t>(x) * 3 + 2] = c.B;
        }
        JSAMPLE* line = row.data();
        jpeg_write_scanlines(&jpeg, &line, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    Bytes bytes(out, out + size);
    std::free(out);
    return bytes;
}

/// A lossless WebP of the image, top row first.
Bytes Webp(const Image& image)
{
    std::vector<uint8_t> rgba;
    for (int y = image.Height - 1; y >= 0; --y)
        for (int x = 0; x < image.Width; ++x) {
            const Color32 c = image.At(x, y);
            rgba.insert(rgba.end(), {c.R, c.G, c.B, c.A});
        }
    uint8_t* out = nullptr;
    // The stride is in bytes, four per pixel: 32 for a picture 8 wide.
    const size_t size = WebPEncodeLosslessRGBA(rgba.data(), image.Width, image.Height, image.Width * 4, &out);
    Bytes bytes(out, out + size);
    WebPFree(out);
    return bytes;
}

TEST(ImageCodec, AJpegAndAWebpDecodeEveryRowTheWayAPngDoes)
{
    // Rows 0 to 7, the lower half, are red and rows 8 to 15 are blue. A decoder that forgot to
    // flip the rows would swap the two.
    Image picture(8, 16, Color32{200, 30, 30, 255});
    for (int y = 8; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            picture.At(x, y) = Color32{30, 30, 200, 255};
    const std::optional<Image> png = ImageCodec::Decode(ImageCodec::EncodePng(picture));
    ASSERT_TRUE(png);
    // The last value is the allowed difference per channel: up to 8 for the lossy JPEG, none for
    // the lossless WebP.
    for (const auto& [name, file, within] :
         {std::tuple{"jpeg", Jpeg(picture), 8}, std::tuple{"webp", Webp(picture), 0}}) {
        const std::optional<Image> got = ImageCodec::Decode(file);
        ASSERT_TRUE(got) << name;
        ASSERT_EQ(got->Width, 8) << name;
        ASSERT_EQ(got->Height, 16) << name;
        // The outer rows catch a flipped picture, and rows 7 and 8 catch a shift by one at the
        // border between the colours.
        for (int y : {0, 7, 8, 15}) {
            const Color32 want = png->At(3, y), seen = got->At(3, y);
            EXPECT_NEAR(seen.R, want.R, within) << name << " " << y;
            EXPECT_NEAR(seen.B, want.B, within) << name << " " << y;
            EXPECT_EQ(seen.A, 255) << name << " " << y;
        }
    }
}

TEST(ImageCodec, AJpegWiderThanAnImageMayBeIsRefused)
{
    // The limit is inclusive: MaxSide decodes and one pixel more does not. A height of one row
    // keeps the picture small.
    EXPECT_TRUE(ImageCodec::Decode(Jpeg(Image(Image::MaxSide, 1, Color32{9, 9, 9, 255}))));
    EXPECT_FALSE(ImageCodec::Decode(Jpeg(Image(Image::MaxSide + 1, 1, Color32{9, 9, 9, 255}))));
}

} // namespace
} // namespace qel
