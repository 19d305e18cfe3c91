#include "testbed/pack/maps/PracticeMaps.h"

#include "base/ByteWriter.h"
#include "base/Image.h"
#include "base/Random.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"
#include "testbed/pack/OggWriter.h"
#include "testbed/pack/hud/MinimapWriter.h"
#include "testbed/pack/map/GateWriter.h"
#include "testbed/pack/map/WldWriter.h"

#include "testbed/pack/maps/NavGrid.h"
#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <map>

namespace qel::testbed {

namespace {

using namespace PracticeMaps;

// Pictures -------------------------------------------------------------------------------------------------------

/// How many shades of turf and of rock the hills' slopes are given.
constexpr int HillShades = 4;

using Painter = std::function<Color32(int x, int y, Random& random)>;

void WritePicture(const Path& folder, std::string_view stem, int size, const Painter& paint)
{
    Random random(std::hash<std::string_view>{}(stem));
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.At(x, y) = paint(x, y, random);
    Files::Write(folder / (std::string(stem) + ".png"), ImageCodec::EncodePng(image));
}

uint8_t Channel(float value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

Color32 Shade(Color32 base, float factor)
{
    return {Channel(base.R * factor), Channel(base.G * factor), Channel(base.B * factor), 255};
}

void WriteTextures(const Path& folder)
{
    WritePicture(folder, "grass", 64, [](int, int, Random& r) {
        return Shade({70, 140, 50, 255}, r.Range(0.75f, 1.15f));
    });
    WritePicture(folder, "meadow", 64, [](int x, int y, Random& r) {
        const bool flower = r.Range(0, 200) == 0;
        return flower ? Color32{240, 220, 90, 255}
                      : Shade({120, 160, 60, 255}, r.Range(0.8f, 1.1f) + 0.05f * std::sin(x * 0.3f + y * 0.2f));
    });
    WritePicture(folder, "cobble", 64, [](int x, int y, Random& r) {
        const bool joint = x % 16 == 0 || (y + (x / 16 % 2) * 8) % 16 == 0;
        return joint ? Color32{70, 70, 72, 255} : Shade({150, 148, 140, 255}, r.Range(0.85f, 1.05f));
    });
    WritePicture(folder, "brick", 64, [](int x, int y, Random& r) {
        const int row = y / 8;
        const bool mortar = y % 8 == 0 || (x + (row % 2) * 8) % 16 == 0;
        return mortar ? Color32{200, 195, 180, 255} : Shade({150, 60, 45, 255}, r.Range(0.85f, 1.1f));
    });
    WritePicture(folder, "roof", 64, [](int, int y, Random& r) {
        return Shade({90, 50, 40, 255}, (y % 8 < 2 ? 0.6f : 1.0f) * r.Range(0.9f, 1.05f));
    });
    WritePicture(folder, "plaster", 64, [](int, int y, Random& r) {
        // A darker plinth along the bottom rows shows which way up the wall stands.
        return Shade(y < 12 ? Color32{120, 110, 95, 255} : Color32{215, 205, 180, 255}, r.Range(0.92f, 1.04f));
    });
    WritePicture(folder, "bark", 32, [](int x, int, Random& r) {
        return Shade({95, 65, 40, 255}, (x % 6 < 2 ? 0.7f : 1.0f) * r.Range(0.85f, 1.1f));
    });
    WritePicture(folder, "leaves", 32, [](int, int, Random& r) {
        return Shade({40, 110, 40, 255}, r.Range(0.6f, 1.2f));
    });
    WritePicture(folder, "marble", 64, [](int x, int y, Random& r) {
        const bool seam = x % 32 == 0 || y % 32 == 0;
        const float vein = 0.93f + 0.07f * std::sin((x + 2 * y) * 0.2f);
        return seam ? Color32{120, 115, 125, 255} : Shade({225, 222, 230, 255}, vein * r.Range(0.97f, 1.0f));
    });
    // The hills beyond the walkable ground, in four shades of turf and three of bare rock: the maps' shaders are
    // unlit, so a slope shows its shape by the shade of the texture its side is given.
    for (int shade = 0; shade < HillShades; ++shade) {
        const float light = 0.62f + 0.16f * static_cast<float>(shade);
        WritePicture(folder, fmt::format("hill{}", shade), 32, [light](int, int, Random& r) {
            return Shade({78, 132, 52, 255}, light * r.Range(0.85f, 1.1f));
        });
        WritePicture(folder, fmt::format("crag{}", shade), 32, [light](int x, int y, Random& r) {
            const bool ledge = (y + x / 8) % 10 < 2;
            return Shade({128, 118, 100, 255}, light * (ledge ? 0.75f : 1.0f) * r.Range(0.88f, 1.08f));
        });
    }
    WritePicture(folder, "trail", 32, [](int, int, Random& r) {
        return Shade({150, 122, 84, 255}, r.Range(0.82f, 1.08f));
    });
    // The sky: deep blue overhead (the top rows) to pale at the horizon, with soft clouds.
    WritePicture(folder, "Fractal", 128, [](int x, int y, Random& r) {
        const float up = static_cast<float>(y) / 127.0f;
        const float cloud = std::max(0.0f, std::sin(x * 0.09f) * std::sin(y * 0.21f + x * 0.03f)) * 0.6f;
        const Color32 sky{Channel(200 - 120 * up), Channel(225 - 90 * up), 250, 255};
        return Color32{Channel(sky.R + (255 - sky.R) * cloud), Channel(sky.G + (255 - sky.G) * cloud),
                       Channel(sky.B + (255 - sky.B) * cloud * r.Range(0.9f, 1.0f)), 255};
    });
}

void WriteTune(const Path& file, float seconds, std::initializer_list<float> notes)
{
    constexpr int Rate = 22050;
    std::vector<float> samples(static_cast<size_t>(seconds * Rate));
    const std::vector<float> melody(notes);
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        const size_t note = static_cast<size_t>(t * 2) % melody.size();
        const float inNote = std::fmod(t * 2, 1.0f);
        samples[i] = 0.25f * std::sin(2 * 3.14159265f * melody[note] * t) * (1 - inNote);
    }
    Files::Write(file, OggVorbis(samples, 1, Rate));
}

// Geometry -------------------------------------------------------------------------------------------------------

/// Collects quads by texture into one mesh, a material a texture, textures repeating every `repeat` units.
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name) : _name(std::move(name)) {}

