#include "testbed/pack/cast/PracticeCast.h"

#include "base/ByteWriter.h"
#include "base/Image.h"
#include "base/Text.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"
#include "testbed/pack/CpsWriter.h"
#include "testbed/pack/SkinWriter.h"
#include "testbed/pack/anim/AnimWriter.h"
#include "testbed/pack/cast/MeshText.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace qel::testbed {

namespace {

// The files' own space: +y up, the figures face -z, so their right hand is on -x.

Mat4 Move(Vec3 by)
{
    return glm::translate(Mat4(1), by);
}

Mat4 Turn(Vec3 degrees)
{
    return glm::mat4_cast(Euler(degrees.x, degrees.y, degrees.z));
}

void Put(const Path& path, ByteSpan bytes)
{
    std::filesystem::create_directories(path.parent_path());
    Files::Write(path, bytes);
}

/// A 4 x 4 grid of coloured, patterned cells; a box names the cell its faces show. Cloth is woven; stone is
/// speckled and veined.
struct Atlas {
    std::string Name;
    std::array<Color32, 16> Cells;
    bool Stone = false;
};

constexpr int CellSide = 16;

int StoneShade(int x, int y)
{
    auto hash = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    hash = (hash ^ (hash >> 13)) * 0x5bd1e995u;
    const int grit = static_cast<int>((hash >> 24) % 36) - 18;
    // A crack that wanders across each cell, and a darker rim where one block meets the next.
    const int cx = x % CellSide, cy = y % CellSide;
    const bool vein = cx == (cy * 3 / 4 + 4) % CellSide && cy > 2 && cy < 13;
    const bool rim = cx == 0 || cy == 0 || cx == CellSide - 1 || cy == CellSide - 1;
    return grit + (vein ? -55 : 0) + (rim ? -30 : 0);
}

Image Paint(const Atlas& atlas)
{
    Image image(4 * CellSide, 4 * CellSide);
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            const int row = y / CellSide, column = x / CellSide;
            const Color32 base = atlas.Cells[static_cast<size_t>(row) * 4 + static_cast<size_t>(column)];
            // A weave, so that the texture reads as cloth and its orientation shows; or grit and a vein for stone.
            const int shade =
                atlas.Stone ? StoneShade(x, y) : ((x + 2 * y) % 6 < 2 ? -28 : 0) + (y % CellSide == 0 ? -40 : 0);
            const auto channel = [shade](uint8_t c) { return static_cast<uint8_t>(std::clamp(c + shade, 0, 255)); };
            image.At(x, y) = {channel(base.R), channel(base.G), channel(base.B), 255};
        }
    }
    return image;
}

enum Cell { Skin, Eye, Hair, Shirt, Trim, Pants, Boot, Leather, Steel, Gold, Plate, Patch, Robe, Shell, Fur, Board };

Vec2 CellUv(int cell, Vec2 corner)
{
    const float inset = 1.5f / (4 * CellSide);
    const int row = cell / 4, column = cell % 4;
    const Vec2 origin{static_cast<float>(column) / 4, static_cast<float>(row) / 4};
    return origin + Vec2(inset) + corner * (0.25f - 2 * inset);
}

/// A box of 24 points (own UVs a face) moved by one bone; `turn` tilts it about its centre.
void Box(MeshSpec& mesh, Vec3 centre, Vec3 size, int bone, int cell, Vec3 turn = Vec3(0))
{
    const Mat4 place = Move(centre) * Turn(turn);
    const Vec3 h = size / 2.f;
    static constexpr int Faces[6][4][3] = {
        {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}, {{1, -1, 1}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}},
        {{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}}, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},
        {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},     {{-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}}};
    static constexpr Vec2 Corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const auto& face : Faces) {
        const auto first = static_cast<uint32_t>(mesh.Points.size());
        for (int c = 0; c < 4; ++c) {
            const Vec3 local{face[c][0] * h.x, face[c][1] * h.y, face[c][2] * h.z};
            mesh.Points.push_back(TransformPoint(place, local));
            mesh.Uvs.push_back(CellUv(cell, Corners[c]));
            if (bone >= 0)
                mesh.Bone.push_back(bone);
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            mesh.Triangles.push_back(first + i);
    }
}

// The human skeleton.
enum HumanBone {
    Pelvis,
    Spine,
    Chest,
    Neck,
    Head,
    RArm,
    RFore,
    RHand,
    LArm,
    LFore,
    LHand,
    RThigh,
    RCalf,
    RFoot,
    LThigh,
    LCalf,
    LFoot,
    BackSlot,
    HumanBones
};

std::vector<FrameSpec> HumanFrames(float shoulder)
{
    return {{"Bip01", -1, Move({0, 10, 0})},
            {"Spine", Pelvis, Move({0, 1.5f, 0})},
            {"Spine2", Spine, Move({0, 3, 0})},
            {"Neck", Chest, Move({0, 3, 0})},
            {"Head", Neck, Move({0, 1, 0})},
            {"R_UpperArm", Chest, Move({-shoulder, 2.4f, 0})},
            {"R_Forearm", RArm, Move({0, -3.2f, 0})},
            {"R_Hand", RFore, Move({0, -3, 0})},
            {"L_UpperArm", Chest, Move({shoulder, 2.4f, 0})},
            {"L_Forearm", LArm, Move({0, -3.2f, 0})},
            {"L_Hand", LFore, Move({0, -3, 0})},
            {"R_Thigh", Pelvis, Move({-1.1f, -0.5f, 0})},
            {"R_Calf", RThigh, Move({0, -4.5f, 0})},
            {"R_Foot", RCalf, Move({0, -4.5f, 0})},
            {"L_Thigh", Pelvis, Move({1.1f, -0.5f, 0})},
            {"L_Calf", LThigh, Move({0, -4.5f, 0})},
            {"L_Foot", LCalf, Move({0, -4.5f, 0})},
            // The sheath across the back: a blade that points forward in the hand points up here.
            {"whal_slot", Chest, Move({0.5f, 2.6f, 1.7f}) * Turn({-20, 0, -25})}};
}

/// The golem's rig: the human bones on a squat, broad frame, its shoulders far out past its chest, its hands hanging
/// below its hips and its legs set wide, so that arms and legs stand clear of the body.
std::vector<FrameSpec> GolemFrames()
{
    return {{"Bip01", -1, Move({0, 8, 0})},
            {"Spine", Pelvis, Move({0, 1.6f, 0})},
            {"Spine2", Spine, Move({0, 2.6f, 0})},
            {"Neck", Chest, Move({0, 3.4f, -0.6f})},
            {"Head", Neck, Move({0, 0.4f, -0.2f})},
            {"R_UpperArm", Chest, Move({-5, 2.8f, 0})},
            {"R_Forearm", RArm, Move({0, -3.6f, 0})},
            {"R_Hand", RFore, Move({0, -3.6f, 0})},
            {"L_UpperArm", Chest, Move({5, 2.8f, 0})},
            {"L_Forearm", LArm, Move({0, -3.6f, 0})},
            {"L_Hand", LFore, Move({0, -3.6f, 0})},
            {"R_Thigh", Pelvis, Move({-1.9f, -0.6f, 0})},
            {"R_Calf", RThigh, Move({0, -3.6f, 0})},
            {"R_Foot", RCalf, Move({0, -3.4f, 0})},
            {"L_Thigh", Pelvis, Move({1.9f, -0.6f, 0})},
            {"L_Calf", LThigh, Move({0, -3.6f, 0})},
            {"L_Foot", LCalf, Move({0, -3.4f, 0})}};
}

std::vector<Mat4> Worlds(const std::vector<FrameSpec>& frames)
{
    std::vector<Mat4> worlds(frames.size());
    for (size_t i = 0; i < frames.size(); ++i)
        worlds[i] =
            frames[i].Parent < 0 ? frames[i].Local : worlds[static_cast<size_t>(frames[i].Parent)] * frames[i].Local;
    return worlds;
}

