/*
 * Copies a parsed mesh's points, optional normals and UVs, and triangle lists into a new engine
 * mesh for rigid and skinned pieces alike.
 */
#include "character/MeshUpload.h"

#include "engine/render/Mesh.h"

namespace qel {

std::shared_ptr<Mesh> UploadXMesh(const XMesh& xmesh, std::span<const std::vector<uint32_t>> subMeshes)
{
    auto mesh = Mesh::Create(xmesh.Name);
    const size_t count = xmesh.Vertices.size();
    // The highest index is one less than the point count, so 65,535 points still fit 16 bits.
    mesh->SetIndexFormat(count > 65535 ? IndexFormat::U32 : IndexFormat::U16);
    mesh->SetVertices(xmesh.Vertices);
    if (!xmesh.Normals.empty() && xmesh.Normals.size() == count)
        mesh->SetNormals(xmesh.Normals);
    if (!xmesh.UVs.empty() && xmesh.UVs.size() == count)
        mesh->SetUvs(xmesh.UVs);
    mesh->SetSubMeshCount(static_cast<int>(subMeshes.size()));
    for (size_t i = 0; i < subMeshes.size(); ++i)
        mesh->SetTriangles(subMeshes[i], static_cast<int>(i));
    // Computed normals come from the triangles, so the sub-mesh lists must be in place first.
    if (xmesh.Normals.empty())
        mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace qel
