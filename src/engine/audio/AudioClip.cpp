/*
 * Holds short 16-bit PCM sounds and gives them OpenAL buffers when they are first wanted. Ogg
 * files are read whole and decoded through callbacks over memory, either at once or on a worker,
 * and all sources end in FromPcm, which checks the format before a clip is built. Buffer uploads
 * the samples lazily and keeps the result, with a separate mono mix for stereo clips. A buffer
 * belongs to one generation of the audio system, and a clip that outlives that generation uploads
 * again from the samples it keeps.
 */
#include "engine/audio/AudioClip.h"

#include "base/Log.h"
#include "base/Math.h"
#include "engine/audio/AudioSystem.h"
#include "platform/Files.h"
#include "platform/Workers.h"

#include <AL/al.h>
#include <vorbis/vorbisfile.h>

namespace qel {
namespace {

/// Reads an Ogg file from memory, which keeps the decoder away from the file system's quirks.
struct Reader {
    // Borrowed: the file's bytes must outlive the decoder that reads through this.
    ByteSpan Bytes;
    size_t At = 0;

    // Follows fread: gives the number of items, fewer at the end of the data. `At` never passes
    // the end, because Seek refuses such a target, so the subtraction below cannot wrap.
    static size_t Read(void* into, size_t size, size_t count, void* self)
    {
        auto& reader = *static_cast<Reader*>(self);
        const size_t wanted = size * count;
        const size_t given = std::min(wanted, reader.Bytes.size() - reader.At);
        std::memcpy(into, reader.Bytes.data() + reader.At, given);
        reader.At += given;
        return size ? given / size : 0;
    }

    // Follows fseek: 0 on success, -1 with the position unchanged when the target lies outside the
    // data. The end itself is allowed. In 100 bytes, SEEK_END with -10 gives 90.
    static int Seek(void* self, ogg_int64_t offset, int whence)
    {
        auto& reader = *static_cast<Reader*>(self);
        const auto base = whence == SEEK_SET   ? 0
                          : whence == SEEK_CUR ? static_cast<int64_t>(reader.At)
                                               : static_cast<int64_t>(reader.Bytes.size());
        const int64_t target = base + offset;
        if (target < 0 || target > static_cast<int64_t>(reader.Bytes.size()))
            return -1;
        reader.At = static_cast<size_t>(target);
        return 0;
    }