Vec3 At(const std::vector<Mat4>& worlds, int bone, Vec3 offset = Vec3(0))
{
    return Vec3(worlds[static_cast<size_t>(bone)][3]) + offset;
}

struct Figure {
    bool Female = false;
    float Shoulder = 2.3f;
    Atlas Colours;
};

MeshSpec HeadMesh(const Figure& f, const std::vector<Mat4>& w, int face = 0)
{
    MeshSpec mesh{.Name = "Face", .Texture = f.Colours.Name};
    const Vec3 head = At(w, Head, {0, 1.4f, 0});
    // The third face is broader; every face keeps its own mark, so that a step through them shows.
    const float width = face == 2 ? 2.9f : 2.4f;
    Box(mesh, head, {width, 2.8f, 2.4f}, Head, Skin);
    Box(mesh, At(w, Neck, {0, 0.5f, 0}), {1.1f, 1.2f, 1.1f}, Neck, Skin);
    // Two eyes, each a dark iris on its white.
    for (const float side : {0.55f, -0.55f}) {
        Box(mesh, head + Vec3(side, 0.3f, -1.21f), {0.62f, 0.36f, 0.08f}, Head, Plate);
        Box(mesh, head + Vec3(side - 0.04f, 0.3f, -1.24f), {0.3f, 0.34f, 0.08f}, Head, Eye);
    }
    if (face == 0) {
        // A gold ring in the right ear.
        Box(mesh, head + Vec3(-1.3f, -0.35f, -0.1f), {0.22f, 0.4f, 0.22f}, Head, Gold);
    }
    if (face == 1) {
        // A beard for him, a scarf for her.
        Box(mesh, head + Vec3(0, -1.05f, -0.9f), {2.2f, 0.9f, 0.8f}, Head, f.Female ? Trim : Leather);
    } else if (face == 2) {
        // A scar across the left cheek and heavy brows.
        Box(mesh, head + Vec3(0.7f, -0.3f, -1.24f), {0.25f, 0.9f, 0.1f}, Head, Patch, {0, 0, 20});
        Box(mesh, head + Vec3(0, 0.65f, -1.26f), {2.2f, 0.3f, 0.12f}, Head, Leather);
    }
    Box(mesh, head + Vec3(0, -0.2f, -1.35f), {0.35f, 0.6f, 0.4f}, Head, Skin);
    return mesh;
}

MeshSpec HairMesh(const Figure& f, const std::vector<Mat4>& w, int style = 0)
{
    MeshSpec mesh{.Name = "Hair", .Texture = f.Colours.Name};
    const Vec3 head = At(w, Head, {0, 1.4f, 0});
    Box(mesh, head + Vec3(0, 1.45f, 0.15f), {2.7f, 0.5f, 2.7f}, Head, Hair);
    switch (style) {
    case 1:
        // A crest, front to back.
        Box(mesh, head + Vec3(0, 2.2f, 0.2f), {0.7f, 1.3f, 2.8f}, Head, Hair);
        break;
    case 2:
        // Long and straight, down the back, with a fringe.
        Box(mesh, head + Vec3(0, -0.6f, 1.3f), {2.7f, 4.4f, 0.5f}, Head, Hair);
        Box(mesh, head + Vec3(0, 1.05f, -1.25f), {2.6f, 0.5f, 0.3f}, Head, Hair);
        break;
    case 3:
        // A bun on the right side.
        Box(mesh, head + Vec3(0, 0.4f, 1.2f), {2.6f, 2.2f, 0.4f}, Head, Hair);
        Box(mesh, head + Vec3(-1.6f, 1, 0.5f), {1.1f, 1.1f, 1.1f}, Head, Hair);
        break;
    default: {
        Box(mesh, head + Vec3(0, 0.4f, 1.2f), {2.6f, 2.2f, 0.4f}, Head, Hair);
        // A ponytail over the left shoulder; longer for her.
        const float tail = f.Female ? 4 : 2;
        Box(mesh, head + Vec3(1.1f, -tail / 2 + 0.6f, 1.3f), {0.6f, tail, 0.6f}, Head, Hair, {0, 0, -10});
    }
    }
    return mesh;
}

MeshSpec UpperMesh(const Figure& f, const std::vector<Mat4>& w, bool armour)
{
    MeshSpec mesh{.Name = "Upper", .Texture = f.Colours.Name};
    const float width = f.Female ? 3.4f : 4.2f;
    Box(mesh, At(w, Spine, {0, 1.5f, 0}), {width - 0.6f, 3, 2.2f}, Spine, armour ? Plate : Shirt);
    Box(mesh, At(w, Chest, {0, 1.5f, 0}), {width, 3, 2.5f}, Chest, armour ? Plate : Shirt);
    Box(mesh, At(w, Chest, {0, 0.2f, -1.3f}), {width - 1, 0.5f, 0.2f}, Chest, Trim);
    for (int side : {0, 1}) {
        const int arm = side ? LArm : RArm, fore = side ? LFore : RFore, hand = side ? LHand : RHand;
        Box(mesh, At(w, arm, {0, -1.5f, 0}), {1.1f, 3.4f, 1.1f}, arm, Shirt);
        Box(mesh, At(w, fore, {0, -1.4f, 0}), {0.95f, 3, 0.95f}, fore, armour ? Plate : Skin);
        Box(mesh, At(w, hand, {0, -0.5f, 0}), {0.8f, 1.1f, 0.8f}, hand, Skin);
    }
    // The left pauldron: what tells left from right at a glance.
    Box(mesh, At(w, LArm, {0.3f, 0.2f, 0}), {1.9f, 0.8f, 1.9f}, LArm, armour ? Gold : Plate, {0, 0, -15});
    return mesh;
}

MeshSpec LowerMesh(const Figure& f, const std::vector<Mat4>& w)
{
    MeshSpec mesh{.Name = "Lower", .Texture = f.Colours.Name};
    Box(mesh, At(w, Pelvis, {0, 0.4f, 0}), {3.4f, 1.6f, 2.2f}, Pelvis, Pants);
    Box(mesh, At(w, Pelvis, {0, 1.1f, 0}), {3.5f, 0.4f, 2.3f}, Pelvis, Leather);
    if (f.Female)
        Box(mesh, At(w, Pelvis, {0, -0.6f, 0}), {3.8f, 2, 2.6f}, Pelvis, Trim);
    // A pouch on the right hip.
    Box(mesh, At(w, Pelvis, {-1.9f, 0.4f, -0.4f}), {0.6f, 1.1f, 1}, Pelvis, Leather);
    for (int side : {0, 1}) {
        const int thigh = side ? LThigh : RThigh, calf = side ? LCalf : RCalf;
        Box(mesh, At(w, thigh, {0, -2.2f, 0}), {1.4f, 4.6f, 1.4f}, thigh, Pants);
        Box(mesh, At(w, calf, {0, -2, 0}), {1.2f, 4.2f, 1.2f}, calf, Pants);
    }
    return mesh;
}

MeshSpec FootMesh(const Figure& f, const std::vector<Mat4>& w)
{
    MeshSpec mesh{.Name = "Boots", .Texture = f.Colours.Name};
    for (int side : {0, 1}) {
        const int foot = side ? LFoot : RFoot, calf = side ? LCalf : RCalf;
        Box(mesh, At(w, foot, {0, -0.1f, -0.5f}), {1.3f, 0.9f, 2.4f}, foot, Boot);
        Box(mesh, At(w, calf, {0, -3.5f, 0}), {1.35f, 1.4f, 1.35f}, calf, Boot);
    }
    return mesh;
}

// The critters' skeleton, shared by the crab and the pup.
enum CritterBone { Body, CHead, Tail, LegFL, LegFR, LegBL, LegBR, Claw, CritterBones };

