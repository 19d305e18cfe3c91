#include "base/Log.h"
#include "gamedata/SkillHash.h"
#include "gamedata/SkillTable.h"

#include <cstddef>
#include <cstdint>

// A deciphered skill body, read both by the rule table's pattern search and by the digest's block walk.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (qel::Log::SetSink([](qel::LogLevel, std::string_view) {}), true);
    (void)quiet;
    static const qel::SkillDigestPatches patches = [] {
        qel::SkillDigestPatches p;
        p.DamageSkill = {1, 0};
        p.DefenseSkills = {{{2, 0}, {3, 0}}};
        p.CrushingBlowSkills[0] = {4, 0};
        p.Classes[0] = {0, 0xFF};
        return p;
    }();
    (void)qel::SkillTable::ParseSkills({data, size});
    (void)qel::SkillHash::Parse({data, size}, patches);
    return 0;
}
