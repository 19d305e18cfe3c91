#pragma once

#include "base/Color.h"
#include "base/Math.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qel {

struct XMaterial {
    Color Diffuse;
    std::string TextureFile;
    /// Blended by the texture's alpha. Only terrain has it.
    bool SoftBlend = false;
};

/// A bone that moves a mesh, and the matrix that takes the mesh into that bone's space.
struct XSkinOffset {
    std::string Bone;
    Mat4 Matrix{1};
};

struct XSkinInfluence {
    /// An index into the mesh's SkinOffsets.
    int Bone = 0;
    /// As the file has it: it may lie outside the mesh.
    int Vertex = 0;
    float Weight = 0;
};

/// Geometry from a mesh file or a map. A list that the file lacks is empty.
struct XMesh {
    std::string Name;
    /// The nearest named frame round the mesh.
    std::string FrameName;
    /// From a mesh file: in the mesh's own space when it is skinned, else with Transform applied.
    std::vector<Vec3> Vertices;
    /// Normals and UVs need not number as many as the vertices. UVs start bottom left.
    std::vector<Vec3> Normals;
    std::vector<Vec2> UVs;
    /// Three to a triangle, each below the vertex count.
    std::vector<uint32_t> Triangles;
    /// The material of each polygon of the source, as its file numbers them before they are cut into triangles;
    /// none at all when the source names none. An entry may lie outside Materials. A map's faces are triangles.
    std::vector<int> FaceMaterials;
    /// For each triangle, the polygon of FaceMaterials that it was cut from; empty when each triangle is a
    /// polygon of its own.
    std::vector<uint32_t> TrianglePolygons;
    std::vector<XMaterial> Materials;
    /// All the frames round the mesh, multiplied.
    Mat4 Transform{1};
    /// The unnamed frames round the mesh, outermost first.
    std::vector<Mat4> PivotLocals;
    std::vector<XSkinInfluence> SkinInfluences;
    /// In order of first appearance; names that differ in letter case are different entries.
    std::vector<XSkinOffset> SkinOffsets;

    bool IsSkinned() const { return !SkinInfluences.empty(); }

    /// One material to a triangle, that of its polygon (0 for a polygon past the end of FaceMaterials); none
    /// at all when FaceMaterials is empty.
    std::vector<int> TriangleMaterials() const
    {
        return TriangleMaterials(FaceMaterials, TrianglePolygons, Triangles.size() / 3);
    }
    static std::vector<int> TriangleMaterials(std::span<const int> faceMaterials,
                                              std::span<const uint32_t> trianglePolygons, size_t triangles);

    /// Removes the triangles that name a missing vertex, with what is kept for each of them (their polygon, or
    /// the material of a map's face), and an incomplete last one.
    void DropBadTriangles();
};

} // namespace qel
