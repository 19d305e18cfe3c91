#include "data/mesh/XMesh.h"

#include <algorithm>

namespace qel {

void XMesh::DropBadTriangles()
{
    const size_t count = Triangles.size() / 3;
    const bool hasMaterials = !FaceMaterials.empty();
    if (hasMaterials)
        FaceMaterials.resize(count);

    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t* corners = &Triangles[3 * i];
        if (std::max({corners[0], corners[1], corners[2]}) >= Vertices.size())
            continue;
        if (kept != i) {
            std::copy_n(corners, 3, &Triangles[3 * kept]);
            if (hasMaterials)
                FaceMaterials[kept] = FaceMaterials[i];
        }
        ++kept;
    }
    Triangles.resize(3 * kept);
    if (hasMaterials)
        FaceMaterials.resize(kept);
}

} // namespace qel
