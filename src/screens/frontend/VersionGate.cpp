/*
 * Compares the installed build with the published version list and, if a newer one exists, holds
 * the start on an update card. CheckAppVersionGate runs the loop: it shows the card, waits for a
 * button, then asks for permission, downloads or installs, and shows the card again with a note on
 * what went wrong. Its result tells the caller whether the start may go on. The card is built at
 * first use and reused; its buttons only pass true or false to the current choice handler.
 */
#include "screens/frontend/VersionGate.h"

#include "base/Math.h"
#include "base/Time.h"
#include "engine/Engine.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "platform/Http.h"
#include "screens/frontend/FrontEnd.h"
#include "screens/frontend/ScreenParts.h"
#include "view/kit/UiKit.h"

#include <chrono>
#include <cmath>
#include <memory>

namespace qel {
namespace {

bool AppHasFocus()
{
    // Without an engine the app counts as focused, so WaitForAppReturn still ends, after its grace
    // time.
    return !Engine::Exists() || Engine::Current().HasFocus();
}

/// 100-nanosecond units since the year 1, so that no cache answers the request.
int64_t UtcTicks()
{
    constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // One microsecond is ten units, so a second adds 10,000,000 to the count.
    return UnixEpochTicks + std::chrono::duration_cast<std::chrono::microseconds>(since).count() * 10;
}

} // namespace

std::string VersionGate::VersionGateText(int32_t local, const AppUpdater::Remote& remote, std::string_view note)
{
    // The same test as for hard in CheckAppVersionGate; change both together, or the text and the
    // QUIT button disagree. Build 10 with MinBuild 12 and Build 15 reads "no longer supported" and
    // names build 15.
    std::string text = remote.Hard() || local < remote.MinBuild
                           ? fmt::format("This version (build {}) is no longer supported. Update to build {} to keep "
                                         "playing.",
                                         local, remote.Build)
                           : fmt::format("A new version is available (build {}; you have {}).", remote.Build, local);
    if (!remote.Notes.empty())
        text += "\n" + remote.Notes;
    if (!note.empty())
        text += "\n" + std::string(note);
    return text;
}

void VersionGate::Build()
{
    using namespace ScreenParts;
    _root = &UiKit::Fill(UiKit::Rect("VersionGate", _frontEnd.Safe()));
    UiKit::Fill(UiKit::Image(*_root, "Dim", nullptr, {0, 0, 0, 0.72f}, true).Layout());
    RectTransform& card = UiKit::Panel(*_root, "Card", 12, Color{0.07f, 0.05f, 0.05f, 0.96f}, UiKit::Hex("A8544E"));
    // 479.5 and 219 are the middle of the 959 x 438 layout space.
    UiKit::PlaceCenter(card, C, 479.5f, 219, 400, 240);
    UiKit::Place(UiKit::Label(card, "Title", UiKit::Spaced("APP UPDATE", 1), 14, UiKit::Hex("F08A80"),
                              TextAnchor::MiddleCenter, true, UiKit::Serif())
                     .Layout(),
                 TL, 0, 18, 400, 22);
    _body = &UiKit::Label(card, "Body", "", 10, UiKit::TextDim, TextAnchor::MiddleCenter);
    _body->SetWrap(true);
    _body->SetRichText(false); // the version list's notes and the download's failures
    UiKit::Place(_body->Layout(), TL, 28, 48, 344, 130);
    _primary = &UiKit::GoldButton(card, "Primary", "UPDATE", 12, &_primaryText);
    UiKit::Place(*_primary->Object().Get<RectTransform>(), TL, 40, 188, 150, 34);
    _primary->Clicked.Connect(_frontEnd, [this] {
        // The handler is empty once the card has been hidden, and calling an empty std::function
        // would throw.
        if (_choice)
            _choice(true);
    });
    _secondary = &UiKit::MetalButton(card, "Secondary", "CONTINUE", 12, &_secondaryText);
    UiKit::Place(*_secondary->Object().Get<RectTransform>(), TL, 210, 188, 150, 34);
    _secondary->Clicked.Connect(_frontEnd, [this] {
        if (_choice)
            _choice(false);
    });
}

void VersionGate::ShowVersionGate(std::string body, std::string_view primary, std::string_view secondary,
                                  std::function<void(bool)> choice)
{
    // A null root means that nothing has been built yet; later calls only refresh the texts.
    if (!_root)
        Build();
    _body->SetText(std::move(body));
    _primaryText->SetText(UiKit::Spaced(primary, 1));
    _secondaryText->SetText(UiKit::Spaced(secondary, 1));
    // SetVersionGateBusy turns both buttons off during a download, so each new showing has to turn
    // them on again.
    _primary->SetInteractable(true);
    _secondary->SetInteractable(true);
    _choice = std::move(choice);
    _root->Object().SetActive(true);
    // Moved behind its siblings in order, so that it also covers screens added after the card was
    // built.
    _root->Object().SetAsLastSibling();
}

void VersionGate::SetVersionGateBusy(std::string text)
{
    if (_body)
        _body->SetText(std::move(text));
    if (_primary)
        _primary->SetInteractable(false);
    if (_secondary)
        _secondary->SetInteractable(false);
}

void VersionGate::HideVersionGate()
{
    // Forgetting the handler lets go of what it captured and makes a late click do nothing.
    _choice = nullptr;
    if (_root)
        _root->Object().SetActive(false);
}

bool VersionGate::IsShown() const
{
    return _root && _root->Object().IsActive();
}

Task<> VersionGate::WaitForAppReturn()
{
    const float start = Time::Real();
    bool lostFocus = false;
    for (;;) {
        // Ends in one of two ways: the focus was lost and came back, or it was never lost within
        // ReturnGrace, as when no other window opened. While the app is in the background the wait
        // goes on without limit.
        if (!AppHasFocus()) {
            lostFocus = true;
        } else if (lostFocus || Time::Real() - start >= ReturnGrace) {
            co_await NextFrame();
            co_return;
        }
        co_await NextFrame();
    }
}

Task<bool> VersionGate::CheckAppVersionGate()
{
    const FrontEndSettings& settings = _frontEnd.Settings();
    // True means that the start goes on, here because the check is switched off or has no address.
    if (!settings.VersionGate || settings.AppVersionUrl.empty())
        co_return true;
    AppUpdater::CleanOldDownloads();
    std::string text;
    {
        HttpResponse response = co_await Http::Fetch(
            {.Url = fmt::format("{}?t={}", settings.AppVersionUrl, UtcTicks()), .Timeout = ManifestTimeout});
        if (response.Succeeded())
            text = std::string(response.Text());
    }
    // A list that can't be fetched doesn't keep the player out.
    if (text.empty())
        co_return true;
    const AppUpdater::Remote remote = AppUpdater::Parse(text);
    const int32_t local = AppUpdater::LocalBuild();
    // An equal build is up to date. This comes before the hard test, so a forced update doesn't
    // stop someone who already has the newest build.
    if (!remote.Valid || local >= remote.Build)
        co_return true;
    const bool hard = remote.Hard() || local < remote.MinBuild;
    // Kept across rounds: once a package is there, the button reads INSTALL and the download is
    // skipped.
    std::optional<Path> apkPath;
    std::string note;
    for (;;) {
        // Each round gets its own answer. The handler shares ownership, so the value stays alive
        // as long as the card holds the handler.
        auto choice = std::make_shared<std::optional<bool>>();
        ShowVersionGate(VersionGateText(local, remote, note), apkPath ? "INSTALL" : "UPDATE", hard ? "QUIT" : "LATER",
                        [choice](bool primary) { *choice = primary; });
        co_await WaitUntil([choice] { return choice->has_value(); });
        // The wait ends only once a button has answered.
        if (!choice->value_or(false)) {
            HideVersionGate();
            // LATER lets the start go on with the old build. QUIT returns false, even where there
            // is no engine to stop.
            if (!hard)
                co_return true;
            if (Engine::Exists())
                Engine::Current().Quit();
            co_return false;
        }
        note.clear();
        // Asked before the download, so a missing permission shows up before any data is spent.
        // The next round asks again, whatever the player did in the settings.
        if (!AppUpdater::CanInstall()) {
            note = "Android needs permission to install updates. Turn on \"Allow from this source\" for QEL Tevaron, "
                   "then come back and tap UPDATE again.";
            AppUpdater::OpenInstallPermissionSettings();
            co_await WaitForAppReturn();
            continue;
        }
        if (!apkPath) {
            SetVersionGateBusy("Downloading update...");
            std::optional<std::string> failure;
            // The callbacks may refer to local variables because this coroutine stays suspended,
            // with its frame alive, until the download ends.
            co_await AppUpdater::Download(
                remote,
                [this](float fraction, const std::string& megabytes) {
                    // A fraction of 0.5 with "20 MB" reads "50%  (20 MB)"; at zero the percentage
                    // is left out and only the amount is shown.
                    SetVersionGateBusy(fraction > 0 ? fmt::format("Downloading update...  {}%  ({})",
                                                                  RoundToInt(fraction * 100), megabytes)
                                                    : "Downloading update...  " + megabytes);
                },
                [&apkPath, &failure](std::optional<Path> package, std::optional<std::string> error) {
                    apkPath = std::move(package);
                    failure = std::move(error);
                });
            // The missing path marks the failure; the error text is optional and only fills in the
            // note.
            if (!apkPath) {
                note = "Download failed: " + failure.value_or("") + " Check your connection and tap UPDATE to retry.";
                continue;
            }
        }
        std::optional<std::string> error;
        // Success means that the installer was opened, not that the update is in place, so the
        // loop carries on.
        if (AppUpdater::Install(*apkPath, error)) {
            // The card comes back with INSTALL, for when the player cancelled the installer.
            co_await WaitForAppReturn();
        } else {
            note = "Could not start the installer: " + error.value_or("");
            // A package that couldn't be opened is forgotten: the button reads UPDATE again and
            // the next tap downloads anew.
            apkPath.reset();
        }
    }
}

} // namespace qel
