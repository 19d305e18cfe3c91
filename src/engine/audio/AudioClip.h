#pragma once

#include "base/Task.h"
#include "platform/Folders.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qel {

/// Sound as 16-bit samples at any rate, one or two channels interleaved, kept on the CPU and given to the audio
/// device when first played. Positional sources take only mono: a stereo clip played in space is mixed down.
/// Freed with its last shared pointer.
class AudioClip {
public:
    /// None with a log line for no samples, a channel count other than 1 or 2, a rate outside 1 to 384000, or
    /// a count that does not divide by the channels.
    static std::shared_ptr<AudioClip> FromPcm(std::span<const int16_t> samples, int channels, int rate,
                                              std::string name = {});
    /// Floats from -1 to 1, clamped.
    static std::shared_ptr<AudioClip> FromFloats(std::span<const float> samples, int channels, int rate,
                                                 std::string name = {});
    /// Decodes an Ogg Vorbis file whole. None with a log line when it cannot be read.
    static std::shared_ptr<AudioClip> LoadOgg(const Path& path);
    /// The same, decoded on a worker thread so that frames go on.
    static Task<std::shared_ptr<AudioClip>> LoadOggAsync(Path path);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    int Rate() const { return _rate; }
    /// In seconds.
    float Length() const;
    std::span<const int16_t> Samples() const { return _samples; }

    /// The device's buffer of it, made at first use; the mono one for positional sources. 0 without a device.
    unsigned Buffer(bool mono);

private:
    AudioClip(std::vector<int16_t> samples, int channels, int rate, std::string name);

    std::string _name;
    std::vector<int16_t> _samples;
    int _channels;
    int _rate;
    unsigned _buffer = 0;
    unsigned _monoBuffer = 0;
    uint32_t _generation = 0;
};

} // namespace qel
