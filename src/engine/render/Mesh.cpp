/*
 * Holds a mesh's arrays in memory and sends them to GL when the mesh is bound. The setters check
 * their input before they change anything, store what they accept and flag what GL must receive
 * again. Bind() creates the GL objects and uploads what is flagged; Range() then tells where a
 * sub-mesh lies in the index buffer. Each optional vertex array is either empty or as long as the
 * vertices, and each index is below the vertex count: the upload and the normals read without
 * further checks and rely on both.
 */
#include "engine/render/Mesh.h"

#include "base/Log.h"
#include "engine/render/GlDevice.h"

#include <GLES3/gl3.h>

namespace qel {
namespace {

/// Attribute slots, the same in every shader.
enum Slot : GLuint { Position = 0, Normal = 1, Uv = 2, VertexColor = 3, BoneIndex = 4, BoneWeightSlot = 5 };

// Copies through memcpy, so the target needs no alignment. It does not grow the buffer: the caller
// must have sized it for all that follows.
template <class T>
void Append(std::vector<uint8_t>& bytes, size_t& at, const T& value)
{
    std::memcpy(bytes.data() + at, &value, sizeof(T));
    at += sizeof(T);
}

/// The box round the points, and whether every coordinate is a finite number.
struct Extent {
    Bounds Box;
    bool Finite = true;
};

Extent PointBounds(std::span<const Vec3> points)
{
    // Over the coordinates as one run of floats, four points (twelve floats) a step, without an early exit: the
    // twelve running extremes and the test stay in registers and run four wide. Lane k holds coordinate k % 3.
    constexpr float Largest = std::numeric_limits<float>::max();
    constexpr size_t Step = 12;
    const size_t count = points.size() * 3;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): a point is three packed floats
    const float* const f = reinterpret_cast<const float*>(points.data());
    std::array<float, Step> low, high;
    low.fill(Infinity);
    high.fill(-Infinity);
    std::array<int, Step> finite;
    finite.fill(1);
    size_t i = 0;
    // Takes whole steps only, so i stays a multiple of 12 and the rest starts on an x coordinate.
    // Five points are 15 floats: one step here, then three floats below in lanes 0 to 2.
    for (; i + Step <= count; i += Step) {
        for (size_t k = 0; k < Step; ++k) {
            const float v = f[i + k];
            low[k] = std::min(low[k], v);
            high[k] = std::max(high[k], v);
            // The comparison is false for NaN as well as for both infinities. The extremes cannot
            // show a NaN, because min and max keep the old value when compared with one.
            finite[k] &= static_cast<int>(std::abs(v) <= Largest);
        }
    }
    for (size_t k = 0; i < count; ++i, ++k) {
        low[k] = std::min(low[k], f[i]);
        high[k] = std::max(high[k], f[i]);
        finite[k] &= static_cast<int>(std::abs(f[i]) <= Largest);
    }
    Extent extent;
    // Folds the twelve lanes into three axes: lanes 0, 3, 6 and 9 all hold x. Lanes that received
    // no point still hold the infinities they began with and so change nothing.
    for (size_t k = 0; k < Step; ++k) {
        extent.Box.Min[static_cast<int>(k % 3)] = std::min(extent.Box.Min[static_cast<int>(k % 3)], low[k]);
        extent.Box.Max[static_cast<int>(k % 3)] = std::max(extent.Box.Max[static_cast<int>(k % 3)], high[k]);
        extent.Finite = extent.Finite && finite[k] != 0;
    }
    return extent;
}

} // namespace

std::shared_ptr<Mesh> Mesh::Create(std::string name)
{
    return std::shared_ptr<Mesh>(new Mesh(std::move(name)));
}

