#pragma once

#include "base/Signal.h"
#include "base/Task.h"
#include "screens/menu/MenuScreen.h"
#include "session/present/SettingsMenuView.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace qel {

class GameMenu;

/// The stored options on three pages: Video, Audio and Game. Every change goes through the settings'
/// setter, which saves and applies it, and the screen is rebuilt to show the new value; the current choice
/// of a row stands out. The account and session rows raise signals, which the menu's binding takes to the
/// session; the model says whether there is one.
class SettingsScreen : public MenuScreen, public SettingsMenuView {
public:
    enum class Page { Video, Audio, Game };
    /// The account changes typed as two parts, "a|b".
    enum class Account { Password, Pin, Email, Forgot };

    explicit SettingsScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    void Present(SettingsMenuModel model) override;
    Page Shown() const { return _page; }

    /// The volume as ten blocks, rounded half to even: 0.25 is 2, 0.35 is 4.
    static int VolumeLevel(float volume);
    /// A two-field answer "a|b", each part trimmed; none unless there are exactly two parts, so that a
    /// password holding "|" is never cut short.
    static std::optional<std::pair<std::string, std::string>> SplitPair(std::string_view answer);

    /// The points a deposit answer asks for: a whole number above 0 that fits 32 bits, spaces around it
    /// allowed; none for anything else (a sign, a fraction, letters).
    static std::optional<uint32_t> DepositAmount(std::string_view answer);

    bool UpdateAvailable() const { return _updateAvailable; }

    /// The player asks to change an account detail; the binding asks for both parts.
    Signal<Account> AccountTapped;
    Signal<> TopUpTapped;
    Signal<> DepositTapped;
    Signal<> CharacterSelectTapped;
    /// Leaving the world with a session; without one, Exit ends the app itself.
    Signal<> ExitTapped;

private:
    void BuildVideo(RectTransform& page, float& y);
    void BuildAudio(RectTransform& page, float& y);
    void BuildGame(RectTransform& page, float& y);

    void Choice(RectTransform& page, float& y, const std::string& name, std::string label,
                std::span<const std::string_view> options, int current, const std::function<void(int)>& set);
    void Toggle(RectTransform& page, float& y, const std::string& name, std::string label, bool on,
                const std::function<void(bool)>& set);
    void Volume(RectTransform& page, float& y, const std::string& name, std::string label, float value,
                const std::function<void(float)>& set);
    void AccountButton(RectTransform& page, std::string name, std::string text, float x, float y, float w,
                       Account change);
    Task<> CheckStoreVersion();
    /// Runs `change` and rebuilds the screen to show it.
    std::function<void()> Then(std::function<void()> change);

    GameMenu& _menu;
    SettingsMenuModel _model;
    Page _page = Page::Video;
    /// The published app version is asked for once per menu, the first time the Game page is built.
    bool _versionChecked = false;
    bool _updateAvailable = false;
    std::string _remoteVersion;
};

} // namespace qel