std::vector<FrameSpec> CritterFrames(float size)
{
    const float s = size;
    return {{"Bip01", -1, Move({0, 2.2f * s, 0})},
            {"Head", Body, Move({0, 0.5f * s, -2 * s})},
            {"Tail", Body, Move({0, 0.6f * s, 1.8f * s})},
            {"Leg_FL", Body, Move({1.2f * s, -0.3f * s, -1.2f * s})},
            {"Leg_FR", Body, Move({-1.2f * s, -0.3f * s, -1.2f * s})},
            {"Leg_BL", Body, Move({1.2f * s, -0.3f * s, 1.2f * s})},
            {"Leg_BR", Body, Move({-1.2f * s, -0.3f * s, 1.2f * s})},
            {"Claw_R", Body, Move({-1.8f * s, 0.4f * s, -1.6f * s})}};
}

// Key frames: dense samples of a pose function, since keys are not interpolated.

using Pose = std::function<void(float phase, std::vector<Vec3>& turns, Vec3& rootShift)>;

constexpr uint32_t KeyStep = 160;

uint16_t Half(float v)
{
    return static_cast<uint16_t>(std::clamp(static_cast<int>(std::lround(v * 32768)) + 32767, 0, 65535));
}

PackedKey Pack(uint32_t time, Vec3 position, Quat q)
{
    if (q.w < 0)
        q = -q;
    const auto w = static_cast<uint32_t>(std::lround(q.w * 65535));
    return {.Time = time,
            .Scale = Vec3(1),
            .Pos = position,
            .A = (uint32_t(Half(q.x)) << 16) | Half(q.y),
            .B = (uint32_t(Half(q.z)) << 16) | std::min<uint32_t>(w, 65535)};
}

Bytes Clip(const std::vector<FrameSpec>& frames, uint32_t length, const Pose& pose)
{
    std::vector<AnimTrack> tracks(frames.size());
    std::vector<Vec3> turns(frames.size());
    for (size_t b = 0; b < frames.size(); ++b)
        tracks[b].Bone = frames[b].Name;
    for (uint32_t t = 0; t <= length; t += KeyStep) {
        std::fill(turns.begin(), turns.end(), Vec3(0));
        Vec3 shift{0};
        pose(static_cast<float>(t) / static_cast<float>(length), turns, shift);
        for (size_t b = 0; b < frames.size(); ++b) {
            const Placement bind = Placement::FromMatrix(frames[b].Local);
            const Vec3 position = bind.Position + (b == 0 ? shift : Vec3(0));
            tracks[b].Compressed.push_back(
                Pack(t, position, bind.Rotation * Euler(turns[b].x, turns[b].y, turns[b].z)));
        }
    }
    return WriteAnimBin(0x101, {tracks, {}});
}

float Wave(float phase, float cycles = 1)
{
    return std::sin(phase * cycles * 2 * 3.14159265f);
}

struct ClipSpec {
    std::string Name;
    int Main;
    int Sub;
    uint32_t Length;
    Pose Pose;
    bool Loop = true;
    std::vector<uint32_t> Strikes;
    std::vector<std::pair<std::string, uint16_t>> Sounds;
};

std::vector<ClipSpec> HumanClips(const std::string& prefix)
{
    const auto legs = [](std::vector<Vec3>& t, float swing, float phase) {
        t[RThigh].x = swing * Wave(phase);
        t[LThigh].x = -swing * Wave(phase);
        t[RCalf].x = -std::max(0.f, -swing * Wave(phase)) * 1.2f;
        t[LCalf].x = -std::max(0.f, swing * Wave(phase)) * 1.2f;
        t[RArm].x = -0.8f * swing * Wave(phase);
        t[LArm].x = 0.8f * swing * Wave(phase);
    };
    const std::string hit(PracticeCast::HitSound);
    return {
        {prefix + "_stay", 0, 0, 9600,
         [](float p, std::vector<Vec3>& t, Vec3&) {
             t[Chest].x = 3 * Wave(p);
             t[RArm].z = -6 - 2 * Wave(p);
             t[LArm].z = 6 + 2 * Wave(p);
             t[Head].y = 8 * Wave(p);
         }},
        {prefix + "_walk", 2, 0, 4800,
         [legs](float p, std::vector<Vec3>& t, Vec3& s) {
             legs(t, 28, p);
             s.y = -0.3f * std::abs(Wave(p));
         }},
        {prefix + "_run", 3, 0, 3200,
         [legs](float p, std::vector<Vec3>& t, Vec3& s) {
             legs(t, 50, p);
             t[Spine].x = 14;
             t[RFore].x = 70;
             t[LFore].x = 70;
             s.y = -0.6f * std::abs(Wave(p)) + 0.3f;
         }},
        {prefix + "_attack",
         4,
         1,
         4480,
         [](float p, std::vector<Vec3>& t, Vec3&) {
             // Wind up overhead by the half, strike down at the half, recover.
             const float raise = p < 0.5f ? p / 0.5f : std::max(0.f, 1 - (p - 0.5f) / 0.15f);
             const float down = p < 0.5f ? 0 : std::min(1.f, (p - 0.5f) / 0.15f) * (p > 0.8f ? (1 - p) / 0.2f : 1);
             t[RArm].x = 160 * raise + 60 * down;
             t[RFore].x = 30 * raise;
             t[Chest].y = -25 * raise + 20 * down;
             t[LArm].x = -20 * raise;
         },
         false,
         {PracticeCast::StrikeTick},
         {{hit, static_cast<uint16_t>(PracticeCast::StrikeTick)}}},
        {prefix + "_skill", 9, 1, 4800,
         [](float p, std::vector<Vec3>& t, Vec3& s) {
             t[RArm].x = 170 * Wave(std::min(p, 0.5f), 1.f);
             t[LArm].x = 170 * Wave(std::min(p, 0.5f), 1.f);
             t[Pelvis].y = 360 * p;
             s.y = 1.5f * Wave(p * 0.5f);
         },
         false},
        // The first gesture: a bow.
        {prefix + "_bow", 10, 0, 3200,
         [](float p, std::vector<Vec3>& t, Vec3&) {
             t[Spine].x = 45 * Wave(p * 0.5f);
             t[Head].x = 15 * Wave(p * 0.5f);
         },
         false},
        {prefix + "_shock", 5, 0, 1600,
         [](float p, std::vector<Vec3>& t, Vec3&) {
             t[Chest].x = -25 * Wave(p * 0.5f);
             t[Head].x = -20 * Wave(p * 0.5f);
             t[RArm].z = -30 * Wave(p * 0.5f);
             t[LArm].z = 30 * Wave(p * 0.5f);
         },
         false},
        {prefix + "_die", 6, 0, 4800,
         [](float p, std::vector<Vec3>& t, Vec3& s) {
             const float fall = std::min(1.f, p / 0.6f);
             t[Pelvis].x = -88 * fall * fall;
             t[RThigh].x = 20 * fall;
             t[LThigh].x = 10 * fall;
             t[RArm].z = -70 * fall;
             t[LArm].z = 50 * fall;
             s.y = -8.8f * fall * fall;
         },
         false},
    };
}