Mesh::~Mesh()
{
    // The GL names mean something only in the context generation that made them. After a change of
    // generation the same numbers may belong to other objects, which must not be deleted.
    if (!GlDevice::IsAlive() || _generation != GlDevice::Generation())
        return;
    if (_vertexArray) {
        glDeleteVertexArrays(1, &_vertexArray);
        GlDevice::CountObject(GlDevice::Kind::VertexArray, -1);
        // Deleting the bound vertex array sets GL's binding back to zero behind the device's own
        // bind calls.
        GlDevice::Current().Invalidate();
    }
    const unsigned buffers[] = {_vertexBuffer, _indexBuffer};
    for (unsigned buffer : buffers) {
        if (buffer) {
            glDeleteBuffers(1, &buffer);
            GlDevice::CountObject(GlDevice::Kind::Buffer, -1);
        }
    }
}

// Copies the data but not the GL names, the capacities or the sub-mesh starts, so the copy makes
// its own buffers at its first Bind.
std::shared_ptr<Mesh> Mesh::Clone(std::string name) const
{
    auto copy = Create(std::move(name));
    copy->_indexFormat = _indexFormat;
    copy->_vertices = _vertices;
    copy->_normals = _normals;
    copy->_uvs = _uvs;
    copy->_colors = _colors;
    copy->_boneWeights = _boneWeights;
    copy->_bindPoses = _bindPoses;
    copy->_subMeshes = _subMeshes;
    copy->_bounds = _bounds;
    copy->_dynamic = _dynamic;
    return copy;
}

bool Mesh::SetIndexFormat(IndexFormat format)
{
    // Only narrowing can fail: an index of 65535 still fits in 16 bits, 65536 does not. On refusal
    // the old format stays.
    if (format == IndexFormat::U16) {
        for (const auto& indices : _subMeshes) {
            if (!indices.empty() && *std::ranges::max_element(indices) > 0xFFFF) {
                Log::Warning("[GFX] mesh {}: its indices need 32 bits", _name);
                return false;
            }
        }
    }
    _indexFormat = format;
    _indicesDirty = true;
    return true;
}

// An empty span removes the array; any other length than the vertex count is refused and leaves
// the old array in place.
template <class T>
bool Mesh::SetArray(std::vector<T>& target, std::span<const T> values, std::string_view what)
{
    if (!values.empty() && values.size() != _vertices.size()) {
        Log::Warning("[GFX] mesh {}: {} {} for {} points refused", _name, values.size(), what, _vertices.size());
        return false;
    }
    const bool had = !target.empty();
    target.assign(values.begin(), values.end());
    // The stride depends on which arrays are present, not on their contents. Going from no texture
    // points to four changes the layout; replacing four by four others does not. An earlier flag
    // is kept until the upload clears it.
    _layoutDirty = _layoutDirty || had != !target.empty();
    _verticesDirty = true;
    return true;
}

// Writes the bounds only on success, so that a caller can test first and store the box once
// everything else has passed.
bool Mesh::AcceptsPoints(std::span<const Vec3> vertices, Bounds& bounds) const
{
    const Extent extent = PointBounds(vertices);
    if (!extent.Finite) {
        Log::Warning("[GFX] mesh {}: a point that is not a number refused", _name);
        return false;
    }
    bounds = extent.Box;
    return true;
}

// Vertices come before the arrays that go with them, because a change of count clears those. With
// an equal count they stay, which lets positions be updated alone.
bool Mesh::SetVertices(std::span<const Vec3> vertices)
{
    Bounds bounds;
    if (!AcceptsPoints(vertices, bounds))
        return false;
    if (vertices.size() != _vertices.size()) {
        // The other arrays no longer match; they go rather than draw garbage.
        _layoutDirty = true;
        _normals.clear();
        _uvs.clear();
        _colors.clear();
        _boneWeights.clear();
    }
    _vertices.assign(vertices.begin(), vertices.end());
    // Runs after the new points are in place, since Fits() compares with the current vertex count.
    // One sub-mesh that reaches too far empties them all; their number stays the same.
    for (auto& indices : _subMeshes) {
        if (!Fits(indices)) {
            Log::Warning("[GFX] mesh {}: {} points are fewer than its triangles use; the triangles are dropped", _name,
                         vertices.size());
            for (auto& dropped : _subMeshes)
                dropped.clear();
            _indicesDirty = true;
            break;
        }
    }
    _verticesDirty = true;
    _bounds = bounds;
    return true;
}

