#pragma once

#include "fx/EffectPlayer.h"

namespace qel {

/// Emits particles at a rate while its node is alive; each flies, grows and fades on its own, drawn as a quad
/// of the instance's mesh or as a small mesh object, and may carry a sub-effect through its life or to its death.
class EffectPlayer::PartInst : public EffectPlayer::Inst {
public:
    /// Sub-effects over the instance's whole life.
    static constexpr int MaxSubs = 24;
    /// Living particles, and births in one frame.
    static constexpr size_t MaxParts = 400;
    static constexpr int MaxBirths = 200;
    static constexpr uint32_t NewEffEnd = 0x80000000, NewEffEndStop = 0x10;

    struct Part {
        Vec3 Pos{};
        Vec3 Vel{};
        float Age = 0;
        float Life = 1;
        Color Col;
        Color ColD{0, 0, 0, 0};
        float Size = 0;
        float SizeD = 0;
        float Grav = 0;
        float GravD = 0;
        float Spin = 0;
        float SpinRate = 0;
        Quat Rot = NoRotation;
        Handle<EffectPlayer> Sub;
    };

    explicit PartInst(const ParticleProp& record) : Inst(record), Q(record) { _parts.reserve(MaxParts); }
    const ParticleProp& Q;

    float Tail() const override { return Q.PLife + Q.PLifeVar; }
    bool HasSub() const { return (Q.Flags & ParticleProp::UseNewEff) && !Q.SubEffect.empty(); }
    bool SubAtEnd() const { return (Q.Flags & (NewEffEnd | NewEffEndStop)) != 0; }
    /// Uniform in -1..1.
    static float Rnd();

    void Init(EffectPlayer& owner) override;
    void Draw(float age, float dt, Camera* camera) override;
    Part Spawn(bool local);
    EffectPlayer* StartSub(Vec3 position);
    MeshRenderer& MeshPart(size_t i);

    const std::vector<Part>& Parts() const { return _parts; }
    int SubsStarted() const { return _subs; }

private:
    std::vector<Part> _parts;
    float _residue = 0;
    int _subs = 0;
    bool _tooDeep = false;
    std::shared_ptr<qel::Mesh> _mesh;
    std::shared_ptr<qel::Material> _meshMat;
    std::vector<MeshRenderer*> _meshParts;
};

} // namespace qel
