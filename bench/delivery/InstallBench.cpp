#include "bench/Budget.h"
#include "delivery/AssetDownloader.h"
#include "platform/Files.h"
#include "testbed/server/http/PatchServer.h"
#include "testbed/support/TempFolder.h"

#include <fstream>
#include <random>
#include <thread>
#include <zlib.h>

namespace qel {
namespace {

constexpr double Megabyte = 1 << 20;

/// Bytes that deflate to about a third, like the PC data's meshes and tables.
Bytes MakeContent(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes content(size);
    for (size_t i = 0; i < size; ++i)
        content[i] = static_cast<uint8_t>(random() % 16 + (i / 64 % 4) * 16);
    return content;
}

Bytes Compress(ByteSpan content)
{
    uLongf length = compressBound(static_cast<uLong>(content.size()));
    Bytes compressed(length);
    compress2(compressed.data(), &length, content.data(), static_cast<uLong>(content.size()), 6);
    compressed.resize(length);
    return compressed;
}

/// Kilobytes of the process's resident set: now, and its peak since the last reset.
std::pair<long, long> ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    long now = 0, peak = 0;
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:"))
            now = std::stol(line.substr(6));
        else if (line.starts_with("VmHWM:"))
            peak = std::stol(line.substr(6));
    }
    return {now, peak};
}

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Published {
    std::vector<std::pair<std::string, uint64_t>> Files;
    double Megabytes = 0;
};

/// A pack of about 500 MB: many small files, some streamed ones and a few that are fetched alone.
Published Publish(const Path& serverRoot)
{
    Published pack;
    std::string list;
    const auto add = [&](int count, size_t size) {
        for (int i = 0; i < count; ++i) {
            const std::string path = fmt::format("Data/{}/f{}.bin", size, i);
            const Bytes content = MakeContent(size, static_cast<uint32_t>(pack.Files.size()));
            const Bytes compressed = Compress(content);
            Files::Write(serverRoot / "patch/mobile" / (path + ".zlib"), compressed);
            list += fmt::format("{}\t{}.zlib\t{}\t{}\n", path, path, size,
                                crc32(0, content.data(), static_cast<uInt>(content.size())));
            pack.Files.emplace_back(path, size);
            pack.Megabytes += static_cast<double>(size) / Megabyte;
        }
    };
    add(200, 1 << 20);
    add(20, 10 << 20);
    add(4, 25 << 20);
    Files::Write(serverRoot / "patch/mobile/mobile-files.log", AsBytes(list));
    return pack;
}

/// What zlib alone takes to inflate the compressed copies and write the files.
double BareZlibMilliseconds(const Path& serverRoot, const Published& pack, const Path& out)
{
    return bench::Milliseconds([&] {
        Bytes input(64 << 10), output(64 << 10);
        for (const auto& [path, size] : pack.Files) {
            File source = File::Open(serverRoot / "patch/mobile" / (path + ".zlib"));
            File target = File::Create(out / path);
            z_stream stream{};
            inflateInit(&stream);
            for (int result = Z_OK; result != Z_STREAM_END;) {
                stream.avail_in = static_cast<uInt>(source.Read(input));
                stream.next_in = input.data();
                if (stream.avail_in == 0)
                    break;
                do {
                    stream.avail_out = static_cast<uInt>(output.size());
                    stream.next_out = output.data();
                    result = inflate(&stream, Z_NO_FLUSH);
                    target.Write(ByteSpan(output).first(output.size() - stream.avail_out));
                } while (stream.avail_out == 0 && result != Z_STREAM_END);
            }
            inflateEnd(&stream);
            target.Close();
        }
    });
}

struct RunFigures {
    double Milliseconds = 0;
    /// The longest step of the frame, less the time the main thread waited for a CPU: what the install's own
    /// work on that thread, and what it waits on there (the disk, the HTTP thread), holds up a frame.
    double LongestStep = 0;
    /// The main thread's CPU time in that step.
    double LongestStepCpu = 0;
    /// The longest step in wall time, with the machine's load in it.
    double LongestWall = 0;
    bool Done = false;
};

