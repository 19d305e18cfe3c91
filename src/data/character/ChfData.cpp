/*
 * Lists a character's filled slots by walking the slot array in index order and leaving out empty
 * names.
 */
#include "data/character/ChfData.h"

namespace qel {

std::vector<ChfPieceRef> ChfData::UsedPieces() const
{
    std::vector<ChfPieceRef> used;
    for (size_t slot = 0; slot < Pieces.size(); ++slot)
        if (!Pieces[slot].empty())
            used.push_back({static_cast<int>(slot), Pieces[slot]});
    return used;
}

} // namespace qel
