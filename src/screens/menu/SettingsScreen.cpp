/*
 * Draws one of three pages of settings and wires up their controls. The row helpers share a y that
 * each setting row moves down, so the order of calls is the order on screen. A tap on an option
 * runs its setter and then has the menu show the tab again, so rows are never updated in place but
 * read their values afresh. Account buttons only raise a signal with the chosen change. The first
 * build of the Game page also starts a version check, which may redraw that page when it finishes.
 */
#include "screens/menu/SettingsScreen.h"

#include "base/Math.h"
#include "base/Text.h"
#include "delivery/BuildInfo.h"
#include "engine/Engine.h"
#include "engine/UrlOpener.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "screens/menu/GameMenu.h"
#include "screens/menu/MenuParts.h"
#include "settings/GameSettings.h"
#include "view/kit/UiKit.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
constexpr std::string_view PageNames[] = {"Video", "Audio", "Game"};
constexpr std::string_view FrameRates[] = {"30 FPS", "60 FPS"};
/// Rows start below the page buttons.
constexpr float FirstRow = 48;

TextLabel& RowLabel(RectTransform& page, std::string name, std::string text, float x, float y, float w)
{
    TextLabel& label =
        UiKit::Label(page, std::move(name), std::move(text), 10, UiKit::TextMain, TextAnchor::MiddleLeft, true);
    UiKit::Place(label.Layout(), TL, x, y, w, 26);
    return label;
}

/// The choice in force is the lit button, ringed; the others are dim chips, as the menu's chip row draws the
/// tabs not shown. Both take taps.
void OptionButton(RectTransform& page, std::string name, std::string text, float x, float y, float w, float h,
                  bool current, std::function<void()> onClick)
{
    if (current) {
        RectTransform& chosen =
            MenuParts::ActionButton(page, std::move(name), std::move(text), x, y, w, h, true, std::move(onClick));
        ImageWidget& ring = UiKit::Image(chosen, "Chosen", UiKit::RoundedStroke(4, 2), UiKit::TextMain);
        // The ring covers the button, so it must let taps through to it.
        ring.SetRaycastTarget(false);
        UiKit::Fill(ring.Layout(), -1);
        return;
    }
    RectTransform& other = UiKit::Panel(page, std::move(name), 4, UiKit::ChipFill, UiKit::GoldLineFaint);
    UiKit::Place(other, TL, x, y, w, h);
    UiKit::Fill(
        UiKit::Label(other, "Label", std::move(text), 10, UiKit::Hex("C9C0AE"), TextAnchor::MiddleCenter).Layout());
    UiKit::Clickable(other, std::move(onClick));
}

} // namespace

int SettingsScreen::VolumeLevel(float volume)
{
    // The clamp keeps a stored value outside 0 to 1 within the ten blocks: 1.3 becomes 13 and then
    // 10.
    return std::clamp(RoundToInt(volume * 10), 0, 10);
}

std::function<void()> SettingsScreen::Then(std::function<void()> change)
{
    // The closure owns its copy of the change but only points to this screen, so it must not run
    // after the screen is gone.
    return [this, change = std::move(change)] {
        change();
        // The change has to come first, because the rebuild reads the settings to draw the new
        // value. Showing the tab is the last step, so nothing captured is used after the rebuild.
        _menu.Show(MenuTabs::Tab::Settings);
    };
}

void SettingsScreen::Build(RectTransform& content)
{
    for (int i = 0; i < 3; ++i) {
        // The index becomes the page directly, so the page names must stay in the order of the
        // enum.
        const auto page = static_cast<Page>(i);
        OptionButton(content, fmt::format("Opt{}", i), std::string(PageNames[i]), 20 + 100.f * i, 10, 92, 26,
                     page == _page, Then([this, page] { _page = page; }));
    }
    float y = FirstRow;
    switch (_page) {
    case Page::Video:
        BuildVideo(content, y);
        break;
    case Page::Audio:
        BuildAudio(content, y);
        break;
    case Page::Game: {
        // The Game page is the longest; it scrolls below the page buttons so that every row stays in reach.
        RectTransform* list = nullptr;
        // The box starts at 40 and the rows at 8 inside it, so the first row sits at 48 as on the
        // other pages.
        UiKit::MakeScroll(content, 0, FirstRow - 8, 781, 318 - (FirstRow - 8), &list);
        float rows = 8;
        BuildGame(*list, rows);
        // The height is known only after the rows are built. They bring it to 386 against a view
        // of 278, so the page scrolls by 108.
        list->SetSizeDelta({0, rows});
        break;
    }
    }
}

