/*
 * Gives each character test its own data root and moves the clock and engine together. The data
 * root and the texture cache are shared by the whole process, so both are set up and cleared
 * around each test.
 */
#include "tests/character/CastFixture.h"

#include "character/TexCache.h"
#include "data/character/CpsData.h"
#include "platform/Files.h"

namespace qel {

void RecordingFx::AddPiece(SceneObject&, const CpsData& cps, TracePoints&, Renderer*, int grade,
                           std::shared_ptr<const EffSkin> selfEffect)
{
    Pieces.push_back({cps.PieceType, grade, selfEffect != nullptr});
}

CastTest::CastTest()
{
    // The files are written before the root points at them.
    testbed::PracticeCast::Write(_data.Path());
    AssetPaths::SetDataRoot(_data.Path());
    TexCache::Reset();
}

CastTest::~CastTest()
{
    TexCache::Reset();
    AssetPaths::SetDataRoot({});
}

void CastTest::Run(int frames, float seconds)
{
    for (int i = 0; i < frames; ++i) {
        // The clock moves first so that the engine's step sees the new time.
        _clock.Advance(seconds);
        _engine.Step();
    }
}

void CastTest::Put(const Path& relative, ByteSpan bytes) const
{
    std::filesystem::create_directories((_data.Path() / relative).parent_path());
    Files::Write(_data.Path() / relative, bytes);
    // Makes lookups after this call take the new file into account.
    AssetPaths::Reset();
}

} // namespace qel