    /// A quad from `o` along `u` and `v`; it faces the side from which u runs right when v runs up, which is
    /// where the map's front faces look.
    void Quad(const std::string& texture, Vec3 o, Vec3 u, Vec3 v, float repeat = 20)
    {
        auto& part = _parts[texture];
        const auto base = static_cast<uint16_t>(part.Positions.size());
        const float du = glm::length(u) / repeat, dv = glm::length(v) / repeat;
        part.Positions.insert(part.Positions.end(), {o, o + v, o + u + v, o + u});
        // Stored with v turned over, as the files keep it.
        part.Uvs.insert(part.Uvs.end(), {{0, 0}, {0, -dv}, {du, -dv}, {du, 0}});
        part.Indices.insert(part.Indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2),
                                                 uint16_t(base + 3)});
    }

    /// A four-cornered patch that need not be flat, its corners in the order of a quad's (origin, along v, along
    /// both, along u), its texture repeating `tiles` times each way.
    void Corners(const std::string& texture, const std::array<Vec3, 4>& corners, float tiles)
    {
        auto& part = _parts[texture];
        const auto base = static_cast<uint16_t>(part.Positions.size());
        part.Positions.insert(part.Positions.end(), corners.begin(), corners.end());
        part.Uvs.insert(part.Uvs.end(), {{0, 0}, {0, -tiles}, {tiles, -tiles}, {tiles, 0}});
        part.Indices.insert(part.Indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2),
                                                 uint16_t(base + 3)});
    }

    /// A box between two corners, all six faces outwards, side textures upright.
    void Box(const std::string& sides, const std::string& top, Vec3 low, Vec3 high, float repeat = 20)
    {
        const Vec3 s = high - low;
        const Vec3 dx{s.x, 0, 0}, dy{0, s.y, 0}, dz{0, 0, s.z};
        Quad(top, low + dy, dx, dz, repeat);         // top
        Quad(top, low, dz, dx, repeat);              // bottom
        Quad(sides, low, dx, dy, repeat);            // facing -z
        Quad(sides, low + dx + dz, -dx, dy, repeat); // facing +z
        Quad(sides, low + dz, -dz, dy, repeat);      // facing -x
        Quad(sides, low + dx, dz, dy, repeat);       // facing +x
    }

    WldMesh Build() const
    {
        WldMesh mesh{.Name = _name};
        uint32_t attribute = 0;
        for (const auto& [texture, part] : _parts) {
            const auto base = static_cast<uint16_t>(mesh.Positions.size());
            mesh.Positions.insert(mesh.Positions.end(), part.Positions.begin(), part.Positions.end());
            mesh.Uvs.insert(mesh.Uvs.end(), part.Uvs.begin(), part.Uvs.end());
            const auto firstFace = static_cast<uint32_t>(mesh.Indices.size() / 3);
            for (const uint16_t index : part.Indices)
                mesh.Indices.push_back(static_cast<uint16_t>(base + index));
            mesh.Diffuse.push_back(Color::White);
            mesh.Textures.push_back(texture);
            mesh.Ranges.push_back({attribute++, firstFace, static_cast<uint32_t>(part.Indices.size() / 3)});
        }
        return mesh;
    }

