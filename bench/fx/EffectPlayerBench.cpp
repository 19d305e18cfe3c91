#include "bench/Budget.h"
#include "data/AssetPaths.h"
#include "data/KeyFile.h"
#include "engine/Engine.h"
#include "fx/EffectAssets.h"
#include "fx/EffectPlayer.h"
#include "fx/PartInst.h"
#include "testbed/pack/PackKeys.h"
#include "testbed/pack/fx/FxPack.h"
#include "testbed/support/TempFolder.h"

namespace qel::bench {
namespace {

/// The practice pack and a storm of 400 particles a node, enciphered, under a fresh data root.
class Pack {
public:
    Pack()
    {
        KeyFile::Install(KeyFile::Parse(testbed::PackKeys::Standard().ToJson(), "bench keys"));
        AssetPaths::SetDataRoot(_folder.Path());
        testbed::WritePracticeFx(_folder.Path());
        ParticleProp storm;
        storm.Life = 1000;
        storm.PerSecond = 400;
        storm.Speed = 2;
        storm.Theta = 90;
        storm.SizeStart = storm.SizeEnd = 0.5f;
        storm.PLife = 1;
        storm.Alpha = testbed::Flat(1);
        storm.Texture = "practice_spark.tga";
        testbed::WriteFxFile(_folder.Path(), "storm.egp", 0, {testbed::FxNode(storm)});
        AssetPaths::Reset();
    }
    ~Pack() { AssetPaths::SetDataRoot({}); }

private:
    testbed::TempFolder _folder;
};

/// 36 players of 400 living particles each, stepped as a frame steps them: at most 2 ms, and nothing allocated
/// once the particles have come.
void StormFrame(benchmark::State& state)
{
    Engine engine({.Width = 64, .Height = 64});
    Pack pack;
    std::vector<EffectPlayer*> players;
    for (int i = 0; i < 36; ++i)
        players.push_back(EffectPlayer::Play(
            {.File = "storm.egp", .Pos = {float(i % 6) * 3 - 8, 0, float(i / 6) * 3 + 10}, .MaxDuration = 1000}));
    constexpr float Dt = 1.f / 60;
    for (int frame = 0; frame < 180; ++frame)
        for (EffectPlayer* player : players)
            player->Step(Dt);
    size_t living = 0;
    for (EffectPlayer* player : players)
        living += dynamic_cast<const EffectPlayer::PartInst&>(*player->Instances()[0]).Parts().size();

    const uint64_t before = AllocationCount();
    // The thread's CPU time: the step runs on the main thread alone, and a busy machine's other work should not
    // count against it.
    const double milliseconds = MeanThreadMilliseconds(state, [&] {
        for (EffectPlayer* player : players)
            player->Step(Dt);
    });
    const double allocations =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    AtLeast(state, "living particles of 36 players", static_cast<double>(living), 36 * 400 * 0.95);
    AtMost(state, "ms of CPU a frame stepping 36 players of 400 particles", milliseconds, 2);
    AtMost(state, "allocations a frame stepping them", allocations, 0);
}
BENCHMARK(StormFrame)->Unit(benchmark::kMillisecond);

/// Playing a file again takes its group, textures and mesh from the caches: no file is read.
void CachedPlay(benchmark::State& state)
{
    Engine engine({.Width = 16, .Height = 16});
    Pack pack;
    EffectPlayer::Play({.File = "practice_death.egp"})->Object().Destroy();
    engine.GetScene().EndFrame();
    const int filesBefore = EffectAssets::FilesRead();
    const double milliseconds = MeanMilliseconds(state, [&] {
        EffectPlayer::Play({.File = "practice_death.egp"})->Object().Destroy();
        engine.GetScene().EndFrame();
    });
    AtMost(state, "texture and mesh files read when playing a cached file", EffectAssets::FilesRead() - filesBefore, 0);
    AtMost(state, "ms to play a cached file and destroy it", milliseconds, 0.5);
}
BENCHMARK(CachedPlay)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qel::bench