std::vector<ClipSpec> CritterClips(const std::string& prefix, float size)
{
    const auto legs = [](std::vector<Vec3>& t, float swing, float phase) {
        t[LegFL].x = swing * Wave(phase);
        t[LegBR].x = swing * Wave(phase);
        t[LegFR].x = -swing * Wave(phase);
        t[LegBL].x = -swing * Wave(phase);
    };
    const std::string hit(PracticeCast::HitSound);
    return {
        {prefix + "_stay", 0, 0, 9600,
         [size](float p, std::vector<Vec3>& t, Vec3& s) {
             t[Tail].y = 25 * Wave(p, 2);
             t[CHead].x = 6 * Wave(p);
             t[Claw].z = 10 * Wave(p);
             s.y = 0.1f * size * Wave(p);
         }},
        {prefix + "_walk", 2, 0, 4800, [legs](float p, std::vector<Vec3>& t, Vec3&) { legs(t, 25, p); }},
        {prefix + "_run", 3, 0, 2400, [legs](float p, std::vector<Vec3>& t, Vec3&) { legs(t, 40, p); }},
        {prefix + "_attack",
         4,
         0,
         4480,
         [](float p, std::vector<Vec3>& t, Vec3&) {
             const float lunge = Wave(std::min(p, 0.5f), 1);
             t[Body].x = 20 * lunge;
             t[Claw].x = -60 * lunge;
             t[CHead].x = 25 * lunge;
         },
         false,
         {PracticeCast::StrikeTick},
         {{hit, static_cast<uint16_t>(PracticeCast::StrikeTick)}}},
        {prefix + "_skill", 9, 0, 4800, [](float p, std::vector<Vec3>& t, Vec3&) { t[Body].y = 360 * p; }, false},
        {prefix + "_shock", 5, 0, 1600, [](float p, std::vector<Vec3>& t, Vec3&) { t[Body].x = -15 * Wave(p * 0.5f); },
         false},
        {prefix + "_die", 6, 0, 4800,
         [size](float p, std::vector<Vec3>& t, Vec3& s) {
             const float fall = std::min(1.f, p / 0.5f);
             t[Body].z = 170 * fall;
             s.y = -0.4f * size * fall;
         },
         false},
    };
}

/// The golem moves as stone does: a slow, rocking tread, a slam of both fists from overhead, and a fall on its face.
/// Its clips are in the stance monsters fight in.
std::vector<ClipSpec> GolemClips(const std::string& prefix)
{
    const auto tread = [](std::vector<Vec3>& t, float swing, float phase) {
        t[RThigh].x = swing * Wave(phase);
        t[LThigh].x = -swing * Wave(phase);
        t[RCalf].x = -std::max(0.f, -swing * Wave(phase));
        t[LCalf].x = -std::max(0.f, swing * Wave(phase));
        t[RArm].x = -0.6f * swing * Wave(phase);
        t[LArm].x = 0.6f * swing * Wave(phase);
        t[RArm].z = -10;
        t[LArm].z = 10;
        // The weight rolls onto the foot that is down.
        t[Pelvis].z = 5 * Wave(phase);
        t[Chest].y = 8 * Wave(phase);
    };
    const std::string hit(PracticeCast::HitSound);
    return {
        {prefix + "_stay", 0, 0, 9600,
         [](float p, std::vector<Vec3>& t, Vec3& s) {
             t[Chest].x = -4 - 2 * Wave(p);
             t[RArm].z = -10 - 2 * Wave(p);
             t[LArm].z = 10 + 2 * Wave(p);
             t[Head].y = 12 * Wave(p);
             s.y = -0.15f * Wave(p);
         }},
        {prefix + "_walk", 2, 0, 6400,
         [tread](float p, std::vector<Vec3>& t, Vec3& s) {
             tread(t, 22, p);
             s.y = -0.5f * std::abs(Wave(p));
         }},
        {prefix + "_run", 3, 0, 4000,
         [tread](float p, std::vector<Vec3>& t, Vec3& s) {
             tread(t, 34, p);
             t[Spine].x = -12;
             s.y = -0.8f * std::abs(Wave(p)) + 0.3f;
         }},
        {prefix + "_attack",
         4,
         0,
         4480,
         [](float p, std::vector<Vec3>& t, Vec3&) {
             // Both fists rise overhead by the half, come down together at the half, and the body follows them.
             const float raise = p < 0.5f ? p / 0.5f : std::max(0.f, 1 - (p - 0.5f) / 0.12f);
             const float down = p < 0.5f ? 0 : std::min(1.f, (p - 0.5f) / 0.12f) * (p > 0.8f ? (1 - p) / 0.2f : 1);
             for (const int arm : {RArm, LArm})
                 t[static_cast<size_t>(arm)].x = 165 * raise + 45 * down;
             t[RFore].x = t[LFore].x = 25 * raise;
             t[Chest].x = 10 * raise - 30 * down;
             t[Spine].x = -12 * down;
         },
         false,
         {PracticeCast::StrikeTick},
         {{hit, static_cast<uint16_t>(PracticeCast::StrikeTick)}}},
        {prefix + "_skill", 9, 0, 4800,
         [](float p, std::vector<Vec3>& t, Vec3& s) {
             // A stamp: the right foot high, then down hard with both arms thrown wide.
             const float lift = Wave(std::min(p, 0.5f), 1);
             t[RThigh].x = 60 * lift;
             t[RCalf].x = -50 * lift;
             t[RArm].z = -60 * (1 - lift);
             t[LArm].z = 60 * (1 - lift);
             s.y = 0.6f * lift;
         },
         false},
        {prefix + "_shock", 5, 0, 1600,
         [](float p, std::vector<Vec3>& t, Vec3&) {
             t[Chest].x = 14 * Wave(p * 0.5f);
             t[Head].x = 12 * Wave(p * 0.5f);
         },
         false},
        {prefix + "_die", 6, 0, 4800,
         [](float p, std::vector<Vec3>& t, Vec3& s) {
             // To its knees, then forward onto its face, the arms thrown out.
             const float kneel = std::min(1.f, p / 0.3f), fall = std::clamp((p - 0.25f) / 0.4f, 0.f, 1.f);
             t[RThigh].x = t[LThigh].x = 70 * kneel * (1 - fall);
             t[RCalf].x = t[LCalf].x = -80 * kneel * (1 - fall);
             t[Pelvis].x = -86 * fall * fall;
             t[RArm].z = -80 * fall;
             t[LArm].z = 70 * fall;
             s.y = -2.5f * kneel * (1 - fall) - 5.4f * fall * fall;
         },
         false},
    };
}

void WriteClips(const Path& animation, const std::vector<FrameSpec>& frames, const std::vector<ClipSpec>& clips,
                std::vector<std::string>& names)
{
    for (const ClipSpec& clip : clips) {
        Put(animation / (clip.Name + ".bin"), Clip(frames, clip.Length, clip.Pose));
        Put(animation / (clip.Name + ".cfg"), WriteAnimCfg({.Flags = clip.Loop ? 1u : 0u,
                                                            .STime = 0,
                                                            .ETime = clip.Length,
                                                            .Main = clip.Main,
                                                            .Sub = clip.Sub,
                                                            .StrikeCount = static_cast<uint16_t>(clip.Strikes.size()),
                                                            .Strikes = clip.Strikes,
                                                            .Sounds = clip.Sounds}));
        names.push_back(clip.Name + ".x");
    }
}

struct Writer {
    Path Root;

    Path Skin() const { return Root / "Data" / "skin"; }
    Path Objects() const { return Root / "Data" / "skinobject"; }
    Path Skeletons() const { return Root / "Data" / "skeleton"; }
    Path Animation() const { return Root / "Data" / "animation"; }

    void Texture(const Atlas& atlas) const
    {
        Put(Root / "Textures" / "Char" / atlas.Name, ImageCodec::EncodePng(Paint(atlas)));
    }

    /// A piece: its mesh file and its piece file.
    void Piece(std::string_view file, const std::vector<FrameSpec>& frames,
               const std::vector<std::pair<int, MeshSpec>>& meshes, int type, std::vector<CpsTraceSpec> traces = {},
               int whereBack = 0) const
    {
        const std::string stem(FileStem(file));
        Put(Skin() / (stem + ".x"), MeshText::Write(frames, meshes));
        CpsSpec spec{.Version = 276,
                     .XFile = stem + ".x",
                     .Skeleton = "",
                     .MeshName = meshes.front().second.Name,
                     .PieceType = type,
                     .WeaponWhereBack = whereBack,
                     .Materials = {{.Texture = meshes.front().second.Texture}},
                     .Traces = std::move(traces)};
        Put(Objects() / std::string(file), WriteCps(spec));
    }

