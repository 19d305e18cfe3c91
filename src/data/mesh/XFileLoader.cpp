#include "data/mesh/XFileLoader.h"

#include "base/ByteReader.h"
#include "base/GameEncoding.h"
#include "base/Log.h"
#include "base/Text.h"
#include "data/DataFile.h"
#include "data/mesh/MemoryXFile.h"
#include "data/mesh/XFileFormats.h"
#include "platform/Files.h"

#include <cstring>
#include <optional>
#include <stdexcept>

namespace qel {
namespace {

using F = XFileFormats;

/// One token of the binary stream, with its data still in the file.
struct Token {
    uint16_t Code = 0;
    /// The bytes of a name or string, the 4 of an integer, the 16 of a GUID, or a list's values.
    ByteSpan Data;
    int64_t Count = 0;

    std::string Text() const
    {
        std::string text = GameEncoding::Decode(Data);
        text.erase(text.find_last_not_of('\0') + 1);
        return text;
    }

    template <class T>
    std::vector<T> Values() const
    {
        std::vector<T> values(static_cast<size_t>(Count));
        if (!values.empty())
            std::memcpy(values.data(), Data.data(), Data.size());
        return values;
    }
};

/// The one tokeniser: every token's data is consumed with it, whichever loop reads it.
class Tokens {
public:
    explicit Tokens(ByteSpan file) : _reader(file) { _reader.Seek(16); }

    bool Left() const { return _reader.Remaining() >= 2; }
    uint16_t PeekTok() const { return _reader.U16At(_reader.Position()); }

    Token Next()
    {
        Token token{_reader.U16()};
        switch (token.Code) {
        case F::TokName:
        case F::TokString:
            token.Count = _reader.I32();
            token.Data = _reader.Take(token.Count);
            break;
        case F::TokInteger:
            token.Data = _reader.Take(4);
            break;
        case F::TokGuid:
            token.Data = _reader.Take(16);
            break;
        case F::TokIntList:
        case F::TokFloatList:
            token.Count = _reader.I32();
            token.Data = _reader.Take(static_cast<int64_t>(_reader.CheckCount(token.Count, 4)) * 4);
            break;
        default:
            break;
        }
        return token;
    }

    /// After an opening brace: passes over a reference to another object, "{ Name }" or "{ <guid> }", as one
    /// balanced unit. Such references stay unresolved.
    bool SkipReference()
    {
        const int64_t start = _reader.Position();
        bool named = false;
        while (Left()) {
            const uint16_t code = PeekTok();
            if (code == F::TokCBrace && named) {
                Next();
                return true;
            }
            if (code != F::TokName && code != F::TokGuid)
                break;
            Next();
            named = true;
        }
        _reader.Seek(start);
        return false;
    }

    /// The rest of an object whose opening brace was read.
    void SkipObjectContents()
    {
        int depth = 1;
        while (Left() && depth > 0) {
            const uint16_t code = Next().Code;
            depth += code == F::TokOBrace ? 1 : code == F::TokCBrace ? -1 : 0;
        }
    }

private:
    ByteReader _reader;
};

struct ObjectHeader {
    std::string Template;
    std::string Instance;
    bool HasBody = false;
};

ObjectHeader ReadHeader(Tokens& tokens, const Token& name)
{
    ObjectHeader header{name.Text()};
    if (tokens.Left() && tokens.PeekTok() == F::TokName)
        header.Instance = tokens.Next().Text();
    if (tokens.Left() && tokens.PeekTok() == F::TokOBrace) {
        tokens.Next();
        header.HasBody = true;
    }
    return header;
}

/// Reads the tokens of an object whose opening brace was read, up to its closing brace. `visit` sees every
/// token but the braces; a nested object that it does not take (it returns false for the name) is passed over.
template <class Visit>
void ReadBody(Tokens& tokens, Visit&& visit)
{
    int depth = 1;
    while (tokens.Left() && depth > 0) {
        const Token token = tokens.Next();
        if (token.Code == F::TokOBrace) {
            if (!tokens.SkipReference())
                ++depth;
        } else if (token.Code == F::TokCBrace) {
            --depth;
        } else if (token.Code == F::TokName) {
            const ObjectHeader header = ReadHeader(tokens, token);
            if (!visit(token, &header) && header.HasBody)
                tokens.SkipObjectContents();
        } else {
            visit(token, nullptr);
        }
    }
}

XMaterial ReadMaterial(Tokens& tokens)
{
    XMaterial material;
    ReadBody(tokens, [&](const Token& token, const ObjectHeader* header) {
        if (header) {
            if (header->Template != "TextureFilename" && header->Template != "TextureFileName")
                return false;
            if (header->HasBody)
                ReadBody(tokens, [&](const Token& inner, const ObjectHeader* nested) {
                    if (!nested && inner.Code == F::TokString)
                        material.TextureFile = inner.Text();
                    return false;
                });
            return true;
        }
        if (token.Code == F::TokFloatList && token.Count > 3) {
            const auto values = token.Values<float>();
            material.Diffuse = {values[0], values[1], values[2], values[3]};
        }
        return false;
    });
    return material;
}

/// The material of each polygon, as a material list gives it: `Count` polygons, the first ones named by `Values`,
/// the rest 0.
struct PolygonMaterials {
    int64_t Count = 0;
    std::vector<uint32_t> Values;

