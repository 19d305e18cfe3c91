#pragma once

#include <cstdint>
#include <string_view>

namespace qel {

enum class TextureFilter { Point, Bilinear, Trilinear };
enum class ShadowQuality { Disabled, Hard, Soft };

/// One detail level: what it costs the GPU.
struct DetailLevel {
    std::string_view Name;
    /// Of the screen's colour buffer; 0 draws without multisampling.
    int Samples = 0;
    /// The best filtering that textures get; a texture asking for less keeps its own.
    TextureFilter BestFilter = TextureFilter::Bilinear;
    /// 1 for none.
    float Anisotropy = 1;
};

/// The app-wide switches of drawing cost and pace. Main thread only.
namespace QualitySettings {

/// Fastest, Low, Medium, High; level 1 is the default.
int LevelCount();
int Level();
const DetailLevel& Current();
/// Clamped to the list. Textures and the screen's buffers follow before the next frame.
void SetLevel(int level);
/// Rises with every change that textures must follow.
uint32_t Revision();

ShadowQuality Shadows();
/// Lights keep their own switch; this caps it for all of them.
void SetShadows(ShadowQuality shadows);

/// Frames a second that the loop waits for; 0 or less runs free.
int TargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);
bool VSync();
void SetVSync(bool on);
/// Keeps the display from sleeping while the app is in front.
bool KeepScreenOn();
void SetKeepScreenOn(bool on);

/// SDL keeps the last two only while its video system runs; the window calls this when it has opened.
void ApplyToSystem();

} // namespace QualitySettings
} // namespace qel
