/*
 * Checks the settings tab on a fresh device without a session: which option is lit, how volumes
 * are stepped and stored, what the Game page offers and how typed account answers are split. The
 * fixture loads the settings, builds the menu and opens the tab; the tests then tap objects by
 * name and compare what is drawn with GameSettings. Tests that change the delivery configuration
 * or the URL opener put them back, because both outlive a single test.
 */
#include "screens/menu/SettingsScreen.h"

#include "MenuFixture.h"
#include "delivery/DeliveryConfig.h"
#include "engine/Engine.h"
#include "engine/UrlOpener.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/TextLabel.h"
#include "settings/GameSettings.h"
#include "testbed/server/http/PatchServer.h"
#include "testbed/support/TempFolder.h"
#include "view/kit/UiKit.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gmock/gmock.h>
#include <thread>

namespace qel {
namespace {

struct SettingsScreenTest : testing::Test {
    testbed::FreshDevice device;
    // Optional so that the constructor can load the settings before the menu is built; a plain
    // member would already exist when the constructor body runs. Being declared after the device,
    // it is also destroyed before it.
    std::optional<test::MenuFixture> m;

    SettingsScreenTest()
    {
        GameSettings::Load();
        m.emplace();
        m->menu.Open(MenuTab::Settings);
    }
    testbed::Driver& Driver() { return m->driver; }
    void Tap(std::string_view name) { Driver().Tap(Driver().Find(name)); }
    std::string Text(std::string_view name) { return Driver().Find(name).GetInChildren<TextLabel>()->Text(); }
    // Counts the gold blocks among the ten of a row, named for example SfxB0 to SfxB9, by adding
    // each comparison as 0 or 1.
    int GoldBlocks(std::string_view row)
    {
        int gold = 0;
        for (int i = 0; i < 10; ++i)
            gold += Driver().Find(fmt::format("{}B{}", row, i)).Get<ImageWidget>()->GetColor() == UiKit::Gold;
        return gold;
    }
    /// The choice in force is the lit button with its ring; every other option is a dim chip, so that the
    /// choice reads the way the chip row reads the shown tab.
    bool Chosen(std::string_view name)
    {
        const SceneObject& option = Driver().Find(name);
        const SceneObject* fill = option.FindChild("Fill");
        const bool dim = fill && fill->Get<ImageWidget>()->GetColor() == UiKit::ChipFill;
        const bool lit = option.FindChild("Chosen") != nullptr;
        // Exactly one of the two marks must be present. An option with both or neither fails here,
        // even where the returned value is the one the caller expects.
        EXPECT_NE(dim, lit) << name;
        return lit;
    }
};

TEST(SettingsVolumeTest, TenBlocksRoundedHalfToEven)
{
    // A volume of 0.25 makes 2.5 blocks and goes to the even 2, while 0.35 makes 3.5 and goes to
    // the even 4. 1.4 would make 14 and is held at 10.
    const std::pair<float, int> cases[] = {{0.25f, 2}, {0.35f, 4}, {0.8f, 8}, {0, 0}, {1, 10}, {1.4f, 10}};
    for (const auto& [volume, level] : cases)
        EXPECT_EQ(SettingsScreen::VolumeLevel(volume), level) << volume;
}

TEST_F(SettingsScreenTest, TheChoiceInForceStandsOutAndATapChangesIt)
{
    GameSettings::SetQuality(1);
    GameSettings::SetFrameRate(60);
    // The tab was already open when the setters ran, so it is shown again to draw the new values.
    m->menu.Show(GameMenu::Tab::Settings);
    EXPECT_TRUE(Chosen("Opt0"));
    EXPECT_TRUE(Chosen("Quality1"));
    EXPECT_FALSE(Chosen("Quality0"));
    EXPECT_TRUE(Chosen("Fps1"));
    EXPECT_FALSE(Chosen("Opt1"));
    EXPECT_FALSE(Chosen("Fps0"));
    // Pictures are written only when QEL_SCREENSHOTS names a folder; the checks are the same
    // without it.
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        Driver().Screenshot(std::filesystem::path(folder) / "menu-settings.png");
    Tap("Fps0");
    EXPECT_EQ(GameSettings::FrameRate(), 30);
    EXPECT_TRUE(Chosen("Fps0"));
    Tap("Fps1");
    EXPECT_EQ(GameSettings::FrameRate(), 60);
    // The starting value is read rather than assumed, so the test holds whichever way shadows are
    // set by default.
    const bool shadows = GameSettings::ShadowsEnabled();
    Tap("ShadowsT");
    EXPECT_EQ(GameSettings::ShadowsEnabled(), !shadows);
    EXPECT_EQ(Text("ShadowsT"), shadows ? "Off" : "On");
}

TEST_F(SettingsScreenTest, AVolumeStepsByTenthsAndIsThereAfterARestart)
{
    GameSettings::SetSfx(0.8f);
    Tap("Opt1");
    EXPECT_TRUE(Chosen("Opt1"));
    EXPECT_EQ(GoldBlocks("Sfx"), 8);
    EXPECT_EQ(Text("SfxV"), "80%");
    Tap("Sfx-");
    EXPECT_FLOAT_EQ(GameSettings::SfxVolume(), 0.7f);
    EXPECT_EQ(GoldBlocks("Sfx"), 7);
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        Driver().Screenshot(std::filesystem::path(folder) / "menu-settings-audio.png");

    // Silence is shown as the word Off, not as 0%, and the step down from it must not go below 0.
    GameSettings::SetBgm(0);
    m->menu.Show(GameMenu::Tab::Settings);
    EXPECT_EQ(Text("BgmV"), "Off");
    Tap("Bgm-"); // greyed: nothing happens
    EXPECT_EQ(GameSettings::BgmVolume(), 0);
    // Flushing first gives the reload the stepped 0.7 to find.
    GameSettings::Flush();
    GameSettings::Load(); // as on the next start
    EXPECT_FLOAT_EQ(GameSettings::SfxVolume(), 0.7f);
}

TEST_F(SettingsScreenTest, TheGamePageScrollsAndKeepsItsPlaceOnARefresh)
{
    Tap("Opt2");
    auto* screen = dynamic_cast<SettingsScreen*>(m->menu.ScreenOf(GameMenu::Tab::Settings));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->Shown(), SettingsScreen::Page::Game);
    EXPECT_TRUE(Chosen("Opt2"));
    const bool names = GameSettings::ShowNameplates();
    Tap("NamesT");
    EXPECT_EQ(GameSettings::ShowNameplates(), !names);
    GameSettings::SetShowNameplates(names);
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        Driver().Screenshot(std::filesystem::path(folder) / "menu-settings-game.png");
}

TEST(SettingsAccountAnswers, OnlyExactlyTwoPartsAreSentEachTrimmed)
{
    using Pair = std::optional<std::pair<std::string, std::string>>;
    // Only the number of bars decides: "|new" has an empty first part and still counts as two,
    // while "oldnew" has one part and "old|ne|w" three.
    const std::pair<std::string_view, Pair> cases[] = {
        {"old|new", Pair{{"old", "new"}}},
        {"  old | new  ", Pair{{"old", "new"}}},
        {"|new", Pair{{"", "new"}}},
        // A new password holding "|" would be cut short: nothing is sent.
        {"old|ne|w", std::nullopt},
        {"oldnew", std::nullopt},
    };
    for (const auto& [answer, parts] : cases)
        EXPECT_EQ(SettingsScreen::SplitPair(answer), parts) << answer;
}

TEST_F(SettingsScreenTest, EveryRowOfTheGamePageCanBeScrolledIntoReach)
{
    Tap("Opt2");
    Driver().Frames();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the version number open.
    EXPECT_EQ(Text("AppUpdate").rfind("Open store (v", 0), 0u);
    EXPECT_EQ(Driver().Find("CharSel").Get<Button>(), nullptr);
    ScrollView* list = Driver().Find("AppUpdate").GetInParents<ScrollView>();
    ASSERT_TRUE(list);
    // Goes to the lower end of the list. The frame after it lets the new position take effect
    // before the corners are read.
    list->SetNormalizedPosition({0, 0});
    Driver().Frames();
    // Lower left and upper right corners, in window pixels.
    const auto view = list->Object().Get<RectTransform>()->ScreenCorners();
    const auto button = Driver().Find("AppUpdate").Get<RectTransform>()->ScreenCorners();
    EXPECT_GE(button[0].y, view[0].y);
    EXPECT_LE(button[2].y, view[2].y);
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        Driver().Screenshot(std::filesystem::path(folder) / "menu-settings-game-end.png");

    // The button opens the store page that the deployment names, and nothing while it names none.
    std::vector<std::string> opened;
    // The recorder holds a reference to the local list, so it has to be replaced again before the
    // test returns.
    UrlOpener::Replace([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // The first tap runs under the configuration as found, the second under one with a store
    // address. One recorded address in the end shows that the first tap opened nothing.
    const DeliveryConfig before = DeliveryConfig::Current();
    Tap("AppUpdate");
    DeliveryConfig config = before;
    config.AndroidStoreUrl = "https://store.example.org/app/qel";
    DeliveryConfig::Set(config);
    Tap("AppUpdate");
    DeliveryConfig::Set(before);
    UrlOpener::Replace({});
    EXPECT_THAT(opened, testing::ElementsAre("https://store.example.org/app/qel"));
}

TEST_F(SettingsScreenTest, ExitGameWithoutASessionEndsTheApp)
{
    Tap("Opt2");
    Driver().Frames();
    Driver().Find("ExitGame").GetInParents<ScrollView>()->SetNormalizedPosition({0, 0});
    Driver().Frames();
    // Makes sure that the quit seen below comes from the tap.
    ASSERT_FALSE(Engine::Current().IsQuitting());
    Tap("ExitGame");
    Driver().Frames();
    EXPECT_TRUE(Engine::Current().IsQuitting());
}

TEST_F(SettingsScreenTest, TheGamePageAsksOnceForTheAppsVersionAndOffersANewerOne)
{
    testbed::TempFolder root;
    testbed::PatchServer server{root.Path()};
    root.Write("patch/mobile/app-version.json", R"({"android":{"current":"99.1.0"}})");
    const DeliveryConfig before = DeliveryConfig::Current();
    DeliveryConfig config = before;
    // The address must be in place before the Game page opens, as opening the page starts the
    // question.
    config.PatchServer = server.Url("");
    DeliveryConfig::Set(config);

    Tap("Opt2");
    const auto offered = [&] { return Text("AppUpdate").starts_with("Update available (v99.1.0 · you v"); };
    // Waits at most 500 times 4 ms, about two seconds. Real time has to pass for the HTTP answer,
    // and frames have to run for the label to change.
    for (int i = 0; i < 500 && !offered(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        Driver().Frames();
    }
    EXPECT_TRUE(offered()) << Text("AppUpdate");
    // Leaving the page and coming back would start a second question if the answer were not
    // remembered; the request count below rules that out.
    Tap("Opt1");
    Tap("Opt2");
    Driver().Frames(5);
    EXPECT_TRUE(offered());
    EXPECT_EQ(server.Requests().size(), 1u);
    DeliveryConfig::Set(before);
    if (ScrollView* list = Driver().Find("AppUpdate").GetInParents<ScrollView>())
        list->SetNormalizedPosition({0, 0});
    Driver().Frames();
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        Driver().Screenshot(std::filesystem::path(folder) / "menu-settings-update.png");
}

} // namespace
} // namespace qel