void SettingsScreen::BuildVideo(RectTransform& page, float& y)
{
    // The position of a name is the quality value itself, both for the lit button and for the
    // setter.
    Choice(page, y, "Quality", "Detail", GameSettings::QualityNames, GameSettings::Quality(),
           [](int i) { GameSettings::SetQuality(i); });
    // Any stored rate other than 30 lights the 60 FPS button.
    Choice(page, y, "Fps", "Frame rate", FrameRates, GameSettings::FrameRate() == 30 ? 0 : 1,
           [](int i) { GameSettings::SetFrameRate(i == 0 ? 30 : 60); });
    Toggle(page, y, "Shadows", "Character & environment shadows", GameSettings::ShadowsEnabled(),
           GameSettings::SetShadowsEnabled);
    Toggle(page, y, "Screen", "Keep screen on while playing", GameSettings::KeepScreenOn(),
           GameSettings::SetKeepScreenOn);
    Toggle(page, y, "Pitch", "Invert camera tilt (swipe up/down)", GameSettings::InvertCameraPitch(),
           GameSettings::SetInvertCameraPitch);
    TextLabel& note = UiKit::Label(page, "Note",
                                   "Lower Detail and 30 FPS save battery. Turn Shadows off for a cheaper scene. "
                                   "Effects / Glow match PC Video via Detail.",
                                   8.5f, UiKit::TextDim);
    UiKit::Place(note.Layout(), TL, 20, y + 8, 740, 28);
}

void SettingsScreen::BuildAudio(RectTransform& page, float& y)
{
    Volume(page, y, "Sfx", "SFX Volume", GameSettings::SfxVolume(), GameSettings::SetSfx);
    Volume(page, y, "Env", "Environment Sound", GameSettings::EnvVolume(), GameSettings::SetEnv);
    Volume(page, y, "Bgm", "BGM Volume", GameSettings::BgmVolume(), GameSettings::SetBgm);
}

std::optional<uint32_t> SettingsScreen::DepositAmount(std::string_view answer)
{
    const std::string_view digits = Trim(answer);
    uint32_t amount = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), amount);
    // Parsing stops at the first character that is not a digit, so "12.5" would pass as 12 without
    // the check that it reached the end. A number too large, such as 4294967296, comes back as an
    // error. Zero parses well and is refused separately.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || amount == 0)
        return std::nullopt;
    return amount;
}

std::optional<std::pair<std::string, std::string>> SettingsScreen::SplitPair(std::string_view answer)
{
    const size_t bar = answer.find('|');
    // The second search starts after the first bar: "a|b" passes, "a|b|c" and "ab" do not.
    if (bar == std::string_view::npos || answer.find('|', bar + 1) != std::string_view::npos)
        return std::nullopt;
    // Either part may come out empty: "|x" gives an empty first part and "x". The parts are
    // copied, so they do not depend on the answer's text.
    return std::pair{std::string(Trim(answer.substr(0, bar))), std::string(Trim(answer.substr(bar + 1)))};
}

void SettingsScreen::AccountButton(RectTransform& page, std::string name, std::string text, float x, float y, float w,
                                   Account change)
{
    MenuParts::ActionButton(page, std::move(name), std::move(text), x, y, w, 26, true,
                            [this, change] { AccountTapped(change); });
}