private:
    struct Part {
        std::vector<Vec3> Positions;
        std::vector<Vec2> Uvs;
        std::vector<uint16_t> Indices;
    };
    std::string _name;
    std::map<std::string, Part> _parts;
};

struct Footprint {
    float MinX, MinZ, MaxX, MaxZ;
    bool Covers(float x, float z) const { return x > MinX && x < MaxX && z > MinZ && z < MaxZ; }
};

/// Ground of `width` along x by `depth` along z in squares of 20 units; squares for which `path` says true get
/// the path's texture.
WldMesh Ground(float width, float depth, const std::string& texture, const std::string& pathTexture,
               const std::function<bool(int, int)>& path)
{
    MeshBuilder ground("ground");
    const int columns = static_cast<int>(width / 20), rows = static_cast<int>(depth / 20);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            ground.Quad(path(column, row) ? pathTexture : texture, {column * 20.0f, 0, row * 20.0f}, {20, 0, 0},
                        {0, 0, 20});
    return ground.Build();
}

/// A flat, open stretch of the land: the walkable ground, or a lane leading on from a gate.
struct Flat {
    float MinX, MinZ, MaxX, MaxZ;
    float Distance(float x, float z) const
    {
        const float dx = std::max({MinX - x, 0.0f, x - MaxX}), dz = std::max({MinZ - z, 0.0f, z - MaxZ});
        return std::hypot(dx, dz);
    }
};

/// The land around a map's ground, so that no edge of the world is seen: from the flats outwards it climbs in a
/// steep bank and then rolls on upwards, `apron` units beyond the ground (`ground`, which the map draws itself),
/// in squares of 20. A lane keeps its floor and is paved with `laneTexture` down its middle `laneWidth` units.
WldMesh Hills(const Flat& ground, const std::vector<Flat>& lanes, float apron, const std::string& laneTexture,
              float laneWidth)
{
    const auto height = [&](float x, float z) {
        float d = ground.Distance(x, z);
        for (const Flat& lane : lanes)
            d = std::min(d, lane.Distance(x, z));
        if (d <= 0)
            return 0.0f;
        const float roll =
            std::sin(x * 0.013f + 1.3f) * std::sin(z * 0.011f + 0.7f) + 0.5f * std::sin(x * 0.031f + z * 0.023f);
        return 70 * (1 - std::exp(-d / 90)) + 0.12f * d + 25 * roll * std::min(1.0f, d / 80);
    };
    const Vec3 sun = Normalized(Vec3(0.45f, 0.8f, -0.35f));
    MeshBuilder land("hills");
    constexpr float Step = 20;
    for (float z = ground.MinZ - apron; z < ground.MaxZ + apron; z += Step)
        for (float x = ground.MinX - apron; x < ground.MaxX + apron; x += Step) {
            const float cx = x + Step / 2, cz = z + Step / 2;
            if (ground.Distance(cx, cz) <= 0)
                continue;
            const Vec3 o{x, height(x, z), z}, right{x + Step, height(x + Step, z), z},
                up{x, height(x, z + Step), z + Step}, far{x + Step, height(x + Step, z + Step), z + Step};
            std::string texture;
            const bool inLane = std::any_of(lanes.begin(), lanes.end(), [&](const Flat& lane) {
                const float middle = (lane.MinX + lane.MaxX) / 2;
                return lane.Distance(cx, cz) <= 0 && std::abs(cx - middle) < laneWidth / 2;
            });
            if (inLane) {
                texture = laneTexture;
            } else {
                const Vec3 normal = Normalized(glm::cross(up - o, right - o) + glm::cross(right - far, up - far));
                const float light = std::clamp(glm::dot(normal, sun), 0.0f, 1.0f);
                const int shade = std::clamp(static_cast<int>(light * HillShades), 0, HillShades - 1);
                texture = fmt::format("{}{}.dds", normal.y < 0.75f ? "crag" : "hill", shade);
            }
            // Two triangles over the square's four corners, facing up as the ground's quads do.
            land.Corners(texture, {o, up, far, right}, Step / 20);
        }
    return land.Build();
}

