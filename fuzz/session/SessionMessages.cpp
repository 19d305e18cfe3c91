// Feeds arbitrary bytes to a live session without links, cut into messages by their own size fields, as the
// framer hands them out: every handler must stay inside its message, whatever the bytes say.
#include "base/ByteReader.h"
#include "base/Log.h"
#include "engine/scene/Scene.h"
#include "session/LiveSession.h"
#include "session/SessionHost.h"

#include <algorithm>

namespace {

struct NoHost : qel::SessionHost {
    void LeaveWorld(qel::HandOver) override {}
    void Quit() override {}
    int32_t ServerPick() const override { return 0; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Every line is still formatted, then dropped: a run would otherwise write megabytes of them.
    static const bool quiet = (qel::Log::SetSink([](qel::LogLevel, std::string_view) {}), true);
    (void)quiet;
    static NoHost host;
    // A scene of its own for each input: a scene drops a destroyed component's frame steps only when it next
    // updates, and this one never does, so a kept scene would hold on to something of every session.
    qel::Scene scene;
    qel::SceneObject& object = qel::SceneObject::Create("FrontEnd");
    qel::LiveSession& session = object.Add<qel::LiveSession>(qel::SessionLinks{}, "Ayla", host);
    const qel::ByteSpan stream(data, size);
    for (size_t at = 0; at + 8 <= stream.size();) {
        const size_t length = std::clamp<size_t>(qel::ByteReader(stream.subspan(at, 4)).U32(), 8, 3072);
        const size_t take = std::min(length, stream.size() - at);
        session.Context().Messages.Feed(stream.subspan(at, take));
        at += take;
    }
    object.Destroy();
    scene.EndFrame();
    return 0;
}
