/*
 * Looks up the grades and skin effects of worn pieces, answering 0 or an empty string for what is
 * not listed.
 */
#include "character/WornFx.h"

namespace qel {

int WornFx::GradeEffect(int grade)
{
    if (grade <= 0)
        return 0;
    // Integer division pairs the grades: 4 gives 3 / 2 + 1 = 2 and 9 gives 5, so 10 carries on
    // with 6 below.
    if (grade <= 9)
        return (grade - 1) / 2 + 1;
    return grade - 4;
}

int WornFx::GradeOf(std::string_view piece) const
{
    if (piece.empty())
        return 0;
    const auto found = Grades.find(piece);
    return found == Grades.end() ? 0 : found->second;
}

int WornFx::GradeOfSlot(int dxPiece) const
{
    const auto found = GradesBySlot.find(dxPiece);
    return found == GradesBySlot.end() ? 0 : found->second;
}

std::string WornFx::SelfEffectOf(std::string_view piece) const
{
    if (piece.empty())
        return {};
    const auto found = SelfEffects.find(piece);
    return found == SelfEffects.end() ? std::string() : found->second;
}

} // namespace qel