RunFigures RunToEnd(AssetDownloader& downloader)
{
    RunFigures figures;
    figures.Milliseconds = bench::Milliseconds([&] {
        Task<> run = downloader.Run();
        for (bool more = true; more;) {
            Time::BeginFrame();
            const double cpu = bench::ThreadMilliseconds();
            const double queued = bench::RunQueueMilliseconds();
            const double wall = bench::Milliseconds([&] { more = run.Step(); });
            figures.LongestWall = std::max(figures.LongestWall, wall);
            const double step = wall - (bench::RunQueueMilliseconds() - queued);
            if (step > figures.LongestStep) {
                figures.LongestStep = step;
                figures.LongestStepCpu = bench::ThreadMilliseconds() - cpu;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    figures.Done = downloader.Done();
    return figures;
}

/// Rounds of bare zlib and of the install, in turns, each onto an empty folder: the page cache and the disk's
/// write-back that one round leaves behind fall on the next round of either kind alike. The ratio is the median
/// of the rounds' ratios.
void InstallOverLoopback(benchmark::State& state)
{
    const testbed::TempFolder serverRoot;
    const testbed::TempFolder bare;
    const testbed::FreshDevice device;
    const Published pack = Publish(serverRoot.Path());
    const testbed::PatchServer server(serverRoot.Path());

    RunFigures figures;
    double longestStep = 0, longestStepCpu = 0, longestWall = 0;
    long extraKilobytes = 0;
    std::vector<double> ratios, installMs, bareMs;
    for (auto round : state) {
        Files::Remove(bare.Path() / "Data");
        Files::Remove(AssetDownloader::InstallRoot());
        const bool bareFirst = ratios.size() % 2 == 0;
        if (bareFirst)
            bareMs.push_back(BareZlibMilliseconds(serverRoot.Path(), pack, bare.Path()));
        AssetDownloader downloader;
        downloader.BaseUrl = server.BaseUrl();
        ResetPeak();
        const long before = ResidentKilobytes().first;
        figures = RunToEnd(downloader);
        extraKilobytes = std::max(extraKilobytes, ResidentKilobytes().second - before);
        longestWall = std::max(longestWall, figures.LongestWall);
        if (figures.LongestStep > longestStep) {
            longestStep = figures.LongestStep;
            longestStepCpu = figures.LongestStepCpu;
        }
        installMs.push_back(figures.Milliseconds);
        if (!bareFirst)
            bareMs.push_back(BareZlibMilliseconds(serverRoot.Path(), pack, bare.Path()));
        ratios.push_back(installMs.back() / bareMs.back());
        if (!figures.Done)
            break;
    }
    if (!figures.Done)
        state.SkipWithError("the install failed");
    bench::Measured(state, "install ms, median", bench::Median(installMs));
    bench::Measured(state, "bare zlib inflate and write ms, median", bench::Median(bareMs));
    bench::AtMost(state, "install time / bare zlib inflate and write", bench::Median(ratios), 1.3);
    bench::AtMost(state, "install extra memory MB", static_cast<double>(extraKilobytes) / 1024, 64);
    bench::AtMost(state, "install longest frame step ms", longestStep, 8);
    bench::Measured(state, "install: main-thread CPU ms in that step", longestStepCpu);
    bench::Measured(state, "install longest frame step ms, wall, with the load", longestWall);
    state.counters["pack MB"] = pack.Megabytes;
}
BENCHMARK(InstallOverLoopback)->Iterations(3)->Unit(benchmark::kSecond);

/// Files that are all installed: the run only compares the list with the record and the disk.
RunFigures ScanUpToDate(int count)
{
    const testbed::TempFolder serverRoot;
    const testbed::FreshDevice device;
    const Path root = AssetDownloader::InstallRoot();
    std::string list, record;
    for (int i = 0; i < count; ++i) {
        const std::string path = fmt::format("Data/d{}/file{}.dat", i % 100, i);
        const std::string content = fmt::format("file {}", i);
        Files::Write(root / path, AsBytes(content));
        const auto crc = crc32(0, AsBytes(content).data(), static_cast<uInt>(content.size()));
        list += fmt::format("{}\t{}.zlib\t{}\t{}\n", path, path, content.size(), crc);
        record += fmt::format("{}\t{}\n", path, crc);
    }
    Files::Write(serverRoot / "patch/mobile/mobile-files.log", AsBytes(list));
    Files::Write(root / "installed.log", AsBytes(record));
    const testbed::PatchServer server(serverRoot.Path());
    AssetDownloader downloader;
    downloader.BaseUrl = server.BaseUrl();
    return RunToEnd(downloader);
}

void ScanOfUpToDateFiles(benchmark::State& state)
{
    RunFigures half, full;
    for (auto round : state) {
        half = ScanUpToDate(25000);
        full = ScanUpToDate(50000);
    }
    if (!full.Done)
        state.SkipWithError("the scan failed");
    bench::AtMost(state, "scan of 50,000 files / twice 25,000 files", full.Milliseconds / (2 * half.Milliseconds),
                  1.25);
    bench::AtMost(state, "scan of 50,000 files ms", full.Milliseconds, 5000);
    bench::AtMost(state, "scan longest frame step ms", std::max(half.LongestStep, full.LongestStep), 8);
}
BENCHMARK(ScanOfUpToDateFiles)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace qel
