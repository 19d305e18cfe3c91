#include "platform/ImageCodec.h"

#include <cstdio>
#include <gmock/gmock.h>
#include <jpeglib.h>

namespace qel {
namespace {

/// A baseline JPEG of the image, at full quality, top row first.
Bytes Jpeg(const Image& image)
{
    jpeg_compress_struct jpeg{};
    jpeg_error_mgr errors{};
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&jpeg, &out, &size);
    jpeg.image_width = static_cast<JDIMENSION>(image.Width);
    jpeg.image_height = static_cast<JDIMENSION>(image.Height);
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, 100, TRUE);
    jpeg.comp_info[0].h_samp_factor = jpeg.comp_info[0].v_samp_factor = 1; // no shared colour between the halves
    jpeg_start_compress(&jpeg, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(image.Width) * 3);
    for (int y = image.Height - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width; ++x) {
            const Color32 c = image.At(x, y);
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

TEST(ImageCodec, AJpegDecodesEveryRowTheWayAPngDoes)
{
    Image picture(8, 16, Color32{200, 30, 30, 255});
    for (int y = 8; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            picture.At(x, y) = Color32{30, 30, 200, 255};
    const std::optional<Image> png = ImageCodec::Decode(ImageCodec::EncodePng(picture));
    const std::optional<Image> jpeg = ImageCodec::Decode(Jpeg(picture));
    ASSERT_TRUE(png && jpeg);
    ASSERT_EQ(jpeg->Width, 8);
    ASSERT_EQ(jpeg->Height, 16);
    for (int y : {0, 7, 8, 15}) {
        const Color32 want = png->At(3, y), got = jpeg->At(3, y);
        EXPECT_NEAR(got.R, want.R, 8) << y;
        EXPECT_NEAR(got.B, want.B, 8) << y;
        EXPECT_EQ(got.A, 255) << y;
    }
}

TEST(ImageCodec, AJpegWiderThanAnImageMayBeIsRefused)
{
    EXPECT_TRUE(ImageCodec::Decode(Jpeg(Image(Image::MaxSide, 1, Color32{9, 9, 9, 255}))));
    EXPECT_FALSE(ImageCodec::Decode(Jpeg(Image(Image::MaxSide + 1, 1, Color32{9, 9, 9, 255}))));
}

} // namespace
} // namespace qel