void Tree(std::vector<WldMesh>& meshes, Vec3 foot, float height)
{
    MeshBuilder tree("tree");
    tree.Box("bark.dds", "bark.dds", foot + Vec3(-TrunkHalf, 0, -TrunkHalf), foot + Vec3(TrunkHalf, height, TrunkHalf),
             10);
    tree.Box("leaves.dds", "leaves.dds", foot + Vec3(-9, height - 4, -9), foot + Vec3(9, height + 12, 9), 10);
    meshes.push_back(tree.Build());
}

/// Fog block of version 0x107 from `start` to `end` in `day`, with or without the sky dome.
Bytes Fog(float start, float end, uint32_t dayArgb, bool sky)
{
    ByteWriter fog;
    fog.U32(0).U32(1).U32(0x107).U32(28).I32(1).I32(1).F32(start).F32(end).U32(dayArgb).U32(dayArgb).U32(0);
    fog.U32(1).U32(0).U32(8).I32(sky ? 1 : 0).I32(0);
    return fog.Take();
}

/// The walking grid's cell size.
constexpr float NavCell = 10;

/// What a trunk at (x, z) takes out of the walking grid: every cell it stands on, even where it stands on the
/// corner between cells and covers none of their centres.
Footprint Trunk(float x, float z, float half = TrunkHalf)
{
    const auto low = [half](float at) { return std::floor((at - half) / NavCell) * NavCell; };
    const auto high = [half](float at) { return std::ceil((at + half) / NavCell) * NavCell; };
    return {low(x), low(z), high(x), high(z)};
}

/// A gate: two stone pillars either side of an opening GateOpening wide centred on `x`, a lintel and a roof over
/// them, standing `depth` units deep from `z`; the pillars' cells leave the walking grid.
void Gate(std::vector<WldMesh>& meshes, std::vector<Footprint>& blocked, float x, float z)
{
    constexpr float Pillar = 8, Depth = 8, Height = 36;
    const float left = x - GateOpening / 2, right = x + GateOpening / 2;
    MeshBuilder arch("gate");
    for (const float from : {left - Pillar, right}) {
        arch.Box("cobble.dds", "cobble.dds", {from, 0, z}, {from + Pillar, Height, z + Depth}, 10);
        arch.Box("marble.dds", "marble.dds", {from - 1, 0, z - 1}, {from + Pillar + 1, 4, z + Depth + 1}, 10);
        blocked.push_back(Trunk(from + Pillar / 2, z + Depth / 2, Pillar / 2));
    }
    arch.Box("marble.dds", "marble.dds", {left - Pillar - 2, Height, z - 1},
             {right + Pillar + 2, Height + 6, z + Depth + 1}, 10);
    arch.Box("roof.dds", "roof.dds", {left - Pillar - 4, Height + 6, z - 2},
             {right + Pillar + 4, Height + 9, z + Depth + 2}, 10);
    meshes.push_back(arch.Build());
}

WldNav Nav(float width, float depth, const std::vector<Footprint>& blocked, std::function<float(float, float)> height)
{
    return MakeNavGrid({.Columns = static_cast<int>(width / NavCell),
                        .Rows = static_cast<int>(depth / NavCell),
                        .Size = NavCell,
                        .Open =
                            [blocked](int column, int row) {
                                const float x = (column + 0.5f) * NavCell, z = (row + 0.5f) * NavCell;
                                return std::none_of(blocked.begin(), blocked.end(),
                                                    [&](const Footprint& f) { return f.Covers(x, z); });
                            },
                        .Height = std::move(height)});
}

float CampusHeight(float x, float z)
{
    if (z < 20 || z > 100)
        return 0;
    if (x <= SlopeTopX)
        return PlatformHeight;
    if (x < SlopeFootX)
        return PlatformHeight * (SlopeFootX - x) / (SlopeFootX - SlopeTopX);
    return 0;
}

