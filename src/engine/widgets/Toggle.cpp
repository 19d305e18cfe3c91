/*
 * Stores a switch's state, then sets its mark's tint to opaque or transparent white, and only then
 * tells listeners of the change.
 */
#include "engine/widgets/Toggle.h"

#include "engine/widgets/Graphic.h"

namespace qel {

void Toggle::SetIsOn(bool on, bool notify)
{
    if (_on == on)
        return;
    _on = on;
    ShowMark();
    if (notify)
        Changed(on);
}

void Toggle::SetMark(Graphic* mark)
{
    _mark = mark;
    ShowMark();
}

void Toggle::ShowMark()
{
    if (Graphic* mark = _mark.Get())
        mark->SetTint(Color::White.WithAlpha(_on ? 1.f : 0.f));
}

} // namespace qel
