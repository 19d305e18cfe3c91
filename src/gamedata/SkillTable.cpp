#include "gamedata/SkillTable.h"

#include "base/ByteReader.h"
#include "base/GameEncoding.h"
#include "gamedata/GameData.h"
#include "gamedata/LazyTable.h"
#include "gamedata/RuleFile.h"
#include "gamedata/TaggedRecords.h"

#include <array>
#include <fmt/format.h>

namespace qel {
namespace {

Bytes Pattern(std::initializer_list<uint32_t> words)
{
    Bytes bytes;
    for (const uint32_t word : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
    return bytes;
}

void ReadLearn(const ByteReader& in, int64_t s, int64_t e, SkillInfo& skill)
{
    for (const uint32_t version : {512u, 513u, 514u, 515u}) {
        // A hit past the record's end would be refused anyway, so the search stops there; over the whole body
        // it would make the table quadratic in the number of skills.
        const int64_t d = TaggedRecords::IndexOf(in.All().first(static_cast<size_t>(e)), Pattern({3, version}), s + 12);
        if (d <= 0 || e < d + 20)
            continue;
        skill.LearnVersion = version;
        skill.LearnClass = in.U32At(d + 12);
        if (e >= d + 240) {
            skill.LearnSkill = in.U32At(d + 20);
            for (size_t r = 0; r < SkillInfo::Levels; ++r) {
                const int64_t row = d + 24 * static_cast<int64_t>(r);
                skill.LearnLevels[r] = static_cast<int32_t>(in.U32At(row + 24));
                for (size_t k = 0; k < 6; ++k)
                    skill.LearnStats[r][k] = in.U16At(row + 28 + 2 * static_cast<int64_t>(k));
                skill.LearnSkp[r] = static_cast<int32_t>(in.U32At(row + 40));
                skill.LearnSkillLevel[r] = static_cast<int32_t>(in.U32At(row + 44));
            }
            skill.LearnCharLevel = skill.LearnLevels[0];
        }
        if (version == 515) {
            const int64_t size = in.U32At(d + 8);
            if (size >= 8 && size <= 4095 && d + 12 + size <= e)
                skill.HiddenWeapon = in.I32At(d + 8 + size) == 1;
        }
        return;
    }
}

void ReadAction(const ByteReader& in, int64_t c, int64_t e, SkillInfo& skill)
{
    const int64_t d = TaggedRecords::IndexOf(in.All().first(static_cast<size_t>(e)), Pattern({4, 512}), c + 8);
    if (d <= 0 || e < d + 20)
        return;
    const int32_t main = in.I32At(d + 12);
    const int32_t sub = in.I32At(d + 16);
    if (main >= 0 && main <= 49 && sub >= 0 && sub <= 99) {
        skill.AniMain = main;
        skill.AniSub = sub;
    }
    if (e < d + 28)
        return;
    skill.IconX = in.U16At(d + 20);
    skill.IconY = in.U16At(d + 22);
    if (const int32_t n = in.I32At(d + 24); n >= 1 && n <= 259 && d + 28 + n <= e)
        skill.IconFile = GameEncoding::DecodeToNul(in.BytesAt(d + 28, n));
}

SkillInfo ReadSkill(const ByteReader& in, int64_t c, int64_t e)
{
    SkillInfo skill;
    skill.MainId = in.U16At(c + 16);
    skill.SubId = in.U16At(c + 18);
    if (e >= c + 21)
        skill.LearnView = in.U8At(c + 20) != 0;
    if (e >= c + 92) {
        skill.MaxLevel = static_cast<int32_t>(in.U32At(c + 56));
        skill.Grade = in.U32At(c + 60);
        skill.Apply = in.I32At(c + 64);
        skill.Role = in.I32At(c + 68);
        skill.Action = in.I32At(c + 72);
        skill.TarRange = in.U16At(c + 76);
        skill.ImpactSide = in.I32At(c + 80);
        skill.ImpactTar = in.I32At(c + 84);
        skill.ImpactRealm = in.I32At(c + 88);
        if (e >= c + 100) {
            skill.UseLItem = in.I32At(c + 92);
            skill.UseRItem = in.I32At(c + 96);
        }
    }
    if (const int64_t s1 = in.U32At(c + 12); s1 <= 4095) {
        const int64_t s = c + 16 + s1;
        if (e >= s + 16 && in.U32At(s) == 2) {
            skill.BasicType = in.I32At(s + 12);
            if (e >= s + 20)
                skill.Element = in.I32At(s + 16);
            ReadLearn(in, s, e, skill);
        }
    }
    ReadAction(in, c, e, skill);
    return skill;
}

} // namespace

std::string SkillInfo::Name() const
{
    return GameData::SkillName(fmt::format("SN_{:03}_{:03}", MainId, SubId));
}

std::string SkillInfo::Description() const
{
    return GameData::SkillName(fmt::format("SD_{:03}_{:03}", MainId, SubId));
}

std::optional<SkillTable::Map> SkillTable::ParseSkills(ByteSpan body)
{
    const ByteReader in(body);
    if (in.Size() < 8)
        return std::nullopt;
    const uint32_t count = in.U32At(0);
    if (count < 1 || count > MaxRecords)
        return std::nullopt;
    const Bytes separator = Pattern({TaggedRecords::FileEndData, in.U32At(4), 1});
    std::vector<int64_t> starts = {4};
    for (int64_t hit = TaggedRecords::IndexOf(body, separator, 4 + 8); hit >= 0;
         hit = TaggedRecords::IndexOf(body, separator, starts.back() + 8))
        starts.push_back(hit + 4);

    Map skills;
    for (size_t i = 0; i < starts.size(); ++i) {
        const int64_t c = starts[i];
        const int64_t e = i + 1 < starts.size() ? starts[i + 1] : in.Size();
        if (e < c + 20 || in.U32At(c + 4) != 1)
            continue;
        SkillInfo skill = ReadSkill(in, c, e);
        const uint32_t id = skill.Id();
        skills.insert_or_assign(id, std::move(skill));
    }
    if (skills.empty())
        return std::nullopt;
    return skills;
}

std::optional<std::string_view> SkillTable::LegacyTable(uint32_t version)
{
    if (version <= 256)
        return std::nullopt;
    if (version < 512)
        return "OLD";
    if (version == 512)
        return "SKILL_VER_1";
    if (version == 513)
        return "SKILL_VER_2";
    return "SKILL_VER_3";
}

SkillTable::Map SkillTable::LoadSkills(const Path& path)
{
    // The record count leads the body, as ParseSkills reads it: a variant that makes it implausible is passed over.
    return RuleFile::Decode(path, LegacyTable, Kind2021, Version2021, ParseSkills,
                            {.Size = 8, .Passes = [](ByteSpan head) {
                                 if (head.size() < 8)
                                     return false;
                                 const uint32_t count = ByteReader(head).U32At(0);
                                 return count >= 1 && count <= MaxRecords;
                             }});
}

const SkillTable::Map* SkillTable::Current()
{
    static LazyTable<Map> table;
    return table.Get("[DATA] ", FileName, [] { return LoadSkills(GameData::Glogic(FileName)); });
}

const SkillInfo* SkillTable::Find(uint32_t mainId, uint32_t subId)
{
    const Map* skills = Current();
    if (!skills)
        return nullptr;
    const auto found = skills->find(subId << 16 | (mainId & 0xFFFF));
    return found == skills->end() ? nullptr : &found->second;
}

} // namespace qel