    /// One entry to a polygon, Count of them, those past the values 0. The count comes from the file, so no
    /// more entries are made than the values given or the polygons that the face list holds.
    std::vector<int> Expand(size_t polygons) const
    {
        std::vector<int> entries(std::min(static_cast<size_t>(Count), std::max(Values.size(), polygons)), 0);
        std::copy_n(Values.begin(), std::min(Values.size(), entries.size()), entries.begin());
        return entries;
    }
};

struct MeshLists {
    std::optional<std::vector<uint32_t>> Header;
    std::optional<std::vector<uint32_t>> Faces;
    std::optional<std::vector<float>> Positions;
    std::optional<PolygonMaterials> Materials;
};

void ReadMaterials(Tokens& tokens, XMesh& mesh, MeshLists& lists)
{
    ReadBody(tokens, [&](const Token& token, const ObjectHeader* header) {
        if (header) {
            if (header->Template != "Material" || !header->HasBody)
                return false;
            mesh.Materials.push_back(ReadMaterial(tokens));
            return true;
        }
        if (token.Code == F::TokIntList && token.Count >= 2 && !lists.Materials) {
            std::vector<uint32_t> values = token.Values<uint32_t>();
            PolygonMaterials materials{values[1]};
            // The face count comes from the file: only the values it holds are kept, never that many entries.
            const size_t given = std::min<size_t>(values.size() - 2, values[1]);
            materials.Values.assign(values.begin() + 2, values.begin() + 2 + static_cast<ptrdiff_t>(given));
            lists.Materials = std::move(materials);
        }
        return false;
    });
}

/// The first float list of an object as vectors of T; any values left over are dropped.
template <class T>
std::vector<T> FirstFloatList(Tokens& tokens)
{
    std::optional<std::vector<float>> values;
    ReadBody(tokens, [&](const Token& token, const ObjectHeader*) {
        if (token.Code == F::TokFloatList && !values)
            values = token.Values<float>();
        return false;
    });
    constexpr size_t Width = sizeof(T) / sizeof(float);
    if (!values)
        return {};
    std::vector<T> result(values->size() / Width);
    if (!result.empty())
        std::memcpy(result.data(), values->data(), result.size() * sizeof(T));
    return result;
}

/// One normal per entry of the list; the face-normal indices are not used.
std::vector<Vec3> ReadNormals(Tokens& tokens)
{
    return FirstFloatList<Vec3>(tokens);
}

/// With v flipped, as textures start bottom left.
std::vector<Vec2> ReadUVs(Tokens& tokens)
{
    std::vector<Vec2> uvs = FirstFloatList<Vec2>(tokens);
    for (Vec2& uv : uvs)
        uv.y = 1 - uv.y;
    return uvs;
}

void ReadSkinWeights(Tokens& tokens, XMesh& mesh)
{
    std::string bone;
    std::vector<uint32_t> ints;
    std::vector<float> floats;
    bool hasInts = false;
    bool hasFloats = false;
    ReadBody(tokens, [&](const Token& token, const ObjectHeader* header) {
        if (header || token.Code == F::TokString)
            bone = header ? header->Template : token.Text();
        else if (token.Code == F::TokIntList)
            ints = token.Values<uint32_t>(), hasInts = true;
        else if (token.Code == F::TokFloatList)
            floats = token.Values<float>(), hasFloats = true;
        return false;
    });
    if (bone.empty() || !hasInts || ints.empty() || !hasFloats)
        return;
    const int64_t n = static_cast<int32_t>(ints[0]);
    if (n <= 0 || std::ssize(ints) < n + 1 || std::ssize(floats) < n + 16) {
        Log::Warning("[X] SkinWeights for '{}' has unexpected sizes n={} ints={} floats={}", bone, n, ints.size(),
                     floats.size());
        return;
    }
    auto offset = std::ranges::find(mesh.SkinOffsets, bone, &XSkinOffset::Bone);
    if (offset == mesh.SkinOffsets.end())
        offset = mesh.SkinOffsets.insert(offset, XSkinOffset{bone});
    offset->Matrix = XFileLoader::MatrixFromDx(std::span(floats).subspan(static_cast<size_t>(n), 16));
    const int index = static_cast<int>(offset - mesh.SkinOffsets.begin());
    for (int64_t i = 0; i < n; ++i)
        mesh.SkinInfluences.push_back({index, static_cast<int>(ints[i + 1]), floats[i]});
}

/// Fans each polygon [k, i0 .. ik-1] into triangles, each noting its polygon; gives the number of polygons read.
size_t BuildTriangles(const std::vector<uint32_t>& faces, XMesh& mesh)
{
    if (faces.empty())
        return 0;
    size_t at = 1;
    uint32_t polygon = 0;
    for (; polygon < faces[0] && at < faces.size(); ++polygon) {
        const uint32_t k = faces[at];
        const size_t first = at + 1;
        if (k > faces.size() - first)
            break;
        for (uint32_t i = 2; i < k; ++i) {
            mesh.Triangles.insert(mesh.Triangles.end(), {faces[first], faces[first + i - 1], faces[first + i]});
            mesh.TrianglePolygons.push_back(polygon);
        }
        at = first + k;
    }
    return polygon;
}

XMesh ReadMesh(Tokens& tokens, std::string name, std::string frameName, const Mat4& transform)
{
    XMesh mesh{std::move(name), std::move(frameName)};
    mesh.Transform = transform;
    MeshLists lists;
    ReadBody(tokens, [&](const Token& token, const ObjectHeader* header) {
        if (header) {
            if (!header->HasBody)
                return false;
            if (header->Template == "MeshNormals")
                mesh.Normals = ReadNormals(tokens);
            else if (header->Template == "MeshTextureCoords")
                mesh.UVs = ReadUVs(tokens);
            else if (header->Template == "MeshMaterialList")
                ReadMaterials(tokens, mesh, lists);
            else if (header->Template == "SkinWeights")
                ReadSkinWeights(tokens, mesh);
            else
                return false;
            return true;
        }
        if (token.Code == F::TokIntList && !lists.Header)
            lists.Header = token.Values<uint32_t>();
        else if (token.Code == F::TokIntList && !lists.Faces)
            lists.Faces = token.Values<uint32_t>();
        else if (token.Code == F::TokFloatList && !lists.Positions)
            lists.Positions = token.Values<float>();
        return false;
    });

    if (!lists.Header || lists.Header->empty() || !lists.Positions) {
        const auto size = [](const auto& list) { return list ? std::to_string(list->size()) : std::string(); };
        Log::Warning("[X] mesh '{}' missing arrays header={} floats={} faces={}", mesh.Name, size(lists.Header),
                     size(lists.Positions), size(lists.Faces));
        if (lists.Materials)
            mesh.FaceMaterials = lists.Materials->Expand(0);
        return mesh;
    }
    const uint32_t count = (*lists.Header)[0];
    if (count > lists.Positions->size() / 3)
        throw InvalidData("mesh '{}' has {} position values for {} vertices", mesh.Name, lists.Positions->size(),
                          count);
    // Skinned meshes stay in the file's mesh space; the others are baked into the space of the file's root.
    const Mat4 space = mesh.IsSkinned() ? Mat4(1) : mesh.Transform;
    mesh.Vertices.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        mesh.Vertices[i] = TransformPoint(
            space, {(*lists.Positions)[3 * i], (*lists.Positions)[3 * i + 1], (*lists.Positions)[3 * i + 2]});
    for (Vec3& normal : mesh.Normals)
        normal = Normalized(TransformVector(space, normal));
    const size_t polygons = lists.Faces ? BuildTriangles(*lists.Faces, mesh) : 0;
    mesh.DropBadTriangles();
    if (lists.Materials)
        mesh.FaceMaterials = lists.Materials->Expand(polygons);
    return mesh;
}

/// A template definition: its name and its body, which the game's files never need.
void SkipObject(Tokens& tokens)
{
    if (tokens.Left() && tokens.PeekTok() == F::TokName)
        tokens.Next();
    if (tokens.Left() && tokens.PeekTok() == F::TokOBrace) {
        tokens.Next();
        tokens.SkipObjectContents();
    }
}

struct Frame {
    Mat4 Parent{1};
    std::string Name;
    int Bone = -1;
    /// The locals of the unnamed frames round this point, outermost first; none outside any unnamed frame.
    std::optional<std::vector<Mat4>> Pivots;
    int Depth = 0;
};

void ParseContainer(Tokens& tokens, XFileData& data, const Frame& frame)
{
    if (frame.Depth > XFileLoader::MaxFrameDepth)
        throw InvalidData("frames nest deeper than {}", XFileLoader::MaxFrameDepth);
    Mat4 local(1);
    while (tokens.Left()) {
        const Token token = tokens.Next();
        if (token.Code == F::TokCBrace)
            return;
        if (token.Code == F::TokTemplate) {
            SkipObject(tokens);
            continue;
        }
        if (token.Code == F::TokOBrace) {
            // A reference, or a block without a name: passed over whole, so that its brace ends nothing.
            if (!tokens.SkipReference())
                tokens.SkipObjectContents();
            continue;
        }
        if (token.Code != F::TokName)
            continue;

        const ObjectHeader header = ReadHeader(tokens, token);
        if (!header.HasBody)
            continue;
        if (header.Template == "Frame") {
            Frame child{frame.Parent * local, header.Instance.empty() ? frame.Name : header.Instance};
            child.Depth = frame.Depth + 1;
            if (!header.Instance.empty()) {
                data.Bones.push_back({header.Instance, frame.Bone});
                child.Bone = static_cast<int>(data.Bones.size()) - 1;
            } else {
                child.Pivots.emplace(frame.Pivots.value_or(std::vector<Mat4>()));
                if (frame.Pivots)
                    child.Pivots->push_back(local);
            }
            ParseContainer(tokens, data, child);
        } else if (header.Template == "Mesh") {
            XMesh mesh = ReadMesh(tokens, header.Instance.empty() ? frame.Name : header.Instance, frame.Name,
                                  frame.Parent * local);
            if (frame.Pivots) {
                mesh.PivotLocals = *frame.Pivots;
                mesh.PivotLocals.push_back(local);
            }
            data.Meshes.push_back(std::move(mesh));
        } else if (header.Template == "FrameTransformMatrix") {
            ReadBody(tokens, [&](const Token& inner, const ObjectHeader*) {
                if (inner.Code == F::TokFloatList && inner.Count > 15)
                    local = XFileLoader::MatrixFromDx(inner.Values<float>());
                return false;
            });
            if (frame.Bone >= 0)
                data.Bones[static_cast<size_t>(frame.Bone)].Local = local;
        } else if (header.Template == "Material") {
            XMaterial material = ReadMaterial(tokens);
            if (header.Instance.empty())
                data.LooseMaterials.push_back(std::move(material));
            else
                data.NamedMaterials.Set(header.Instance, std::move(material));
        } else {
            tokens.SkipObjectContents();
        }
    }
}

/// Meshes whose materials name no texture take the first texture that a top-level material names.
void BackfillMeshTextures(XFileData& data)
{
    std::string texture;
    for (const auto& [name, material] : data.NamedMaterials) {
        if (!material.TextureFile.empty()) {
            texture = material.TextureFile;
            break;
        }
    }
    if (texture.empty()) {
        const auto loose =
            std::ranges::find_if(data.LooseMaterials, [](const XMaterial& m) { return !m.TextureFile.empty(); });
        if (loose == data.LooseMaterials.end())
            return;
        texture = loose->TextureFile;
    }
    for (XMesh& mesh : data.Meshes)
        for (XMaterial& material : mesh.Materials)
            if (material.TextureFile.empty())
                material.TextureFile = texture;
}

} // namespace

XFileData XFileLoader::Load(const Path& path, CryptTables::Variant variant)
{
    const Path chosen = MemoryXFile::PreferSkinPath(path);
    const Bytes plain = MaybeDecompress(MemoryXFile::DecryptIfNeeded(DataFile::Read(chosen), variant));
    XFileData data = Parse(plain);
    data.SourcePath = chosen;
    Log::Info("[X] {} meshes={}", chosen.filename().string(), data.Meshes.size());
    return data;
}

Bytes XFileLoader::MaybeDecompress(Bytes file)
{
    if (file.size() <= 15)
        return file;
    const std::string_view header = AsText(ByteSpan(file).first(16));
    if (!header.starts_with("xof ") || (!Contains(header, "bzip") && !Contains(header, "tzip")))
        return file;
    return XFileFormats::DecompressMsZip(file, Contains(header, "tzip"));
}

XFileData XFileLoader::Parse(ByteSpan file)
{
    XFileData data;
    if (file.size() <= 15)
        return data;
    Bytes converted;
    if (Contains(AsText(file.first(16)), "txt ")) {
        converted = XFileFormats::TextToBinary(file);
        file = converted;
    }
    Tokens tokens(file);
    ParseContainer(tokens, data, Frame{});
    BackfillMeshTextures(data);
    return data;
}

Mat4 XFileLoader::MatrixFromDx(std::span<const float> values)
{
    if (values.size() < 16)
        throw std::invalid_argument("a matrix needs 16 values");
    Mat4 matrix;
    std::memcpy(&matrix, values.data(), sizeof matrix);
    return matrix;
}

} // namespace qel
