#pragma once

#include "base/Geometry.h"
#include "base/Handle.h"
#include "base/Image.h"
#include "engine/widgets/RectTransform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace qel {

class ImageWidget;
class Material;
class ParticleSystem;
class SceneObject;
class Texture;

/// The map's weather on screen: rain with splashes, snow, leaves or spores as world particles round the point
/// the minimap centres on (or ahead of the camera), and thunder as short white flashes over the HUD. Every
/// texture is made in code. The weather object belongs to the HUD: it goes when the HUD goes, so that no
/// reload leaves one behind. Unscaled time throughout. Main thread only.
class WeatherFx {
public:
    /// The server's weather bits. One particle kind plays at a time, by this priority; thunder goes with any.
    enum Flag : uint32_t { Rain = 1, Snow = 2, Leaves = 4, Spores = 8, Thunder = 16 };

    /// Where the weather falls: the point that the minimap centres on, none until it has one.
    using Anchor = std::function<std::optional<Vec3>()>;

    /// The flash goes under `safeRoot`, behind every other HUD widget.
    WeatherFx(RectTransform& safeRoot, Anchor anchor) : _safeRoot(safeRoot), _anchor(std::move(anchor)) {}
    WeatherFx(const WeatherFx&) = delete;
    WeatherFx& operator=(const WeatherFx&) = delete;
    /// Destroys the weather object.
    ~WeatherFx();

    /// Switches particles and thunder to `flags`; a running system changes kind without restarting.
    void SetWeatherFx(uint32_t flags);
    /// One flash now.
    void TriggerLightningFlash();
    /// The late driver's step: follow the anchor (or, without one, fall ahead of the camera), schedule thunder,
    /// fade the flash.
    void TickWeatherFx();

    uint32_t Flags() const { return _weatherFxFlags; }
    /// Unscaled time of the next flash; 0 while thunder is off.
    float NextThunderAt() const { return _nextThunderAt; }
    float LightningAlpha() const { return _lightningAlpha; }
    /// None until the first weather with particles.
    SceneObject* Object() const;
    ParticleSystem* Main() const;
    ParticleSystem* Splashes() const;

    /// The generated pictures: white, with the alpha of a soft dot, a rain streak or a splash ring.
    enum class Picture { SoftDot, RainStreak, SplashRing };
    static Image Pixels(Picture picture);
    // The same uploaded, each new and not kept readable, and the blended particle material of one.
    static std::shared_ptr<Texture> MakeSoftWeatherTexture();
    static std::shared_ptr<Texture> MakeRainStreakTexture();
    static std::shared_ptr<Texture> MakeRainSplashTexture();
    static std::shared_ptr<Material> MakeTransparentParticleMat(std::shared_ptr<Texture> texture);

private:
    void BuildWeatherFx();
    void BuildLightningFlash();

    Handle<RectTransform> _safeRoot;
    uint32_t _weatherFxFlags = 0;
    float _nextThunderAt = 0;
    float _lightningAlpha = 0;
    Handle<ImageWidget> _lightningFlash;
    Handle<SceneObject> _weatherRoot;
    Handle<ParticleSystem> _weatherFx, _rainSplashFx;
    std::shared_ptr<Material> _weatherMat, _rainSplashMat;
    std::shared_ptr<Texture> _weatherSoftTex, _weatherRainTex, _rainSplashTex;
    Anchor _anchor;
};

} // namespace qel
