#pragma once

namespace qel {

/// What the session asks of the chat box without knowing the HUD that holds it: to open it for typing on a
/// channel. Before the HUD exists nothing opens.
class ChatPort {
public:
    virtual ~ChatPort() = default;

    /// Opens the chat box with the first channel of that wire code selected (an unknown code keeps the channel).
    virtual void OpenChatOn(int wireCode) = 0;
};

} // namespace qel