WldFile CampusMap(const PackKeys& keys)
{
    std::vector<WldMesh> meshes;
    meshes.push_back(Ground(400, 400, "grass.dds", "cobble.dds",
                            [](int column, int row) { return column == 9 || column == 10 || row == 9 || row == 10; }));
    std::vector<Footprint> blocked;
    const auto building = [&](Vec3 low, Vec3 high) {
        MeshBuilder walls("building");
        walls.Box("brick.dds", "roof.dds", low, high);
        walls.Box("roof.dds", "roof.dds", {low.x - 3, high.y, low.z - 3}, {high.x + 3, high.y + 4, high.z + 3});
        meshes.push_back(walls.Build());
        blocked.push_back({low.x - 4, low.z - 4, high.x + 4, high.z + 4});
    };
    building({40, 0, 260}, {120, 60, 330});
    building({270, 0, 290}, {340, 50, 350});
    building({290, 0, 40}, {350, 40, 120});

    MeshBuilder wall("wall");
    wall.Box("plaster.dds", "plaster.dds", {WallFromX, 0, WallZ - 2}, {WallToX, 14, WallZ + 2});
    meshes.push_back(wall.Build());
    blocked.push_back({WallFromX - 3, WallZ - 6, WallToX + 3, WallZ + 6});

    // The platform and its slope, running down from x = 40 to x = 100.
    MeshBuilder rise("platform");
    rise.Box("plaster.dds", "cobble.dds", {0, 0, 20}, {SlopeTopX, PlatformHeight, 100});
    rise.Quad("cobble.dds", {SlopeTopX, PlatformHeight, 20}, {SlopeFootX - SlopeTopX, -PlatformHeight, 0}, {0, 0, 80});
    meshes.push_back(rise.Build());

    for (const auto [x, z] : CampusTrees) {
        Tree(meshes, {x, 0, z}, 24);
        blocked.push_back(Trunk(x, z));
    }

    // The gate to the field: an arch over the path where it leaves the campus to the north, and the path running
    // on beyond it between the hills.
    Gate(meshes, blocked, GateX, CampusGateZ);
    meshes.push_back(
        Hills({0, 0, 400, 400}, {{GateX - 40, 400, GateX + 40, 400 + LaneLength}}, Apron, "cobble.dds", GateOpening));

    ByteWriter gates;
    WritePracticeGate(gates, "CAMPUS_NORTH", 1, FieldMapId, 1, {184, 0, 380}, {216, 30, 400});
    gates.U32(0);
    ByteWriter trailer;
    trailer.Raw("music\\campus.ogg").U8(0);

    WldFile file{.MapId = CampusMapId, .Name = "Campus"};
    for (WldMesh& mesh : meshes)
        file.Frames.push_back({.Name = mesh.Name, .Meshes = {std::move(mesh)}});
    file.Nav = Nav(400, 400, blocked, CampusHeight);
    file.Fog = Fog(300, 1400, 0xFFC8DCF0, true);
    file.Gates = gates.Take();
    file.Trailer = trailer.Take();
    file.Table = &keys.GetTable("Wld1Else");
    return file;
}

