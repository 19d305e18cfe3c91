/*
 * Times the loading of item and skill tables from generated files and holds both the time for a
 * large file and its ratio to a small one to a budget. Each benchmark installs the keys, writes
 * its two files into a temporary folder with tables from those same keys, and hands both loads to
 * MeasurePaired. The large file has four times the records of the small one, so a cost that grows
 * in step with the records gives a ratio near 4.
 */
#include "bench/Budget.h"
#include "data/KeyFile.h"
#include "gamedata/ItemTable.h"
#include "gamedata/RuleFile.h"
#include "gamedata/SkillHash.h"
#include "gamedata/SkillTable.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/tables/ItemWriter.h"
#include "testbed/pack/tables/SkillWriter.h"
#include "testbed/pack/tables/TaggedBody.h"
#include "testbed/support/TempFolder.h"

namespace qel::bench {
namespace {

void InstallKeys()
{
    // The initializer of a function-local static runs once, so the keys are parsed and installed
    // on the first call and later calls do nothing.
    static const bool installed = [] {
        KeyFile::Install(KeyFile::Parse(testbed::PackKeys::Standard().ToJson(), "bench keys"));
        return true;
    }();
    (void)installed;
}

/// An item file of the newest version, written by the last build variant, so that two wrong variants are tried
/// first.
Path ItemFile(const testbed::TempFolder& folder, int count)
{
    testbed::TaggedBody body;
    for (int i = 0; i < count; ++i) {
        // Main wraps at 60,000 to stay within 16 bits, and Sub counts the wraps. NameKey splits
        // the index the other way round: item 12,345 gets IN_345_012.
        testbed::PracticeItem item{.Main = static_cast<uint16_t>(i % 60000),
                                   .Sub = static_cast<uint16_t>(i / 60000),
                                   .NameKey = fmt::format("IN_{:03}_{:03}", i % 1000, i / 1000)};
        item.IconFile = "icon.dds";
        item.WearRight[3] = "piece.cps";
        item.Suit = 1;
        body.Record().Block(1, 545, testbed::ItemBasicBlock(item)).Block(2, 513, testbed::ItemSuitBlock(item));
        body.EndRecord();
    }
    const auto& table = testbed::PackKeys::Standard().GetTable("V2021_6390_NLDY_Q2_BuildChy");
    return folder.Write(fmt::format("item{}.isf", count), testbed::PcContainer("ITEM", 515, body.Build(), &table));
}

Path SkillFile(const testbed::TempFolder& folder, int count)
{
    // Main holds the index below 1,000 and Sub the thousands, so skill 1,500 is Main 500, Sub 1,
    // and no two skills share a pair.
    std::vector<testbed::PracticeSkill> skills;
    for (int i = 0; i < count; ++i)
        skills.push_back({.Main = static_cast<uint16_t>(i % 1000), .Sub = static_cast<uint16_t>(i / 1000)});
    const auto& table = testbed::PackKeys::Standard().GetTable("V2021_1913_RYOZP_H4_BuildChy");
    return folder.Write(fmt::format("skill{}.ssf", count),
                        testbed::PcContainer("SKILL", 515, testbed::SkillBody(skills), &table));
}

void ItemsLoad(benchmark::State& state)
{
    InstallKeys();
    // Must stay in scope until the measuring is done, since both paths point into it.
    const testbed::TempFolder folder;
    const Path large = ItemFile(folder, 20'000);
    const Path small = ItemFile(folder, 5'000);
    size_t loaded = 0;
    // Both sizes in every round, by the thread's CPU: one load of the small file timed once by the wall clock
    // moved the ratio between 3.2 and 5.8 on a busy machine.
    const Paired paired = MeasurePaired(
        state, [&] { loaded += ItemTable::LoadItems(large).size(); },
        [&] { loaded += ItemTable::LoadItems(small).size(); });
    AtMost(state, "ms to load 20,000 items", paired.Ours, 100);
    // 20,000 / 5,000 is 4, so a budget of 5 leaves a quarter on top of linear growth.
    AtMost(state, "20,000 items / 5,000 items, time ratio", paired.Ratio, 5);
    benchmark::DoNotOptimize(loaded);
}
BENCHMARK(ItemsLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

void SkillsLoad(benchmark::State& state)
{
    InstallKeys();
    const testbed::TempFolder folder;
    const Path large = SkillFile(folder, 2'000);
    const Path small = SkillFile(folder, 500);
    // Made once, after InstallKeys and before the timing, so that its cost is not part of a load.
    const SkillDigestPatches patches = SkillDigestPatches::FromKeyFile();
    // One load goes through the path twice, first for the skills and then for the hashes of the
    // same body, and the budget covers both.
    const auto load = [&](const Path& path) {
        const auto skills = SkillTable::LoadSkills(path);
        const auto hashes =
            RuleFile::Decode(path, SkillTable::LegacyTable, SkillTable::Kind2021, SkillTable::Version2021,
                             [&](ByteSpan body) { return SkillHash::Parse(body, patches); });
        return skills.size() + hashes.Hashes.size();
    };
    size_t loaded = 0;
    const Paired paired = MeasurePaired(
        state, [&] { loaded += load(large); }, [&] { loaded += load(small); });
    AtMost(state, "ms to load 2,000 skills with digests", paired.Ours, 150);
    AtMost(state, "2,000 skills / 500 skills, time ratio", paired.Ratio, 5);
    benchmark::DoNotOptimize(loaded);
}
BENCHMARK(SkillsLoad)->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace
} // namespace qel::bench
