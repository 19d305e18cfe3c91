/*
 * Moves RGBA pixels from a CPU copy into a GL texture, and can do so late or again. Create
 * allocates the copy, SetPixels and SetPixel change it, and Apply, ApplyArea or Bind sends pixels
 * up. Without a context Apply parks them in _pending until Bind. GlDevice::Generation() tells
 * whether _glName belongs to the present context; a name from a former one is forgotten, and Bind
 * fills a new one from the kept copy, or with transparent black when nothing is left. Bind also
 * sets the sampler state whenever _samplerRevision differs from the QualitySettings revision.
 */
#include "engine/render/Texture.h"

#include "base/Log.h"
#include "engine/render/GlDevice.h"

#include <GLES3/gl3.h>

// After gl3.h, which it builds on.
#include <GLES2/gl2ext.h>

namespace qel {
namespace {

// BlockBytes is the size of one block of 4 x 4 pixels. Extension is empty for the formats that
// OpenGL ES 3.0 itself requires, and Supports then answers without asking the driver.
struct BlockFormat {
    GLenum Gl;
    int BlockBytes;
    std::string_view Extension;
};

BlockFormat Describe(CompressedFormat format)
{
    switch (format) {
    case CompressedFormat::Etc2Rgb:
        return {GL_COMPRESSED_RGB8_ETC2, 8, {}};
    case CompressedFormat::Etc2Rgba:
        return {GL_COMPRESSED_RGBA8_ETC2_EAC, 16, {}};
    case CompressedFormat::Dxt1:
        return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 8, "GL_EXT_texture_compression_s3tc"};
    case CompressedFormat::Dxt5:
        return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 16, "GL_EXT_texture_compression_s3tc"};
    }
    return {GL_COMPRESSED_RGBA8_ETC2_EAC, 16, {}};
}

} // namespace

// Takes the lower of the near edges and the higher of the far ones: {0, 0, 2, 2} and {3, 1, 2, 4}
// give {0, 0, 5, 5}. An empty block still counts by its position, so {0, 0, 0, 0} stretches the
// result to the origin.
PixelRect PixelRect::Union(const PixelRect& other) const
{
    const int x = std::min(X, other.X), y = std::min(Y, other.Y);
    return {x, y, std::max(X + Width, other.X + other.Width) - x, std::max(Y + Height, other.Y + other.Height) - y};
}

std::shared_ptr<Texture> Texture::Create(int width, int height, TextureOptions options)
{
    if (!Image::IsValidSize(width, height)) {
        Log::Warning("[GFX] texture {} refused: {} x {} pixels", options.Name, width, height);
        return nullptr;
    }
    return std::shared_ptr<Texture>(new Texture(width, height, std::move(options)));
}

std::shared_ptr<Texture> Texture::FromImage(const Image& image, TextureOptions options, bool readable)
{
    // Checked before Create, since SetPixels would throw on a wrong count. The height is clamped
    // so that a negative one cannot wrap to a huge size; an image of no pixels passes here and is
    // refused by Create.
    if (image.Pixels.size() != static_cast<size_t>(image.Width) * static_cast<size_t>(std::max(image.Height, 0))) {
        Log::Warning("[GFX] texture {} refused: its pixels do not fill {} x {}", options.Name, image.Width,
                     image.Height);
        return nullptr;
    }
    auto texture = Create(image.Width, image.Height, std::move(options));
    if (texture) {
        texture->SetPixels(image.Pixels);
        texture->Apply(!readable);
    }
    return texture;
}

const std::shared_ptr<Texture>& Texture::White()
{
    static const std::shared_ptr<Texture> white = [] {
        auto texture = Create(1, 1, {.Name = "white", .Mipmaps = false, .Wrap = TextureWrap::Clamp});
        texture->SetPixel(0, 0, {255, 255, 255, 255});
        texture->Apply(); // Kept, to come back with any new context.
        return texture;
    }();
    return white;
}

Texture::Texture(int width, int height, TextureOptions options)
    : _name(std::move(options.Name)),
      _width(width),
      _height(height),
      _mipmaps(options.Mipmaps),
      _filter(options.Filter),
      _wrap(options.Wrap),
      _pixels(std::vector<Color32>(static_cast<size_t>(width) * static_cast<size_t>(height)))
{
}

Texture::~Texture()
{
    // Names die with their context, and a later context may have given the same number to another
    // texture, so a name is deleted only in the generation that made it.
    if (_glName && GlDevice::IsAlive() && _generation == GlDevice::Generation()) {
        glDeleteTextures(1, &_glName);
        GlDevice::CountObject(GlDevice::Kind::Texture, -1);
    }
}

void Texture::SetWrap(TextureWrap wrap)
{
    _wrap = wrap;
    // Makes the next Bind see a revision other than the current one and set the sampler again; no
    // GL call happens here, so no context is needed.
    _samplerRevision = 0;
}

void Texture::SetFilter(TextureFilter filter)
{
    _filter = filter;
    _samplerRevision = 0;
}

std::span<const Color32> Texture::Pixels() const
{
    return _pixels ? std::span<const Color32>(*_pixels) : std::span<const Color32>();
}