WldFile FieldMap(const PackKeys& keys)
{
    std::vector<WldMesh> meshes{
        Ground(FieldWidth, FieldDepth, "meadow.dds", "meadow.dds", [](int, int) { return false; })};
    std::vector<Footprint> blocked;
    // Trees near the gate, then a few along the long walk north to the far meadow.
    for (const auto [x, z] : FieldTrees) {
        Tree(meshes, {x, 0, z}, 30);
        blocked.push_back(Trunk(x, z));
    }
    // The way back to the campus: an arch on the south edge, and a trail beyond it between the hills that close
    // the field in on every side, a bank that the walking grid stops FieldMargin short of.
    Gate(meshes, blocked, GateX, FieldGateZ);
    meshes.push_back(Hills({0, 0, FieldWidth, FieldDepth}, {{GateX - 40, -LaneLength, GateX + 40, 0}}, Apron,
                           "trail.dds", GateOpening));
    const float left = GateX - GateOpening / 2, right = GateX + GateOpening / 2;
    blocked.push_back({-1, -1, left, FieldMargin});
    blocked.push_back({right, -1, FieldWidth + 1, FieldMargin});
    blocked.push_back({-1, -1, FieldMargin, FieldDepth + 1});
    blocked.push_back({FieldWidth - FieldMargin, -1, FieldWidth + 1, FieldDepth + 1});
    blocked.push_back({-1, FieldDepth - FieldMargin, FieldWidth + 1, FieldDepth + 1});
    ByteWriter gates;
    WritePracticeGate(gates, "FIELD_SOUTH", 1, CampusMapId, 1, {184, 0, 0}, {216, 30, 20});
    gates.U32(0);
    WldFile file{.MapId = FieldMapId, .Name = "Field"};
    for (WldMesh& mesh : meshes)
        file.Frames.push_back({.Name = mesh.Name, .Meshes = {std::move(mesh)}});
    file.Nav = Nav(FieldWidth, FieldDepth, blocked, [](float, float) { return 0.0f; });
    file.Fog = Fog(200, 900, 0xFFB4BEA0, false);
    file.Gates = gates.Take();
    file.Table = &keys.GetTable("Wld1Else");
    return file;
}

WldFile SelectMap(const PackKeys& keys)
{
    std::vector<WldMesh> meshes{
        Ground(120, 120, "marble.dds", "cobble.dds", [](int column, int) { return column == 2 || column == 3; })};
    MeshBuilder pillars("pillars");
    std::vector<Footprint> blocked;
    for (const float z : {20.0f, 50.0f, 80.0f})
        for (const float x : {20.0f, 100.0f}) {
            pillars.Box("marble.dds", "marble.dds", {x - 4, 0, z - 4}, {x + 4, 40, z + 4}, 16);
            blocked.push_back({x - 5, z - 5, x + 5, z + 5});
        }
    // A brick wall along the far edge with a hedge on it, so that the stands have a backdrop and not the open sky.
    pillars.Box("brick.dds", "roof.dds", {0, 0, 0}, {120, 24, 6}, 16);
    pillars.Box("leaves.dds", "leaves.dds", {-2, 24, -1}, {122, 34, 7}, 10);
    blocked.push_back({0, 0, 120, 7});
    meshes.push_back(pillars.Build());
    ByteWriter gates;
    WritePracticeGate(gates, "SELECT_WEST", 1, CampusMapId, 1, {0, 0, 40}, {10, 30, 80});
    WritePracticeGate(gates, "SELECT_EAST", 2, FieldMapId, 1, {110, 0, 40}, {120, 30, 80});
    // The stands of the account's characters, centred on the plaza between the middle pillars, and the
    // creation spot nearer the front; the select screens only read where these boxes lie.
    for (uint32_t stand = 0; stand < 4; ++stand) {
        const float x = 45 + 10.f * static_cast<float>(stand);
        WritePracticeGate(gates, fmt::format("character[{}]", stand), 10 + stand, 0, 0, {x - 2, 0, 48},
                          {x + 2, 20, 52});
    }
    WritePracticeGate(gates, "Create_Char", 20, 0, 0, {67, 0, 38}, {71, 20, 42});
    gates.U32(0);
    WldFile file{.Name = "Select"};
    for (WldMesh& mesh : meshes)
        file.Frames.push_back({.Name = mesh.Name, .Meshes = {std::move(mesh)}});
    file.Nav = Nav(120, 120, blocked, [](float, float) { return 0.0f; });
    file.Fog = Fog(200, 1200, 0xFFD2D7E6, true);
    file.Gates = gates.Take();
    file.Table = &keys.GetTable("Wld1Else");
    return file;
}

} // namespace

void WritePracticeMaps(const Path& root, const PackKeys& keys)
{
    const Path maps = root / "Data" / "map";
    Files::Write(maps / std::string(Campus), WriteWld(CampusMap(keys)));
    Files::Write(maps / std::string(Field), WriteWld(FieldMap(keys)));
    Files::Write(maps / std::string(Select), WriteWld(SelectMap(keys)));
    WriteTextures(root / "Textures");
    WritePracticeMinimaps(root);
    WriteTune(root / "Sounds" / "bgm" / "campus.ogg", 8, {392, 440, 494, 523, 494, 440, 392, 330});
    WriteTune(root / "Sounds" / "bgm" / "vevozi.ogg", 6, {262, 330, 392, 330, 294, 349});
}

} // namespace qel::testbed
