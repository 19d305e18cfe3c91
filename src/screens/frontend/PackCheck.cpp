/*
 * Gets the game data in place before sign-in opens. When neither the development folder nor the
 * data root exists on disk, it runs the downloader until the pack is complete and points the data
 * lookup at the install root. Indexes and tables read earlier are dropped after each merge of
 * bundled extras. Only then does it raise the front end's Ready flag, have the account flow probe
 * the servers and, if one is pending, start the auto-login.
 */
#include "screens/frontend/PackCheck.h"

#include "base/Log.h"
#include "base/Math.h"
#include "base/Text.h"
#include "data/AssetPaths.h"
#include "delivery/AssetDownloader.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/GameData.h"
#include "platform/Files.h"
#include "screens/frontend/AccountFlow.h"
#include "screens/frontend/FrontEnd.h"
#include "screens/frontend/LoadingScreen.h"
#include "screens/frontend/LoginScreen.h"

namespace qel {

std::string PackCheck::ProgressLine(float fraction, std::string_view text)
{
    // A fraction of 0.42 with the text "12 MB" gives "12 MB  -  42%"; with an empty text just
    // "42%" is left.
    const auto percent = RoundToInt(fraction * 100);
    return text.empty() ? fmt::format("{}%", percent) : fmt::format("{}  -  {}%", text, percent);
}

void PackCheck::ForgetData()
{
    AssetPaths::Reset();
    GameData::Reset();
}

Task<> PackCheck::EnsureGameData()
{
    FrontEnd& fe = _frontEnd;
    const Path dev = fe.Settings().DevDataFolder;
    const Path root = AssetPaths::DataRoot();
    // An empty path counts as no folder. One existing folder of the two is enough to skip the
    // download loop.
    const bool haveLocal = (!dev.empty() && Files::IsFolder(dev)) || (!root.empty() && Files::IsFolder(root));
    if (AssetDownloader::HasInstalledPack()) {
        co_await AssetDownloader::MergeBundledExtras();
        ForgetData();
    }
    if (!haveLocal) {
        LoadingScreen& loading = fe.Loading();
        fe.Show(*loading.Root);
        loading.PackRetry->Object().SetActive(false);
        AssetDownloader downloader;
        // Each report also clears the Sub line, so the failure text of an earlier try doesn't
        // stand beside new progress.
        downloader.Progress.Connect(fe, [&loading](float fraction, const std::string& text) {
            loading.Bar.Set(fraction);
            loading.Sub->SetText("");
            loading.Pct->SetText(ProgressLine(fraction, text));
        });
        int autoTries = 0;
        for (;;) {
            loading.PackRetry->Object().SetActive(false);
            // Cleared before each run, or a tap from an earlier round would end the wait below at
            // once.
            loading.PackRetryClicked = false;
            co_await downloader.Run();
            if (downloader.Done())
                break;
            loading.Sub->SetText(downloader.Error().value_or("Download failed."));
            // Three runs in a row can fail before the player is asked: the first one and
            // AutoRetries = 2 more, each of those after a five second wait.
            if (autoTries < AutoRetries) {
                ++autoTries;
                loading.Pct->SetText(fmt::format("RETRY IN 5s ({}/2)", autoTries));
                co_await WaitRealSeconds(RetryDelay);
                continue;
            }
            loading.Pct->SetText("TAP RETRY — NEED ~5 GB FREE");
            loading.PackRetry->Object().SetActive(true);
            co_await WaitUntil([&loading] { return loading.PackRetryClicked; });
            // The player's tap also grants a new set of automatic retries.
            autoTries = 0;
        }
        loading.PackRetry->Object().SetActive(false);
        AssetPaths::SetDataRoot(AssetDownloader::InstallRoot());
        co_await AssetDownloader::MergeBundledExtras();
        // What was read before the pack was complete is stale: the wizard's looks and texts, the icon sheets.
        ForgetData();
        fe.Show(*fe.Login().Root);
    }
    fe.Ready = true;
    Log::Info("[LOGIN] version and game data checked; sign-in is open");
    co_await fe.Accounts().CheckServers();
    if (!fe.AutoLoginPending)
        co_return;
    // Cleared before the waits, so the pending login is used up even when it is skipped for empty
    // credentials.
    fe.AutoLoginPending = false;
    LoginScreen& login = fe.Login();
    Log::Info("[LOGIN] auto-login pending → OnLogin user={}", login.User->Text());
    co_await NextFrame();
    co_await WaitSeconds(0.5f);
    // A password of blanks counts as one; the user name needs something other than blanks.
    if (IsBlank(login.User->Text()) || login.Pass->Text().empty()) {
        Log::Warning("[LOGIN] auto-login skipped — empty credentials");
        co_return;
    }
    fe.Accounts().OnLogin();
}

} // namespace qel