void Texture::SetPixels(std::span<const Color32> pixels)
{
    if (!_pixels)
        throw std::logic_error(fmt::format("texture {} is not readable", _name));
    if (pixels.size() != _pixels->size())
        throw std::invalid_argument(
            fmt::format("texture {} takes {} pixels, not {}", _name, _pixels->size(), pixels.size()));
    std::ranges::copy(pixels, _pixels->begin());
}

void Texture::SetPixel(int x, int y, Color32 color)
{
    if (!_pixels)
        throw std::logic_error(fmt::format("texture {} is not readable", _name));
    if (x >= 0 && y >= 0 && x < _width && y < _height)
        (*_pixels)[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)] = color;
}

Image Texture::ToImage() const
{
    if (!_pixels)
        throw std::logic_error(fmt::format("texture {} is not readable", _name));
    Image image(_width, _height);
    image.Pixels = *_pixels;
    return image;
}

void Texture::Apply(bool makeNoLongerReadable)
{
    if (!_pixels)
        return;
    _compressed = false;
    if (!GlDevice::IsAlive()) {
        // A copy, because _pixels may be dropped below or changed before a context arrives. Bind
        // uploads the state as of this Apply, and another Apply before then replaces it.
        _pending = *_pixels;
        _uploadPending = true;
    } else {
        EnsureCreated();
        GlDevice::Current().BindForUpload(_glName);
        // Storage of the same size and format can be overwritten in place. EnsureCreated clears
        // the flag when it makes a new name, which then gets its storage from glTexImage2D.
        if (_hasStorage) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, _pixels->data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, _pixels->data());
            _hasStorage = true;
        }
        if (_mipmaps)
            glGenerateMipmap(GL_TEXTURE_2D);
        GlDevice::CheckErrors(fmt::format("texture {}", _name));
        _uploadPending = false;
        _pending = {};
    }
    if (makeNoLongerReadable)
        _pixels.reset();
}

size_t Texture::ApplyArea(std::span<const Color32> pixels, PixelRect area)
{
    const size_t width = static_cast<size_t>(_width);
    if (pixels.size() != width * static_cast<size_t>(_height))
        throw std::invalid_argument(
            fmt::format("texture {} takes {} x {} pixels, not {}", _name, _width, _height, pixels.size()));
    // The far edges are compared by subtraction, so that X + Width cannot overflow. In a texture 8
    // wide, X = 6 leaves room for 2, and a Width of 3 throws.
    if (area.X < 0 || area.Y < 0 || area.Width < 0 || area.Height < 0 || area.Width > _width - area.X ||
        area.Height > _height - area.Y)
        throw std::invalid_argument(fmt::format("texture {} of {} x {} has no area {} x {} at {}, {}", _name, _width,
                                                _height, area.Width, area.Height, area.X, area.Y));
    if (_compressed)
        throw std::logic_error(fmt::format("texture {} holds compressed blocks", _name));
    // Index of the block's first pixel in that row of the full picture: with a width of 8 and a
    // block at X = 2, Y = 1, row 0 starts at 10 and row 1 at 18.
    const auto at = [width, &area](int row) {
        return static_cast<size_t>(area.Y + row) * width + static_cast<size_t>(area.X);
    };
    if (_pixels)
        for (int row = 0; row < area.Height; ++row)
            std::copy_n(pixels.begin() + at(row), area.Width, _pixels->begin() + at(row));

    EnsureCreated();
    GlDevice::Current().BindForUpload(_glName);
    size_t sent = 0;
    // A block alone would leave the rest undefined in new storage, or out of date while an earlier
    // Apply still waits. The whole picture replaces both, so the pending pixels can be dropped
    // below.
    if (!_hasStorage || _uploadPending) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        _hasStorage = true;
        sent = pixels.size_bytes();
    } else if (area.Area() > 0) {
        // The block's rows lie a whole texture's width apart in the source.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, _width);
        glTexSubImage2D(GL_TEXTURE_2D, 0, area.X, area.Y, area.Width, area.Height, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels.data() + at(0));
        // The row length is state of the context, not of this texture; left set, it would skew
        // later uploads whose rows are tightly packed.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        sent = area.Area() * sizeof(Color32);
    }
    if (_mipmaps && sent > 0)
        glGenerateMipmap(GL_TEXTURE_2D);
    GlDevice::CheckErrors(fmt::format("texture {}", _name));
    _uploadPending = false;
    _pending = {};
    return sent;
}

bool Texture::Supports(CompressedFormat format)
{
    const BlockFormat block = Describe(format);
    if (block.Extension.empty())
        return true;
    if (!GlDevice::IsAlive())
        return false;
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::string_view(extensions).find(block.Extension) != std::string_view::npos;
}

