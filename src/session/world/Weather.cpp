#include "session/world/Weather.h"

#include "session/SessionContext.h"
#include "session/View.h"

#include <array>
#include <string_view>

namespace qel {
namespace {

struct Kind {
    uint32_t Bit;
    std::string_view Name;
};
/// Only one of these is named, the first that is set.
constexpr std::array<Kind, 4> Kinds{
    {{Weather::Rain, "Rain"}, {Weather::Snow, "Snow"}, {Weather::Leaves, "Leaves"}, {Weather::Spores, "Spores"}}};

} // namespace

std::string Weather::NameOf(uint32_t flags)
{
    std::string name;
    for (const Kind& kind : Kinds) {
        if (flags & kind.Bit) {
            name = kind.Name;
            break;
        }
    }
    if (flags & Thunder)
        name = name.empty() ? "Thunder" : name + " \u00B7 Thunder";
    return name;
}

void Weather::ApplyWeather(uint32_t flags)
{
    _weatherFlags = flags;
    _session.Mark(View::Weather);
    // Said only while a HUD shows it: a weather kept from before the HUD is drawn, not announced.
    if (const std::string name = NameOf(flags); !name.empty())
        _session.Say("Weather: " + name + ".");
}

} // namespace qel