void SettingsScreen::Present(SettingsMenuModel model)
{
    // Compared before the model is overwritten. A model with the same flag is stored without a
    // redraw.
    const bool changed = model.Live != _model.Live;
    _model = model;
    if (changed && _menu.IsOpen() && _menu.ShownTab() == MenuTabs::Tab::Settings)
        _menu.Refresh();
}

Task<> SettingsScreen::CheckStoreVersion()
{
    // Set before the first wait, so that rebuilding the Game page during the fetch does not start
    // a second check. A failed fetch is not tried again either.
    _versionChecked = true;
    const std::string manifest = co_await BuildInfo::FetchVersionManifest(false);
    // An empty manifest counts as no answer, and the button keeps its plain "Open store" text.
    if (manifest.empty())
        co_return;
    const BuildInfo::RemotePlatformVersion remote =
        BuildInfo::ParsePlatform(manifest, BuildInfo::PlatformKeyForThisBuild());
    if (!remote.Valid || !BuildInfo::IsOutdated(BuildInfo::AppVersion(), remote.Current))
        co_return;
    // The code after the wait still uses this screen and its menu, so both must outlive the task.
    _remoteVersion = remote.Current;
    _updateAvailable = true;
    // Only a Game page in view needs a redraw; otherwise its next build picks up the two fields
    // just set.
    if (_menu.IsOpen() && _menu.ShownTab() == MenuTabs::Tab::Settings && _page == Page::Game)
        _menu.Show(MenuTabs::Tab::Settings);
}

void SettingsScreen::BuildGame(RectTransform& page, float& y)
{
    Toggle(page, y, "Priv", "Hide my stats", GameSettings::PrivateStats(), GameSettings::SetPrivateStats);
    Toggle(page, y, "Names", "Name Display", GameSettings::ShowNameplates(), GameSettings::SetShowNameplates);
    Toggle(page, y, "Fx", "Hide Skill Eff (other players)", GameSettings::HideOtherSkillFx(),
           GameSettings::SetHideOtherSkillFx);
    Toggle(page, y, "Pets", "Hide Summons / pets", GameSettings::HideSummons(), GameSettings::SetHideSummons);

    // Captures y by reference and so draws at the row reached by then, but does not move it; the
    // caller adds the header's height.
    const auto header = [&](std::string name, std::string text) {
        UiKit::Place(UiKit::Label(page, std::move(name), std::move(text), 11, UiKit::Gold, TextAnchor::MiddleLeft, true)
                         .Layout(),
                     TL, 20, y, 200, 18);
    };
    y += 8;
    header("Acc", "Account");
    y += 22;
    // Account buttons leave y alone, which lets several share a row; the row's height is added
    // once after them.
    AccountButton(page, "ChPass", "Change password", 20, y, 140, Account::Password);
    AccountButton(page, "ChPin", "Change PIN", 170, y, 120, Account::Pin);
    AccountButton(page, "ChMail", "Change email", 300, y, 120, Account::Email);
    y += 34;
    MenuParts::ActionButton(page, "TopUp", "Top-up code", 20, y, 140, 26, true, [this] { TopUpTapped(); });
    AccountButton(page, "Forgot", "Forgot password", 170, y, 140, Account::Forgot);
    MenuParts::ActionButton(page, "Deposit", "Deposit VumPoints", 320, y, 160, 26, true, [this] { DepositTapped(); });
    y += 34;
    header("Session", "Session");
    y += 22;
    // Lit only with a live session; a model that changes this flag redraws the open tab.
    MenuParts::ActionButton(page, "CharSel", "Character select", 20, y, 160, 28, _model.Live,
                            [this] { CharacterSelectTapped(); });
    MenuParts::ActionButton(page, "ExitGame", "Exit game", 190, y, 120, 28, true, [this] {
        // The flag is read at the tap, not at the build. With a session the signal lets its
        // handler deal with leaving; without one the engine quits directly, provided it exists.
        if (_model.Live)
            ExitTapped();
        else if (Engine::Exists())
            Engine::Current().Quit();
    });
    y += 36;
    header("Update", "App update");
    y += 22;
    const std::string version = BuildInfo::AppVersion();
    // Both texts lead to the same store page; the check changes only the wording.
    MenuParts::ActionButton(page, "AppUpdate",
                            _updateAvailable ? fmt::format("Update available (v{} · you v{})", _remoteVersion, version)
                                             : fmt::format("Open store (v{})", version),
                            20, y, 360, 28, true, [] { UrlOpener::Open(BuildInfo::StoreUrlForThisPlatform()); });
    // The check starts during the build, after the button's text has been chosen, so a newer
    // version shows up only with a later build.
    if (!_versionChecked)
        _menu.StartTask(CheckStoreVersion());
    y += 36;
    TextLabel& note = UiKit::Label(page, "Note",
                                   "OPTS on the HUD opens this screen. Character select returns to the character list; "
                                   "Exit closes the app. App update opens the App Store or Play Store listing.",
                                   8.5f, UiKit::TextDim);
    UiKit::Place(note.Layout(), TL, 20, y, 740, 36);
    // The final y becomes the height of the scrolled list, so this step makes room for the note. A
    // row added below must move y as well, or it could not be scrolled to.
    y += 36;
}

