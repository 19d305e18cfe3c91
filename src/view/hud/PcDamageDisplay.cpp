/*
 * Finds and decodes the digit sheet on the first request for a sprite, then cuts each sprite from
 * it when first asked for. A request goes from the public getter through the sprite's slot to the
 * cutter, which in turn makes sure that the sheet is loaded. Sheet, slots and the memory of a
 * failed search share one static state, so all callers see the same sprites.
 */
#include "view/hud/PcDamageDisplay.h"

#include "base/Log.h"
#include "data/AssetPaths.h"
#include "data/texture/DdsLoader.h"
#include "platform/Files.h"
#include "view/kit/PcSheet.h"

#include <algorithm>

namespace qel {

namespace {

struct SheetState {
    std::shared_ptr<const Image> Sheet;
    std::optional<Path> Loaded;
    SpritePtr Crit;
    std::array<SpritePtr, 10> Red, Blue;
    /// Set once the sheet was looked for in vain, until the installed data changes.
    bool Missing = false;
    bool Warned = false;
    uint64_t Generation = 0;
    int Attempts = 0;
};

SheetState& State()
{
    static SheetState state;
    return state;
}

// A change of generation lifts only the memory of a miss; a sheet already loaded stays in use
// until ClearCuts drops it.
const Image* EnsureSheet()
{
    SheetState& state = State();
    if (const uint64_t now = AssetPaths::Generation(); now != state.Generation) {
        state.Generation = now;
        state.Missing = false;
    }
    if (state.Sheet)
        return state.Sheet.get();
    if (state.Missing)
        return nullptr;
    // Drops leftover sprites before a new sheet comes in. The miss flag, the warning flag and the
    // counter are left alone, so clearing doesn't repeat a warning.
    PcDamageDisplay::ClearCuts();
    ++state.Attempts;
    const std::optional<Path> path = PcDamageDisplay::ResolveSheetPath();
    std::optional<TextureImage> texture;
    if (path)
        texture = DdsLoader::Load(*path);
    if (!path || !texture || texture->Pixels.Width <= 0 || texture->Pixels.Height <= 0) {
        state.Missing = true;
        if (!state.Warned) {
            state.Warned = true;
            if (!path)
                Log::Warning("[DMGDISP] missing Textures/Gui/number.dds (and number.png)");
            else
                Log::Warning("[DMGDISP] failed to decode {}", path->string());
        }
        return nullptr;
    }
    state.Sheet = std::make_shared<const Image>(std::move(texture->Pixels));
    state.Loaded = path;
    // Re-arms the warning, so that a failure after this success is logged again.
    state.Warned = false;
    Log::Info("[DMGDISP] loaded {} {}x{}", path->string(), state.Sheet->Width, state.Sheet->Height);
    return state.Sheet.get();
}

SpritePtr CutSprite(PcDamageDisplay::Cut cut)
{
    const Image* sheet = EnsureSheet();
    if (!sheet)
        return nullptr;
    // Scales the cut from design units to pixels and flips y, as the cutter wants the bottom edge
    // measured from the bottom. On a 512 x 512 sheet the red 1, {38, 1, 21, 45}, becomes x 76, y
    // 512 - 2 * 46 = 420, 42 wide and 90 high.
    const auto width = static_cast<float>(sheet->Width), height = static_cast<float>(sheet->Height);
    const float sx = width / 256, sy = height / 256;
    const float x = sx * static_cast<float>(cut.X);
    const float y = height - sy * static_cast<float>(cut.Y + cut.H);
    float w = sx * static_cast<float>(cut.W), h = sy * static_cast<float>(cut.H);
    // Half a pixel of overshoot is allowed for rounding, since CritCut ends exactly at the right
    // edge (118 + 138 = 256); the excess is trimmed below.
    if (x < 0 || y < 0 || x + w > width + 0.5f || y + h > height + 0.5f)
        return nullptr;
    w = std::min(w, width - x);
    h = std::min(h, height - y);
    if (w < 1 || h < 1)
        return nullptr;
    return PcSheet::Cut(*sheet, x, y, w, h);
}

SpritePtr Kept(SpritePtr& slot, PcDamageDisplay::Cut cut)
{
    // A null result isn't remembered here: the slot stays empty and the next call tries again,
    // which costs little while the sheet is known to be missing.
    if (!slot)
        slot = CutSprite(cut);
    return slot;
}

} // namespace

SpritePtr PcDamageDisplay::RedDigit(int digit)
{
    const auto d = static_cast<size_t>(std::clamp(digit, 0, 9));
    return Kept(State().Red[d], RedDigits[d]);
}

SpritePtr PcDamageDisplay::BlueDigit(int digit)
{
    const auto d = static_cast<size_t>(std::clamp(digit, 0, 9));
    return Kept(State().Blue[d], BlueDigits[d]);
}

SpritePtr PcDamageDisplay::Critical()
{
    return Kept(State().Crit, CritCut);
}

Vec2 PcDamageDisplay::RedDigitSize(int digit)
{
    const Cut& cut = RedDigits[static_cast<size_t>(std::clamp(digit, 0, 9))];
    return {static_cast<float>(cut.W), static_cast<float>(cut.H)};
}

std::optional<Path> PcDamageDisplay::LoadedPath()
{
    return State().Loaded;
}

std::optional<Path> PcDamageDisplay::ResolveSheetPath()
{
    // The name is the outer loop, so a number.dds in any place wins over a number.png in the
    // overlay.
    for (const char* name : {"number.dds", "number.png"}) {
        for (const Path& root : {AssetPaths::OverlayRoot(), AssetPaths::Root()}) {
            if (root.empty())
                continue;
            const Path path = root / "Textures" / "Gui" / name;
            if (Files::IsFile(path))
                return path;
        }
        if (const Path found = AssetPaths::FindTexture(name); !found.empty() && Files::IsFile(found))
            return found;
    }
    return std::nullopt;
}

void PcDamageDisplay::ClearCuts()
{
    SheetState& state = State();
    state.Sheet = nullptr;
    state.Loaded.reset();
    state.Crit = nullptr;
    state.Red = {};
    state.Blue = {};
}

int PcDamageDisplay::LoadAttempts()
{
    return State().Attempts;
}

} // namespace qel
