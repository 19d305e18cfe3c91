/*
 * Helpers for pixel tests: one draws a single frame by hand and reads it back, two supply a plain
 * mesh and material to draw, and the rest compare and print pixels.
 */
#include "testbed/driver/Frames.h"

#include <ostream>

namespace qel::testbed {

Image DrawFrame(Engine& engine)
{
    engine.GetScene().Update();
    engine.GetRenderer().RenderFrame(engine.GetWindow().Size());
    // The screen is read before Present, since a buffer swap may leave the back buffer's contents
    // undefined.
    Image frame = engine.GetRenderer().ReadScreen();
    engine.GetWindow().Present();
    engine.GetScene().EndFrame();
    return frame;
}

std::shared_ptr<Mesh> Square(std::string name)
{
    auto mesh = Mesh::Create(std::move(name));
    const Vec3 points[] = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    const Vec2 uvs[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Both triangles share the diagonal from corner 0 to corner 2 and run the same way round, so
    // they face the same side.
    const uint32_t triangles[] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(points);
    mesh->SetUvs(uvs);
    mesh->SetTriangles(triangles);
    return mesh;
}

std::shared_ptr<Material> FlatMaterial(std::string_view shader, Color color)
{
    auto found = Shader::Find(shader);
    if (!found)
        throw std::runtime_error(fmt::format("no shader {}", shader));
    auto material = Material::Create(std::move(found), "flat");
    material->SetMainColor(color);
    return material;
}

bool Near(Color32 a, Color32 b, int tolerance)
{
    // The limit is inclusive and applies to each channel by itself: with a tolerance of 3, 100
    // matches 103 but not 104.
    return std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance && std::abs(a.B - b.B) <= tolerance &&
           std::abs(a.A - b.A) <= tolerance;
}

} // namespace qel::testbed

namespace qel {

// Stands in qel beside the colour type so that GoogleTest finds it by argument-dependent lookup.
void PrintTo(const Color32& color, std::ostream* out)
{
    *out << fmt::format("({}, {}, {}, {})", color.R, color.G, color.B, color.A);
}

} // namespace qel