    void Character(std::string_view file, const std::string& skeleton, const std::map<int, std::string>& pieces,
                   std::vector<std::string> animations, float scale = 1) const
    {
        SkinSpec spec{.Version = 263, .Skeleton = skeleton, .Animations = std::move(animations), .Scale = scale};
        spec.Pieces.resize(18);
        for (auto& [slot, piece] : pieces)
            spec.Pieces[static_cast<size_t>(slot)] = piece;
        Put(Objects() / std::string(file), SkinWriter::Chf(spec));
    }
};

/// A short, falling thud: 16-bit mono.
Bytes HitWav()
{
    constexpr int Rate = 22050;
    constexpr int Count = Rate / 5;
    ByteWriter out;
    out.Raw("RIFF").U32(36 + Count * 2).Raw("WAVE");
    out.Raw("fmt ").U32(16).U16(1).U16(1).U32(Rate).U32(Rate * 2).U16(2).U16(16);
    out.Raw("data").U32(Count * 2);
    uint32_t noise = 12345;
    for (int i = 0; i < Count; ++i) {
        noise = noise * 1103515245 + 12345;
        const float decay = 1 - static_cast<float>(i) / Count;
        const float tone = std::sin(static_cast<float>(i) * 0.05f) * 0.6f +
                           (static_cast<float>((noise >> 16) & 0xFFFF) / 32768 - 1) * 0.4f;
        out.I16(static_cast<int16_t>(tone * decay * decay * 30000));
    }
    return out.Take();
}

