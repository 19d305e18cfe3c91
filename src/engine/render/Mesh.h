#pragma once

#include "base/Color.h"
#include "base/Geometry.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qel {

enum class IndexFormat { U16, U32 };

/// Up to four bones that move a vertex; weights of unused slots are 0.
struct BoneWeight {
    std::array<uint16_t, 4> Bones{};
    std::array<float, 4> Weights{};
};

/// Triangles on the GPU, with a CPU copy of everything. Arrays other than the points are optional and, when
/// given, hold one entry a point. Setters check what they are given: one that does not fit is refused with a
/// log line and changes nothing. Main thread only; freed with its last shared pointer.
class Mesh {
public:
    static std::shared_ptr<Mesh> Create(std::string name = {});
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    /// A copy of the CPU side, to change apart from this one.
    std::shared_ptr<Mesh> Clone(std::string name) const;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    /// U16 refuses indices above 65535. Changing it keeps the indices when they still fit.
    IndexFormat GetIndexFormat() const { return _indexFormat; }
    bool SetIndexFormat(IndexFormat format);

    const std::vector<Vec3>& Vertices() const { return _vertices; }
    const std::vector<Vec3>& Normals() const { return _normals; }
    const std::vector<Vec2>& Uvs() const { return _uvs; }
    const std::vector<Color32>& Colors() const { return _colors; }
    const std::vector<BoneWeight>& BoneWeights() const { return _boneWeights; }
    /// The inverse of each bone's world matrix at binding time, times the mesh's own.
    const std::vector<Mat4>& BindPoses() const { return _bindPoses; }

    /// Fewer points than the triangles use drops the triangles, with a log line.
    bool SetVertices(std::span<const Vec3> vertices);
    bool SetNormals(std::span<const Vec3> normals);
    bool SetUvs(std::span<const Vec2> uvs);
    bool SetColors(std::span<const Color32> colors);
    /// Weights of a vertex need not add up to 1; a bone index must be below the bind-pose count.
    bool SetBoneWeights(std::span<const BoneWeight> weights);
    bool SetBindPoses(std::span<const Mat4> bindPoses);

    /// Sub-meshes may be empty. Setting the count keeps the first ones and adds empty ones.
    int SubMeshCount() const { return static_cast<int>(_subMeshes.size()); }
    void SetSubMeshCount(int count);
    /// Three indices a triangle, each below the vertex count; grows the sub-mesh count when needed.
    bool SetTriangles(std::span<const uint32_t> indices, int subMesh = 0);
    /// For a mesh rebuilt every frame: the points, texture points, colours and the first sub-mesh's triangles at
    /// once, with the setters' checks (the texture points and colours may be empty). The mesh takes the caller's
    /// arrays and hands back its old ones in their place, whose room takes the next frame without allocating
    /// or zeroing; a refusal moves nothing. Other sub-meshes are emptied.
    bool Exchange(std::vector<Vec3>& vertices, std::vector<Vec2>& uvs, std::vector<Color32>& colors,
                  std::vector<uint32_t>& indices);
    std::span<const uint32_t> Triangles(int subMesh) const;
    size_t IndexCount() const;

    /// Without triangles, the bounds of the points; otherwise of all points anyway.
    const Bounds& GetBounds() const { return _bounds; }
    void RecalculateBounds();
    /// Smooth normals from the triangles, weighted by area; a point on no triangle gets zero.
    void RecalculateNormals();

    /// Asks for buffers that take frequent updates; updates that fit their size then allocate nothing.
    void MarkDynamic() { _dynamic = true; }
    /// Uploads what changed and binds its vertex array. Needs a context. False for a mesh with nothing to draw.
    bool Bind();
    /// Where a sub-mesh's indices begin in the bound index buffer, in bytes, and how many there are.
    std::pair<size_t, int> Range(int subMesh) const;
    bool HasWideIndices() const { return _indexFormat == IndexFormat::U32; }
    bool IsSkinnable() const { return !_boneWeights.empty() && !_bindPoses.empty(); }

private:
    explicit Mesh(std::string name) : _name(std::move(name)) {}
    template <class T>
    bool SetArray(std::vector<T>& target, std::span<const T> values, std::string_view what);
    bool Fits(std::span<const uint32_t> indices) const;
    /// Whether the points are numbers (a log line when not), and their bounds.
    bool AcceptsPoints(std::span<const Vec3> vertices, Bounds& bounds) const;
    /// Whether the indices make triangles over `points` points in the index format (a log line when not).
    bool AcceptsTriangles(std::span<const uint32_t> indices, int subMesh, size_t points) const;
    void UploadVertices();
    void UploadIndices();

    std::string _name;
    IndexFormat _indexFormat = IndexFormat::U16;
    std::vector<Vec3> _vertices;
    std::vector<Vec3> _normals;
    std::vector<Vec2> _uvs;
    std::vector<Color32> _colors;
    std::vector<BoneWeight> _boneWeights;
    std::vector<Mat4> _bindPoses;
    std::vector<std::vector<uint32_t>> _subMeshes;
    std::vector<size_t> _subMeshStarts;
    Bounds _bounds;
    bool _dynamic = false;

    // GPU side
    bool _verticesDirty = true;
    bool _indicesDirty = true;
    bool _layoutDirty = true;
    uint32_t _generation = 0;
    unsigned _vertexArray = 0;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
    size_t _vertexCapacity = 0;
    size_t _indexCapacity = 0;
    std::vector<uint8_t> _staging;
};

} // namespace qel
