#pragma once

#include "base/Handle.h"
#include "base/Signal.h"
#include "base/Task.h"
#include "base/TaskRunner.h"
#include "delivery/PackManifest.h"
#include "platform/Folders.h"

#include <array>
#include <map>
#include <optional>
#include <string>

namespace qel {

/// Brings the installed data pack up to date with the patch server: fetches the server's file list, compares
/// it with the record of what is installed, and downloads, checks and installs every missing or changed file.
/// A run ends with Done set, or with a user-facing Error. With a pack installed and the server out of reach
/// it ends as done, so that the game starts offline.
///
/// Transfers run in the HTTP client and inflating on workers; everything else runs in the frame, on the main
/// thread, in the task that Run gives; its fetches stop with it.
class AssetDownloader : public Tracked {
public:
    static constexpr std::string_view ManifestName = PackManifest::ListName;
    static constexpr std::string_view InstalledName = PackManifest::RecordName;
    /// At or above this, a file is fetched alone and may take SoloTimeout.
    static constexpr int64_t SoloThreshold = 20 << 20;
    /// Seconds for a whole request.
    static constexpr float RequestTimeout = 180;
    static constexpr float SoloTimeout = 600;
    static constexpr int Attempts = 3;
    /// The most a file of `size` bytes may take compressed: deflate's worst case with room to spare. A
    /// longer download is cut off, so that a server cannot fill the disk with one file.
    static constexpr uint64_t MaxCompressedBytes(int64_t size)
    {
        const auto plain = static_cast<uint64_t>(size > 0 ? size : 0);
        return plain + plain / 64 + 1024;
    }
    /// Room that a run leaves on the install volume: a list whose files need more than the free space less this
    /// is refused before anything is fetched, so that a server cannot fill the disk with many files either.
    static constexpr uint64_t FreeReserve = 64 << 20;
    /// Free bytes on the volume that holds `path` (or its nearest existing folder); none when it cannot be told.
    static std::optional<uint64_t> FreeBytes(const Path& path);
    /// Seconds between appends to the installed record while files arrive.
    static constexpr float SaveInterval = 5;
    /// Files that ship with the app and are copied into the install root, in this order.
    static constexpr std::array<std::string_view, 12> BundledExtras = {
        "Data/effect/premium_basic_catalyst.egp",
        "Data/effect/premium_advance_catalyst.egp",
        "Textures/cp_pb_ring.tga",
        "Textures/cp_pb_flr.tga",
        "Textures/cp_pb_spirit.tga",
        "Textures/cp_pb_swirl.tga",
        "Textures/cp_pa_ring.tga",
        "Textures/cp_pa_flr.tga",
        "Textures/cp_pa_spirit.tga",
        "Textures/cp_pa_swirl.tga",
        "Textures/Map/min_su_11_04.dds",
        "Textures/Map/min_su_11_04_redbull.dds",
    };

    /// The patch server of the deployment followed by "/patch/mobile/".
    static std::string DefaultBaseUrl();
    /// The persistent folder joined with "VEVOZI", laid out like the PC game's folder.
    static Path InstallRoot();
    /// Whether both the installed record and the copy of the last fully installed file list exist.
    static bool HasInstalledPack();
    /// 2 on a mobile carrier's data network, else 4.
    static int ParallelLimit();

    /// Copies the shipped extras that the install root lacks, or holds empty. A file that cannot be read or
    /// written is skipped.
    static Task<> MergeBundledExtras();

    /// Every request is this followed by a relative path, so it ends with "/".
    std::string BaseUrl = DefaultBaseUrl();

    /// One update run. It can run again after a failure, or after a run that was stopped. The task must not
    /// outlive this object.
    Task<> Run();

    bool Done() const { return _done; }
    /// None while running and after success.
    const std::optional<std::string>& Error() const { return _error; }
    /// The last failed file and its reason, after a run with failures.
    const std::optional<std::string>& LastFailedPath() const { return _lastFailedPath; }
    /// Files whose fetch has started and not yet ended.
    int Fetching() const { return _running; }

    /// A fraction 0 to 1 that never goes back, even between runs, and a text for the player.
    Signal<float, const std::string&> Progress;

private:
    using Finished = std::function<void(size_t index, bool ok, std::optional<std::string> why)>;

    void Report(float fraction, const std::string& text);
    Task<> Fetch(size_t index, Finished done);
    void Finish(size_t index, bool ok, std::optional<std::string> why);
    /// Whether the next failure of the run is still named in the log.
    bool NamesFailures() const;
    void ReportDownloads();
    /// Appends the waiting record lines. False, with the lines kept and a warning logged, when the record
    /// cannot be written: that is no failure of the run, since the files themselves are in place.
    bool AppendInstalled();
    /// The install root cannot be made: nothing can be installed.
    void FailToStore(const Path& folder, const std::exception& error);

    bool _done = false;
    std::optional<std::string> _error;
    std::optional<std::string> _lastFailedPath;
    float _shownMax = 0;

    // The state of the run in progress.
    std::vector<PackEntry> _todo;
    /// For each fetch in flight: its index in _todo and the share of its size counted as received.
    std::map<size_t, float> _inflight;
    int64_t _total = 0;
    int64_t _doneBytes = 0;
    int _running = 0;
    int _failed = 0;
    std::string _record;
    std::string _lastFailure;
    TaskRunner _fetches;
};

} // namespace qel
