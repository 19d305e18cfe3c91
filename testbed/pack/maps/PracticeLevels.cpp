/*
 * Writes the maps list and two level files that let a journey go from the campus to the field and
 * back. Each file is put together in a ByteWriter, then wrapped by PcContainer with a table picked
 * by file kind and variant. The map ids in the list, the targets of the gates and the gate ids
 * have to agree, so they come from shared constants where both maps use them.
 */
#include "testbed/pack/maps/PracticeLevels.h"

#include "base/ByteWriter.h"
#include "platform/Files.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/map/GateWriter.h"
#include "testbed/pack/maps/PracticeMaps.h"

#include <fmt/format.h>
#include <functional>
#include <string>

namespace qel::testbed {
namespace {

struct Listed {
    uint16_t Mid;
    std::string Level;
    std::string Name;
    bool Peace;
    /// Offered by the bosses screen; written in the extended record layout that carries the flag.
    bool Boss = false;
};

// Joins kind and variant into the table's name. It returns a reference because the callers pass
// the table's address on to PcContainer.
const PackKeys::Table& Table2021(const PackKeys& keys, std::string_view kind, std::string_view variant)
{
    return keys.GetTable(fmt::format("V2021_{}_{}", kind, variant));
}

// Writes one map in either of two layouts, and the leading word, 545 or 300, tells which. String
// lengths include the closing zero byte, so "field.lev" is stored with length 10. Both layouts are
// the same up to the display name and differ only in their tail.
void Record(ByteWriter& out, const Listed& map)
{
    out.U32(map.Boss ? 545 : 300).U8(1).I32(static_cast<int32_t>(map.Level.size() + 1)).Raw(map.Level).U8(0);
    out.U16(map.Mid).U16(0).Zeros(4).U8(map.Peace ? 1 : 0).Zeros(10);
    out.I32(static_cast<int32_t>(map.Name.size() + 1)).Raw(map.Name).U8(0);
    if (map.Boss) {
        // Two more counted strings, empty, then the flag bytes: the boss map's is the 35th.
        out.I32(0).I32(0).Zeros(34).U8(1).Zeros(5);
        return;
    }
    out.Zeros(16);
}

// Builds a level file that names its map file, then lets `gates` append its records to the same
// buffer.
Bytes Level(const PackKeys& keys, std::string_view variant, std::string_view wld,
            const std::function<void(ByteWriter&)>& gates)
{
    ByteWriter out;
    out.Zeros(13).I32(static_cast<int32_t>(wld.size() + 1)).Raw(wld).U8(0).U8(0).Zeros(7);
    gates(out);
    // This zero word ends the gate list, so the callback writes records only and no end marker of
    // its own.
    out.U32(0).Zeros(16);
    return PcContainer("LEVEL", 515, out.Data(), &Table2021(keys, "8890_QWBZW_L2", variant));
}

} // namespace

void WritePracticeLevels(const Path& root, const PackKeys& keys, std::string_view variant)
{
    using namespace PracticeLevels;
    const Path glogic = root / "Data" / "glogic";
    // The harbor is listed here, but its level file is not among those written below. Only the
    // field sets the last flag, so it alone gets the longer record.
    const std::vector<Listed> maps{{1, "lanterns.lev", "Lantern Harbor", true},
                                   {PracticeMaps::CampusMapId, "campus.lev", "Old_Campus", false},
                                   {PracticeMaps::FieldMapId, "field.lev", "Wide Field", false, true}};
    ByteWriter list;
    list.U32(static_cast<uint32_t>(maps.size()));
    for (const Listed& map : maps)
        Record(list, map);
    Files::Write(glogic / "mapslist.mst",
                 PcContainer("MAPS", 514, list.Data(), &Table2021(keys, "4196_COXD_RDGL_W5", variant)));
    // The exit names the field's map and the id of its south gate; the field's gate below points
    // back in the same way, so changing an id affects both files.
    Files::Write(glogic / "level" / "campus.lev", Level(keys, variant, PracticeMaps::Campus, [](ByteWriter& out) {
                     WritePracticeGate(out, "CAMPUS_NORTH", CampusNorth, PracticeMaps::FieldMapId, FieldSouth,
                                       CampusNorthMin, CampusNorthMax);
                 }));
    Files::Write(glogic / "level" / "field.lev", Level(keys, variant, PracticeMaps::Field, [](ByteWriter& out) {
                     WritePracticeGate(out, "FIELD_SOUTH", FieldSouth, PracticeMaps::CampusMapId, CampusNorth,
                                       FieldSouthMin, FieldSouthMax);
                 }));
}

} // namespace qel::testbed
