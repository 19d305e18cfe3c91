/*
 * Looks up meshes and bones by name with a plain search in file order, so the first match wins.
 */
#include "data/mesh/XFileData.h"

#include "base/Lookup.h"
#include "base/Text.h"

#include <algorithm>

namespace qel {

const XMesh* XFileData::FindMesh(std::string_view name) const
{
    if (name.empty())
        return ElementAt(Meshes, 0);

    // A name that starts with a bracket stays whole: cutting it would leave an empty name, which
    // would match meshes without one.
    const std::string_view shortName = name.starts_with('[') ? name : name.substr(0, name.find('['));
    const auto matches = [&](std::string_view own) {
        return EqualsIgnoreCase(own, name) || EqualsIgnoreCase(own, shortName);
    };
    const auto found =
        std::ranges::find_if(Meshes, [&](const XMesh& mesh) { return matches(mesh.Name) || matches(mesh.FrameName); });
    return found == Meshes.end() ? nullptr : &*found;
}

int XFileData::FindBone(std::string_view name) const
{
    const auto found =
        std::ranges::find_if(Bones, [&](const XBone& bone) { return EqualsIgnoreCase(bone.Name, name); });
    // An empty name finds nothing, even if a bone has no name.
    return name.empty() || found == Bones.end() ? -1 : static_cast<int>(found - Bones.begin());
}

} // namespace qel
