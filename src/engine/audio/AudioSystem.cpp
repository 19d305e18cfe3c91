/*
 * Opens an OpenAL device and context, keeps the listener on the main camera and mixes on request
 * for a loopback output. One instance at a time is registered as current; if its device or context
 * fails it stays registered but silent, which the methods check before using the context. A
 * generation number, raised when a system starts and when it ends, tells sources whether their
 * OpenAL names still belong to the open device.
 */
#include "engine/audio/AudioSystem.h"

#include "base/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace qel {
namespace {

AudioSystem* current = nullptr;
uint32_t generation = 0;

/// OpenAL's space is right-handed.
void ToAl(Vec3 v, ALfloat* out)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

} // namespace

AudioSystem* AudioSystem::Current()
{
    return current;
}

uint32_t AudioSystem::Generation()
{
    return generation;
}

AudioSystem::AudioSystem(AudioOutput output, int loopbackRate, const std::string& deviceName)
{
    if (current)
        throw std::logic_error("there is an audio system already");
    current = this;
    ++generation;
    ALCdevice* device = nullptr;
    std::vector<ALCint> attributes;
    // Loopback is an extension, so its entry point is looked up at run time; a null one leads to
    // the silent path below. The format asked for must match Render, which hands over stereo
    // floats.
    if (output == AudioOutput::Loopback) {
        const auto open =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        device = open ? open(nullptr) : nullptr;
        attributes = {ALC_FORMAT_CHANNELS_SOFT,
                      ALC_STEREO_SOFT,
                      ALC_FORMAT_TYPE_SOFT,
                      ALC_FLOAT_SOFT,
                      ALC_FREQUENCY,
                      loopbackRate,
                      ALC_HRTF_SOFT,
                      ALC_FALSE,
                      0};
    } else {
        device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
        attributes = {0};
    }
    if (!device) {
        Log::Warning("[AUDIO] no audio device; the game stays silent");
        return;
    }
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (!context || !alcMakeContextCurrent(context)) {
        Log::Warning("[AUDIO] the audio device gives no context; the game stays silent");
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return;
    }
    // Set only once the context is current, so a non-null _device means that OpenAL calls can be
    // made.
    _device = device;
    _context = context;
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    alDopplerFactor(0);
    alListenerf(AL_GAIN, _volume);
}

// Live sources stop while the generation still matches and the context is current, so that Stop
// can delete their names.
AudioSystem::~AudioSystem()
{
    // Sources and clips that outlive the device drop their names without asking it.
    for (AudioSource* source : AudioSource::Live())
        source->Stop();
    if (_context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(_context));
        alcCloseDevice(static_cast<ALCdevice*>(_device));
    }
    // The first system runs as generation 1, its end makes it 2, and the next system runs as 3.
    ++generation;
    current = nullptr;
}

void AudioSystem::SetVolume(float volume)
{
    _volume = Clamp01(volume);
    if (!IsSilent())
        alListenerf(AL_GAIN, _volume);
}

void AudioSystem::Update()
{
    if (IsSilent())
        return;
    // Without a main camera the listener stays where it was last put.
    if (const Camera* camera = Camera::Main()) {
        const SceneObject& eye = camera->Object();
        ALfloat position[3];
        ToAl(eye.Position(), position);
        ALfloat orientation[6];
        ToAl(eye.Forward(), orientation);
        ToAl(eye.Up(), orientation + 3);
        alListenerfv(AL_POSITION, position);
        alListenerfv(AL_ORIENTATION, orientation);
    }
    for (AudioSource* source : AudioSource::Live())
        source->Refresh();
}

void AudioSystem::Render(std::span<float> stereo)
{
    static const auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (IsSilent() || !render) {
        std::ranges::fill(stereo, 0.f);
        return;
    }
    // The call counts frames, not floats: 1024 floats are 512 stereo frames.
    render(static_cast<ALCdevice*>(_device), stereo.data(), static_cast<ALCsizei>(stereo.size() / 2));
}

} // namespace qel