bool Mesh::SetNormals(std::span<const Vec3> normals)
{
    return SetArray(_normals, normals, "normals");
}

bool Mesh::SetUvs(std::span<const Vec2> uvs)
{
    return SetArray(_uvs, uvs, "texture points");
}

bool Mesh::SetColors(std::span<const Color32> colors)
{
    return SetArray(_colors, colors, "colours");
}

// Bind poses must be set first, as the bone numbers are checked against their count. With no bind
// poses, any weight other than zero is refused.
bool Mesh::SetBoneWeights(std::span<const BoneWeight> weights)
{
    for (const BoneWeight& weight : weights) {
        for (size_t i = 0; i < 4; ++i) {
            // A slot of weight zero may name any bone, so unused slots need no valid number.
            if (weight.Weights[i] != 0 && weight.Bones[i] >= _bindPoses.size()) {
                Log::Warning("[GFX] mesh {}: bone {} of {} refused", _name, weight.Bones[i], _bindPoses.size());
                return false;
            }
        }
    }
    return SetArray(_boneWeights, weights, "bone weights");
}

bool Mesh::SetBindPoses(std::span<const Mat4> bindPoses)
{
    for (const Mat4& pose : bindPoses) {
        if (!IsFinite(pose)) {
            Log::Warning("[GFX] mesh {}: a bind pose that is not a number refused", _name);
            return false;
        }
    }
    _bindPoses.assign(bindPoses.begin(), bindPoses.end());
    return true;
}

// Growing adds empty sub-meshes, shrinking drops the last ones with their indices, and a negative
// count is taken as 0.
void Mesh::SetSubMeshCount(int count)
{
    _subMeshes.resize(static_cast<size_t>(std::max(count, 0)));
    _indicesDirty = true;
}

bool Mesh::Fits(std::span<const uint32_t> indices) const
{
    return std::ranges::all_of(indices, [&](uint32_t index) { return index < _vertices.size(); });
}

// The point count is a parameter because Exchange() tests indices against vertices that are not
// yet the mesh's own.
bool Mesh::AcceptsTriangles(std::span<const uint32_t> indices, int subMesh, size_t points) const
{
    if (subMesh < 0 || indices.size() % 3 != 0) {
        Log::Warning("[GFX] mesh {}: {} indices for sub-mesh {} refused", _name, indices.size(), subMesh);
        return false;
    }
    // One pass for both tests: the highest index says whether all fit, and whether 16 bits reach them.
    uint32_t highest = 0;
    for (const uint32_t index : indices)
        highest = std::max(highest, index);
    // An empty list leaves the highest index at 0, which would look out of range on a mesh without
    // points; hence the test for empty. Clearing a sub-mesh is thus allowed.
    if (!indices.empty() && highest >= points) {
        Log::Warning("[GFX] mesh {}: an index beyond its {} points refused", _name, points);
        return false;
    }
    if (_indexFormat == IndexFormat::U16 && highest > 0xFFFF) {
        Log::Warning("[GFX] mesh {}: 16-bit indices cannot reach its points", _name);
        return false;
    }
    return true;
}

// Vertices must be set first. A sub-mesh beyond the current count is created along with those
// before it: setting number 2 on a mesh with one sub-mesh leaves number 1 empty.
bool Mesh::SetTriangles(std::span<const uint32_t> indices, int subMesh)
{
    if (!AcceptsTriangles(indices, subMesh, _vertices.size()))
        return false;
    if (static_cast<size_t>(subMesh) >= _subMeshes.size())
        _subMeshes.resize(static_cast<size_t>(subMesh) + 1);
    _subMeshes[static_cast<size_t>(subMesh)].assign(indices.begin(), indices.end());
    _indicesDirty = true;
    return true;
}

