#pragma once

#include "character/PieceFxSink.h"
#include "data/AssetPaths.h"
#include "engine/Engine.h"
#include "testbed/pack/cast/PracticeCast.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/ManualClock.h"
#include "testbed/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qel {

/// Remembers what the build handed to the effects.
class RecordingFx : public PieceFxSink {
public:
    struct Piece {
        int Type;
        int Grade;
        bool Self;
    };

    void AddPiece(SceneObject&, const CpsData& cps, TracePoints&, Renderer*, int grade,
                  std::shared_ptr<const EffSkin> selfEffect) override;
    void SetAura(SceneObject&, std::string_view effectGroup) override { Auras.emplace_back(effectGroup); }

    std::vector<Piece> Pieces;
    std::vector<std::string> Auras;
};

/// The practice cast in a data root of its own, under a headless engine with a clock that moves when told.
class CastTest : public testing::Test {
protected:
    CastTest();
    ~CastTest() override;

    /// Frames of `seconds` each.
    void Run(int frames, float seconds = testbed::ManualClock::FrameSeconds);
    /// Writes another file into the data root.
    void Put(const Path& relative, ByteSpan bytes) const;

    testbed::ManualClock _clock;
    Engine _engine{{.Width = 256, .Height = 256}};
    testbed::TempFolder _data;
    RecordingFx _fx;
    testbed::LogCapture _log;
};

} // namespace qel
