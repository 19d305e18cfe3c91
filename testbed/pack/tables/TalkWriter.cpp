/*
 * Builds an NPC dialogue file in two steps. TalkBody nests dialogues, their cases and the answers
 * of each case, with every list behind its count, and calls WriteCondition for a case that has a
 * condition. TalkFile then puts the plain header in front and enciphers only the body. Conditions
 * and answers carry their own version numbers, which decide their trailing fields independently of
 * the file's version.
 */
#include "testbed/pack/tables/TalkWriter.h"

#include "base/GameEncoding.h"

namespace qel::testbed {
namespace {

ByteWriter& Text(ByteWriter& out, std::string_view text)
{
    const Bytes bytes = GameEncoding::Encode(text);
    return out.U32(static_cast<uint32_t>(bytes.size() + 1)).Raw(bytes).U8(0);
}

// Each id is followed by `pad` zero bytes, so with a pad of 4 two ids take 20 bytes with the
// count.
ByteWriter& Ids(ByteWriter& out, const std::vector<uint32_t>& ids, size_t pad)
{
    out.U32(static_cast<uint32_t>(ids.size()));
    for (const uint32_t id : ids)
        out.U32(id).Zeros(pad);
    return out;
}

} // namespace

ByteWriter& WriteCondition(ByteWriter& out, const TalkCondition& c)
{
    out.U16(c.Version).U8(0).U32(c.SignLevel).U16(c.Level).U32(c.ClassMask).U16(c.School);
    out.U32(c.SignElemental).I32(c.Elemental).U32(0).I32(0).Zeros(12).U32(c.Money).U32(c.PartyNum);
    out.U32(c.QuestNid).U32(c.QuestStep);
    Ids(out, c.CompleteQuests, 0);
    Ids(out, c.HaveItems, 4);
    out.U32(static_cast<uint32_t>(c.Skills.size()));
    for (const auto& [id, level] : c.Skills)
        out.U32(id).U16(level).U16(0);
    Ids(out, c.DisQuests, 0);
    out.U32(0);
    // The tail grows with the version: 16 adds the buff list, 17 the Vip word and 18 a last zero
    // word. Two buffs are written as the count 2 and 16 zero bytes.
    if (c.Version >= 16)
        out.U32(c.Buffs).Zeros(8 * c.Buffs);
    if (c.Version >= 17)
        out.U32(c.Vip);
    if (c.Version >= 18)
        out.U32(0);
    return out;
}

Bytes TalkBody(uint16_t version, const std::vector<TalkDialogue>& dialogues, bool storage, bool market, bool bus)
{
    ByteWriter out;
    // Version 0x210 has three more flag bytes in front of the dialogue count; a wrong number here
    // would shift everything after it.
    const size_t flags = version == 0x210 ? 28 : 25;
    for (size_t i = 0; i < flags; ++i)
        out.U8(i == 0 ? storage : i == 1 ? market : i == 6 ? bus : 0);
    out.U32(static_cast<uint32_t>(dialogues.size()));
    for (const auto& dialogue : dialogues) {
        out.U16(3).U32(dialogue.Id).U32(static_cast<uint32_t>(dialogue.Cases.size()));
        for (const auto& c : dialogue.Cases) {
            out.U16(3);
            Text(out, c.Text);
            out.U32(c.Condition ? 1 : 0);
            if (c.Condition)
                WriteCondition(out, *c.Condition);
            out.U32(c.Answers.empty() ? 0 : 1);
            // A case without answers ends at the 0 just written and has no answer version or
            // count.
            if (c.Answers.empty())
                continue;
            out.U16(2).U32(static_cast<uint32_t>(c.Answers.size()));
            for (const auto& a : c.Answers) {
                out.U16(a.Version).U32(a.Id);
                Text(out, a.Text);
                out.I32(a.Action).U32(a.ActionNo).U32(a.Param1).U32(a.Param2);
                for (int i = 0; i < 5; ++i)
                    out.U32(0xFFFFFFFF).U32(0);
                // The first of five result pairs holds FirstResult and a 1; the other four are
                // filled with 0xFFFFFFFF and 0.
                out.U32(a.FirstResult).U32(1);
                for (int i = 1; i < 5; ++i)
                    out.U32(0xFFFFFFFF).U32(0);
                for (const uint32_t quest : a.QuestStart)
                    out.U32(quest);
                out.Zeros(24);
                Text(out, a.BusFile);
                out.U32(0);
                if (a.Version == 513)
                    out.U32(0);
            }
        }
    }
    return out.Take();
}

Bytes TalkFile(uint16_t version, ByteSpan body, const PackKeys::Table* table)
{
    ByteWriter out;
    out.CStr("NPCTALK", 128).U32(0x100).U16(version);
    // A null table stores the body as it is.
    out.Raw(table ? PackKeys::Encipher(*table, body) : ToBytes(body));
    return out.Take();
}

} // namespace qel::testbed