// Replaces points, texture points, colours and triangles in one go by swapping, without copying
// elements. On success the caller's vectors hold the mesh's former contents, whose storage can be
// filled again for the next exchange. All tests come before the first swap, so a refusal leaves
// both sides unchanged.
bool Mesh::Exchange(std::vector<Vec3>& vertices, std::vector<Vec2>& uvs, std::vector<Color32>& colors,
                    std::vector<uint32_t>& indices)
{
    Bounds bounds;
    if (!AcceptsPoints(vertices, bounds) || !AcceptsTriangles(indices, 0, vertices.size()))
        return false;
    for (const size_t count : {uvs.size(), colors.size()}) {
        if (count != 0 && count != vertices.size()) {
            Log::Warning("[GFX] mesh {}: {} texture points or colours for {} points refused", _name, count,
                         vertices.size());
            return false;
        }
    }
    // A new count of points respecifies the buffer, as SetVertices does: updating part of a buffer in place after
    // its count changed crashed the software GL driver now and then.
    bool layout = _uvs.empty() != uvs.empty() || _colors.empty() != colors.empty();
    if (vertices.size() != _vertices.size()) {
        // Normals and bone weights no longer match; they go rather than draw garbage.
        layout = true;
        _normals.clear();
        _boneWeights.clear();
    }
    _layoutDirty = _layoutDirty || layout;
    _vertices.swap(vertices);
    _uvs.swap(uvs);
    _colors.swap(colors);
    // The triangles go to sub-mesh 0, which is made if there is none. The others are emptied,
    // since their indices were meant for the old points, but they still count.
    _subMeshes.resize(std::max<size_t>(_subMeshes.size(), 1));
    _subMeshes[0].swap(indices);
    for (size_t i = 1; i < _subMeshes.size(); ++i)
        _subMeshes[i].clear();
    _bounds = bounds;
    _verticesDirty = _indicesDirty = true;
    return true;
}

std::span<const uint32_t> Mesh::Triangles(int subMesh) const
{
    if (subMesh < 0 || static_cast<size_t>(subMesh) >= _subMeshes.size())
        return {};
    return _subMeshes[static_cast<size_t>(subMesh)];
}

size_t Mesh::IndexCount() const
{
    size_t count = 0;
    for (const auto& indices : _subMeshes)
        count += indices.size();
    return count;
}

void Mesh::RecalculateBounds()
{
    _bounds = PointBounds(_vertices).Box;
}

// Sums the faces round each vertex and normalises at the end. The length of a cross product is
// twice the triangle's area, so large triangles weigh more than small ones. Vertices shared
// between triangles come out smooth; for a hard edge the points must be doubled.
void Mesh::RecalculateNormals()
{
    std::vector<Vec3> normals(_vertices.size(), Vec3(0));
    for (const auto& indices : _subMeshes) {
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vec3 a = _vertices[indices[i]];
            const Vec3 b = _vertices[indices[i + 1]];
            const Vec3 c = _vertices[indices[i + 2]];
            // Clockwise triangles face the side from which they are seen clockwise, in a left-handed space.
            const Vec3 face = glm::cross(b - a, c - a);
            // For a = (0,0,0), b = (0,1,0) and c = (1,0,0) the face is (0,0,-1): it looks towards
            // -z, from where the three run clockwise.
            for (size_t k = 0; k < 3; ++k)
                normals[indices[i + k]] += face;
        }
    }
    for (Vec3& n : normals)
        n = Normalized(n);
    _normals = std::move(normals);
    _verticesDirty = _layoutDirty = true;
}

