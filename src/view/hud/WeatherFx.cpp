/*
 * Shows the map's weather with one looping particle system whose settings are swapped from a table
 * of kinds, a second one for rain splashes, and a white image that flashes for thunder.
 * SetWeatherFx picks the kind from the flag bits, builds the particle objects when they are first
 * needed and arms the thunder clock. TickWeatherFx must then run every frame, since it moves the
 * emitter, fires the flashes that are due and paints their fade. Scene parts are held through
 * handles and looked up at each use, so a part that is gone is skipped.
 */
#include "view/hud/WeatherFx.h"

#include "base/Random.h"
#include "base/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "view/kit/UiKit.h"

#include <cmath>
#include <vector>

namespace qel {
namespace {

/// One particle kind's settings.
struct Kind {
    ColorRange Tint;
    // The velocities are the only motion besides noise, because SetWeatherFx sets the start speed
    // to 0. They are along world axes, so a negative VelocityY falls.
    Range Size, Life, VelocityX, VelocityY, VelocityZ;
    /// Strength 0: no wander.
    float Noise, NoiseFrequency;
    Range Spin;
    // Particles a second. Rate times the longest life should stay under the 950 of MaxParticles:
    // snow, the fullest kind, reaches 130 * 5.5 = 715.
    float Rate;
    // True for rain alone. It selects the streak picture, the stretched look and the splashes
    // together.
    bool Streaks;
};

// Even the slowest, shortest-lived drop falls 170 * 0.55 = 93.5 units, enough to pass the anchor's
// height from the middle of the emitter box 82 units above it.
const Kind RainKind{{{0.76f, 0.85f, 0.96f, 0.18f}, {0.90f, 0.95f, 1.00f, 0.34f}},
                    {0.09f, 0.16f},
                    {0.55f, 0.85f},
                    {-24, -16},
                    {-215, -170},
                    {-5, 5},
                    0,
                    0,
                    0,
                    460,
                    true};
// Flakes fall between 12 * 3.5 = 42 and 22 * 5.5 = 121 units, so some fade out in the air before
// they reach the anchor's height.
const Kind SnowKind{{{0.92f, 0.96f, 1.00f, 0.65f}, {1, 1, 1, 0.90f}},
                    {0.45f, 0.95f},
                    {3.5f, 5.5f},
                    {-6, 6},
                    {-22, -12},
                    {-6, 6},
                    4.5f,
                    0.45f,
                    0,
                    130,
                    false};
const Kind LeavesKind{{{0.90f, 0.50f, 0.16f, 0.82f}, {0.96f, 0.74f, 0.24f, 0.90f}},
                      {0.8f, 1.4f},
                      {4, 6.5f},
                      {4, 14},
                      {-18, -9},
                      {-6, 6},
                      6,
                      0.6f,
                      {-2.5f, 2.5f},
                      50,
                      false};
// The vertical range spans zero, so spores rise as well as sink.
const Kind SporesKind{{{0.70f, 0.98f, 0.62f, 0.55f}, {0.96f, 0.98f, 0.68f, 0.78f}},
                      {0.4f, 0.85f},
                      {4.5f, 7},
                      {-4, 4},
                      {-4, 4},
                      {-4, 4},
                      5,
                      0.35f,
                      0,
                      55,
                      false};

// Alpha 0 keeps a newly built flash invisible until TickWeatherFx paints it.
constexpr Color FlashColor{0.86f, 0.92f, 1.0f, 0};
// One flash lasts 0.42 / 1.4 = 0.3 seconds.
constexpr float FlashStart = 0.42f, FlashFadePerSecond = 1.4f;
/// Without an anchor the weather falls this far ahead of the camera.
constexpr float AheadOfCamera = 45;

/// A white picture of that size whose alpha the function gives per pixel, rows from the bottom.
template <class Alpha>
Image WhiteWithAlpha(int width, int height, Alpha alpha)
{
    Image image(width, height);
    // The alpha is clamped before it is scaled, so the functions may overshoot 0 to 1. An alpha of
    // 0.5 gives 127.5, which rounds to 128.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.At(x, y) = {255, 255, 255, static_cast<uint8_t>(std::lround(Clamp01(alpha(x, y)) * 255))};
    return image;
}

std::shared_ptr<Texture> Upload(const Image& image, const char* name)
{
    // Clamping keeps filtering at one edge from picking up pixels of the opposite edge.
    return Texture::FromImage(image, {.Name = name, .Mipmaps = false, .Wrap = TextureWrap::Clamp});
}

// For 32 x 32 pictures only: the middle, 15.5, lies between pixels 15 and 16. The result is 1 at
// the middle of each side and about 1.41 in the corners, so callers have to cope with values above
// 1.
float DistanceFromMiddle(int x, int y)
{
    const float dx = (static_cast<float>(x) - 15.5f) / 15.5f;
    const float dy = (static_cast<float>(y) - 15.5f) / 15.5f;
    return std::sqrt(dx * dx + dy * dy);
}

void SetIfPresent(Material& material, std::string_view name, float value)
{
    // The two shaders that the material may get need not declare the same properties.
    if (material.HasProperty(name))
        material.SetFloat(name, value);
}

} // namespace

WeatherFx::~WeatherFx()
{
    // The object survives reloads, so nothing but this ends it with its owner. The flash is left
    // alone, as it sits under the HUD's own root.
    if (SceneObject* object = _weatherRoot.Get())
        object->Destroy();
}

SceneObject* WeatherFx::Object() const
{
    return _weatherRoot.Get();
}

ParticleSystem* WeatherFx::Main() const
{
    return _weatherFx.Get();
}

ParticleSystem* WeatherFx::Splashes() const
{
    return _rainSplashFx.Get();
}

Image WeatherFx::Pixels(Picture picture)
{
    switch (picture) {
    case Picture::SoftDot:
        return WhiteWithAlpha(32, 32, [](int x, int y) {
            // Clamping makes the corners, where the distance exceeds 1, fully transparent;
            // squaring softens the rim.
            const float t = Clamp01(1 - DistanceFromMiddle(x, y));
            return t * t;
        });
    case Picture::RainStreak:
        return WhiteWithAlpha(16, 64, [](int x, int y) {
            const float v = static_cast<float>(y) / 63;
            const float s = std::sin(Pi * v);
            // In float, the sine at v = 1 can come out slightly below zero, and a fractional power
            // of a negative number is NaN, hence the test.
            const float a = s > 0 ? std::pow(s, 0.75f) : 0;
            const float b = Clamp01(1 - std::abs(static_cast<float>(x) - 7.5f) / 7.5f);
            // The cube narrows the streak to its two middle columns: 0.81 at x = 7, but 0.51 at x
            // = 6. The first factor dims it towards the top, down to 65 percent.
            return (1 - 0.35f * v) * a * b * b * b;
        });
    case Picture::SplashRing:
        return WhiteWithAlpha(32, 32, [](int x, int y) {
            // The ring is brightest at distance 0.72 and gone at 0.50 and 0.94, so it never
            // touches the picture's border.
            const float t = Clamp01(1 - std::abs(DistanceFromMiddle(x, y) - 0.72f) / 0.22f);
            return t * t;
        });
    }
    return {};
}

std::shared_ptr<Texture> WeatherFx::MakeSoftWeatherTexture()
{
    return Upload(Pixels(Picture::SoftDot), "weatherSoft");
}

std::shared_ptr<Texture> WeatherFx::MakeRainStreakTexture()
{
    return Upload(Pixels(Picture::RainStreak), "weatherRain");
}

std::shared_ptr<Texture> WeatherFx::MakeRainSplashTexture()
{
    return Upload(Pixels(Picture::SplashRing), "weatherSplash");
}

std::shared_ptr<Material> WeatherFx::MakeTransparentParticleMat(std::shared_ptr<Texture> texture)
{
    std::shared_ptr<Shader> shader = Shader::Find("Engine/Sprite");
    if (!shader)
        shader = Shader::Find("QEL/Effect");
    auto material = Material::Create(std::move(shader), "weather");
    material->SetMainTexture(std::move(texture));
    SetIfPresent(*material, "_SrcBlend", 5);
    SetIfPresent(*material, "_DstBlend", 10);
    SetIfPresent(*material, "_ZWrite", 0);
    material->SetRenderQueue(RenderQueue::Transparent);
    if (material->HasProperty("_Color"))
        material->SetMainColor(Color::White);
    return material;
}

void WeatherFx::BuildWeatherFx()
{
    SceneObject& object = SceneObject::Create("WeatherFx");
    // It keeps falling across map loads; the HUD destroys it with itself.
    object.SurviveReloads();
    _weatherRoot = object;
    _weatherSoftTex = MakeSoftWeatherTexture();
    _weatherRainTex = MakeRainStreakTexture();
    _rainSplashTex = MakeRainSplashTexture();
    _weatherMat = MakeTransparentParticleMat(_weatherRainTex);
    _rainSplashMat = MakeTransparentParticleMat(_rainSplashTex);

    ParticleSystem& main = object.Add<ParticleSystem>(_weatherMat);
    main.Looping = true;
    // Nothing may be emitted before SetWeatherFx has filled in a kind; it starts the system
    // itself.
    main.PlayOnAwake = false;
    // Particles already in the air stay where they are when TickWeatherFx moves the object; only
    // new ones start at the new place.
    main.Space = SimulationSpace::World;
    main.MaxParticles = 950;
    main.StartLifetime = 0.75f;
    main.Shape = EmitterShape::Box;
    main.BoxSize = {165, 24, 165};
    main.ShapeOffset = {0, 82, 0};
    // Fade in, hold, fade out.
    main.ColorOverLifetime =
        Gradient({{0, Color::White}, {1, Color::White}}, {{0, 0}, {0.12f, 1}, {0.85f, 0.85f}, {1, 0}});
    main.Look = ParticleLook::Billboard;
    _weatherFx = main;

    SceneObject& splashObject = object.CreateChild("RainSplashes");
    ParticleSystem& splash = splashObject.Add<ParticleSystem>(_rainSplashMat);
    splash.Looping = true;
    splash.PlayOnAwake = false;
    splash.Space = SimulationSpace::World;
    splash.MaxParticles = 140;
    // At most about 95 * 0.36 = 34 splashes live at once, well under the limit of 140.
    splash.StartLifetime = {0.22f, 0.36f};
    splash.StartSpeed = 0;
    splash.StartSize = {1.4f, 2.4f};
    splash.StartColor = {{0.82f, 0.90f, 1.00f, 0.22f}, {0.95f, 0.98f, 1.00f, 0.34f}};
    splash.RateOverTime = 95;
    splash.Shape = EmitterShape::Box;
    splash.BoxSize = {135, 0.2f, 135};
    splash.ShapeOffset = {0, 0.35f, 0};
    // Each ring widens from a quarter of its size to the whole while it fades, like a ripple.
    splash.SizeOverLifetime = Curve::EaseInOut(0, 0.25f, 1, 1);
    splash.ColorOverLifetime = Gradient({{0, Color::White}, {1, Color::White}}, {{0, 0.85f}, {1, 0}});
    splash.Look = ParticleLook::Flat;
    _rainSplashFx = splash;
}

void WeatherFx::BuildLightningFlash()
{
    RectTransform* safe = _safeRoot.Get();
    // Building again is a no-op while the flash exists, so both callers may call this freely.
    // Without a safe root there is no flash.
    if (!safe || _lightningFlash)
        return;
    ImageWidget& flash = UiKit::Image(*safe, "LightningFlash", nullptr, FlashColor);
    UiKit::Fill(flash.Layout(), -120);
    // Behind every other HUD widget.
    flash.Object().SetAsFirstSibling();
    _lightningFlash = flash;
}

void WeatherFx::SetWeatherFx(uint32_t flags)
{
    _weatherFxFlags = flags;
    if (flags & Thunder) {
        BuildLightningFlash();
        // A flash that is already scheduled keeps its time, so repeated calls with the same flags
        // don't push the thunder back.
        if (_nextThunderAt <= 0)
            _nextThunderAt = Time::Unscaled() + Random::Shared().Range(4.f, 9.f);
    } else {
        // A flash that is already showing still fades out.
        _nextThunderAt = 0;
    }

    // The first match wins: flags 3, rain and snow together, show rain.
    const Kind* kind = flags & Rain     ? &RainKind
                       : flags & Snow   ? &SnowKind
                       : flags & Leaves ? &LeavesKind
                       : flags & Spores ? &SporesKind
                                        : nullptr;
    // Thunder was handled above, so flags 16 alone still flash without any particles. The stopped
    // systems are kept for the next weather.
    if (!kind) {
        for (ParticleSystem* system : {Main(), Splashes()})
            if (system)
                system->Stop(true);
        return;
    }
    if (!_weatherRoot)
        BuildWeatherFx();
    ParticleSystem* main = Main();
    ParticleSystem* splash = Splashes();
    if (!main)
        return;
    // The material is shared by all kinds of the main system, so its picture has to be swapped at
    // each change.
    _weatherMat->SetMainTexture(kind->Streaks ? _weatherRainTex : _weatherSoftTex);
    if (_weatherMat->HasProperty("_BaseMap"))
        _weatherMat->SetTexture("_BaseMap", kind->Streaks ? _weatherRainTex : _weatherSoftTex);
    main->VelocityOverLifetime = true;
    main->VelocitySpace = SimulationSpace::World;
    main->StartColor = kind->Tint;
    main->StartSize = kind->Size;
    main->StartLifetime = kind->Life;
    main->StartSpeed = 0;
    main->VelocityX = kind->VelocityX;
    main->VelocityY = kind->VelocityY;
    main->VelocityZ = kind->VelocityZ;
    main->NoiseStrength = kind->Noise;
    // Rain has frequency 0 and leaves the last value in place, which doesn't matter as its noise
    // strength is 0 too.
    main->NoiseFrequency = kind->NoiseFrequency > 0 ? kind->NoiseFrequency : main->NoiseFrequency;
    main->Spin = kind->Spin;
    main->RateOverTime = kind->Rate;
    if (kind->Streaks) {
        main->Look = ParticleLook::Stretched;
        main->VelocityScale = 0.055f;
        main->LengthScale = 4;
        if (splash && !splash->IsPlaying())
            splash->Play();
    } else {
        // Undoes the stretched look that rain may have left.
        main->Look = ParticleLook::Billboard;
        if (splash)
            splash->Stop(true);
    }
    if (!main->IsPlaying())
        main->Play();
}

void WeatherFx::TriggerLightningFlash()
{
    BuildLightningFlash();
    // Sets only the strength; the next tick paints it. A flash during a fade starts again from
    // full strength.
    _lightningAlpha = FlashStart;
}

void WeatherFx::TickWeatherFx()
{
    SceneObject* object = _weatherRoot.Get();
    if (ParticleSystem* main = Main(); object && main && main->IsPlaying()) {
        // The anchor wins over the camera; with neither, the emitter stays where it was.
        if (const std::optional<Vec3> anchor = _anchor ? _anchor() : std::nullopt) {
            object->SetPosition(*anchor);
        } else if (const Camera* camera = Camera::Main()) {
            const SceneObject& eye = camera->Object();
            object->SetPosition(eye.Position() + eye.Forward() * AheadOfCamera);
        }
    }
    const float now = Time::Unscaled();
    if ((_weatherFxFlags & Thunder) && _nextThunderAt > 0 && now >= _nextThunderAt) {
        TriggerLightningFlash();
        // Counted from now and not from the missed time, so a long stall brings one flash and not
        // a burst.
        _nextThunderAt = now + Random::Shared().Range(9.f, 18.f);
    }
    if (ImageWidget* flash = _lightningFlash.Get(); flash && _lightningAlpha > 0.001f) {
        // This runs after the trigger, so a new flash shows in the same tick, at 60 frames a
        // second with about 0.42 - 0.023 = 0.397. The lower bound of 0 lets the last step paint it
        // fully clear.
        _lightningAlpha = std::max(0.f, _lightningAlpha - FlashFadePerSecond * Time::UnscaledDelta());
        flash->SetColor(FlashColor.WithAlpha(_lightningAlpha));
    }
}

} // namespace qel
