#pragma once

#include "base/Bytes.h"
#include "base/Image.h"
#include "engine/render/QualitySettings.h"

#include <memory>
#include <string>

namespace qel {

enum class TextureWrap { Repeat, Clamp };

/// Block formats that some GPUs take as they are.
enum class CompressedFormat { Etc2Rgb, Etc2Rgba, Dxt1, Dxt5 };

/// A block of a texture's pixels, from its lower-left corner.
struct PixelRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    size_t Area() const { return static_cast<size_t>(Width) * static_cast<size_t>(Height); }
    /// The smallest block that holds both.
    PixelRect Union(const PixelRect& other) const;
    bool operator==(const PixelRect&) const = default;
};

struct TextureOptions {
    std::string Name;
    bool Mipmaps = true;
    TextureFilter Filter = TextureFilter::Bilinear;
    TextureWrap Wrap = TextureWrap::Repeat;
};

/// A 2D picture on the GPU, RGBA with 8 bits a channel, straight alpha. Row 0 is the bottom row, as images
/// deliver it, so pixels go up as they are. It is freed with its last shared pointer; without a GL context it
/// waits to be uploaded at its first use.
class Texture {
public:
    /// Of that size, transparent black, readable until Apply drops its copy. None with a log line for a size of
    /// zero, a negative one or one beyond Image::MaxSide.
    static std::shared_ptr<Texture> Create(int width, int height, TextureOptions options = {});
    /// Uploads the image and keeps no copy unless `readable`.
    static std::shared_ptr<Texture> FromImage(const Image& image, TextureOptions options = {}, bool readable = false);
    /// The 1 x 1 white texture that stands in wherever a material has none.
    static const std::shared_ptr<Texture>& White();

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Width() const { return _width; }
    int Height() const { return _height; }
    bool HasMipmaps() const { return _mipmaps; }

    TextureWrap Wrap() const { return _wrap; }
    void SetWrap(TextureWrap wrap);
    TextureFilter Filter() const { return _filter; }
    void SetFilter(TextureFilter filter);

    /// Whether the pixels are still kept on the CPU.
    bool IsReadable() const { return _pixels.has_value(); }
    /// Empty once the copy is dropped.
    std::span<const Color32> Pixels() const;
    /// Throws std::logic_error when not readable, std::invalid_argument for a count other than width × height.
    void SetPixels(std::span<const Color32> pixels);
    void SetPixel(int x, int y, Color32 color);
    Image ToImage() const;

    /// Sends the pixels to the GPU, rebuilding the mipmaps when it has them; then drops the copy if asked.
    void Apply(bool makeNoLongerReadable = false);

    /// Sends the block `area` of `pixels`, a picture of the texture's own size, and leaves the rest on the GPU as
    /// it is; a kept copy takes the block too. While this context holds nothing of the texture yet, the whole of
    /// `pixels` goes up instead. Gives the bytes sent. Needs a context; throws std::invalid_argument for a count
    /// other than width × height or an area beyond the texture, std::logic_error for compressed blocks.
    size_t ApplyArea(std::span<const Color32> pixels, PixelRect area);

    /// Whether this driver takes that block format.
    static bool Supports(CompressedFormat format);
    /// Uploads blocks as they are: level 0 first, each level half the last. False with a log line when the
    /// driver does not take the format or the bytes do not fit the size; the texture is unchanged then.
    bool UploadCompressed(CompressedFormat format, std::span<const ByteSpan> levels);

    /// Binds it for drawing, uploading what is pending and following the detail level. Needs a context.
    void Bind(int unit);
    unsigned GlName() const { return _glName; }

private:
    friend class RenderTexture;

    Texture(int width, int height, TextureOptions options);
    void EnsureCreated();
    /// Forgets a name that a former context made.
    void DropStale();
    void ApplySampler();

    std::string _name;
    int _width;
    int _height;
    bool _mipmaps;
    TextureFilter _filter;
    TextureWrap _wrap;
    std::optional<std::vector<Color32>> _pixels;
    /// Pixels that wait for a context.
    std::vector<Color32> _pending;
    bool _uploadPending = false;
    bool _compressed = false;
    bool _hasStorage = false;
    unsigned _glName = 0;
    uint32_t _generation = 0;
    uint32_t _samplerRevision = 0;
};

} // namespace qel
