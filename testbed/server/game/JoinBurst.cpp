/*
 * Turns the plain fields of a JoinBurst into the byte messages a joining character receives.
 * Messages() calls the other builders in a fixed order: the join message, bag items, item bank
 * entries, skills, worn list. Bag and worn items share one record layout through Record, while the
 * join message works out its offsets from Lead as it goes.
 */
#include "testbed/server/game/JoinBurst.h"

#include "base/ByteWriter.h"
#include "testbed/server/game/Wire.h"

namespace qel::testbed {
namespace {

constexpr int32_t CharJoin = 2450, CharItem = 2451, CharSkill = 2453, ChargeItem = 2456, CharPuton = 2457;
constexpr size_t PurchaseKey = 31;
// The structure begins after the header, the world id, the map and the position (and 20 bytes the client skips).
constexpr size_t StructStart = 53;
constexpr size_t ItemRecord = 74;

// The server's structure aligns each field to its own size, counted from the structure's start.
size_t Align(size_t relative, size_t alignment)
{
    // Rounds up to the next multiple: Align(45, 4) is 48, and Align(48, 4) stays 48.
    return (relative + alignment - 1) / alignment * alignment;
}

void Record(ByteWriter& w, uint32_t id, uint32_t disguise, uint16_t count, uint8_t damage, uint8_t defense)
{
    const size_t at = w.Size();
    // The disguise sits at 4, the count at 32 and the grades at 37 and 38. The last At brings the
    // writer to the record's end, so the next record can follow directly.
    w.U32(id).U32(disguise).At(at + 32).U16(count).At(at + 37).U8(damage).U8(defense).At(at + ItemRecord);
}

} // namespace

Bytes JoinBurst::JoinMessage() const
{
    return wire::Message(CharJoin, [&](ByteWriter& w) {
        // These fields take 20 bytes from 33 on and so end at 53, which is StructStart.
        w.At(33).U32(GaeaId).U16(MapMid).U16(MapSid).F32(Position[0]).F32(Position[1]).F32(Position[2]);
        const auto at = [&](size_t relative) -> ByteWriter& { return w.At(StructStart + relative); };
        // Front part, then: u16 bag rows, 10 bytes, name[33], u32, u32 class flags, ...
        size_t r = Lead;
        at(r).U16(InvenLines);
        r += 12;
        at(r).CStr(Name, 33);
        r = Align(r + 33, 4) + 4;
        at(r).U32(ClassFlags).U16(School).U16(0).U16(Hair).U16(HairColor).U16(Face).U16(0);
        at(r + 16).I32(Bright).I32(LivingPoints).U16(Level).U16(0).U32(0);
        // With Lead 0, r is 52 and the money lands at 88; with Lead 4, r is 56 and the money still
        // lands at 88.
        const size_t m = Align(r + 32, 8);
        at(m).I64(Money).Zeros(32).U32(ClubId).Zeros(44);
        for (const uint16_t stat : Stats)
            w.U16(stat);
        w.U16(StatPoints).Zeros(10).I64(ExpNow).I64(ExpMax).Zeros(8).U32(SkillPoints).Zeros(12);
        w.U16(HpNow).U16(HpMax).U16(MpNow).U16(MpMax).U16(SpNow).U16(SpMax).Zeros(40);
        // The quick slots close the message, followed by 95 bytes of other state.
        for (const uint32_t slot : SkillQuick)
            w.U32(slot);
        for (const uint32_t item : ActionQuick)
            w.U16(item == 0 ? 0 : 1).U16(0).U32(item);
        w.Zeros(95);
    });
}

Bytes JoinBurst::ItemMessage(const BagItem& item) const
{
    return wire::Message(CharItem, [&](ByteWriter& w) {
        w.U16(item.X).U16(item.Y).U32(0);
        Record(w, item.Id, 0, item.Count, item.DamageGrade, item.DefenseGrade);
    });
}

Bytes JoinBurst::ChargedMessage(const Charged& item)
{
    return wire::Message(ChargeItem, [&](ByteWriter& w) { w.CStr(item.Key, PurchaseKey).U32(item.Id); });
}

Bytes JoinBurst::SkillsMessage() const
{
    return wire::Message(CharSkill, [&](ByteWriter& w) {
        w.U32(static_cast<uint32_t>(Skills.size()));
        for (const Skill& skill : Skills)
            w.U16(skill.Main).U16(skill.Sub).U32(0).U16(skill.Level).U16(0);
    });
}

Bytes JoinBurst::WornMessage() const
{
    return wire::Message(CharPuton, [&](ByteWriter& w) {
        // All 21 slots are written, empty ones too, so a record's position tells its slot.
        for (const Worn& worn : Wear)
            Record(w, worn.Id, worn.Disguise, 1, worn.Grade, 0);
    });
}

std::vector<Bytes> JoinBurst::Messages() const
{
    std::vector<Bytes> burst{JoinMessage()};
    for (const BagItem& item : Bag)
        burst.push_back(ItemMessage(item));
    for (const Charged& item : ItemBank)
        burst.push_back(ChargedMessage(item));
    burst.push_back(SkillsMessage());
    burst.push_back(WornMessage());
    return burst;
}

} // namespace qel::testbed
