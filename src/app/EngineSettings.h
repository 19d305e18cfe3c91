#pragma once

namespace qel {

/// Carries the player's options into the engine whenever they are applied: the detail level, the shadows, the
/// frame rate, screen sleep and the follow camera's pitch. Call once at start-up.
void ConnectSettingsToEngine();

} // namespace qel
