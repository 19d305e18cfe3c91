#pragma once

#include "base/Task.h"
#include "platform/AndroidBridge.h"
#include "platform/Folders.h"

#include <functional>
#include <optional>
#include <string>

namespace qel {

/// Finds a newer app package in the app-version list, downloads it into the persistent folder and hands it
/// to Android's package installer. Android is reached through AndroidBridge::Current; its failures are logged
/// with "[UPDATE] " and answered as each method says.
class AppUpdater {
public:
    AppUpdater() = delete;

    /// This platform's entry of the app-version list.
    struct Remote {
        /// The newest package's store build; 0 when no update is offered.
        int32_t Build = 0;
        /// The oldest build still allowed to play.
        int32_t MinBuild = 0;
        /// The package's exact length in bytes; 0 or less is not checked.
        int64_t Size = 0;
        /// The package's address.
        std::string Apk;
        std::string Notes;
        std::string Enforcement = "soft";
        /// A build above 0 and an address.
        bool Valid = false;

        /// A mandatory update.
        bool Hard() const;
    };

    using ProgressCallback = std::function<void(float fraction, const std::string& megabytes)>;
    /// A path on success, else an error text for the player.
    using DoneCallback = std::function<void(std::optional<Path> package, std::optional<std::string> error)>;

    /// Seconds without a byte after which a package download fails; there is no time limit on the whole.
    static constexpr float StallTimeout = 30;
    /// The most a package of unknown size may take; one of a known size is cut off a little past that size, so
    /// that a server cannot fill the disk.
    static constexpr uint64_t MaxPackageBytes = uint64_t{1} << 30;
    /// The engine's Android activity class, whose static "currentActivity" is the running activity.
    static constexpr std::string_view PlayerClass = "org.qel.engine.PlayerActivity";

    /// The number in the shipped text resource "StoreBuild"; 0 when it is missing or no int32.
    static int32_t LocalBuild();
    static Remote Parse(std::optional<std::string_view> json);

    /// The persistent folder joined with "update".
    static Path UpdateDir();
    /// "QEL-Devuro-Tevaron-b" + build + ".apk" in UpdateDir.
    static Path DownloadedPath(int32_t build);
    /// Removes UpdateDir with everything in it.
    static void CleanOldDownloads();

    /// Downloads the package; calls `done` exactly once. Only http and https are followed. The download
    /// grows in a ".part" file that is renamed once its length is as promised.
    static Task<> Download(Remote remote, ProgressCallback progress, DoneCallback done,
                           float stallTimeout = StallTimeout);

    /// The running activity.
    static JavaObject Activity();
    /// Whether the app may ask to install packages; true when Android cannot say.
    static bool CanInstall();
    /// Opens the settings page where the user lets this app install others.
    static void OpenInstallPermissionSettings();
    /// Hands the package to the installer, once its package name and signing certificates are found to equal
    /// the running app's; a package that is not this app's is deleted. Sets `error` when it answers false.
    static bool Install(const Path& apkPath, std::optional<std::string>& error);
};

} // namespace qel
