#pragma once

#include <cstdint>
#include <string>

namespace qel {

class SessionContext;

/// The server's weather over the current map: the HUD names it, shows it, and says so in the chat.
class Weather {
public:
    /// Bits of the weather flags.
    static constexpr uint32_t Rain = 1;
    static constexpr uint32_t Snow = 2;
    static constexpr uint32_t Leaves = 4;
    static constexpr uint32_t Spores = 8;
    static constexpr uint32_t Thunder = 16;

    explicit Weather(SessionContext& session) : _session(session) {}

    /// The last flags applied.
    uint32_t Flags() const { return _weatherFlags; }

    /// Keeps the flags and shows them; without a HUD they are only kept.
    void ApplyWeather(uint32_t flags);

    /// The first of rain, snow, leaves and spores that is set, with thunder after a middle dot; empty for none.
    static std::string NameOf(uint32_t flags);

private:
    SessionContext& _session;
    uint32_t _weatherFlags = 0;
};

} // namespace qel
