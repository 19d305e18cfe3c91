#include "delivery/AssetDownloader.h"

#include "base/Log.h"
#include "base/Math.h"
#include "base/NumberFormat.h"
#include "base/ScopeExit.h"
#include "delivery/DeliveryConfig.h"
#include "delivery/ExceptionText.h"
#include "delivery/PackInstaller.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Workers.h"

#include <fmt/ranges.h>
#include <vector>

namespace qel {
namespace {

constexpr double BytesPerMegabyte = 1 << 20;
/// The share of the bar that fetching the file list fills; the downloads fill the rest.
constexpr float ListShare = 0.12f;
/// A fetch counts its transfer as this share of its file; the rest is inflating and checking.
constexpr float TransferShare = 0.9f;
constexpr uint64_t MinimumDownloadBytes = 3;

/// Cuts off a download that has passed what its file may take.
struct Oversized : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr std::string_view Checking = "Checking for game data...";
constexpr std::string_view Unreachable = "Couldn't reach the download server";
constexpr std::string_view CheckNetwork = " Check Wi\u2011Fi / mobile data and tap Retry.";
constexpr std::string_view FreeStorage = " Free some storage if the phone is full, then tap Retry.";

std::string Megabytes(double bytes, int decimals)
{
    return FormatFixed(bytes / BytesPerMegabyte, decimals);
}

/// What a run has to fetch, worked out away from the frame: a list of tens of thousands of files takes a while.
struct Plan {
    /// The list as it came, to be kept once the install is complete.
    std::string Text;
    bool IsFileList = true;
    std::vector<PackEntry> Todo;
    int64_t Total = 0;
    std::vector<std::string> Refused;
};

Plan MakePlan(std::string text, const Path& root)
{
    const PackManifest manifest = PackManifest::Parse(text);
    Plan plan{.Text = std::move(text), .IsFileList = manifest.IsFileList(), .Refused = manifest.Refused};
    const Path recordFile = root / AssetDownloader::InstalledName;
    const auto installed =
        Files::IsFile(recordFile) ? PackManifest::ReadInstalled(Files::ReadText(recordFile)) : CaseBlindMap<uint32_t>();
    for (const PackEntry& entry : manifest.Entries) {
        const std::string path = PackManifest::Normalize(entry.Path);
        const auto recorded = installed.find(path);
        const bool upToDate = recorded != installed.end() && recorded->second == entry.Crc &&
                              Files::SizeOf(root / path) == static_cast<uint64_t>(entry.Size);
        if (!upToDate) {
            plan.Todo.push_back(entry);
            // Sizes are never negative here; a list of huge ones saturates rather than wraps.
            plan.Total = entry.Size > std::numeric_limits<int64_t>::max() - plan.Total
                             ? std::numeric_limits<int64_t>::max()
                             : plan.Total + entry.Size;
        }
    }
    return plan;
}

/// A list of many refused entries or a run of many failed files names this many, then counts the rest, so that
/// it cannot flood the log.
constexpr size_t Named = 20;

/// Names each entry that the list gave a path outside the install root, once.
void LogRefused(const std::vector<std::string>& paths)
{
    for (size_t i = 0; i < std::min(paths.size(), Named); ++i)
        Log::Warning(
            "[PACK] {}: skipped \"{}\": the path is empty, rooted, leaves the install folder or names its bookkeeping",
            AssetDownloader::ManifestName, paths[i]);
    if (paths.size() > Named)
        Log::Warning("[PACK] {}: skipped {} more such entries", AssetDownloader::ManifestName, paths.size() - Named);
}

/// Keeps the list as the mark of a complete install; writing it waits for the disk, so a worker does it.
/// It is bookkeeping: the files are in place whether or not it can be written, so a failure (a full disk) is
/// logged and the pack is used all the same.
Task<> StoreManifest(Path root, std::string text)
{
    const Path file = root / AssetDownloader::ManifestName;
    const std::optional<std::string> failure = co_await Workers::Run([file, text = std::move(text)] {
        try {
            Files::Replace(file, AsBytes(text));
            return std::optional<std::string>();
        } catch (const std::exception& error) {
            return std::optional<std::string>(error.what());
        }
    });
    if (failure)
        Log::Warning("[PACK] {} not saved: {}", file.string(), *failure);
}

} // namespace

std::string AssetDownloader::DefaultBaseUrl()
{
    return DeliveryConfig::Current().PatchServer + "/patch/mobile/";
}

Path AssetDownloader::InstallRoot()
{
    return Folders::Persistent() / "VEVOZI";
}

bool AssetDownloader::HasInstalledPack()
{
    const Path root = InstallRoot();
    return Files::IsFile(root / InstalledName) && Files::IsFile(root / ManifestName);
}

std::optional<uint64_t> AssetDownloader::FreeBytes(const Path& path)
{
    std::error_code error;
    Path folder = path;
    while (!folder.empty() && !std::filesystem::exists(folder, error) && folder.has_parent_path() &&
           folder.parent_path() != folder)
        folder = folder.parent_path();
    const std::filesystem::space_info space = std::filesystem::space(folder, error);
    if (error)
        return std::nullopt;
    return space.available;
}

int AssetDownloader::ParallelLimit()
{
    return Device::Network() == Reachability::MobileData ? 2 : 4;
}

void AssetDownloader::Report(float fraction, const std::string& text)
{
    _shownMax = std::max(_shownMax, Clamp01(fraction));
    Progress(_shownMax, text);
}

void AssetDownloader::FailToStore(const Path& folder, const std::exception& error)
{
    Log::Warning("[PACK] cannot make {}: {}", folder.string(), error.what());
    _error = fmt::format("Couldn't save the game data ({}).{}", error.what(), FreeStorage);
}

Task<> AssetDownloader::Run()
{
    _fetches.StopAll(); // Those of a run that was stopped half-way.
    const ScopeExit stopFetches([this] { _fetches.StopAll(); });
    _error.reset();
    _done = false;
    _lastFailedPath.reset();
    const Path root = InstallRoot();
    try {
        std::filesystem::create_directories(root);
    } catch (const std::exception& error) {
        FailToStore(root, error);
        co_return;
    }
    Files::Remove(root / PackManifest::ScratchFolder); // Downloads that a killed app left behind.
    Report(0, std::string(Checking));

    const HttpResponse response = co_await Http::Fetch(
        {.Url = BaseUrl + std::string(ManifestName), .Timeout = RequestTimeout}, [this](const HttpRequest& request) {
            const float received = request.Progress();
            Report(received * ListShare,
                   received == 0 ? std::string(Checking)
                                 : fmt::format("{}  {} MB", Checking, Megabytes(request.BytesReceived(), 1)));
        });
    std::optional<std::string> reason;
    Plan plan;
    if (!response.Succeeded()) {
        reason = response.Error;
    } else {
        plan = co_await Workers::Run(
            [text = std::string(response.Text()), root]() mutable { return MakePlan(std::move(text), root); });
        LogRefused(plan.Refused);
        if (!plan.IsFileList)
            reason = "the answer is no file list";
    }
    if (reason) {
        if (HasInstalledPack()) {
            _done = true;
            co_return;
        }
        _error = fmt::format("{}{}{}", Unreachable, reason->empty() ? "." : " (" + *reason + ").", CheckNetwork);
        co_return;
    }

    if (plan.Todo.empty()) {
        co_await StoreManifest(root, std::move(plan.Text));
        _done = true;
        co_return;
    }

    if (const auto free = FreeBytes(root);
        free && static_cast<uint64_t>(plan.Total) > (*free > FreeReserve ? *free - FreeReserve : 0)) {
        _error = fmt::format("The game data needs {} MB more than the phone has free.{}",
                             Megabytes(static_cast<double>(static_cast<uint64_t>(plan.Total) + FreeReserve - *free), 0),
                             FreeStorage);
        Log::Warning("[PACK] the list names {} bytes to fetch, {} are free", plan.Total, *free);
        co_return;
    }

    _todo = std::move(plan.Todo);
    std::ranges::stable_sort(_todo, std::ranges::greater(), &PackEntry::Size);
    _total = plan.Total;
    _doneBytes = 0;
    _running = 0;
    _failed = 0;
    _record.clear();
    _lastFailure.clear();
    _inflight.clear();
    float lastSave = Time::Real();
    const int parallel = ParallelLimit();

    for (size_t next = 0; next < _todo.size() || _running > 0;) {
        while (next < _todo.size()) {
            const bool solo = _todo[next].Size >= SoloThreshold;
            if (_running >= (solo ? 1 : parallel))
                break;
            ++_running;
            _fetches.Start(Fetch(next++, [this](size_t index, bool ok, std::optional<std::string> why) {
                Finish(index, ok, std::move(why));
            }));
            if (solo)
                break; // The large files go one at a time; the small ones join them from the next frame.
        }
        ReportDownloads();
        if (Time::Real() - lastSave > SaveInterval) {
            AppendInstalled();
            lastSave = Time::Real();
        }
        if (next < _todo.size() || _running > 0) {
            co_await NextFrame();
            _fetches.Step();
        }
    }

    if (static_cast<size_t>(_failed) > Named)
        Log::Warning("[PACK] fail {} more files", static_cast<size_t>(_failed) - Named);
    // Lines that cannot be written cost only a second download of those files next time.
    AppendInstalled();
    if (_failed == 0) {
        co_await StoreManifest(root, std::move(plan.Text));
        Report(1, "Game data ready");
        _done = true;
    } else {
        _lastFailedPath = _lastFailure;
        _error = fmt::format("{} file(s) failed to download{}{}", _failed,
                             _lastFailure.empty() ? "." : ": " + _lastFailure + ".", FreeStorage);
    }
}

void AssetDownloader::ReportDownloads()
{
    double inflightBytes = 0;
    for (const auto& [index, fraction] : _inflight)
        inflightBytes += fraction * static_cast<double>(_todo[index].Size);
    const double shown = std::min(inflightBytes + static_cast<double>(_doneBytes), static_cast<double>(_total));
    const std::string label =
        _inflight.empty() ? "" : "  " + PackManifest::Normalize(_todo[_inflight.begin()->first].Path);
    const float fraction =
        _total <= 0 ? 1 : static_cast<float>(shown / static_cast<double>(_total)) * (1 - ListShare) + ListShare;
    Report(fraction, fmt::format("Downloading{}  {} / {} MB", label, Megabytes(shown, 0), Megabytes(_total, 0)));
}

bool AssetDownloader::AppendInstalled()
{
    if (_record.empty())
        return true;
    const Path file = InstallRoot() / InstalledName;
    try {
        File record = File::Append(file);
        record.Write(AsBytes(_record));
        record.Close();
        _record.clear();
        return true;
    } catch (const std::exception& error) {
        Log::Warning("[PACK] {} not saved: {}", file.string(), error.what());
        return false;
    }
}

Task<> AssetDownloader::Fetch(size_t index, Finished done)
{
    const PackEntry entry = _todo[index];
    const Path root = InstallRoot();
    const Path folder = root / PackManifest::ScratchFolder;
    Path zlib;
    const ScopeExit tidy([&] {
        if (!zlib.empty())
            Files::Remove(zlib);
    });
    std::optional<std::string> why = "download";
    bool downloaded = false;
    try {
        std::filesystem::create_directories(folder);
        zlib = folder / (Device::RandomIdentifier() + ".zlib");
        const bool solo = entry.Size >= SoloThreshold;
        const uint64_t cap = MaxCompressedBytes(entry.Size);
        static constexpr std::string_view TooLong = "the download is larger than the file it holds";
        for (int attempt = 0; attempt < Attempts && !downloaded; ++attempt) {
            Files::Remove(zlib);
            const HttpResponse response = co_await Http::Fetch({.Url = BaseUrl + PackManifest::Normalize(entry.Zip),
                                                                .Timeout = solo ? SoloTimeout : RequestTimeout,
                                                                .SaveTo = zlib},
                                                               [this, index, cap](const HttpRequest& request) {
                                                                   if (request.BytesReceived() > cap)
                                                                       throw Oversized(std::string(TooLong));
                                                                   _inflight[index] =
                                                                       request.Progress() * TransferShare;
                                                               });
            _inflight.erase(index);
            const uint64_t length = Files::SizeOf(zlib).value_or(0);
            // The progress check runs once a frame, so a download that ends within one is measured here.
            if (response.Succeeded() && length > cap)
                throw Oversized(std::string(TooLong));
            downloaded = response.Succeeded() && length >= MinimumDownloadBytes;
            if (!downloaded)
                why = response.Succeeded() ? "Success" : response.Error;
        }
        if (downloaded)
            why = co_await Workers::Run([entry, zlib, root, quiet = !NamesFailures()] {
                auto failure = PackInstaller::Install(entry, zlib, root, quiet);
                Files::Remove(zlib); // Unlinking a large file can take a while.
                return failure;
            });
    } catch (const Oversized& error) {
        why = error.what(); // The request went with the exception, and its file with it.
    } catch (const std::exception& error) {
        why = DescribeException(error);
        if (NamesFailures())
            Log::Warning("[PACK] {}: {}", entry.Path, *why);
    }
    _inflight.erase(index);
    done(index, downloaded && !why, std::move(why));
}

void AssetDownloader::Finish(size_t index, bool ok, std::optional<std::string> why)
{
    --_running;
    const PackEntry& entry = _todo[index];
    if (ok) {
        _doneBytes += entry.Size;
        _record += PackManifest::InstalledLine(entry);
        return;
    }
    const bool named = NamesFailures();
    ++_failed;
    _lastFailure = why && !why->empty() ? fmt::format("{} ({})", entry.Path, *why) : entry.Path;
    if (named)
        Log::Warning("[PACK] fail {}", _lastFailure);
}

bool AssetDownloader::NamesFailures() const
{
    return static_cast<size_t>(_failed) < Named;
}

Task<> AssetDownloader::MergeBundledExtras()
{
    const Path root = InstallRoot();
    std::vector<std::string_view> absent;
    for (const std::string_view relative : BundledExtras) {
        const Path destination = root / relative;
        if (Files::SizeOf(destination).value_or(0) >= 1)
            continue;
        const Path source = Folders::Assets() / "VEVOZI" / relative;
        const auto bytes = co_await Workers::Run([source]() -> std::optional<Bytes> {
            try {
                return Files::Read(source);
            } catch (const std::exception&) {
                return std::nullopt; // Not every build ships every extra.
            }
        });
        if (!bytes || bytes->empty()) {
            absent.push_back(relative);
            continue;
        }
        try {
            Files::Replace(destination, *bytes);
        } catch (const std::exception& error) {
            Log::Warning("[PACK] extra {}: {}", relative, error.what());
        }
    }
    // Said once a start, so that missing premium effects and map pictures are never a silent mystery.
    if (!absent.empty())
        Log::Info("[PACK] {} of the {} extras are neither installed nor shipped with this build: {}", absent.size(),
                  BundledExtras.size(), fmt::join(absent, ", "));
}

} // namespace qel