void SettingsScreen::Choice(RectTransform& page, float& y, const std::string& name, std::string label,
                            std::span<const std::string_view> options, int current, const std::function<void(int)>& set)
{
    RowLabel(page, name + "L", std::move(label), 20, y, 160);
    for (size_t i = 0; i < options.size(); ++i) {
        const int index = static_cast<int>(i);
        // The setter is captured by value because the reference passed in need not last beyond
        // this build, while the tap comes later. A current index outside the options lights no
        // button.
        OptionButton(page, name + std::to_string(i), std::string(options[i]), 190 + 88.f * index, y, 80, 26,
                     index == current, Then([set, index] { set(index); }));
    }
    y += 40;
}

void SettingsScreen::Toggle(RectTransform& page, float& y, const std::string& name, std::string label, bool on,
                            const std::function<void(bool)>& set)
{
    RowLabel(page, name + "L", std::move(label), 20, y, 320);
    // One button both shows the state and flips it: the tap writes the opposite of the value read
    // at build time, and the rebuild that follows gives the next tap the new one.
    OptionButton(page, name + "T", on ? "On" : "Off", 360, y, 80, 26, on, Then([set, on] { set(!on); }));
    y += 32;
}

void SettingsScreen::Volume(RectTransform& page, float& y, const std::string& name, std::string label, float value,
                            const std::function<void(float)>& set)
{
    // The steps start from the rounded level, not from the stored value: 0.35 shows as 4 blocks
    // and "40%", "+" then stores 0.5 and "-" stores 0.3.
    const int level = VolumeLevel(value);
    RowLabel(page, name + "L", std::move(label), 20, y, 160);
    // Unlit at level 0, as "+" is at level 10, to mark the ends of the range.
    MenuParts::ActionButton(page, name + "-", "-", 190, y, 32, 26, level > 0,
                            Then([set, level] { set(static_cast<float>(level - 1) / 10); }));
    for (int i = 0; i < 10; ++i) {
        ImageWidget& block = UiKit::Image(page, name + "B" + std::to_string(i), UiKit::Rounded(2),
                                          i < level ? UiKit::Gold : UiKit::SlotFill);
        // The tenth block ends at 230 + 9 * 18 + 14 = 406, just short of the "+" button at 412.
        UiKit::Place(block.Layout(), TL, 230 + 18.f * i, y + 6, 14, 14);
    }
    MenuParts::ActionButton(page, name + "+", "+", 412, y, 32, 26, level < 10,
                            Then([set, level] { set(static_cast<float>(level + 1) / 10); }));
    TextLabel& shown =
        UiKit::Label(page, name + "V", level == 0 ? "Off" : fmt::format("{}%", level * 10), 9, UiKit::TextDim);
    UiKit::Place(shown.Layout(), TL, 454, y, 60, 26);
    y += 40;
}

} // namespace qel