void WriteHumans(const Writer& out)
{
    const Atlas male{"cast_m_atlas.png",
                     {{{224, 180, 150, 255},
                       {30, 30, 40, 255},
                       {235, 235, 225, 255},
                       {40, 90, 170, 255},
                       {230, 200, 60, 255},
                       {70, 60, 50, 255},
                       {90, 50, 30, 255},
                       {140, 90, 50, 255},
                       {200, 205, 215, 255},
                       {220, 170, 40, 255},
                       {150, 155, 165, 255},
                       {120, 20, 20, 255},
                       {120, 60, 150, 255},
                       {200, 90, 40, 255},
                       {180, 140, 100, 255},
                       {40, 170, 160, 255}}}};
    Atlas female = male;
    female.Name = "cast_w_atlas.png";
    female.Cells[Skin] = {240, 200, 175, 255};
    female.Cells[Shirt] = {170, 40, 70, 255};
    female.Cells[Pants] = {60, 70, 110, 255};
    female.Cells[Trim] = {240, 240, 240, 255};
    Atlas npc = male;
    npc.Name = "cast_npc_atlas.png";
    npc.Cells[Shirt] = {110, 50, 140, 255};
    npc.Cells[Pants] = {110, 50, 140, 255};
    npc.Cells[Trim] = {230, 200, 60, 255};
    for (const Atlas* atlas : std::initializer_list<const Atlas*>{&male, &female, &npc})
        out.Texture(*atlas);

    std::vector<std::string> clips;
    const auto frames = HumanFrames(2.3f);
    Put(out.Skeletons() / "cast_human.x", MeshText::Write(frames, {}));
    std::vector<ClipSpec> humanClips = HumanClips("cast_h");
    // The swing again in the stance of each group's weapon, which its attack kind picks (the blade's is the first).
    const ClipSpec swing = *std::ranges::find(humanClips, std::string("cast_h_attack"), &ClipSpec::Name);
    for (const int stance : {4, 6, 7, 10, 15, 18, 23}) {
        ClipSpec held = swing;
        held.Name = fmt::format("cast_h_attack{}", stance);
        held.Sub = stance;
        humanClips.push_back(std::move(held));
    }
    WriteClips(out.Animation(), frames, humanClips, clips);
    const auto worlds = Worlds(frames);

    for (const bool isFemale : {false, true}) {
        const Figure f{isFemale, 2.3f, isFemale ? female : male};
        const std::string sex = isFemale ? "w" : "m";
        for (int look = 0; look < PracticeCast::FaceCount; ++look)
            out.Piece(PracticeCast::FaceFile(isFemale, look), frames, {{-1, HeadMesh(f, worlds, look)}}, 0);
        for (int look = 0; look < PracticeCast::HairCount; ++look)
            out.Piece(PracticeCast::HairFile(isFemale, look), frames, {{-1, HairMesh(f, worlds, look)}}, 7);
        out.Piece("cast_" + sex + "_cloth.cps", frames, {{-1, UpperMesh(f, worlds, false)}}, 1);
        out.Piece("cast_" + sex + "_armour.cps", frames, {{-1, UpperMesh(f, worlds, true)}}, 1);
        out.Piece("cast_" + sex + "_pants.cps", frames, {{-1, LowerMesh(f, worlds)}}, 2);
        out.Piece("cast_" + sex + "_boots.cps", frames, {{-1, FootMesh(f, worlds)}}, 6);
        out.Character("cast_" + sex + ".chf", "cast_human.x",
                      {{0, PracticeCast::FaceFile(isFemale, 0)},
                       {1, "cast_" + sex + "_cloth.cps"},
                       {2, "cast_" + sex + "_pants.cps"},
                       {4, std::string(PracticeCast::Sword)},
                       {6, "cast_" + sex + "_boots.cps"},
                       {7, PracticeCast::HairFile(isFemale, 0)}},
                      clips);
        // The class skin that players are built from: the same figure at a player's height.
        // It holds no weapon of its own: a player holds what is worn, which the class's starter outfit gives.
        out.Character(isFemale ? PracticeCast::ClassSkinFemale : PracticeCast::ClassSkinMale, "cast_human.x",
                      {{0, PracticeCast::FaceFile(isFemale, 0)},
                       {1, "cast_" + sex + "_cloth.cps"},
                       {2, "cast_" + sex + "_pants.cps"},
                       {6, "cast_" + sex + "_boots.cps"},
                       {7, PracticeCast::HairFile(isFemale, 0)}},
                      clips, PracticeCast::PlayerScale);
    }

    // The sword: a rigid mesh in the hand's frame, its blade along the forward axis, carried on the back.
    {
        MeshSpec blade{.Name = "Sword", .Texture = male.Name};
        Box(blade, {0, 0, -0.2f}, {0.5f, 0.5f, 1.6f}, -1, Leather);
        Box(blade, {0, 0, -1.1f}, {2.2f, 0.4f, 0.4f}, -1, Gold);
        Box(blade, {0, 0, -5.2f}, {0.55f, 0.14f, 7.6f}, -1, Steel);
        // One notch of gold on the blade's right face, so that a mirrored sword shows.
        Box(blade, {-0.3f, 0, -3}, {0.1f, 0.3f, 1}, -1, Gold);
        // The tip's point is the blade box's last corner facing forward.
        const std::vector<FrameSpec> swordFrames{
            {"R_Hand", -1, worlds[RHand]}, {"", 0, Move({0, -0.9f, 0})}, {"", 1, Turn({-70, 0, 0})}};
        const auto tip = static_cast<int32_t>(2 * 24);
        out.Piece(PracticeCast::Sword, swordFrames, {{2, blade}}, 4,
                  {{.Name = "IMAGE01", .VertexIndex = tip}, {.Name = "IMAGE02", .VertexIndex = tip + 1}}, 1);
    }

    // The other groups' weapons, in the same hand frames as the sword: the bow and the staff stand upright in the
    // hand, the gun and the dagger point forward as the blade does, and the gauntlets, the glove and the cards stay
    // on the hand in peace too.
    {
        const std::vector<FrameSpec> handFrames{
            {"R_Hand", -1, worlds[RHand]}, {"", 0, Move({0, -0.9f, 0})}, {"", 1, Turn({-70, 0, 0})}};
        const auto weapon = [&](std::string_view file, std::string_view mesh, int frame, int whereBack,
                                const std::function<void(MeshSpec&)>& shape) {
            MeshSpec spec{.Name = std::string(mesh), .Texture = male.Name};
            shape(spec);
            out.Piece(file, handFrames, {{frame, spec}}, 4, {}, whereBack);
        };
        weapon(PracticeCast::Gauntlet, "Gauntlet", 0, 0, [](MeshSpec& m) {
            Box(m, {0, -0.5f, 0}, {1.15f, 1.3f, 1.15f}, -1, Steel);
            Box(m, {0, 0.35f, 0}, {1.3f, 0.6f, 1.3f}, -1, Leather);
            for (const float x : {-0.32f, 0.f, 0.32f})
                Box(m, {x, -1.05f, -0.5f}, {0.24f, 0.3f, 0.32f}, -1, Gold);
        });
        weapon(PracticeCast::Bow, "Bow", 1, 1, [](MeshSpec& m) {
            // The stave bows outward from the grip in seven pieces, its tips curving in toward the body, and the
            // string runs straight between them.
            constexpr float Half = 6.5f, Belly = 1.8f;
            constexpr int Pieces = 7;
            for (int i = 0; i < Pieces; ++i) {
                const float y = -Half + Half * (2 * static_cast<float>(i) + 1) / Pieces;
                const float slope = 2 * Belly * y / (Half * Half);
                Box(m, {Belly * y * y / (Half * Half), y, 0}, {0.5f, 2 * Half / Pieces + 0.3f, 0.45f}, -1, Leather,
                    {0, 0, -std::atan(slope) * 180 / 3.14159265f});
            }
            Box(m, {0, 0, 0}, {0.7f, 1.4f, 0.65f}, -1, Boot);
            Box(m, {Belly, 0, 0}, {0.08f, 2 * Half, 0.08f}, -1, Plate);
        });
        weapon(PracticeCast::Staff, "Staff", 1, 1, [](MeshSpec& m) {
            Box(m, {0, 1, 0}, {0.45f, 14, 0.45f}, -1, Leather);
            Box(m, {0, 7.4f, 0}, {0.75f, 0.3f, 0.75f}, -1, Gold);
            Box(m, {0, 8.6f, 0}, {1.3f, 1.3f, 1.3f}, -1, Board, {0, 45, 45});
        });
        weapon(PracticeCast::Glove, "Glove", 0, 0, [](MeshSpec& m) {
            Box(m, {0, -0.5f, 0}, {1.5f, 1.6f, 1.5f}, -1, Patch);
            Box(m, {0, 0.55f, 0}, {1.7f, 0.9f, 1.7f}, -1, Gold);
            for (const float x : {-0.4f, 0.f, 0.4f})
                Box(m, {x, -1.3f, -0.65f}, {0.28f, 0.5f, 0.5f}, -1, Steel, {30, 0, 0});
        });
        weapon(PracticeCast::Gun, "Gun", 2, 1, [](MeshSpec& m) {
            Box(m, {0, -0.5f, 0.25f}, {0.6f, 2, 0.8f}, -1, Leather, {-15, 0, 0});
            Box(m, {0, 0.7f, -1.5f}, {0.8f, 0.9f, 4.2f}, -1, Steel);
            Box(m, {0, 0.7f, -3.9f}, {0.5f, 0.5f, 0.8f}, -1, Boot);
            Box(m, {0, 1.25f, -0.4f}, {0.25f, 0.3f, 0.7f}, -1, Gold);
        });
        weapon(PracticeCast::Dagger, "Dagger", 2, 1, [](MeshSpec& m) {
            Box(m, {0, 0, -0.1f}, {0.45f, 0.45f, 1.3f}, -1, Leather);
            Box(m, {0, 0, -0.85f}, {1.5f, 0.35f, 0.35f}, -1, Gold);
            Box(m, {0, 0, -2.8f}, {0.6f, 0.14f, 3.6f}, -1, Steel);
        });
        weapon(PracticeCast::Cards, "Cards", 0, 0, [](MeshSpec& m) {
            // A fan of three cards held between the fingers, their backs red.
            for (const float turn : {-28.f, 0.f, 28.f}) {
                Box(m, {0.05f, -1.7f, -0.45f}, {1.5f, 2.2f, 0.06f}, -1, Plate, {0, 0, turn});
                Box(m, {0.05f, -1.7f, -0.41f}, {1.2f, 1.9f, 0.04f}, -1, Patch, {0, 0, turn});
            }
        });
    }

    // The hover-board: hung on the pelvis by its frames, levelled by the build.
    {
        MeshSpec board{.Name = "Hoverboard", .Texture = male.Name};
        Box(board, {0, 0.2f, 0}, {3, 0.4f, 9}, -1, Board);
        Box(board, {0, 0.55f, -4}, {1.4f, 0.3f, 1}, -1, Gold);
        Box(board, {-1.2f, 0.2f, 4.2f}, {0.6f, 0.6f, 0.8f}, -1, Steel);
        const std::vector<FrameSpec> boardFrames{{"Bip01", -1, worlds[Pelvis]}, {"Board_Mount", 0, Move({0, -10, 0})}};
        out.Piece(PracticeCast::Board, boardFrames, {{1, board}}, 9,
                  {{.Name = "IMAGE11", .VertexIndex = 0}, {.Name = "IMAGE21", .VertexIndex = 1}});
    }

    // The NPC: a robed scholar with a satchel on the right.
    {
        const Figure f{false, 2.3f, npc};
        MeshSpec robe = LowerMesh(f, worlds);
        Box(robe, At(worlds, Pelvis, {0, -3.5f, 0}), {4, 7.5f, 3}, Pelvis, Robe);
        Box(robe, At(worlds, Chest, {-2.2f, -2.5f, 0.4f}), {0.8f, 1.6f, 1.4f}, Pelvis, Leather);
        out.Piece("cast_npc_head.cps", frames, {{-1, HeadMesh(f, worlds)}}, 0);
        out.Piece("cast_npc_robe.cps", frames, {{-1, robe}}, 2);
        out.Piece("cast_npc_top.cps", frames, {{-1, UpperMesh(f, worlds, false)}}, 1);
        out.Character(PracticeCast::Npc, "cast_human.x",
                      {{0, "cast_npc_head.cps"}, {1, "cast_npc_top.cps"}, {2, "cast_npc_robe.cps"}}, clips);
        // Two more looks from the pieces already written: a warden in armour and a ferry hand in a robe.
        out.Character(PracticeCast::NpcWarden, "cast_human.x",
                      {{0, PracticeCast::FaceFile(false, 2)},
                       {1, "cast_m_armour.cps"},
                       {2, "cast_m_pants.cps"},
                       {6, "cast_m_boots.cps"},
                       {7, PracticeCast::HairFile(false, 2)}},
                      clips);
        out.Character(PracticeCast::NpcFerry, "cast_human.x",
                      {{0, PracticeCast::FaceFile(true, 1)},
                       {1, "cast_w_cloth.cps"},
                       {2, "cast_npc_robe.cps"},
                       {6, "cast_w_boots.cps"},
                       {7, PracticeCast::HairFile(true, 1)}},
                      clips);
    }
}

