#pragma once

#include "base/CaseBlindMap.h"
#include "base/Image.h"
#include "engine/particles/ParticleSystem.h"
#include "fx/BuffVfxHost.h"

#include <functional>
#include <string_view>

namespace qel {

/// A few buff effects of the data are drawn on the phone by effects built here instead of their files. Each
/// request answers with the replacement's root object, which then belongs to the caller, or with none, and then
/// the caller plays the file as usual. Lasting forms (60 s or more) never end by themselves; shorter ones end
/// after their time. Main thread only.
class BuffVfxOverride {
public:
    /// Fills a host; `cast` asks for the short form, false for the lasting one.
    using Builder = std::function<void(BuffVfxHost& host, bool cast)>;

    /// The builders by effect-group file name (with its extension), letter case aside.
    static const CaseBlindMap<Builder>& ByEgp();

    /// The replacement of an effect-group file (folders in front are ignored) played at `pos` turned by `rot`,
    /// following `follow` when given; none when the file has none.
    static SceneObject* TryPlay(std::string_view file, Vec3 pos, Quat rot, SceneObject* follow, float maxDuration);
    /// The replacement of a passive skill's lasting effect; only haste (0x7000E) has one.
    static SceneObject* TryPlaySkill(uint32_t skillId, Vec3 pos, Quat rot, SceneObject* follow, float maxDuration);
    /// Whether a lasting skin-effect file is drawn as orbs around the hand.
    static bool IsHandOnlyLastingSkin(std::string_view file);
    /// The orbs of such a file around `hand`, or around `body` without a hand; none without either or for another
    /// file. Destroying the answer removes every orb it made.
    static SceneObject* TryPlayLastingSkin(std::string_view file, SceneObject* hand, SceneObject* body,
                                           float maxDuration);

    /// The skill whose lasting effect is built here.
    static constexpr uint32_t HasteSkill = 0x7000E;

    // The builders and what they share.

    /// Makes sure the shared flare picture exists: the data's flare, else a generated soft disc.
    static void EnsureFlare();
    static const std::shared_ptr<Texture>& FlareTexture() { return FlareTex(); }
    /// The white 64 x 64 disc used when the data has no flare: alpha (1 - distance)² from the middle, 0 from a
    /// radius of 31.5 pixels on.
    static Image FlarePicture();
    /// The one additive material of every flare and particle system here; `power` counts only at its making.
    static std::shared_ptr<Material> FlareMat(float power);
    /// A particle system on a new child `name` of `parent`, playing at once, drawn with `mat` or the flare
    /// material.
    static ParticleSystem& NewPs(SceneObject& parent, std::string_view name, std::shared_ptr<Material> mat);
    /// One flare circling `axis` (host space) through (0, 9, 0), two with `second`. `radPerSec` in radians.
    static void BuildPcOrbit(BuffVfxHost& host, bool cast, bool second, Color tint, Vec3 axis, float radius,
                             float radPerSec);
    /// A flat ring of slow particles drifting round, 0.35 above `parent`'s origin.
    static void AddSoftRing(SceneObject& parent, Color tint, float radius);
    /// A faint ring with sparks rising round the body: one burst in the cast form, on and on in the lasting one.
    static void BuildSparseRise(BuffVfxHost& host, Color tint, bool cast);

private:
    static std::shared_ptr<Texture>& FlareTex();
    static std::shared_ptr<Material>& FlareMatSlot();
};

} // namespace qel
