/*
 * Looks up a material for each triangle and compacts a triangle list once bad triangles are found.
 * Both work on lists that run parallel to Triangles, so entry i of each must describe triangle i.
 * Compaction moves the polygon numbers together with the corners, so a lookup made afterwards
 * still finds the right materials.
 */
#include "data/mesh/XMesh.h"

#include <algorithm>
#include <cstdint>

namespace qel {

std::vector<int> XMesh::TriangleMaterials(std::span<const int> faceMaterials,
                                          std::span<const uint32_t> trianglePolygons, size_t triangles)
{
    if (faceMaterials.empty())
        return {};
    std::vector<int> materials(triangles, 0);
    for (size_t i = 0; i < triangles; ++i) {
        // With materials {7, 9} and polygons {0, 0, 1, 5}, the triangles get 7, 7, 9 and 0.
        const size_t polygon = trianglePolygons.empty()      ? i
                               : i < trianglePolygons.size() ? trianglePolygons[i]
                                                             : SIZE_MAX;
        if (polygon < faceMaterials.size())
            materials[i] = faceMaterials[polygon];
    }
    return materials;
}

void XMesh::DropBadTriangles()
{
    const size_t count = Triangles.size() / 3;
    // A mesh cut from polygons keeps each triangle's polygon; one whose faces are its triangles keeps their
    // materials beside them.
    std::vector<uint32_t>* const beside = !TrianglePolygons.empty() ? &TrianglePolygons : nullptr;
    std::vector<int>* const faces = !beside && !FaceMaterials.empty() ? &FaceMaterials : nullptr;
    if (beside)
        beside->resize(count);
    if (faces)
        faces->resize(count);

    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t* corners = &Triangles[3 * i];
        if (std::max({corners[0], corners[1], corners[2]}) >= Vertices.size())
            continue;
        // kept never exceeds i, so this copy overwrites no triangle that is still to be tested.
        if (kept != i) {
            std::copy_n(corners, 3, &Triangles[3 * kept]);
            if (beside)
                (*beside)[kept] = (*beside)[i];
            if (faces)
                (*faces)[kept] = (*faces)[i];
        }
        ++kept;
    }
    Triangles.resize(3 * kept);
    if (beside)
        beside->resize(kept);
    if (faces)
        faces->resize(kept);
}

} // namespace qel