// False means that there is nothing to draw; GL is then left untouched and the dirty flags wait
// for a later call.
bool Mesh::Bind()
{
    if (_vertices.empty() || IndexCount() == 0)
        return false;
    GlDevice& device = GlDevice::Current();
    // The names come from an earlier context generation, so they are forgotten rather than
    // deleted. The capacities go to zero with them, or the next upload would write into a buffer
    // that has no storage yet.
    if (_vertexArray && _generation != GlDevice::Generation()) {
        _vertexArray = _vertexBuffer = _indexBuffer = 0;
        _vertexCapacity = _indexCapacity = 0;
    }
    if (!_vertexArray) {
        _generation = GlDevice::Generation();
        // The new objects are empty, so everything is sent, whatever was flagged before.
        _verticesDirty = _indicesDirty = _layoutDirty = true;
        glGenVertexArrays(1, &_vertexArray);
        glGenBuffers(1, &_vertexBuffer);
        glGenBuffers(1, &_indexBuffer);
        GlDevice::CountObject(GlDevice::Kind::VertexArray, 1);
        GlDevice::CountObject(GlDevice::Kind::Buffer, 2);
    }
    // Must come before the uploads: the attribute pointers and the element buffer binding are
    // recorded in whichever vertex array is bound.
    device.BindVertexArray(_vertexArray);
    if (_verticesDirty)
        UploadVertices();
    if (_indicesDirty)
        UploadIndices();
    return true;
}

void Mesh::UploadVertices()
{
    const bool normals = !_normals.empty();
    const bool uvs = !_uvs.empty();
    const bool colors = !_colors.empty();
    const bool bones = !_boneWeights.empty();
    // Bytes from one vertex to the next. With texture points and colours but no normals or bones
    // it is 12 + 8 + 4 = 24, so 100 vertices take 2400 bytes.
    const size_t stride = sizeof(Vec3) + (normals ? sizeof(Vec3) : 0) + (uvs ? sizeof(Vec2) : 0) +
                          (colors ? sizeof(Color32) : 0) + (bones ? sizeof(BoneWeight) : 0);
    const size_t size = stride * _vertices.size();
    // The vertices and the indices share the buffer, which only grows: cut to the indices' size, it would be filled
    // with zeros afresh up to the vertices' every time they are sent.
    if (_staging.size() < size)
        _staging.resize(size);
    // One loop for each set of arrays, which the compiler lays out with the copies of fixed sizes and no tests.
    const auto interleave = [&]<bool Normals, bool Uvs, bool Colors, bool Bones>() {
        size_t at = 0;
        for (size_t i = 0; i < _vertices.size(); ++i) {
            Append(_staging, at, _vertices[i]);
            if constexpr (Normals)
                Append(_staging, at, _normals[i]);
            if constexpr (Uvs)
                Append(_staging, at, _uvs[i]);
            if constexpr (Colors)
                Append(_staging, at, _colors[i]);
            if constexpr (Bones)
                Append(_staging, at, _boneWeights[i]);
        }
    };
    // This and the next two lambdas each turn one run-time flag into a template argument, which
    // picks one of the 16 loops once per upload instead of testing the flags at every vertex.
    const auto withBones = [&]<bool Normals, bool Uvs, bool Colors>() {
        if (bones)
            interleave.template operator()<Normals, Uvs, Colors, true>();
        else
            interleave.template operator()<Normals, Uvs, Colors, false>();
    };
    const auto withColors = [&]<bool Normals, bool Uvs>() {
        if (colors)
            withBones.template operator()<Normals, Uvs, true>();
        else
            withBones.template operator()<Normals, Uvs, false>();
    };
    const auto withUvs = [&]<bool Normals>() {
        if (uvs)
            withColors.template operator()<Normals, true>();
        else
            withColors.template operator()<Normals, false>();
    };
    if (normals)
        withUvs.template operator()<true>();
    else
        withUvs.template operator()<false>();
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // Writing in place is right only while the attribute pointers still hold. A changed layout has
    // another stride and other offsets, so it takes the other branch even when the bytes would
    // fit.
    if (size <= _vertexCapacity && !_layoutDirty) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(size), _staging.data());
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), _staging.data(),
                     _dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        _vertexCapacity = size;
        const auto stride32 = static_cast<GLsizei>(stride);
        size_t offset = 0;
        // The calls below must keep the order in which the loop above appends, because the offset
        // moves on by each array that is present. In the 24-byte example the position is at 0, the
        // texture point at 12 and the colour at 20. An absent array is switched off, as the vertex
        // array may remember it from an earlier layout.
        const auto attribute = [&](GLuint slot, bool present, GLint count, GLenum type, bool normalise, size_t bytes) {
            if (!present) {
                glDisableVertexAttribArray(slot);
                return;
            }
            glEnableVertexAttribArray(slot);
            const auto* pointer = reinterpret_cast<const void*>(offset); // NOLINT: GL takes offsets as pointers.
            if (type == GL_UNSIGNED_SHORT)
                glVertexAttribIPointer(slot, count, type, stride32, pointer);
            else
                glVertexAttribPointer(slot, count, type, normalise ? GL_TRUE : GL_FALSE, stride32, pointer);
            offset += bytes;
        };
        attribute(Position, true, 3, GL_FLOAT, false, sizeof(Vec3));
        attribute(Normal, normals, 3, GL_FLOAT, false, sizeof(Vec3));
        attribute(Uv, uvs, 2, GL_FLOAT, false, sizeof(Vec2));
        // Normalised, so a byte of 255 reaches the shader as 1.0.
        attribute(VertexColor, colors, 4, GL_UNSIGNED_BYTE, true, sizeof(Color32));
        attribute(BoneIndex, bones, 4, GL_UNSIGNED_SHORT, false, sizeof(BoneWeight::Bones));
        attribute(BoneWeightSlot, bones, 4, GL_FLOAT, false, sizeof(BoneWeight::Weights));
        _layoutDirty = false;
    }
    _verticesDirty = false;
    GlDevice::CheckErrors(fmt::format("mesh {}", _name));
}

