#pragma once

namespace qel {

/// Carries the player's options into the engine whenever they are applied: the detail level, the shadows, the
/// frame rate and screen sleep. Call once at start-up.
void ConnectSettingsToEngine();

} // namespace qel
