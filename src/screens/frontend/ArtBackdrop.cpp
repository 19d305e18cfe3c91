/*
 * Draws a slow slide show, or a single picture, on two stacked image layers under a dark shade.
 * Create builds the layers, ShowOnly picks the files, and Step drives the pan and the cross-fade
 * each frame. Find turns file names into paths, Get loads a slide when it is first needed, and Put
 * hands it to a layer. The path list and the slide list run in parallel, so one index serves both
 * and a failed entry leaves both together. After a cross-fade the two layer pointers swap roles.
 */
#include "screens/frontend/ArtBackdrop.h"

#include "base/Text.h"
#include "base/Time.h"
#include "data/AssetPaths.h"
#include "data/texture/DdsLoader.h"
#include "engine/render/Texture.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RawImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "platform/Files.h"
#include "view/kit/UiKit.h"

#include <algorithm>
#include <cmath>

namespace qel {
namespace {

/// Seconds between searches while nothing is playable.
constexpr float SearchInterval = 0.5f;
/// Seconds after which the next slide is loaded, ahead of its fade.
constexpr float Prefetch = 5;
/// The pan crosses a slide's spare width over its hold and fade.
constexpr float PanSeconds = ArtBackdrop::Hold + ArtBackdrop::Fade;
// Keeps some width spare even for a picture shaped like its box: 1 - 1 / 1.08 leaves about 7% to
// pan across.
constexpr float Zoom = 1.08f;

// A null texture marks a layer as empty, which Step and OnEnable test for. Zero alpha keeps the
// untextured layer from showing as a white sheet.
void Clear(RawImageWidget& layer)
{
    layer.SetTexture(nullptr);
    layer.SetColor({1, 1, 1, 0});
}

} // namespace

ArtBackdrop::ArtBackdrop(SceneObject& object) : Component(object), _files(Showcase.begin(), Showcase.end())
{
    EachFrame(Phase::LateWidgets, [this] { Step(); });
}

Path ArtBackdrop::BundledSlideDir()
{
    return Folders::Assets() / "LoadingSlides";
}

Path ArtBackdrop::CachedSlideDir()
{
    return Folders::Persistent() / "LoadingSlides";
}

RawImageWidget& ArtBackdrop::MakeLayer(RectTransform& parent, std::string name)
{
    auto& layer = UiKit::Rect(std::move(name), parent).Object().Add<RawImageWidget>();
    UiKit::Fill(layer.Layout());
    layer.SetRaycastTarget(false);
    layer.SetColor({1, 1, 1, 0});
    return layer;
}

ArtBackdrop& ArtBackdrop::Create(RectTransform& parent)
{
    RectTransform& art = UiKit::Fill(UiKit::Rect("Art", parent));
    // Stays inactive until the layer pointers are set, because OnEnable loads the first slide only
    // if it finds _front.
    art.Object().SetActive(false);
    RawImageWidget& back = MakeLayer(art, "Back");
    RawImageWidget& front = MakeLayer(art, "Front");
    ImageWidget& shade =
        UiKit::Image(art, "Shade", UiKit::Backdrop({0, 0, 0, 0.28f}, {0, 0, 0, 0.75f}), Color::White, false);
    UiKit::Fill(shade.Layout());
    ArtBackdrop& backdrop = art.Object().Add<ArtBackdrop>();
    backdrop._front = &front;
    backdrop._back = &back;
    backdrop._shade = &shade.Object();
    art.Object().SetActive(true);
    return backdrop;
}

bool ArtBackdrop::IsShowcaseStem(std::string_view stem)
{
    return std::ranges::any_of(Showcase, [stem](std::string_view name) { return FileStem(name) == stem; });
}

std::optional<Path> ArtBackdrop::ResolveSlidePath(std::string_view file)
{
    if (file.empty())
        return std::nullopt;
    const std::string stem(FileStem(file));
    if (IsShowcaseStem(stem)) {
        // The order sets the preference: loading_00.dds is looked for as the cached .webp, the
        // cached .jpg, the bundled .webp and the bundled .jpg, and after those as a texture.
        for (const Path& dir : {CachedSlideDir(), BundledSlideDir()})
            for (std::string_view extension : {".webp", ".jpg"})
                if (const Path path = dir / (stem + std::string(extension)); Files::IsFile(path))
                    return path;
    }
    const Path texture = AssetPaths::FindTexture(file);
    return texture.empty() ? std::nullopt : std::optional(texture);
}

std::optional<Image> ArtBackdrop::TryLoadSlide(const Path& path)
{
    if (path.empty())
        return std::nullopt;
    if (auto image = DdsLoader::Load(path))
        return std::move(image->Pixels);
    // A .webp that gives no image falls back to the .jpg of the same name beside it.
    if (EndsWithIgnoreCase(path.string(), ".webp")) {
        Path jpg = path;
        jpg.replace_extension(".jpg");
        if (Files::IsFile(jpg))
            if (auto image = DdsLoader::Load(jpg))
                return std::move(image->Pixels);
    }
    return std::nullopt;
}

// Walks inward from both edges while rows are flat, taking at most about a third of the height
// from each, so a picture that is flat all over keeps its middle. With 768 rows and bars of 96
// rows at both ends, bottom stops at 96 and top at 672, which gives Y 0.125 and Height 0.75.
Rect ArtBackdrop::TrimBars(const Image& pixels)
{
    const int w = pixels.Width, h = pixels.Height;
    if (h <= 0)
        return {0, 0, 1, 1};
    // Narrow pictures are sampled at every column.
    const int step = std::max(1, w / 32);
    const auto flat = [&](int row) {
        if (w < 1)
            return true;
        int low = 255, high = 0;
        for (int x = 0; x < w; x += step) {
            const Color32 c = pixels.At(x, row);
            const int luminance = (c.R + c.G + c.B) / 3;
            low = std::min(low, luminance);
            high = std::max(high, luminance);
        }
        // Small differences still count as flat, so compression noise inside a bar doesn't end the
        // trim.
        return high - low < 14;
    };
    int bottom = 0;
    if (h >= 3)
        while (bottom < h / 3 && flat(bottom))
            ++bottom;
    int top = h;
    while (top - 1 > 2 * h / 3 && flat(top - 1))
        --top;
    return {0, static_cast<float>(bottom) / h, 1, static_cast<float>(top - bottom) / h};
}

void ArtBackdrop::ShowOnly(std::string_view file)
{
    _invertV = EqualsIgnoreCase(file, "market.dds");
    if (file.empty())
        _files.assign(Showcase.begin(), Showcase.end());
    else
        _files = {std::string(file)};
    // Find searches again only while the path list is empty, so a change of files has to clear it.
    _paths.clear();
    _art.clear();
    _index = 0;
    _shown = 0;
    Clear(*_front);
    Clear(*_back);
    // The first picture that loads shows at once: one that fails is dropped and the next is tried.
    if (Find())
        while (!_art.empty())
            if (Get(_index)) {
                Put(*_front, _index, 1);
                break;
            }
}

// Names that resolve to nothing are left out, so an index into _paths need not match one into
// _files. The slides start empty and are filled by Get.
bool ArtBackdrop::Find()
{
    if (!_paths.empty())
        return true;
    for (const std::string& file : _files)
        if (auto path = ResolveSlidePath(file)) {
            _paths.push_back(*path);
            _art.emplace_back();
        }
    return !_paths.empty();
}

// Loads slide i unless it is loaded already. On failure the entry is erased, so later slides move
// down by one and the caller must not go on using i for the same picture.
bool ArtBackdrop::Get(size_t i)
{
    if (i >= _art.size())
        return false;
    if (_art[i])
        return true;
    std::optional<Image> pixels;
    try {
        pixels = TryLoadSlide(_paths[i]);
    } catch (const std::exception&) {
        pixels.reset();
    }
    if (pixels) {
        const Rect trim = TrimBars(*pixels);
        _art[i] =
            Slide{Texture::FromImage(
                      *pixels, {.Name = _paths[i].filename().string(), .Mipmaps = false, .Wrap = TextureWrap::Clamp}),
                  trim};
        return true;
    }
    _paths.erase(_paths.begin() + static_cast<std::ptrdiff_t>(i));
    _art.erase(_art.begin() + static_cast<std::ptrdiff_t>(i));
    // Keeps _index on the slide being shown: at index 4 of 5, a failed slide 0 moves it to 3,
    // which is the same picture.
    if (i < _index)
        --_index;
    if (_art.empty() || _index >= _art.size())
        _index = _art.empty() ? 0 : _art.size() - 1;
    return false;
}

// Cuts a window with the shape of the box out of the trimmed picture. For a 2:1 picture in a
// 1.25:1 box, u is 1 / 1.08 * 0.625, about 0.58, and the pan crosses the remaining 0.42. A picture
// narrower than the box loses height instead, equally at top and bottom. Odd slides pan the
// opposite way to even ones.
Rect ArtBackdrop::Frame(size_t i, float t) const
{
    if (i >= _art.size())
        return {0, 0, 1, 1};
    const std::optional<Slide>& slide = _art[i];
    if (!slide)
        return {0, 0, 1, 1};
    const Rect& trim = slide->Trim;
    const Texture& texture = *slide->Texture;
    const Vec2 box = Object().Get<RectTransform>()->Size();
    const float a = box.y > 0 ? box.x / box.y : 2.2f;
    const float g = trim.Width * texture.Width() / std::max(trim.Height * texture.Height(), 1.f);
    float u = trim.Width / Zoom, v = trim.Height / Zoom;
    if (g > a)
        u *= a / g;
    else
        v *= g / a;
    const float y = trim.Y + (trim.Height - v) / 2;
    const float p = i % 2 == 0 ? t : 1 - t;
    const float x = trim.X + p * (trim.Width - u);
    // A negative height that starts from the far edge shows the same window upside down.
    return _invertV ? Rect{x, y + v, u, -v} : Rect{x, y, u, v};
}

void ArtBackdrop::Put(RawImageWidget& layer, size_t i, float alpha)
{
    if (i >= _art.size())
        return;
    const std::optional<Slide>& slide = _art[i];
    if (!slide)
        return;
    layer.SetTexture(slide->Texture);
    layer.SetColor({1, 1, 1, alpha});
    layer.SetUvRect(Frame(i, 0));
}

void ArtBackdrop::OnEnable()
{
    if (_front && !_front->GetTexture() && Find() && Get(_index))
        Put(*_front, _index, 1);
}

void ArtBackdrop::Step()
{
    if (!_front || !_back)
        return;
    const float dt = Time::UnscaledDelta();
    const bool loaded = _index < _art.size() && _art[_index];
    if (loaded && _front->GetTexture()) {
        _shown += dt;
        // Fades in over half a second a slide that the search below put up at zero alpha.
        if (_front->GetColor().A < 1 && !_back->GetTexture())
            _front->SetColor({1, 1, 1, std::min(1.f, _front->GetColor().A + 2 * dt)});
        _front->SetUvRect(Frame(_index, std::min(1.f, _shown / PanSeconds)));
        // A lone picture pans once and then rests, since the pan position is capped at 1.
        if (_art.size() < 2)
            return;
        const size_t next = (_index + 1) % _art.size();
        // A failed load drops that slide and the next frame tries its successor; loading at 5
        // seconds leaves 2 for this before the fade at 7.
        if (_shown > Prefetch && !Get(next))
            return;
        if (next >= _art.size())
            return;
        const std::optional<Slide>& upcoming = _art[next];
        if (!upcoming || _shown < Hold)
            return;
        // Runs once per fade. The incoming layer must lie over the outgoing one, and the shade
        // over both.
        if (_back->GetTexture() != upcoming->Texture) {
            Put(*_back, next, 0);
            _back->Object().SetAsLastSibling();
            _shade->SetAsLastSibling();
        }
        const float d = std::clamp((_shown - Hold) / Fade, 0.f, 1.f);
        _back->SetColor({1, 1, 1, d});
        _back->SetUvRect(Frame(next, 0));
        if (d >= 1) {
            // The new front was held at pan position 0 while it faded in, so restarting _shown at
            // 0 continues without a jump.
            std::swap(_front, _back);
            Clear(*_back);
            _index = next;
            _shown = 0;
        }
        return;
    }
    if (!loaded && _front->GetTexture())
        Clear(*_front);
    if (Time::Unscaled() < _retryAt)
        return;
    // Set before the search, so a failed attempt also waits out the interval.
    _retryAt = Time::Unscaled() + SearchInterval;
    if (Find() && Get(0)) {
        _index = 0;
        Put(*_front, 0, 0);
    }
}

} // namespace qel
