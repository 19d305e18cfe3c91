#pragma once

#include "base/Image.h"
#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace qel::testbed {

/// Draws one frame of the engine's scene, as a frame of the loop would, and gives the screen back.
Image DrawFrame(Engine& engine);

/// A unit square in the xy plane, facing -z (towards a camera at the origin that looks along +z), with
/// texture points from (0, 0) at its bottom left to (1, 1) at its top right.
std::shared_ptr<Mesh> Square(std::string name = "square");

/// A material of that shader with blending and depth as given, for pixel tests. Throws when the shader is missing.
std::shared_ptr<Material> FlatMaterial(std::string_view shader, Color color);

/// Whether two pixels differ by at most `tolerance` in every channel.
bool Near(Color32 a, Color32 b, int tolerance = 3);

} // namespace qel::testbed

namespace qel {
/// For test failure messages.
void PrintTo(const Color32& color, std::ostream* out);
} // namespace qel
