/*
 * Plays short effects at world positions through a small pool of reused sources. Play drops what
 * is muted or far away, then asks Clip for the decoded sound and Source for something to play it
 * on. Clip answers from its cache or has LoadWav decode the file, with one Sample call per value.
 * The cache, the pool and the flag for following the settings sit together in State.
 */
#include "character/SoundFx.h"

#include "base/ByteReader.h"
#include "base/Handle.h"
#include "base/Text.h"
#include "character/CharacterLines.h"
#include "data/AssetPaths.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "platform/Files.h"
#include "settings/GameSettings.h"

#include <fmt/format.h>

namespace qel {

namespace {

struct Pool {
    CaseBlindMap<std::shared_ptr<AudioClip>> Clips;
    Handle<SceneObject> Root;
    std::vector<Handle<AudioSource>> Sources;
    size_t Next = 0;
    bool Following = false;
};

Pool& State()
{
    static Pool pool;
    return pool;
}

// Each call must consume exactly bits / 8 bytes, also for formats it turns into silence, or the
// samples after it would be read out of step.
float Sample(ByteReader& data, int format, int bits)
{
    switch (bits) {
    case 8:
        // Eight-bit samples are unsigned with silence at 128: 0 gives -1 and 128 gives 0.
        return (static_cast<float>(data.U8()) - 128) / 128;
    case 16:
        return static_cast<float>(data.I16()) / 32768;
    case 24: {
        const uint32_t low = data.U8(), middle = data.U8(), high = data.U8();
        // The three bytes go to the top of the word so that the shift back down copies the sign:
        // FF FF FF becomes -1, not 16777215.
        const int32_t value = static_cast<int32_t>((high << 24) | (middle << 16) | (low << 8)) >> 8;
        return static_cast<float>(value) / 8388608;
    }
    case 32:
        if (format == 3)
            return data.F32();
        data.Skip(4);
        return 0;
    default:
        data.Skip(bits / 8);
        return 0;
    }
}

} // namespace

void SoundFx::Apply(const AppliedSettings& settings)
{
    Volume = settings.SfxVolume;
    Enabled = settings.SfxEnabled;
}

void SoundFx::FollowSettings()
{
    if (std::exchange(State().Following, true))
        return;
    // Options applied before the first sound are taken as they stand now.
    Volume = GameSettings::SfxVolume();
    // Only the volume is read here, so the switch is derived from it until settings are next
    // applied.
    Enabled = Volume > 0;
    GameSettings::Applied.Connect([](const AppliedSettings& settings) { Apply(settings); });
}

void SoundFx::Play(std::string_view file, Vec3 position, float volumeFactor)
{
    FollowSettings();
    if (!Enabled || Volume <= 0 || file.empty())
        return;
    // The limit is 72600, a distance of about 269 units. Without a main camera nothing is culled.
    if (const Camera* camera = Camera::Main();
        camera && LengthSquared(camera->Object().Position() - position) > CullDistanceSquared)
        return;
    // Looked up before a source is taken, so that a missing file never cuts off a playing sound.
    auto clip = Clip(file);
    if (!clip)
        return;
    AudioSource& source = Source();
    source.Object().SetPosition(position);
    source.Clip = std::move(clip);
    source.Volume = Clamp01(Volume * volumeFactor);
    source.Play();
}

std::shared_ptr<AudioClip> SoundFx::Clip(std::string_view file)
{
    auto& clips = State().Clips;
    if (const auto found = clips.find(file); found != clips.end())
        return found->second;
    std::shared_ptr<AudioClip> clip;
    const Path folder = SfxDir();
    const Path path = folder.empty() ? Path() : AssetPaths::FindFile(file, {folder});
    if (!path.empty()) {
        try {
            clip = LoadWav(Files::Read(path), std::string(FileStem(FileName(file))));
        } catch (const std::exception& error) {
            CharacterLines::Warning("[SFX] {}: {}", file, error.what());
        }
    }
    // Null is stored as well; the lookup above then answers a failed name without another search
    // of the disk, until ForgetClips.
    clips.insert_or_assign(std::string(file), clip);
    return clip;
}

Path SoundFx::SfxDir()
{
    const Path root = AssetPaths::Root();
    return root.empty() ? Path() : root / "Sounds" / "sfx";
}

AudioSource& SoundFx::Source()
{
    Pool& pool = State();
    if (!pool.Root) {
        SceneObject& root = SceneObject::Create("SoundFx");
        root.SurviveReloads();
        pool.Root = &root;
        pool.Sources.clear();
        pool.Next = 0;
    }
    std::erase_if(pool.Sources, [](const Handle<AudioSource>& source) { return !source; });
    const size_t n = pool.Sources.size();
    // Until 16 sources exist each call makes a new one, even when others are idle. Next is used
    // only with a full pool, which keeps it in range.
    if (n >= static_cast<size_t>(PoolSize)) {
        for (size_t i = 0; i < n; ++i) {
            AudioSource& source = *pool.Sources[(pool.Next + i) % n];
            if (!source.IsPlaying()) {
                // With Next at 14, sources 14 and 15 busy and 0 idle, i is 2: source 0 is returned
                // and Next becomes 1.
                pool.Next = (pool.Next + i + 1) % n;
                return source;
            }
        }
        AudioSource& cut = *pool.Sources[pool.Next];
        pool.Next = (pool.Next + 1) % n;
        cut.Stop();
        return cut;
    }
    SceneObject& holder = pool.Root->CreateChild(fmt::format("Sfx{}", n));
    auto& source = holder.Add<AudioSource>();
    source.Positional = true;
    source.MinDistance = MinDistance;
    source.MaxDistance = MaxDistance;
    pool.Sources.emplace_back(&source);
    return source;
}

int SoundFx::SourceCount()
{
    const auto& sources = State().Sources;
    return static_cast<int>(std::ranges::count_if(sources, [](const Handle<AudioSource>& s) { return bool(s); }));
}

void SoundFx::ForgetClips()
{
    State().Clips.clear();
}

std::shared_ptr<AudioClip> SoundFx::LoadWav(ByteSpan bytes, std::string name)
{
    if (bytes.size() < 44 || AsText(bytes.first(4)) != "RIFF")
        return nullptr;
    ByteReader file(bytes);
    int format = 0, channels = 0, rate = 0, bits = 0;
    int64_t at = 12;
    while (file.Holds(at, 8)) {
        file.Seek(at);
        const std::string_view id = AsText(file.Take(4));
        const int32_t size = file.I32();
        // A negative size would walk backwards for ever.
        if (size < 0)
            return nullptr;
        if (id == "fmt ") {
            ByteReader header = file.Block(std::min<int64_t>(size, file.Remaining()));
            format = header.U16();
            channels = header.U16();
            rate = header.I32();
            header.Skip(6);
            bits = header.U16();
        } else if (id == "data") {
            const int64_t length = std::min<int64_t>(size, file.Remaining());
            // The format chunk has to come before the data, since these values are still 0 until
            // it is read. The last test also keeps the division below from dividing by zero.
            if (channels <= 0 || rate <= 0 || bits / 8 == 0)
                return nullptr;
            // Whole samples only: 7 bytes of 16-bit data give 3 samples and use 6 bytes.
            const int64_t count = length / (bits / 8);
            ByteReader data = file.Block(count * (bits / 8));
            std::vector<float> samples(static_cast<size_t>(count));
            for (float& sample : samples)
                sample = Sample(data, format, bits);
            // Cuts an incomplete last frame: 5 stereo samples become 4.
            samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
            return AudioClip::FromFloats(samples, channels, rate, std::move(name));
        }
        // RIFF chunks are padded to an even length: a size of 25 advances by 8 + 25 + 1 = 34.
        at += 8 + static_cast<int64_t>(size) + (size & 1);
    }
    return nullptr;
}

} // namespace qel