    static long Tell(void* self) { return static_cast<long>(static_cast<Reader*>(self)->At); }
};

/// Whole files up to this long; music is minutes, not hours.
constexpr double LongestSeconds = 30 * 60;

// Samples are interleaved: a stereo clip holds left, right, left, right.
struct Decoded {
    std::vector<int16_t> Samples;
    int Channels = 0;
    int Rate = 0;
};

// Runs on a worker for LoadOggAsync, so it must not touch OpenAL or the audio system. Every
// failure is an exception.
Decoded DecodeOgg(const Path& path)
{
    const Bytes file = Files::Read(path);
    Reader reader{file};
    OggVorbis_File vorbis;
    // There is no close callback, since `file` owns the bytes.
    const ov_callbacks callbacks{&Reader::Read, &Reader::Seek, nullptr, &Reader::Tell};
    // Outside the try block, because a failed open leaves nothing for ov_clear to release.
    if (ov_open_callbacks(&reader, &vorbis, nullptr, 0, callbacks) != 0)
        throw std::runtime_error("not an Ogg Vorbis file");
    Decoded decoded;
    try {
        const vorbis_info* info = ov_info(&vorbis, -1);
        if (!info || info->channels < 1 || info->channels > 2 || info->rate < 1)
            throw std::runtime_error("neither mono nor stereo");
        decoded.Channels = info->channels;
        decoded.Rate = static_cast<int>(info->rate);
        const double seconds = ov_time_total(&vorbis, -1);
        // Refuses a long file before any decoding. The loop below checks again by what really
        // comes out.
        if (seconds > LongestSeconds)
            throw std::runtime_error("too long to hold whole");
        // The total is negative when the decoder cannot tell it, and then nothing is reserved.
        // Three seconds of stereo at 44,100 Hz reserve 264,600 + 4096 samples.
        if (seconds > 0)
            decoded.Samples.reserve(static_cast<size_t>(seconds * decoded.Rate * decoded.Channels) + 4096);
        std::array<char, 16384> chunk{};
        int section = 0;
        for (;;) {
            // Asks for little-endian, 2-byte, signed samples, which is what the cast below relies
            // on. The result counts bytes, so 4096 bytes are 2048 samples.
            const long read = ov_read(&vorbis, chunk.data(), chunk.size(), 0, 2, 1, &section);
            if (read == 0)
                break;
            // Any negative result refuses the whole file, including one that only reports a gap in
            // the data.
            if (read < 0)
                throw std::runtime_error("damaged");
            const auto* samples = reinterpret_cast<const int16_t*>(chunk.data()); // NOLINT: PCM as asked for
            decoded.Samples.insert(decoded.Samples.end(), samples, samples + read / 2);
            if (decoded.Samples.size() > static_cast<size_t>(LongestSeconds * decoded.Rate * decoded.Channels))
                throw std::runtime_error("too long to hold whole");
        }
    } catch (...) {
        // vorbisfile's state has no destructor, so it must be cleared on this way out as well.
        ov_clear(&vorbis);
        throw;
    }
    ov_clear(&vorbis);
    return decoded;
}

// Deletes the buffer only while the audio system that made it is still the current one. In another
// generation the same number could name someone else's buffer, so it is merely forgotten.
void DeleteBuffer(unsigned& buffer, uint32_t generation)
{
    if (buffer && AudioSystem::Current() && !AudioSystem::Current()->IsSilent() &&
        generation == AudioSystem::Generation())
        alDeleteBuffers(1, &buffer);
    buffer = 0;
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::span<const int16_t> samples, int channels, int rate,
                                              std::string name)
{
    // The other methods rely on these checks: Length divides by channels and rate, and the mono
    // mix reads samples in pairs. Five stereo samples are refused because the last frame would be
    // incomplete.
    if (samples.empty() || (channels != 1 && channels != 2) || rate < 1 || rate > 384000 ||
        samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Warning("[AUDIO] clip {} refused: {} samples, {} channels at {} Hz", name, samples.size(), channels, rate);
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::vector<int16_t>(samples.begin(), samples.end()), channels, rate, std::move(name)));
}

std::shared_ptr<AudioClip> AudioClip::FromFloats(std::span<const float> samples, int channels, int rate,
                                                 std::string name)
{
    std::vector<int16_t> pcm(samples.size());
    // Clamped first, since a value beyond the range would not fit 16 bits: 2.0 becomes 32767, -1
    // becomes -32767 and 0.5 becomes 16384.
    std::ranges::transform(samples, pcm.begin(),
                           [](float s) { return static_cast<int16_t>(std::lround(Clamp(s, -1, 1) * 32767)); });
    return FromPcm(pcm, channels, rate, std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::LoadOgg(const Path& path)
{
    try {
        Decoded decoded = DecodeOgg(path);
        return FromPcm(decoded.Samples, decoded.Channels, decoded.Rate, path.filename().string());
    } catch (const std::exception& error) {
        Log::Warning("[AUDIO] {}: {}", path.string(), error.what());
        return nullptr;
    }
}

// The path is taken by value because the coroutine can outlive the caller's argument. Only the
// decoding runs on the worker; a failure is logged and gives null.
Task<std::shared_ptr<AudioClip>> AudioClip::LoadOggAsync(Path path)
{
    std::optional<Decoded> decoded;
    try {
        decoded = co_await Workers::Run([path] { return DecodeOgg(path); });
    } catch (const std::exception& error) {
        Log::Warning("[AUDIO] {}: {}", path.string(), error.what());
        co_return nullptr;
    }
    co_return FromPcm(decoded->Samples, decoded->Channels, decoded->Rate, path.filename().string());
}

AudioClip::AudioClip(std::vector<int16_t> samples, int channels, int rate, std::string name)
    : _name(std::move(name)), _samples(std::move(samples)), _channels(channels), _rate(rate)
{
}

AudioClip::~AudioClip()
{
    DeleteBuffer(_buffer, _generation);
    DeleteBuffer(_monoBuffer, _generation);
}

float AudioClip::Length() const
{
    // Whole frames: a frame holds one sample of every channel.
    const size_t frames = _samples.size() / static_cast<size_t>(_channels);
    // 88,200 stereo samples are 44,100 frames, which at 44,100 Hz last 1 second.
    return static_cast<float>(frames) / static_cast<float>(_rate);
}

// Gives the OpenAL buffer for this clip, made at the first request and reused afterwards. 0 means
// that there is nothing to play: no audio system, a silent one, or a failed upload.
unsigned AudioClip::Buffer(bool mono)
{
    const AudioSystem* system = AudioSystem::Current();
    if (!system || system->IsSilent())
        return 0;
    // The old numbers belong to an earlier audio system, so they are dropped without being deleted
    // and the samples are uploaded afresh.
    if (_generation != AudioSystem::Generation()) {
        _buffer = _monoBuffer = 0;
        _generation = AudioSystem::Generation();
    }
    // A clip that is already mono uses its one buffer for both requests.
    mono = mono && _channels == 2;
    unsigned& buffer = mono ? _monoBuffer : _buffer;
    if (buffer)
        return buffer;
    alGenBuffers(1, &buffer);
    if (mono) {
        std::vector<int16_t> mixed(_samples.size() / 2);
        // Each pair is added as int, so loud channels do not overflow: 30,000 and 32,000 make
        // 62,000, and half of that is 31,000.
        for (size_t i = 0; i < mixed.size(); ++i)
            mixed[i] = static_cast<int16_t>((_samples[2 * i] + _samples[2 * i + 1]) / 2);
        alBufferData(buffer, AL_FORMAT_MONO16, mixed.data(), static_cast<ALsizei>(mixed.size() * 2), _rate);
    } else {
        // OpenAL takes the size in bytes, hence 2 for each sample.
        alBufferData(buffer, _channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, _samples.data(),
                     static_cast<ALsizei>(_samples.size() * 2), _rate);
    }
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("[AUDIO] clip {} cannot be played", _name);
        alDeleteBuffers(1, &buffer);
        // `buffer` refers to the member, so resetting it makes the next call try the upload again.
        buffer = 0;
    }
    return buffer;
}

} // namespace qel
