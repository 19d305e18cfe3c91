/*
 * Runs the pack's writers one after another on the same root, handing PackKeys::Standard() to the
 * table, map, fx and level writers so that their files share one set of keys. The cast, icon,
 * slide and news writers take only the root, and the digit sheet is stored directly as an image.
 */
#include "testbed/pack/PracticePack.h"

#include "platform/Files.h"
#include "testbed/pack/PackKeys.h"
#include "testbed/pack/cast/PracticeCast.h"
#include "testbed/pack/fx/FxPack.h"
#include "testbed/pack/hud-windows/DigitSheet.h"
#include "testbed/pack/hud/LoadingSlides.h"
#include "testbed/pack/hud/MenuIconSheets.h"
#include "testbed/pack/hud/NewsPages.h"
#include "testbed/pack/maps/PracticeLevels.h"
#include "testbed/pack/maps/PracticeMaps.h"
#include "testbed/pack/tables/PracticeTables.h"

namespace qel::testbed {

void WritePracticePack(const std::filesystem::path& root)
{
    WritePracticeTables(root, PackKeys::Standard());
    WritePracticeMaps(root, PackKeys::Standard());
    PracticeCast::Write(root);
    WritePracticeFx(root, PackKeys::Standard());
    MenuIconSheets::Write(root);
    LoadingSlides::Write(root);
    NewsPages::Write(root);
    // The damage numbers over a struck body.
    Files::Write(root / "Textures" / "Gui" / "number.png", PracticeDigitSheet());
    WritePracticeLevels(root, PackKeys::Standard());
}

} // namespace qel::testbed
