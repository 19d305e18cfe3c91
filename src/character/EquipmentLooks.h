#pragma once

#include "model/WornTable.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qel {

struct ItemInfo;
struct WornFx;

/// Turns what a character wears into the pieces that the character build puts on it: face and hair from the
/// class's looks, a piece per worn item by its slot, the glow pieces of highly upgraded armour, the grade
/// levels and skin effects of the worn items and the aura of a full set. The session and the lobby share it.
class EquipmentLooks {
public:
    /// Piece slot and file name; slot -1 carries an attachment link.
    using Equipment = std::vector<std::pair<int, std::string>>;
    /// Equipment slot and what it holds, in the table's order.
    using Worn = std::span<const std::pair<int, WornItem>>;

    /// The armour slots 1 to 4 as the glow files name them.
    static constexpr std::array<std::string_view, 4> EnchantParts{"body", "leg", "hand", "foot"};
    /// The piece slot of the first glow piece.
    static constexpr int EnchantPieceBase = 18;
    static constexpr uint32_t NoItem = 0xFFFFFFFF;

    /// The resolution itself; `fx` may be none.
    static Equipment ResolveEquipment(Worn worn, int classIndex, int hair, int face, bool vehicleActive, WornFx* fx);
    /// For a character of the select list: per-slot ids, disguises and grades (which may be short or none).
    static Equipment LobbyEquipment(std::span<const uint32_t> itemIds, std::span<const uint32_t> disguiseIds,
                                    int classIndex, int hair, int face, std::span<const int> grades, WornFx* fx);
    /// Face and hair pieces; negative choices add nothing.
    static void AddLooks(Equipment& list, int classIndex, int hair, int face);
    /// The body effect of a full set, or none; an ".egp" aura goes into `fx` instead.
    static std::optional<std::string> FullSetLook(Worn worn, WornFx* fx);
    static void AddWornPiece(Equipment& list, int slot, const ItemInfo& item, int classIndex, bool vehicleActive);
    /// The item of an id when it has a wear file for the class; none for 0 and NoItem.
    static const ItemInfo* Lookup(uint32_t id, int classIndex);
};

} // namespace qel
