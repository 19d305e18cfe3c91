/*
 * Keeps the app-wide quality choices in one static State. SetShadows and SetTargetFrameRate only
 * store a value for others to read, while SetVSync and SetKeepScreenOn also call ApplyToSystem,
 * which passes both on to SDL. The detail level picks a row of a fixed table, and a revision
 * number lets others notice a change of level.
 */
#include "engine/render/QualitySettings.h"

#include "base/Math.h"

#include <SDL.h>
#include <array>
#include <utility>

namespace qel::QualitySettings {
namespace {

constexpr std::array<DetailLevel, 4> Levels{{
    {.Name = "Fastest", .Samples = 0, .BestFilter = TextureFilter::Point},
    {.Name = "Low", .Samples = 0, .BestFilter = TextureFilter::Bilinear},
    {.Name = "Medium", .Samples = 2, .BestFilter = TextureFilter::Trilinear},
    {.Name = "High", .Samples = 4, .BestFilter = TextureFilter::Trilinear, .Anisotropy = 4},
}};

struct State {
    int Level = 1;
    uint32_t Revision = 1;
    ShadowQuality Shadows = ShadowQuality::Soft;
    int TargetFrameRate = 60;
    bool VSync = false;
    bool KeepScreenOn = true;
};

State& Get()
{
    static State state;
    return state;
}

} // namespace

void ApplyToSystem()
{
    // Before video starts the values just wait in State for a later call.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    Get().KeepScreenOn ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    // The swap interval belongs to the current context, so without one it is left alone.
    if (SDL_GL_GetCurrentContext())
        SDL_GL_SetSwapInterval(Get().VSync ? 1 : 0);
}

int LevelCount()
{
    return static_cast<int>(Levels.size());
}

int Level()
{
    return Get().Level;
}

const DetailLevel& Current()
{
    return Levels[static_cast<size_t>(Get().Level)];
}

void SetLevel(int level)
{
    level = Clamp(level, 0, LevelCount() - 1);
    // SetLevel(9) is stored as 3; setting the level already in force leaves the revision alone.
    if (std::exchange(Get().Level, level) != level)
        ++Get().Revision;
}

uint32_t Revision()
{
    return Get().Revision;
}

ShadowQuality Shadows()
{
    return Get().Shadows;
}

void SetShadows(ShadowQuality shadows)
{
    Get().Shadows = shadows;
}

int TargetFrameRate()
{
    return Get().TargetFrameRate;
}

void SetTargetFrameRate(int framesPerSecond)
{
    Get().TargetFrameRate = framesPerSecond;
}

bool VSync()
{
    return Get().VSync;
}

void SetVSync(bool on)
{
    Get().VSync = on;
    ApplyToSystem();
}

bool KeepScreenOn()
{
    return Get().KeepScreenOn;
}

void SetKeepScreenOn(bool on)
{
    Get().KeepScreenOn = on;
    ApplyToSystem();
}

} // namespace qel::QualitySettings
