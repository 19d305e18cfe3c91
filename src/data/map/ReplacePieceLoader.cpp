#include "data/map/ReplacePieceLoader.h"

#include "data/container/SerialFile.h"
#include "data/map/StaticTerrainLoader.h"
#include "data/map/WldLoader.h"

namespace qel {

ReplacePieceData ReplacePieceLoader::Load(const Path& path)
{
    SerialFile file = SerialFile::Open(path);
    ReplacePieceData piece;
    piece.SourcePath = path.string();
    file.Skip(24);
    if (file.ReadI32() != 0)
        WldLoader::LoadFrame(file, piece.Meshes);
    WldLoader::LoadOptionalAnimationMan(file, piece.Meshes);
    file.Skip(4);
    // The static block is there only behind two zero words and a set flag; the first failed condition ends it.
    if (file.Remaining() >= 12 && file.ReadU32() == 0 && file.ReadI32() == 0 && file.Remaining() >= 4 &&
        file.ReadBool32())
        StaticTerrainLoader::LoadStaticMesh(file, piece.Meshes);
    return piece;
}

} // namespace qel
