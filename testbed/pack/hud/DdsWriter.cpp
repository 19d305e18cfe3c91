#include "testbed/pack/hud/DdsWriter.h"

#include "base/ByteWriter.h"

namespace qel::testbed {

Bytes WriteDdsRgba(const Image& picture)
{
    ByteWriter out;
    out.Raw("DDS ");
    out.U32(124);                            // header size
    out.U32(0x1 | 0x2 | 0x4 | 0x1000 | 0x8); // caps, height, width, pixel format, pitch
    out.U32(static_cast<uint32_t>(picture.Height));
    out.U32(static_cast<uint32_t>(picture.Width));
    out.U32(static_cast<uint32_t>(picture.Width) * 4);
    out.U32(0); // depth
    out.U32(0); // mip count
    for (int i = 0; i < 11; ++i)
        out.U32(0);
    out.U32(32);         // pixel format size
    out.U32(0x40 | 0x1); // RGB with alpha
    out.U32(0);          // no FourCC
    out.U32(32);
    out.U32(0x00FF0000);
    out.U32(0x0000FF00);
    out.U32(0x000000FF);
    out.U32(0xFF000000);
    out.U32(0x1000); // caps: texture
    for (int i = 0; i < 4; ++i)
        out.U32(0);
    // A row at a time: the practice pack writes megabytes of these, and a call a byte is most of its cost.
    Bytes row(static_cast<size_t>(picture.Width) * 4);
    for (int y = picture.Height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.Width; ++x) {
            const Color32 p = picture.At(x, y);
            uint8_t* pixel = row.data() + static_cast<size_t>(x) * 4;
            pixel[0] = p.B;
            pixel[1] = p.G;
            pixel[2] = p.R;
            pixel[3] = p.A;
        }
        out.Raw(row);
    }
    return out.Take();
}

Image CoordinatePicture(int width, int height)
{
    Image picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.At(x, y) = Color32{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 255};
    }
    return picture;
}

} // namespace qel::testbed
