/*
 * Turns practice skills into the bytes of a skill table. SkillBody writes the count and has
 * SkillRecord build each record, which wraps what Basic, Apply, Learn, Extension and Special
 * return in tagged blocks and closes with an end marker. BasicVersion and ApplyVersion go into the
 * block headers and also decide which optional fields are written, so header and data must change
 * together. PracticeDigestPatchEntries stands apart and builds six named byte strings.
 */
#include "testbed/pack/tables/SkillWriter.h"

#include "base/ByteWriter.h"
#include "base/GameEncoding.h"

namespace qel::testbed {
namespace {

ByteWriter& Str(ByteWriter& out, std::string_view text)
{
    const Bytes bytes = GameEncoding::Encode(text);
    return out.U32(static_cast<uint32_t>(bytes.size() + 1)).Raw(bytes).U8(0);
}

// Writes nine texts, `first` and then eight empty ones. Callers chain numbers onto `out` inside
// the argument, so those land before the texts.
ByteWriter& Strs(ByteWriter& out, std::string_view first = {})
{
    Str(out, first);
    for (int i = 1; i < 9; ++i)
        Str(out, "");
    return out;
}

Bytes Basic(const PracticeSkill& s)
{
    ByteWriter out;
    out.U16(s.Main).U16(s.Sub).U8(1).U8(0).U8(2).CStr(s.Name, 32).U8(0);
    out.U32(s.MaxLevel).U32(s.Grade).I32(s.Apply).I32(s.Role).I32(1).U16(s.TarRange).U16(0);
    out.I32(s.ImpactSide).I32(s.ImpactTar).I32(s.ImpactRealm).I32(s.UseL).I32(s.UseR).U32(77);
    // Only version 513 has this closing word; under another version the block is 4 bytes shorter.
    if (s.BasicVersion == 513)
        out.U32(88);
    return out.Take();
}

// Reads *s.ApplyVersion without a check, so it may be called only when that is set, as SkillRecord
// does.
Bytes Apply(const PracticeSkill& s)
{
    ByteWriter out;
    out.I32(s.BasicType).I32(s.Element).U32(5);
    for (int level = 0; level < 9; ++level) {
        out.F32(s.Delay0 + static_cast<float>(level)).F32(10).U16(40).U16(1).U16(90).U16(0).U16(3).U16(0);
        out.F32(0.5f)
            .U16(0)
            .U16(0)
            .U16(s.UseBullet)
            .U16(0)
            .U16(s.UseHp)
            .U16(s.UseMp)
            .U16(s.UseSp)
            .U16(0)
            .U32(0)
            .U16(0)
            .U16(0)
            .U16(0)
            .U16(0);
    }
    out.I32(0);
    for (int i = 0; i < 27; ++i)
        out.F32(0);
    out.U32(static_cast<uint32_t>(s.Impacts.size()));
    // An impact takes 76 bytes: its kind, nine values from the skill and nine ones.
    for (const auto& [kind, values] : s.Impacts) {
        out.I32(kind);
        for (const float v : values)
            out.F32(v);
        for (int i = 0; i < 9; ++i)
            out.F32(1);
    }
    // From version 515 on, each level of a spec has two more 16-bit words, so a spec grows from
    // 220 to 256 bytes.
    const bool wide = *s.ApplyVersion >= 515;
    out.U32(static_cast<uint32_t>(s.Specs.size()));
    for (const auto& [kind, var] : s.Specs) {
        out.I32(kind);
        for (int level = 0; level < 9; ++level) {
            out.F32(var).F32(0).F32(1).F32(1).U32(level == 0 ? 1 : 0).U16(0xFFFF).U16(0xFFFF);
            if (wide)
                out.U16(0xFFFF).U16(0xFFFF);
        }
    }
    if (*s.ApplyVersion >= 514)
        out.U32(9);
    return out.Take();
}

Bytes Learn(const PracticeSkill& s)
{
    ByteWriter out;
    out.U32(s.LearnClass).I32(0).U16(0xFFFF).U16(0xFFFF);
    for (int level = 0; level < 9; ++level) {
        // With the default LearnLevel of 5 the nine levels ask for 5, 7 and so on up to 21.
        out.U32(s.LearnLevel + PracticeSkill::LearnLevelStep * static_cast<uint32_t>(level));
        for (int k = 0; k < 6; ++k)
            out.U16(static_cast<uint16_t>(k == 0 ? 10 + level : 0));
        out.U32(PracticeSkill::LearnPoints).U32(0);
    }
    out.U32(0).U16(0xFFFF).U16(0xFFFF).U32(0).I32(0).U32(0);
    return out.Take();
}

Bytes Extension(const PracticeSkill& s)
{
    ByteWriter out;
    out.I32(s.AnimMain).I32(s.AnimSub).U16(s.IconX).U16(s.IconY);
    Str(out, s.IconFile);
    Str(out, "");
    out.I32(1).I32(0).I32(0).F32(s.Delay4Damage);
    Str(out, "");
    for (int z = 0; z < 3; ++z)
        Strs(out.I32(-1).I32(0));
    out.U8(0);
    Strs(out, s.TargetFile);
    // Only the first zone can hold the lasting effect. An empty zone is marked with -1 but still
    // carries its nine texts, so the fields after it keep their order.
    for (int z = 0; z < 3; ++z) {
        if (z == 0 && !s.LastingFile.empty())
            Strs(out.I32(3).I32(0), s.LastingFile);
        else
            Strs(out.I32(-1).I32(0));
    }
    Strs(out.I32(2), s.HitFile);
    Strs(out.I32(-1));
    Strs(out.I32(0), s.CastFile);
    out.U32(0).I32(0).U32(0).U32(0);
    return out.Take();
}

Bytes Special()
{
    ByteWriter out;
    out.I32(1);
    Str(out, "special");
    out.U32(0);
    for (int i = 0; i < 16; ++i)
        Str(out, "");
    for (int i = 0; i < 9; ++i)
        out.U32(0x00020001).F32(0.5f).F32(0).U32(0).U16(0).U32(0).U8(0);
    return out.Take();
}

// The size is taken from the finished data, so a block has to be built in full before its header
// is written.
void Block(ByteWriter& out, uint32_t tag, uint32_t version, const Bytes& data)
{
    out.U32(tag).U32(version).U32(static_cast<uint32_t>(data.size())).Raw(data);
}

} // namespace

Bytes SkillRecord(const PracticeSkill& skill, uint32_t lead)
{
    ByteWriter out;
    out.U32(lead);
    // Block 1 is written for every skill; the later ones depend on their version being set or, for
    // block 3, on the Learn flag.
    Block(out, 1, skill.BasicVersion, Basic(skill));
    if (skill.ApplyVersion)
        Block(out, 2, *skill.ApplyVersion, Apply(skill));
    if (skill.Learn)
        Block(out, 3, skill.LearnVersion, Learn(skill));
    if (skill.ExtensionVersion)
        Block(out, 4, *skill.ExtensionVersion, Extension(skill));
    if (skill.SpecialVersion)
        Block(out, 5, *skill.SpecialVersion, Special());
    out.U32(0xEDEDEDED);
    return out.Take();
}

Bytes SkillBody(const std::vector<PracticeSkill>& skills)
{
    ByteWriter out;
    out.U32(static_cast<uint32_t>(skills.size()));
    for (const auto& skill : skills)
        out.Raw(SkillRecord(skill));
    return out.Take();
}

std::vector<std::pair<std::string, Bytes>> PracticeDigestPatchEntries()
{
    ByteWriter element, damage, defense, divisor, crushing, classes;
    element.U16(90).U16(1).I32(6);
    damage.U16(91).U16(0).F32(250);
    defense.U16(92).U16(0).F32(30).U16(93).U16(0).F32(40);
    divisor.F32(100);
    for (uint16_t i = 0; i < 10; ++i)
        crushing.U16(static_cast<uint16_t>(94 + i)).U16(0);
    crushing.F32(0.2f).F32(1.5f);
    // Index i gives the word 4 * i and two neighbouring bits: 1 gives 4 and 0xC, 7 gives 28 and
    // 0xC000.
    for (uint32_t i = 0; i < 8; ++i)
        classes.U32(4 * i).U32(1u << (2 * i) | 1u << (2 * i + 1));
    return {{"SkillDigestElement", element.Take()},       {"SkillDigestDamage", damage.Take()},
            {"SkillDigestDefense", defense.Take()},       {"SkillDigestDivisor", divisor.Take()},
            {"SkillDigestCrushingBlow", crushing.Take()}, {"SkillDigestClasses", classes.Take()}};
}

} // namespace qel::testbed
