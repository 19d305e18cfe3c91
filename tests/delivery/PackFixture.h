#pragma once

#include "delivery/AssetDownloader.h"
#include "platform/Files.h"
#include "testbed/server/http/PatchServer.h"
#include "testbed/support/Await.h"
#include "testbed/support/TempFolder.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <zlib.h>

namespace qel::testing_pack {

inline Bytes Compress(std::string_view content)
{
    uLongf length = compressBound(static_cast<uLong>(content.size()));
    Bytes compressed(length);
    compress2(compressed.data(), &length, AsBytes(content).data(), static_cast<uLong>(content.size()), 6);
    compressed.resize(length);
    return compressed;
}

inline uint32_t Crc(std::string_view content)
{
    return static_cast<uint32_t>(crc32(0, AsBytes(content).data(), static_cast<uInt>(content.size())));
}

/// A patch server on loopback and a device on which the app has never run.
class PackTest : public ::testing::Test {
protected:
    struct File {
        std::string Path;
        std::string Content;
    };

    /// Writes each file's zlib copy and a file list naming them all, in the PC game's spelling.
    void Publish(const std::vector<File>& files, std::string_view extraLines = "")
    {
        std::string list = "# path\tzip\tsize\tcrc32\r\n";
        for (const File& file : files) {
            const std::string zip = "files/" + file.Path + ".zlib";
            _serverRoot.Write("patch/mobile/" + zip, Compress(file.Content));
            list += fmt::format("{}\t{}\t{}\t{}\r\n", ReplaceBackslashes(file.Path), zip, file.Content.size(),
                                Crc(file.Content));
        }
        list += extraLines;
        _serverRoot.Write("patch/mobile/mobile-files.log", list);
    }

    static std::string ReplaceBackslashes(std::string path)
    {
        std::ranges::replace(path, '/', '\\');
        return path;
    }

    /// Runs one update to its end and gives the fractions that it showed.
    std::vector<float> RunOnce(AssetDownloader& downloader)
    {
        std::vector<float> shown;
        downloader.Progress.Connect(_listener, [&](float fraction, const std::string&) { shown.push_back(fraction); });
        testbed::Await(downloader.Run());
        downloader.Progress.Disconnect(_listener);
        return shown;
    }

    AssetDownloader& Downloader()
    {
        if (!_downloader) {
            _downloader = std::make_unique<AssetDownloader>();
            _downloader->BaseUrl = _server.BaseUrl();
        }
        return *_downloader;
    }

    static std::string Installed(std::string_view path)
    {
        return Files::ReadText(AssetDownloader::InstallRoot() / path);
    }

    /// Downloads and staging files left anywhere in the install root: any file of the scratch folder, and the
    /// bookkeeping's staging files beside their stores.
    static std::vector<std::string> Leftovers()
    {
        std::vector<std::string> found;
        const Path root = AssetDownloader::InstallRoot();
        for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
            const std::string name = item.path().filename().string();
            const bool scratch = item.path().lexically_relative(root).begin()->string() == ".tmp";
            if (item.is_regular_file() &&
                (scratch || name.ends_with(".zlib") || name.find(".new.") != std::string::npos))
                found.push_back(name);
        }
        return found;
    }

    struct Listener : Tracked {};

    testbed::FreshDevice _device;
    testbed::TempFolder _serverRoot;
    testbed::PatchServer _server{_serverRoot.Path()};
    std::unique_ptr<AssetDownloader> _downloader;
    Listener _listener;
};

} // namespace qel::testing_pack
