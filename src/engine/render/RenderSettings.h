#pragma once

#include "base/Color.h"

namespace qel {

/// Linear fog over the whole scene: nothing before Start, full colour from End on, in units of view depth.
struct FogSettings {
    bool Enabled = false;
    Color Tint = Color::Black;
    float Start = 0;
    float End = 300;
};

/// What the scene draws with, shared by every camera. Main thread only.
namespace RenderSettings {

FogSettings& Fog();

} // namespace RenderSettings
} // namespace qel
