#include "data/character/AblData.h"

namespace qel {

Mat4 AffineParts::ToMirroredLocal() const
{
    // The scene graph's Euler convention, z first, then x, then y; the link files need no mirroring.
    const Quat rotation = Euler(Rotate.x, Rotate.y, Rotate.z);
    return Placement{Trans, rotation, Scale}.ToMatrix();
}

} // namespace qel