bool Texture::UploadCompressed(CompressedFormat format, std::span<const ByteSpan> levels)
{
    const BlockFormat block = Describe(format);
    if (!GlDevice::IsAlive() || !Supports(format) || levels.empty()) {
        Log::Warning("[GFX] texture {}: this driver takes no such compressed format", _name);
        return false;
    }
    int width = _width;
    int height = _height;
    // Every level is measured before the old texture is touched. Sizes round up to whole blocks:
    // 10 x 6 at 8 bytes a block is 3 x 2 blocks, 48 bytes; the next level, 5 x 3, is 2 x 1 blocks,
    // 16 bytes. Sides halve downwards but stay at least 1.
    for (const ByteSpan level : levels) {
        const size_t expected = static_cast<size_t>((width + 3) / 4) * static_cast<size_t>((height + 3) / 4) *
                                static_cast<size_t>(block.BlockBytes);
        if (level.size() != expected) {
            Log::Warning("[GFX] texture {}: a compressed level of {} bytes where {} fit", _name, level.size(),
                         expected);
            return false;
        }
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
    // Storage made for one format cannot take another, so the texture gets a fresh name.
    DropStale();
    // DropStale has left only a name of this context, so it may be deleted. GL can hand the same
    // number out again at once, so a binding remembered for the old texture must not be relied on.
    if (_glName) {
        glDeleteTextures(1, &_glName);
        GlDevice::CountObject(GlDevice::Kind::Texture, -1);
        GlDevice::Current().Invalidate();
        _glName = 0;
    }
    EnsureCreated();
    GlDevice::Current().BindForUpload(_glName);
    width = _width;
    height = _height;
    for (size_t i = 0; i < levels.size(); ++i) {
        glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), block.Gl, width, height, 0,
                               static_cast<GLsizei>(levels[i].size()), levels[i].data());
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
    // GL expects a chain down to 1 x 1 unless told where it ends, and a mipmapped filter on an
    // incomplete chain samples black. Three levels give a last level of 2.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size() - 1));
    _mipmaps = levels.size() > 1;
    _compressed = _hasStorage = true;
    _uploadPending = false;
    _pending = {};
    // The blocks are now the only content: the texture stops being readable, and after a context
    // loss there is nothing to upload again.
    _pixels.reset();
    _samplerRevision = 0;
    return GlDevice::CheckErrors(fmt::format("texture {}", _name));
}

void Texture::DropStale()
{
    // The old name is forgotten without deleting it, since its context is gone. The warning is for
    // a texture with neither a kept copy nor waiting pixels to refill it.
    if (_glName && _generation != GlDevice::Generation()) {
        _glName = 0;
        _hasStorage = false;
        if (!_pixels && !_uploadPending)
            Log::Warning("[GFX] texture {} was lost with its context", _name);
    }
}

void Texture::EnsureCreated()
{
    DropStale();
    if (_glName)
        return;
    _generation = GlDevice::Generation();
    glGenTextures(1, &_glName);
    GlDevice::CountObject(GlDevice::Kind::Texture, 1);
    _hasStorage = false;
    // A new GL texture starts with GL's default filters and wrapping, so Bind has to apply this
    // texture's own.
    _samplerRevision = 0;
}

void Texture::Bind(int unit)
{
    GlDevice& device = GlDevice::Current();
    DropStale();
    if (!_glName || _uploadPending) {
        EnsureCreated();
        device.BindForUpload(_glName);
        // Waiting pixels come first, since they are what the last Apply asked for; then the kept
        // copy, even if it was never applied. With neither, _pending is empty and blank supplies
        // transparent black, because a null pointer would leave the contents undefined.
        const std::vector<Color32>& source = _uploadPending ? _pending : _pixels ? *_pixels : _pending;
        const std::vector<Color32> blank(source.empty() ? static_cast<size_t>(_width) * _height : 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     source.empty() ? blank.data() : source.data());
        if (_mipmaps)
            glGenerateMipmap(GL_TEXTURE_2D);
        _hasStorage = true;
        _uploadPending = false;
        _pending = {};
    }
    if (_samplerRevision != QualitySettings::Revision()) {
        device.BindForUpload(_glName);
        ApplySampler();
    }
    device.BindTexture(unit, _glName);
}

void Texture::ApplySampler()
{
    const DetailLevel& level = QualitySettings::Current();
    // The lower enum value wins, so the detail level can reduce a texture's filter but not raise
    // it.
    const auto filter =
        static_cast<TextureFilter>(std::min(static_cast<int>(_filter), static_cast<int>(level.BestFilter)));
    const bool point = filter == TextureFilter::Point;
    // Without mipmaps a mipmapped minifying filter would sample black.
    GLenum minFilter = point ? GL_NEAREST : GL_LINEAR;
    if (_mipmaps && filter == TextureFilter::Bilinear)
        minFilter = GL_LINEAR_MIPMAP_NEAREST;
    if (_mipmaps && filter == TextureFilter::Trilinear)
        minFilter = GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = _wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const float maxAnisotropy = GlDevice::Current().MaxAnisotropy();
    // The parameter belongs to an extension, and setting it where that is absent would raise a GL
    // error. Textures without mipmaps stay at 1.
    if (maxAnisotropy > 1)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        _mipmaps ? std::min(level.Anisotropy, maxAnisotropy) : 1.f);
    _samplerRevision = QualitySettings::Revision();
}

} // namespace qel
