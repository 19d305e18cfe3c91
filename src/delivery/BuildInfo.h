#pragma once

#include "base/Task.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

/// The build's version facts, the reading of the app-version list and the comparison of dotted versions.
///
/// The list is JSON with one object per platform key; its fields are found by a forgiving text search, not a
/// parse: a key is its first quoted occurrence anywhere, in any letter case, and malformed text gives null or
/// 0, never an exception.
class BuildInfo {
public:
    BuildInfo() = delete;

    /// One platform's entry of the app-version list.
    struct RemotePlatformVersion {
        /// Normalised "a.b.c", or empty.
        std::string Current;
        std::string Last;
        /// "hard" or "soft".
        std::string Enforcement = "soft";
        /// Whether Current is there.
        bool Valid = false;
    };

    /// Seconds that a fetch of the app-version list may take.
    static constexpr float ManifestTimeout = 8;

    /// The patch server followed by "/patch/mobile/app-version.json".
    static std::string VersionApiUrl();
    /// The store pages of the deployment; empty when it names none.
    static std::string AndroidStoreUrl();
    static std::string IosStoreUrl();
    static std::string StoreUrlForThisPlatform() { return AndroidStoreUrl(); }
    static std::string_view PlatformKeyForThisBuild() { return "android"; }
    /// The app's version name, "0.0.0" when the build has none.
    static std::string AppVersion();

    /// The app-version list, or empty when it cannot be had in ManifestTimeout. With `bypassCaches` the
    /// address ends in "?t=" and the UTC time in 100-nanosecond ticks since the year 1, so that no cache answers.
    static Task<std::string> FetchVersionManifest(bool bypassCaches);

    static RemotePlatformVersion ParsePlatform(std::string_view json, std::string_view platformKey);

    /// From the first "{" after the key to the "}" that balances it; braces inside strings count too.
    static std::optional<std::string> ExtractObject(std::string_view json, std::string_view key);
    /// The quoted text after the key's colon, up to the next quote; escapes are not read.
    static std::optional<std::string> ExtractString(std::string_view json, std::string_view key);
    /// The run of digits and minus signs after the key's colon; 0 when absent or not an int32.
    static int32_t ExtractInt(std::string_view json, std::string_view key);

    /// "a.b.c" from two or three whole numbers, with an optional leading "v"; none otherwise.
    static std::optional<std::string> NormalizeSemver(std::string_view text);
    /// The first three numbers between dots; a missing or bad one is 0.
    static std::array<int32_t, 3> ParseParts(std::string_view text);
    /// Negative, 0 or positive; a version that does not normalise counts as "0.0.0".
    static int32_t CompareSemver(std::string_view a, std::string_view b);
    /// Whether the remote version is given and the local one is older.
    static bool IsOutdated(std::string_view localVersion, std::string_view remoteCurrent);
    /// "hard" in any letter case.
    static bool IsHardEnforcement(std::string_view enforcement);
};

} // namespace qel
