#pragma once

#include "base/ByteWriter.h"
#include "data/container/SerialFile.h"
#include "data/map/NavMesh.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/maps/NavGrid.h"

namespace qel {

/// The grid's section, read as a map file's would be.
inline NavMesh ReadNav(const testbed::NavGrid& grid)
{
    ByteWriter body;
    body.Raw(testbed::WldNavSection(testbed::MakeNavGrid(grid)));
    SerialFile file(testbed::PcContainer("NAV", 1, body.Data()));
    file.ReadBool32();
    return NavMesh::Read(file);
}

} // namespace qel
