/*
 * Keeps the one list of enabled renderers, and the handling of materials, bounds and placement
 * that the derived kinds share. OnEnable appends and OnDisable swaps the last entry into the gap,
 * so the list may lose its order; Live sorts it by serial again when it has. While a renderer is
 * listed its _liveSlot is its index there, otherwise SIZE_MAX.
 */
#include "engine/render/Renderer.h"

#include "base/Log.h"
#include "engine/scene/SceneObject.h"

namespace qel {
namespace {

std::vector<Renderer*> live;
uint64_t nextSerial = 1;
bool liveSorted = true;

} // namespace

Renderer::Renderer(SceneObject& object) : Component(object), _serial(nextSerial++) {}

Renderer::~Renderer()
{
    // A listed renderer must leave before its memory goes. The derived parts are already destroyed
    // here, so this runs Renderer's own OnDisable and no override.
    if (_liveSlot != SIZE_MAX)
        OnDisable();
}

const std::vector<Renderer*>& Renderer::Live()
{
    if (!liveSorted) {
        std::ranges::sort(live, {}, &Renderer::_serial);
        // Sorting moved the pointers, so the slots are rewritten; with a stale one OnDisable would
        // take out another renderer.
        for (size_t i = 0; i < live.size(); ++i)
            live[i]->_liveSlot = i;
        liveSorted = true;
    }
    return live;
}

void Renderer::OnEnable()
{
    if (_liveSlot != SIZE_MAX)
        return;
    // Enabling serial 4 after 3 and 5 clears the flag; enabling 6 keeps it.
    liveSorted = liveSorted && (live.empty() || live.back()->_serial < _serial);
    _liveSlot = live.size();
    live.push_back(this);
}

void Renderer::OnDisable()
{
    if (_liveSlot == SIZE_MAX)
        return;
    // Swapping the last in keeps removal cheap; the order comes back at the next read.
    Renderer* last = live.back();
    live[_liveSlot] = last;
    last->_liveSlot = _liveSlot;
    live.pop_back();
    // Taking 1 out of 1, 2, 3 leaves 3, 2, while taking out 3 leaves the order intact.
    liveSorted = liveSorted && last == this;
    if (last != this)
        liveSorted = false;
    _liveSlot = SIZE_MAX;
}

const std::shared_ptr<Material>& Renderer::GetMaterial() const
{
    static const std::shared_ptr<Material> none;
    return _materials.empty() ? none : _materials.front();
}

std::shared_ptr<Material> Renderer::OwnMaterial(size_t index)
{
    if (index >= _materials.size() || !_materials[index])
        return nullptr;
    if (_ownsMaterial.size() < _materials.size())
        _ownsMaterial.resize(_materials.size());
    // The flag makes later calls return the same clone; SetMaterials clears it, so a newly set
    // material is cloned afresh.
    if (!_ownsMaterial[index]) {
        _materials[index] = _materials[index]->Clone();
        _ownsMaterial[index] = true;
    }
    return _materials[index];
}

Bounds Renderer::WorldBounds() const
{
    if (_localBounds)
        return _localBounds->Transformed(Object().WorldMatrix());
    return ComputeWorldBounds();
}

bool Renderer::Prepare(const Camera&, DrawSource&)
{
    return false;
}

bool Renderer::CheckPlacement(const Mat4& matrix) const
{
    if (IsFinite(matrix)) {
        _reportedPlacement = false;
        return true;
    }
    if (!std::exchange(_reportedPlacement, true))
        Log::Warning("[GFX] {} is not drawn: its placement is not a number", Object().Name());
    return false;
}

} // namespace qel
