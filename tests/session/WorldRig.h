#pragma once

#include "base/Bytes.h"
#include "session/LiveSession.h"
#include "testbed/driver/Driver.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"
#include "tests/data/TestKeys.h"
#include "tests/session/SessionRig.h"

namespace qel::testing_session {

/// A data root with the practice tables, effects and cast, installed while it lives. Its crow and item tables
/// name the cast's bodies and pieces: NPC (1, 1), monsters (2, 1) with 1000 HP, (2, 2) whose body is missing
/// and (57, 5); the blade (1, 1), the coat (2, 1) and the board (4, 1), worn as the cast's sword, armour and
/// hover-board, the pet's card (7, 1) and food (8, 1), a buddy transmission card (40, 1) and a loudspeaker (41, 1).
/// Both class bodies are the cast's man and woman, with their heads and hair for classes 0 to 3. Needs the test keys
/// installed.
struct WorldPack {
    WorldPack();
    ~WorldPack();
    WorldPack(const WorldPack&) = delete;
    WorldPack& operator=(const WorldPack&) = delete;

    testbed::TempFolder data;
};

/// A live session without links in a window, over the world pack.
class WorldRig : public test::WithTestKeys {
protected:
    WorldRig();
    ~WorldRig() override;

    SessionContext& Context() { return session->Context(); }
    /// Feeds one message through the session's failure boundary.
    void Feed(ByteSpan message) { Context().Messages.Feed(message); }
    /// What the join routine would do once the character stands in the map.
    void Ready() { Context().IsWorldReady = true; }
    void Frames(int count = 1, float seconds = testbed::ManualClock::FrameSeconds) { driver.Frames(count, seconds); }

    WorldPack pack;
    const testbed::TempFolder& data = pack.data;
    testbed::Driver driver{{.Width = 640, .Height = 360}};
    RecordingHost host;
    LiveSession* session = nullptr;
    testbed::LogCapture log;
};

} // namespace qel::testing_session
