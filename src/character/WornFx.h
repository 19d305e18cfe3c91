#pragma once

#include "base/CaseBlindMap.h"

#include <map>
#include <string>

namespace qel {

/// What a character's worn items add to its pieces: grade levels, the pieces' own skin effects and the body
/// aura. Filled by the equipment resolution, read by the build while it runs.
struct WornFx {
    /// By piece file name and by its bare file name.
    CaseBlindMap<int> Grades;
    /// By piece slot.
    std::map<int, int> GradesBySlot;
    /// Piece file name to its skin-effect file.
    CaseBlindMap<std::string> SelfEffects;
    /// Effect-group file of the body aura; empty for none.
    std::string AuraEgp;

    /// The grade level of an upgrade grade: 1 and 2 give 1 ... 9 gives 5, and from 10 on grade - 4.
    static int GradeEffect(int grade);

    /// 0 for a name or slot that has no grade.
    int GradeOf(std::string_view piece) const;
    int GradeOfSlot(int dxPiece) const;
    /// Empty for none.
    std::string SelfEffectOf(std::string_view piece) const;
};

} // namespace qel
