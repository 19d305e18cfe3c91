/*
 * Prints a frame tree and its meshes as a DirectX text mesh file. Write first works out the world
 * matrix of each frame, then prints the meshes without an owner, and then descends from each root,
 * nesting meshes and child frames inside their parent. MeshBody takes all the frames and world
 * matrices because a mesh may be bound to frames other than its owner.
 */
#include "testbed/pack/cast/MeshText.h"

#include <fmt/format.h>

#include <functional>

namespace qel::testbed {

namespace {

std::string Matrix(const Mat4& m)
{
    // Row vectors, as the files store them: the column-vector matrix's columns in order.
    std::string text;
    // The translation, held in m[3], comes out as the 13th to 15th numbers.
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r)
            text += fmt::format("{}{:.6f}", text.empty() ? "" : ",", m[c][r]);
    }
    return text + ";;";
}

std::string MeshBody(const MeshSpec& mesh, const std::vector<FrameSpec>& frames, const std::vector<Mat4>& worlds)
{
    std::string text = fmt::format("Mesh {} {{ {};\n", mesh.Name, mesh.Points.size());
    // A semicolon closes each number, a comma parts two points and one more semicolon ends the
    // list, so the last point reads 1.00000;2.00000;3.00000;;
    for (size_t i = 0; i < mesh.Points.size(); ++i)
        text += fmt::format("{:.5f};{:.5f};{:.5f};{}", mesh.Points[i].x, mesh.Points[i].y, mesh.Points[i].z,
                            i + 1 < mesh.Points.size() ? ",\n" : ";\n");
    const size_t faces = mesh.Triangles.size() / 3;
    text += fmt::format("{};\n", faces);
    for (size_t f = 0; f < faces; ++f)
        text += fmt::format("3;{},{},{};{}", mesh.Triangles[3 * f], mesh.Triangles[3 * f + 1],
                            mesh.Triangles[3 * f + 2], f + 1 < faces ? ",\n" : ";\n");
    text += fmt::format("MeshTextureCoords {{ {};\n", mesh.Uvs.size());
    // V is flipped: 0.25 is written as 0.75000.
    for (size_t i = 0; i < mesh.Uvs.size(); ++i)
        text +=
            fmt::format("{:.5f};{:.5f};{}", mesh.Uvs[i].x, 1 - mesh.Uvs[i].y, i + 1 < mesh.Uvs.size() ? ",\n" : ";\n");
    text += "}\n";
    text += fmt::format("MeshMaterialList {{ 1; {};", faces);
    // Each face refers to material 0, the only one in the list.
    for (size_t f = 0; f < faces; ++f)
        text += fmt::format("{}0", f ? "," : "");
    text += fmt::format(
        ";; Material {{ 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename {{ \"{}\"; }} }} }}\n",
        mesh.Texture);
    // Bone holds one frame index per point, so a point follows a single frame with weight 1.0. {0,
    // 1, 0} gives frame 0 the points 0 and 2; a frame without points gets no block.
    if (!mesh.Bone.empty()) {
        for (size_t b = 0; b < frames.size(); ++b) {
            std::vector<size_t> points;
            for (size_t i = 0; i < mesh.Bone.size(); ++i) {
                if (mesh.Bone[i] == static_cast<int>(b))
                    points.push_back(i);
            }
            if (points.empty())
                continue;
            text += fmt::format("SkinWeights {{ \"{}\"; {};", frames[b].Name, points.size());
            for (size_t i = 0; i < points.size(); ++i)
                text += fmt::format("{}{}", i ? "," : " ", points[i]);
            text += ";";
            for (size_t i = 0; i < points.size(); ++i)
                text += fmt::format("{}1.0", i ? "," : " ");
            // The inverse of the frame's world matrix takes a point from mesh space into the
            // bone's own space, so that matrix must be invertible.
            text += "; " + Matrix(glm::inverse(worlds[b])) + " }\n";
        }
    }
    return text + "}\n";
}

} // namespace

Bytes MeshText::Write(const std::vector<FrameSpec>& frames, const std::vector<std::pair<int, MeshSpec>>& meshes)
{
    std::vector<Mat4> worlds(frames.size());
    // Reads the parent's finished matrix, so a parent must stand before its children in the list.
    for (size_t i = 0; i < frames.size(); ++i)
        worlds[i] =
            frames[i].Parent < 0 ? frames[i].Local : worlds[static_cast<size_t>(frames[i].Parent)] * frames[i].Local;
    // Held in a std::function so that the lambda can call itself. Children are found by scanning
    // the whole list, which keeps siblings in list order.
    const std::function<std::string(int)> frame = [&](int index) {
        const FrameSpec& spec = frames[static_cast<size_t>(index)];
        std::string text = fmt::format("Frame {} {{ FrameTransformMatrix {{ {} }}\n", spec.Name, Matrix(spec.Local));
        for (const auto& [owner, mesh] : meshes) {
            if (owner == index)
                text += MeshBody(mesh, frames, worlds);
        }
        for (size_t child = 0; child < frames.size(); ++child) {
            if (frames[child].Parent == index)
                text += frame(static_cast<int>(child));
        }
        return text + "}\n";
    };
    std::string text = "xof 0303txt 0032\n";
    for (const auto& [owner, mesh] : meshes) {
        if (owner < 0)
            text += MeshBody(mesh, frames, worlds);
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].Parent < 0)
            text += frame(static_cast<int>(i));
    }
    return ToBytes(text);
}

} // namespace qel::testbed
