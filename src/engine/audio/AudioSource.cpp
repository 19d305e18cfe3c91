/*
 * Turns a component's settings and its object's place into calls on OpenAL sources. Each component
 * has one source for its clip, which Play restarts, and a further one for each overlapping
 * one-shot. Source names count only for the device generation they were made in, so EnsureSource
 * and Stop compare generations and forget stale names. AudioSystem walks the list of enabled
 * components to refresh them and to stop them before the device closes.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/SceneObject.h"

#include <AL/al.h>

namespace qel {
namespace {

std::vector<AudioSource*> live;

bool Audible()
{
    return AudioSystem::Current() && !AudioSystem::Current()->IsSilent();
}

// Detaches the buffer first, because OpenAL refuses to delete a buffer that a source still holds.
// The name becomes 0, meaning no source, so a second call does nothing.
void Release(unsigned& source)
{
    if (source) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
    }
    source = 0;
}

bool Playing(unsigned source)
{
    if (!source)
        return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

} // namespace

AudioSource::AudioSource(SceneObject& object, std::shared_ptr<AudioClip> clip)
    : Component(object), Clip(std::move(clip))
{
}

AudioSource::~AudioSource()
{
    OnDisable();
}

const std::vector<AudioSource*>& AudioSource::Live()
{
    return live;
}

void AudioSource::OnEnable()
{
    // The flag keeps a repeated enable from listing the source twice. Switching off and on again
    // moves it to the end.
    if (!std::exchange(_listed, true))
        live.push_back(this);
}

void AudioSource::OnDisable()
{
    Stop();
    if (std::exchange(_listed, false))
        std::erase(live, this);
}

// Play passes _source itself, so the reset below clears the argument too and a new name is made.
// Returns 0 when OpenAL gives no source.
unsigned AudioSource::EnsureSource(unsigned& source)
{
    if (_generation != AudioSystem::Generation()) {
        // The device that made them is gone, and its names with it.
        _source = 0;
        _oneShots.clear();
        _generation = AudioSystem::Generation();
    }
    if (!source) {
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR)
            source = 0;
    }
    return source;
}

void AudioSource::Apply(unsigned source, float volume, bool loop)
{
    alSourcef(source, AL_GAIN, Clamp01(volume));
    alSourcef(source, AL_PITCH, std::max(Pitch, 0.01f));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    if (Positional) {
        const Vec3 p = Object().Position();
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(source, AL_POSITION, p.x, p.y, -p.z);
        alSourcef(source, AL_REFERENCE_DISTANCE, std::max(MinDistance, 0.f));
        // Gain falls in a straight line between the two distances: with 1 and 500, a source 250.5
        // units away plays at half its gain.
        alSourcef(source, AL_MAX_DISTANCE, std::max(MaxDistance, MinDistance));
        alSourcef(source, AL_ROLLOFF_FACTOR, 1);
    } else {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    }
}

void AudioSource::Play()
{
    if (!Audible() || !IsLive() || !Clip)
        return;
    const unsigned buffer = Clip->Buffer(Positional);
    const unsigned source = EnsureSource(_source);
    if (!buffer || !source)
        return;
    // A playing or paused source takes no new buffer, so it is stopped first. Play therefore
    // starts from the beginning, even after Pause.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(source, Volume, Loop);
    alSourcePlay(source);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volume)
{
    if (!Audible() || !IsLive() || !clip)
        return;
    // Finished shots are collected when the next one starts, not when they end.
    std::erase_if(_oneShots, [](auto& shot) {
        const bool done = !Playing(shot.first);
        if (done)
            Release(shot.first);
        return done;
    });
    unsigned source = 0;
    if (!EnsureSource(source))
        return;
    const unsigned buffer = clip->Buffer(Positional);
    if (!buffer) {
        Release(source);
        return;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(source, Volume * volume, false);
    alSourcePlay(source);
    _oneShots.emplace_back(source, std::move(clip));
}

void AudioSource::Stop()
{
    if (_generation != AudioSystem::Generation() || !Audible()) {
        _source = 0;
        _oneShots.clear();
        return;
    }
    Release(_source);
    for (auto& shot : _oneShots)
        Release(shot.first);
    _oneShots.clear();
}

void AudioSource::Pause()
{
    if (Audible() && _generation == AudioSystem::Generation() && _source)
        alSourcePause(_source);
}

bool AudioSource::IsPlaying() const
{
    return Audible() && _generation == AudioSystem::Generation() && Playing(_source);
}

void AudioSource::Refresh()
{
    if (_generation != AudioSystem::Generation())
        return;
    if (_source)
        Apply(_source, Volume, Loop);
    // One-shots follow the object but keep the gain and pitch they started with, as their own
    // volume is not stored.
    for (auto& shot : _oneShots) {
        if (Positional) {
            const Vec3 p = Object().Position();
            alSource3f(shot.first, AL_POSITION, p.x, p.y, -p.z);
        }
    }
}

} // namespace qel
