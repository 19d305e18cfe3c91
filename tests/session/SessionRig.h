#pragma once

#include "engine/scene/Scene.h"
#include "session/LiveSession.h"
#include "session/SessionHost.h"
#include "testbed/support/ManualClock.h"
#include "tests/support/ServersAnswer.h"

#include <chrono>
#include <thread>
#include <vector>

namespace qel::testing_session {

/// Stands in for the front end: remembers how the session left, and with `Reloads` reloads the scene as the front
/// end does, which ends the session.
struct RecordingHost : SessionHost {
    void LeaveWorld(HandOver record) override
    {
        Left.push_back(std::move(record));
        if (Reloads)
            Scene::Current().Reload();
    }
    void Quit() override { ++Quits; }
    int32_t ServerPick() const override { return 1; }
    MenuPort* MakeMenu(SessionContext&) override { return Menu; }

    std::vector<HandOver> Left;
    /// What the first bound HUD gets as its menu; none by default.
    MenuPort* Menu = nullptr;
    int Quits = 0;
    bool Reloads = false;
};

/// A scene with one live session on it, and frames to run it.
struct SessionRig {
    explicit SessionRig(SessionLinks links = {}, std::string name = "Ayla")
        : session(SceneObject::Create("FrontEnd").Add<LiveSession>(std::move(links), std::move(name), host))
    {
    }

    SessionContext& Context() { return session.Context(); }

    void Frame(float seconds = testbed::ManualClock::FrameSeconds)
    {
        clock.NextFrame(seconds);
        scene.Update();
        scene.EndFrame();
    }

    /// Frames until `done`, letting the servers' threads answer; false after `frames`.
    template <class Done>
    bool FramesUntil(Done done, int frames = 2000, float seconds = testbed::ManualClock::FrameSeconds)
    {
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            test::LetServersAnswer();
            Frame(seconds);
        }
        return done();
    }

    testbed::ManualClock clock;
    Scene scene;
    RecordingHost host;
    LiveSession& session;
};

} // namespace qel::testing_session