// Packs all sub-meshes one after another into a single buffer and notes the byte at which each
// starts. With 16-bit indices, sub-meshes of 6 and 3 indices start at 0 and 12 and take 18 bytes
// in all; with 32-bit ones they start at 0 and 24 and take 36.
void Mesh::UploadIndices()
{
    const size_t width = _indexFormat == IndexFormat::U32 ? 4 : 2;
    const size_t size = IndexCount() * width;
    if (_staging.size() < size)
        _staging.resize(size);
    _subMeshStarts.resize(_subMeshes.size());
    size_t at = 0;
    for (size_t s = 0; s < _subMeshes.size(); ++s) {
        _subMeshStarts[s] = at;
        const std::vector<uint32_t>& indices = _subMeshes[s];
        if (width == 4) {
            // An empty vector may give a null pointer, which memcpy must not receive even for zero
            // bytes.
            if (!indices.empty())
                std::memcpy(_staging.data() + at, indices.data(), indices.size() * 4);
            at += indices.size() * 4;
        } else {
            // The cast loses nothing: SetIndexFormat() and AcceptsTriangles() refuse indices above
            // 65535 in this format.
            for (const uint32_t index : indices)
                Append(_staging, at, static_cast<uint16_t>(index));
        }
    }
    // The element buffer belongs to the vertex array, which Bind has bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    // A shorter list leaves old indices behind it in the buffer. They are not drawn, since Range()
    // gives the count of the current ones.
    if (size <= _indexCapacity) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(size), _staging.data());
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), _staging.data(),
                     _dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        _indexCapacity = size;
    }
    _indicesDirty = false;
    GlDevice::CheckErrors(fmt::format("mesh {}", _name));
}

// Gives the start in bytes and the count in indices, the units that glDrawElements takes. The
// starts date from the last index upload, so call Bind() first. An unknown sub-mesh gives a count
// of 0.
std::pair<size_t, int> Mesh::Range(int subMesh) const
{
    if (subMesh < 0 || static_cast<size_t>(subMesh) >= _subMeshStarts.size())
        return {0, 0};
    const auto s = static_cast<size_t>(subMesh);
    return {_subMeshStarts[s], static_cast<int>(_subMeshes[s].size())};
}

} // namespace qel
