#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace qel {

/// Plays a clip, in the listener's head (2D) or from its object's place. Stops when it is switched off or its
/// object goes inactive.
class AudioSource : public Component {
public:
    explicit AudioSource(SceneObject& object, std::shared_ptr<AudioClip> clip = nullptr);
    ~AudioSource() override;

    /// Live sources in the order of their creation.
    static const std::vector<AudioSource*>& Live();

    std::shared_ptr<AudioClip> Clip;
    bool Loop = false;
    /// 0 to 1.
    float Volume = 1;
    float Pitch = 1;
    /// From its object's place, fading with distance; else the same everywhere.
    bool Positional = false;
    /// Full volume up to here, silence from MaxDistance on, in units.
    float MinDistance = 1;
    float MaxDistance = 500;

    void Play();
    void Stop();
    void Pause();
    bool IsPlaying() const;
    /// Plays another clip once over whatever plays, at this source.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volume = 1);

    /// Brings the device's source up to date with the settings and the object's place.
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    unsigned EnsureSource(unsigned& source);
    void Apply(unsigned source, float volume, bool loop);

    unsigned _source = 0;
    std::vector<std::pair<unsigned, std::shared_ptr<AudioClip>>> _oneShots;
    uint32_t _generation = 0;
    bool _listed = false;
};

} // namespace qel