void WriteCritters(const Writer& out)
{
    for (const bool crab : {true, false}) {
        const float size = crab ? 2.2f : 1;
        const std::string name = crab ? "cast_crab" : "cast_pup";
        const auto frames = CritterFrames(size);
        const auto worlds = Worlds(frames);
        const std::string skeleton = name + "_bones.x";
        Put(out.Skeletons() / skeleton, MeshText::Write(frames, {}));
        std::vector<std::string> clips;
        WriteClips(out.Animation(), frames, CritterClips(name, size), clips);
        Atlas colours{name + "_atlas.png", {}};
        colours.Cells.fill(crab ? Color32{200, 90, 40, 255} : Color32{180, 140, 100, 255});
        colours.Cells[Eye] = {20, 20, 20, 255};
        colours.Cells[Shell] = crab ? Color32{150, 40, 30, 255} : Color32{250, 250, 240, 255};
        colours.Cells[Gold] = {240, 220, 120, 255};
        out.Texture(colours);
        MeshSpec mesh{.Name = crab ? "Crab" : "Pup", .Texture = colours.Name};
        const float s = size;
        Box(mesh, At(worlds, Body), Vec3(3.2f, crab ? 1.4f : 1.8f, 3.4f) * s, Body, crab ? Shell : Fur);
        Box(mesh, At(worlds, CHead, {0, 0.2f * s, -0.4f * s}), Vec3(crab ? 1.6f : 1.5f) * s, CHead, Fur);
        Box(mesh, At(worlds, CHead, {0.35f * s, 0.45f * s, -1.15f * s}), Vec3(0.3f, 0.3f, 0.1f) * s, CHead, Eye);
        Box(mesh, At(worlds, CHead, {-0.35f * s, 0.45f * s, -1.15f * s}), Vec3(0.3f, 0.3f, 0.1f) * s, CHead, Eye);
        for (int leg : {LegFL, LegFR, LegBL, LegBR})
            Box(mesh, At(worlds, leg, {0, -0.9f * s, 0}), Vec3(0.5f, 1.9f, 0.5f) * s, leg, Fur);
        if (crab) {
            // One great claw, on the right.
            Box(mesh, At(worlds, Claw, {0, 0, -1.2f * s}), Vec3(1.2f, 1, 2.2f) * s, Claw, Shell);
            Box(mesh, At(worlds, LegFL, {0.4f, 0.4f, -0.6f}) * 1.f, Vec3(0.5f, 0.4f, 0.8f) * s, LegFL, Shell);
        } else {
            Box(mesh, At(worlds, Tail, {0, 0.3f * s, 0.6f * s}), Vec3(0.35f, 0.35f, 1.6f) * s, Tail, Fur, {-30, 0, 0});
            // A white patch over the left eye and an ear that flops.
            Box(mesh, At(worlds, CHead, {0.4f * s, 0.5f * s, -1.1f * s}), Vec3(0.6f, 0.6f, 0.05f) * s, CHead, Shell);
            Box(mesh, At(worlds, CHead, {0.6f * s, 0.9f * s, 0}), Vec3(0.3f, 0.8f, 0.5f) * s, CHead, Fur, {0, 0, -40});
            Box(mesh, At(worlds, CHead, {-0.55f * s, 1.1f * s, 0}), Vec3(0.3f, 0.9f, 0.5f) * s, CHead, Fur);
        }
        out.Piece(name + "_body.cps", frames, {{-1, mesh}}, 1);
        out.Character(name + ".chf", skeleton, {{1, name + "_body.cps"}}, clips);
    }
}

/// The moth: the critter rig, a furred body of head, thorax and segmented abdomen hovering on two pairs of shaped
/// wings hung from its legs, which beat as the legs of the others swing; the left forewing bears a pale eye-spot.
void WriteMoth(const Writer& out)
{
    const float s = 1.8f;
    const std::string name = "mob_moth";
    const auto frames = CritterFrames(s);
    const auto worlds = Worlds(frames);
    const std::string skeleton = name + "_bones.x";
    Put(out.Skeletons() / skeleton, MeshText::Write(frames, {}));
    std::vector<std::string> clips;
    WriteClips(out.Animation(), frames, CritterClips(name, s), clips);
    Atlas colours{name + "_atlas.png", {}};
    colours.Cells.fill(Color32{96, 80, 120, 255});
    colours.Cells[Fur] = {150, 130, 160, 255};
    colours.Cells[Eye] = {250, 200, 60, 255};
    colours.Cells[Shell] = {104, 84, 134, 255};
    colours.Cells[Pants] = {120, 100, 130, 255};
    colours.Cells[Trim] = {214, 200, 226, 255};
    colours.Cells[Gold] = {240, 225, 170, 255};
    out.Texture(colours);
    MeshSpec mesh{.Name = "Moth", .Texture = colours.Name};
    // It hovers: the body rides well above the rig's own. A furred thorax, an abdomen of three segments that
    // narrow and droop toward its tail, a head with two great eyes and two feathered feelers.
    const float lift = 2.4f * s;
    const Vec3 thorax = At(worlds, Body, {0, lift, -0.4f * s});
    Box(mesh, thorax, Vec3(1.5f, 1.4f, 1.7f) * s, Body, Fur);
    const std::array<std::array<float, 3>, 3> segments{{{1.35f, 0.9f, 0.1f}, {1.1f, 1.9f, 0.3f}, {0.75f, 2.7f, 0.55f}}};
    for (const auto& [width, back, droop] : segments)
        Box(mesh, thorax + Vec3(0, -droop * s, back * s), Vec3(width, width * 0.9f, 1.0f) * s, Body, Pants, {-8, 0, 0});
    const Vec3 head = At(worlds, CHead, {0, lift - 0.1f * s, 0.9f * s});
    Box(mesh, head, Vec3(1.0f, 0.95f, 0.9f) * s, CHead, Fur);
    for (const float side : {1.f, -1.f}) {
        Box(mesh, head + Vec3(side * 0.5f, 0.1f, -0.25f) * s, Vec3(0.45f, 0.6f, 0.55f) * s, CHead, Eye);
        // A feeler: a stalk up and forward, and its feathered tip.
        Box(mesh, head + Vec3(side * 0.45f, 0.95f, -0.55f) * s, Vec3(0.12f, 1.3f, 0.12f) * s, CHead, Shell,
            {-35, 0, side * -20});
        Box(mesh, head + Vec3(side * 0.7f, 1.55f, -0.95f) * s, Vec3(0.16f, 0.7f, 0.4f) * s, CHead, Fur,
            {-35, 0, side * -20});
    }
    // Two pairs of wings raised in a V from the thorax, the fore pair broad and long, the hind pair smaller, each
    // wider in the middle of its span than at its root or its rounded tip, with a pale band near the edge; the
    // fore pair beats with the front legs and the hind pair with the back ones.
    struct Panel {
        float From, To, Chord, Back;
    };
    const std::array<Panel, 3> fore{{{0.2f, 1.6f, 2.3f, -0.2f}, {1.6f, 3.2f, 2.9f, 0.0f}, {3.2f, 4.4f, 1.9f, 0.1f}}};
    const std::array<Panel, 2> hind{{{0.2f, 1.5f, 1.9f, 1.8f}, {1.5f, 2.8f, 1.5f, 1.9f}}};
    for (const float side : {1.f, -1.f}) {
        const float raise = 30, rad = raise * 3.14159265f / 180;
        const Vec3 along{side * std::cos(rad), std::sin(rad), 0};
        const auto wing = [&](const auto& panels, int leg, float root) {
            for (const Panel& panel : panels) {
                const Vec3 centre = thorax + Vec3(side * 0.6f * s, root * s, 0) +
                                    along * ((panel.From + panel.To) / 2 * s) + Vec3(0, 0, panel.Back * s);
                Box(mesh, centre, Vec3(panel.To - panel.From, 0.12f, panel.Chord) * s, leg, Shell,
                    {0, 0, side * raise});
            }
            const Panel& outer = panels.back();
            const Vec3 edge = thorax + Vec3(side * 0.6f * s, root * s, 0) + along * ((outer.From + outer.To) / 2 * s) +
                              Vec3(0, 0, (outer.Back - outer.Chord * 0.3f) * s);
            Box(mesh, edge, Vec3((outer.To - outer.From) * 0.9f, 0.16f, outer.Chord * 0.25f) * s, leg, Trim,
                {0, 0, side * raise});
        };
        wing(fore, side > 0 ? LegFL : LegFR, 0.35f);
        wing(hind, side > 0 ? LegBL : LegBR, 0.1f);
    }
    // The pale eye-spot on the left forewing.
    const Vec3 spot =
        thorax + Vec3(0.6f * s, 0.35f * s, 0) + Vec3(std::cos(0.5236f), std::sin(0.5236f), 0) * (2.4f * s);
    Box(mesh, spot, Vec3(0.9f, 0.18f, 0.9f) * s, LegFL, Gold, {0, 0, 30});
    out.Piece(name + "_body.cps", frames, {{-1, mesh}}, 1);
    out.Character(PracticeCast::Moth, skeleton, {{1, name + "_body.cps"}}, clips);
}

