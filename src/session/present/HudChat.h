#pragma once

#include "session/ChatPort.h"

namespace qel {

class SessionContext;

/// The session's chat requests, put on the session's HUD's chat dock.
class HudChat final : public ChatPort {
public:
    explicit HudChat(SessionContext& session) : _session(session) {}

    void OpenChatOn(int wireCode) override;

private:
    SessionContext& _session;
};

} // namespace qel
