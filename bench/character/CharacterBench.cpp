#include "bench/Budget.h"
#include "character/CharacterAssembler.h"
#include "character/CharacterPreview.h"
#include "character/LegacyAnimator.h"
#include "character/PieceFxSink.h"
#include "character/TexCache.h"
#include "data/AssetPaths.h"
#include "engine/Engine.h"
#include "engine/render/GlDevice.h"
#include "engine/scene/SceneObject.h"
#include "testbed/pack/cast/PracticeCast.h"
#include "testbed/support/TempFolder.h"

#include <glm/gtc/matrix_transform.hpp>

namespace qel::bench {
namespace {

constexpr int Bones = 40;

/// A chain of bones, each a step above the last, and clips that turn every one of them at 30 keys a second.
XFileData Chain()
{
    XFileData file;
    for (int b = 0; b < Bones; ++b)
        file.Bones.push_back({fmt::format("Bone{:02}", b), b - 1, glm::translate(Mat4(1), {0, 1, 0})});
    return file;
}

std::shared_ptr<const AnimClip> Swing(float amplitude)
{
    auto clip = std::make_shared<AnimClip>();
    for (int b = 0; b < Bones; ++b) {
        BoneAnim track{.Bone = fmt::format("bone{:02}", b)};
        for (uint32_t t = 0; t <= 9600; t += 160)
            track.Keys.push_back({.Time = t, .Pos = {0, 1, 0}, .Quat = Euler(amplitude * std::sin(t * 0.001f), 0, 0)});
        clip->Main.push_back(std::move(track));
    }
    return clip;
}

/// A hundred characters of 40 bones, one in ten cross-fading to another clip at any time: the frame's posing
/// allocates nothing, since bone names are resolved once per clip and skeleton.
void AnimateHundred(benchmark::State& state)
{
    Engine engine({.Width = 16, .Height = 16});
    const XFileData chain = Chain();
    const auto a = Swing(20), b = Swing(-35);
    std::vector<LegacyAnimator*> animators;
    for (int i = 0; i < 100; ++i) {
        SceneObject& character = SceneObject::Create(fmt::format("c{}", i));
        auto& animator = character.Add<LegacyAnimator>();
        animator.Skeleton = SkeletonBuilder::Build(chain, &character);
        animator.Play(a, false);
        animators.push_back(&animator);
    }
    int frame = 0;
    const auto step = [&] {
        ++frame;
        for (size_t i = 0; i < animators.size(); ++i) {
            if ((frame + static_cast<int>(i)) % 10 == 0)
                animators[i]->Play(frame % 20 < 10 ? b : a, false);
            animators[i]->Step(1.f / 60);
        }
    };
    for (int i = 0; i < 30; ++i)
        step();
    const uint64_t before = AllocationCount();
    const double milliseconds = MeanMilliseconds(state, step);
    const double allocations =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    AtMost(state, "ms a frame to pose 100 characters of 40 bones", milliseconds, 1.5);
    AtMost(state, "allocations a frame", allocations, 0);
}
BENCHMARK(AnimateHundred)->Unit(benchmark::kMillisecond);

class NoFx : public PieceFxSink {
public:
    void AddPiece(SceneObject&, const CpsData&, TracePoints&, Renderer*, int, std::shared_ptr<const EffSkin>) override
    {
    }
    void SetAura(SceneObject&, std::string_view) override {}
};

/// Characters built, drawn and destroyed over and over leave no buffer, texture or program behind: only the
/// shared textures of the cast stay, which the first build made.
void BuildAndDestroyThousand(benchmark::State& state)
{
    Engine engine({.Width = 32, .Height = 32});
    testbed::TempFolder data;
    testbed::PracticeCast::Write(data.Path());
    AssetPaths::SetDataRoot(data.Path());
    TexCache::Reset();
    NoFx fx;
    const auto round = [&](int characters) {
        std::vector<SceneObject*> built;
        for (int i = 0; i < characters; ++i) {
            SceneObject& root = CharacterAssembler::Build(
                i % 2 ? testbed::PracticeCast::Female : testbed::PracticeCast::Male, nullptr, {}, {}, {}, nullptr, fx);
            CharacterPreview::SetUpAnimation(root);
            built.push_back(&root);
        }
        engine.Step();
        for (SceneObject* root : built)
            root->Destroy();
        engine.Step();
    };
    round(2);
    const int baseline = GlDevice::LiveObjects();
    double milliseconds = 0;
    for (auto _ : state)
        milliseconds = Milliseconds([&] {
            for (int i = 0; i < 20; ++i)
                round(50);
        });
    AtMost(state, "GPU objects left by building and destroying 1,000 characters", GlDevice::LiveObjects() - baseline,
           0);
    AtMost(state, "ms to build a dressed character", milliseconds / 1000, 5);
    AssetPaths::SetDataRoot({});
    TexCache::Reset();
}
BENCHMARK(BuildAndDestroyThousand)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace qel::bench