/// The golem: blocks of grey stone, heavy fists that hang below its hips, a glowing core and eyes, moss on the left
/// shoulder, a horn on the left of its head and one fist far larger than the other.
void WriteGolem(const Writer& out)
{
    const std::string name = "cast_golem";
    const auto frames = GolemFrames();
    const auto w = Worlds(frames);
    const std::string skeleton = name + "_bones.x";
    Put(out.Skeletons() / skeleton, MeshText::Write(frames, {}));
    std::vector<std::string> clips;
    WriteClips(out.Animation(), frames, GolemClips(name), clips);

    Atlas stone{name + "_atlas.png", {}, true};
    stone.Cells.fill(Color32{118, 116, 108, 255});
    stone.Cells[Shirt] = {150, 147, 136, 255};
    stone.Cells[Pants] = {86, 84, 80, 255};
    stone.Cells[Boot] = {66, 64, 62, 255};
    stone.Cells[Eye] = {255, 150, 40, 255};
    stone.Cells[Gold] = {255, 110, 20, 255};
    stone.Cells[Patch] = {44, 42, 40, 255};
    stone.Cells[Plate] = {214, 204, 176, 255};
    stone.Cells[Fur] = {78, 122, 52, 255};
    out.Texture(stone);

    MeshSpec mesh{.Name = "Golem", .Texture = stone.Name};
    // The trunk: a heavy hip block, a narrower belly and a chest that juts forward.
    Box(mesh, At(w, Pelvis, {0, 0.3f, 0}), {4.8f, 2.2f, 3.4f}, Pelvis, Pants);
    Box(mesh, At(w, Spine, {0, 1.3f, 0}), {5, 2.8f, 3.4f}, Spine, Skin);
    Box(mesh, At(w, Chest, {0, 1.8f, -0.3f}), {7.6f, 4.4f, 4.4f}, Chest, Shirt);
    // The core that glows in its chest, and a crack that runs from it.
    Box(mesh, At(w, Chest, {0.4f, 1.7f, -2.55f}), {1.5f, 1.5f, 0.2f}, Chest, Gold);
    Box(mesh, At(w, Chest, {-1.5f, 2.3f, -2.53f}), {0.25f, 2.4f, 0.1f}, Chest, Patch, {0, 0, 25});
    // Moss over the left shoulder.
    Box(mesh, At(w, Chest, {2.4f, 4.05f, 0}), {2.8f, 0.4f, 3.6f}, Chest, Fur);
    // The head, sunk between the shoulders: a brow, two eyes, a jaw and a horn on the left.
    const Vec3 head = At(w, Head, {0, 0.9f, 0});
    Box(mesh, head, {2.8f, 2.4f, 2.6f}, Head, Skin);
    Box(mesh, head + Vec3(0, 0.75f, -1.35f), {3.1f, 0.5f, 0.4f}, Head, Pants);
    for (const float side : {-0.65f, 0.65f})
        Box(mesh, head + Vec3(side, 0.2f, -1.32f), {0.6f, 0.35f, 0.1f}, Head, Eye);
    Box(mesh, head + Vec3(0, -0.9f, -1.1f), {2.2f, 0.7f, 0.8f}, Head, Pants);
    Box(mesh, head + Vec3(1.3f, 1.8f, 0), {0.6f, 1.8f, 0.6f}, Head, Plate, {0, 0, -25});
    for (int side : {0, 1}) {
        const int arm = side ? LArm : RArm, fore = side ? LFore : RFore, hand = side ? LHand : RHand;
        Box(mesh, At(w, arm, {0, 0.1f, 0}), {3, 2.4f, 3}, arm, Pants);
        Box(mesh, At(w, arm, {0, -1.9f, 0}), {2.2f, 3.4f, 2.2f}, arm, Skin);
        Box(mesh, At(w, fore, {0, -1.8f, 0}), {2.6f, 3.6f, 2.6f}, fore, Shirt);
        // The right fist is the great one, with a glowing knuckle.
        const float fist = side ? 2.2f : 3.3f;
        Box(mesh, At(w, hand, {0, -0.9f, 0}), Vec3(fist), hand, Boot);
        const int thigh = side ? LThigh : RThigh, calf = side ? LCalf : RCalf, foot = side ? LFoot : RFoot;
        Box(mesh, At(w, thigh, {0, -1.8f, 0}), {2.6f, 3.8f, 2.6f}, thigh, Skin);
        Box(mesh, At(w, calf, {0, -1.7f, 0}), {2.9f, 3.6f, 2.9f}, calf, Pants);
        Box(mesh, At(w, foot, {0, 0.2f, -0.5f}), {3.2f, 1.2f, 3.9f}, foot, Boot);
    }
    Box(mesh, At(w, RHand, {0, -0.9f, -1.7f}), {1.8f, 0.5f, 0.15f}, RHand, Gold);
    out.Piece(name + "_body.cps", frames, {{-1, mesh}}, 1);
    out.Character(PracticeCast::Golem, skeleton, {{1, name + "_body.cps"}}, clips, 1.25f);
}

/// What lies on the ground: a pouch for any item and three heaps of coins, small to large, under "Data/object".
void WriteGroundMeshes(const Path& root)
{
    const Path objects = root / "Data" / "object";
    const std::vector<FrameSpec> frames{{"Frame_Root", -1, Mat4(1)}};
    MeshSpec pouch{.Name = "Pouch", .Texture = "cast_m_atlas.png"};
    Box(pouch, {0, 1.2f, 0}, {2.6f, 2.4f, 2}, -1, Leather);
    Box(pouch, {0, 2.6f, 0}, {1.4f, 0.6f, 1.2f}, -1, Gold);
    Put(objects / std::string(PracticeCast::GroundItem), MeshText::Write(frames, {{-1, pouch}}));
    for (int heap = 1; heap <= 3; ++heap) {
        MeshSpec coins{.Name = "Coins", .Texture = "cast_m_atlas.png"};
        for (int i = 0; i < 2 * heap; ++i) {
            const float angle = 2.4f * static_cast<float>(i);
            const float r = 0.6f * static_cast<float>(i);
            Box(coins, {r * std::cos(angle), 0.2f + 0.35f * static_cast<float>(i % 3), r * std::sin(angle)},
                {1.6f, 0.3f, 1.6f}, -1, Gold);
        }
        Put(objects / fmt::format("Money_{}.X", heap), MeshText::Write(frames, {{-1, coins}}));
    }
}

} // namespace

std::string PracticeCast::FaceFile(bool female, int look)
{
    const std::string stem = female ? "cast_w_head" : "cast_m_head";
    return look == 0 ? stem + ".cps" : fmt::format("{}{}.cps", stem, look + 1);
}

std::string PracticeCast::HairFile(bool female, int look)
{
    const std::string stem = female ? "cast_w_hair" : "cast_m_hair";
    return look == 0 ? stem + ".cps" : fmt::format("{}{}.cps", stem, look + 1);
}

void PracticeCast::Write(const Path& root)
{
    const Writer out{root};
    WriteHumans(out);
    WriteCritters(out);
    WriteMoth(out);
    WriteGolem(out);
    WriteGroundMeshes(root);
    Put(root / "Sounds" / "sfx" / std::string(HitSound), HitWav());
}

} // namespace qel::testbed
