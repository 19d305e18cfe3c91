#pragma once

#include "base/Geometry.h"
#include "engine/scene/Component.h"
#include "platform/Folders.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class RawImageWidget;
class RectTransform;
class Texture;
struct Image;

/// Full-screen artwork behind the front end's screens: a slow slide show of showcase pictures that pans across
/// each and cross-fades to the next, or one picture (a map's loading image). Letter-box bars baked into a
/// picture are cut off. It runs by itself once a frame, in unscaled time.
class ArtBackdrop : public Component {
public:
    static constexpr std::array<std::string_view, 9> Showcase = {
        "loading_000.dds", "loading_00.dds",  "loading_001.dds", "loading_029.dds", "loading_002.dds",
        "loading_035.dds", "loading_037.dds", "loading_052.dds", "loading_039.dds"};
    /// Seconds a slide shows before the next starts to fade in, and of the cross-fade.
    static constexpr float Hold = 7;
    static constexpr float Fade = 1.5f;

    explicit ArtBackdrop(SceneObject& object);

    /// "Art" stretched over `parent`, with its layers and shade.
    static ArtBackdrop& Create(RectTransform& parent);
    static Path BundledSlideDir();
    static Path CachedSlideDir();

    /// The showcase for an empty name, else that one picture.
    void ShowOnly(std::string_view file);

    /// The picture without its letter-box bars, as a texture rectangle from the bottom left.
    static Rect TrimBars(const Image& pixels);
    /// What a layer shows of slide i at pan position t (0..1).
    Rect Frame(size_t i, float t) const;

    size_t SlideCount() const { return _paths.size(); }
    size_t Index() const { return _index; }
    RawImageWidget& FrontLayer() const { return *_front; }
    RawImageWidget& BackLayer() const { return *_back; }

private:
    struct Slide {
        std::shared_ptr<Texture> Texture;
        Rect Trim;
    };

    static RawImageWidget& MakeLayer(RectTransform& parent, std::string name);
    static std::optional<Path> ResolveSlidePath(std::string_view file);
    static bool IsShowcaseStem(std::string_view stem);
    static std::optional<Image> TryLoadSlide(const Path& path);
    bool Find();
    bool Get(size_t i);
    void Put(RawImageWidget& layer, size_t i, float alpha);
    void Step();
    void OnEnable() override;

    RawImageWidget* _front = nullptr;
    RawImageWidget* _back = nullptr;
    SceneObject* _shade = nullptr;
    std::vector<Path> _paths;
    std::vector<std::optional<Slide>> _art;
    std::vector<std::string> _files;
    size_t _index = 0;
    float _shown = 0;
    float _retryAt = 0;
    bool _invertV = false;
};

} // namespace qel
