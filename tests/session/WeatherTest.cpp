/*
 * Checks how weather flags turn into a name and how a change reaches the kept flags, the chat, the
 * clock line and the effect the HUD plays. The second test is one sequence: no HUD, then snow with
 * thunder, then clear, each step building on the last.
 */
#include "session/world/Weather.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/TextLabel.h"
#include "tests/session/WorldRig.h"
#include "view/hud/GameHud.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

TEST(Weather, NamesTheFirstKindAndThunderAfterIt)
{
    struct Case {
        uint32_t Flags;
        std::string_view Name;
    };
    // The lowest kind bit wins: 12 is 4 + 8 and gives Leaves, though 8 alone gives Spores. Bit 16
    // adds Thunder after a kind, so 18 is 2 + 16; 32 names nothing.
    for (const Case c : {Case{0, ""}, Case{1, "Rain"}, Case{3, "Rain"}, Case{12, "Leaves"}, Case{8, "Spores"},
                         Case{18, "Snow \u00B7 Thunder"}, Case{16, "Thunder"}, Case{32, ""}})
        EXPECT_EQ(Weather::NameOf(c.Flags), c.Name) << c.Flags;
}

class WeatherTest : public testing_session::WorldRig {};

TEST_F(WeatherTest, TheHudShowsItAndTheChatSaysSo)
{
    Weather& sky = Context().Get<Weather>();
    // Without a HUD the flags are only kept.
    sky.ApplyWeather(1);
    EXPECT_EQ(sky.Flags(), 1u);

    GameHud& hud = GameHud::Create();
    Context().Hud = &hud;
    const auto clockLine = [&] {
        for (const TextLabel* label : driver.GetEngine().GetScene().FindAll<TextLabel>())
            if (label->Object().Name() == "Clock")
                return label->Text();
        return std::string();
    };
    sky.ApplyWeather(18);
    Frames(1);
    EXPECT_NO_THROW(driver.FindText("Weather: Snow \u00B7 Thunder."));
    // The clock line names it before the time.
    EXPECT_THAT(clockLine(), testing::HasSubstr("Snow \u00B7 Thunder</color></size>  "));
    // The HUD plays it too.
    EXPECT_EQ(hud.Weather().Flags(), 18u);
    // Asserted, because the next line dereferences it.
    ASSERT_TRUE(hud.Weather().Main());
    EXPECT_TRUE(hud.Weather().Main()->IsPlaying());
    EXPECT_GT(hud.Weather().NextThunderAt(), 0);
    sky.ApplyWeather(0);
    Frames(1);
    EXPECT_EQ(sky.Flags(), 0u);
    // Clearing stops the main effect but keeps the object, which is still dereferenced here.
    EXPECT_FALSE(hud.Weather().Main()->IsPlaying());
    EXPECT_THAT(clockLine(), testing::Not(testing::HasSubstr("Thunder")));
}

} // namespace
} // namespace qel
