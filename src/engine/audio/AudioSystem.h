#pragma once

#include <memory>
#include <span>
#include <string>

namespace qel {

/// Where the mix goes: the system's output, or back to the caller (to check what would be heard).
enum class AudioOutput { Device, Loopback };

/// The audio device and the listener, which sits on the main camera. Positional sources fade linearly from
/// their minimum to their maximum distance, clamped, with no Doppler shift. Without a device everything stays
/// silent and nothing fails. One at a time; main thread only.
class AudioSystem {
public:
    /// None when there is none.
    static AudioSystem* Current();

    /// A missing device is reported with one log line and leaves the system silent. `deviceName` chooses an
    /// output by name; empty takes the system's default.
    explicit AudioSystem(AudioOutput output = AudioOutput::Device, int loopbackRate = 44100,
                         const std::string& deviceName = {});
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem();

    bool IsSilent() const { return _device == nullptr; }
    /// Rises with each device opened, so that clips know when their buffers are gone.
    static uint32_t Generation();

    /// 0 to 1, for everything.
    float Volume() const { return _volume; }
    void SetVolume(float volume);

    /// Moves the listener to the main camera and every playing source to its object. The engine calls this
    /// once a frame.
    void Update();

    /// Mixes the next frames into interleaved stereo floats; only for a loopback output.
    void Render(std::span<float> stereo);

private:
    void* _device = nullptr;
    void* _context = nullptr;
    float _volume = 1;
};

} // namespace qel
