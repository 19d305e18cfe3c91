/*
 * Fetches the app-version list as text, cuts one platform's entry out of it and compares dotted
 * versions by number. Data runs from FetchVersionManifest through ParsePlatform, which uses
 * ExtractObject, ExtractString and NormalizeSemver, to IsOutdated. A failed fetch, a missing key
 * or a malformed version becomes an empty string or a default on the way, so it ends as "not
 * outdated". The code keeps no state of its own; server and store addresses are read from
 * DeliveryConfig at each call.
 */
#include "delivery/BuildInfo.h"

#include "base/Text.h"
#include "delivery/DeliveryConfig.h"
#include "platform/Http.h"

#include <chrono>

#ifndef QEL_APP_VERSION
#define QEL_APP_VERSION ""
#endif

namespace qel {
namespace {

/// 100-nanosecond ticks from the start of the year 1 to the start of 1970.
constexpr int64_t TicksAtUnixEpoch = 621355968000000000;

/// Where the value after the quoted key's colon starts, white space skipped; none without key or colon.
std::optional<size_t> ValueStart(std::string_view json, std::string_view key)
{
    // The quotes are part of the search, so "last" does not match inside a longer key such as
    // "lastSeen".
    const size_t found = FindIgnoreCase(json, fmt::format("\"{}\"", key));
    if (found == std::string_view::npos)
        return std::nullopt;
    // The 2 counts the key's quotes: for "current" the search for the colon starts 9 characters
    // after the match.
    const size_t colon = json.find(':', found + key.size() + 2);
    if (colon == std::string_view::npos)
        return std::nullopt;
    // When nothing but white space follows the colon, this holds npos rather than being empty, so
    // callers test for both before indexing.
    return json.find_first_not_of(WhiteSpace, colon + 1);
}

} // namespace

std::string BuildInfo::VersionApiUrl()
{
    return DeliveryConfig::Current().PatchServer + "/patch/mobile/app-version.json";
}

std::string BuildInfo::AndroidStoreUrl()
{
    return DeliveryConfig::Current().AndroidStoreUrl;
}

std::string BuildInfo::IosStoreUrl()
{
    return DeliveryConfig::Current().IosStoreUrl;
}

std::string BuildInfo::AppVersion()
{
    constexpr std::string_view Version = QEL_APP_VERSION;
    return Version.empty() ? "0.0.0" : std::string(Version);
}

Task<std::string> BuildInfo::FetchVersionManifest(bool bypassCaches)
{
    std::string url = VersionApiUrl();
    if (bypassCaches) {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        // One tick is 100 nanoseconds, so a second adds 10,000,000 to the count.
        const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
        url += fmt::format("?t={}", ticks + TicksAtUnixEpoch);
    }
    const HttpResponse response = co_await Http::Fetch({.Url = url, .Timeout = ManifestTimeout});
    co_return response.Succeeded() ? std::string(response.Text()) : std::string();
}

BuildInfo::RemotePlatformVersion BuildInfo::ParsePlatform(std::string_view json, std::string_view platformKey)
{
    RemotePlatformVersion version;
    if (json.empty() || platformKey.empty())
        return version;
    // The fields are looked up inside this object only; in the whole list, "current" would match
    // whichever platform comes first.
    const auto object = ExtractObject(json, platformKey);
    if (!object)
        return version;
    // "v1.4" is stored as "1.4.0"; text that does not normalise ends up empty, just like a missing
    // field.
    version.Current = NormalizeSemver(ExtractString(*object, "current").value_or("")).value_or("");
    version.Last = NormalizeSemver(ExtractString(*object, "last").value_or("")).value_or("");
    version.Enforcement = IsHardEnforcement(ExtractString(*object, "enforcement").value_or("")) ? "hard" : "soft";
    // A missing Last or enforcement leaves the entry valid.
    version.Valid = !version.Current.empty();
    return version;
}

std::optional<std::string> BuildInfo::ExtractObject(std::string_view json, std::string_view key)
{
    const size_t found = FindIgnoreCase(json, fmt::format("\"{}\"", key));
    if (found == std::string_view::npos)
        return std::nullopt;
    const size_t open = json.find('{', found);
    if (open == std::string_view::npos)
        return std::nullopt;
    int depth = 0;
    for (size_t i = open; i < json.size(); ++i) {
        // The scan starts on the opening brace, so the depth is 1 after the first step and 0 only
        // at its partner: {"x":{}} runs 1, 2, 1, 0.
        depth += json[i] == '{' ? 1 : json[i] == '}' ? -1 : 0;
        if (depth == 0)
            return std::string(json.substr(open, i - open + 1));
    }
    // The text ended before the braces balanced, as in a list that was cut short.
    return std::nullopt;
}

std::optional<std::string> BuildInfo::ExtractString(std::string_view json, std::string_view key)
{
    if (json.empty())
        return std::nullopt;
    const auto start = ValueStart(json, key);
    if (!start || *start == std::string_view::npos || json[*start] != '"')
        return std::nullopt;
    const std::string_view rest = json.substr(*start + 1);
    // Without a closing quote, find gives npos and the rest of the text is taken.
    return std::string(rest.substr(0, rest.find('"')));
}

int32_t BuildInfo::ExtractInt(std::string_view json, std::string_view key)
{
    if (json.empty())
        return 0;
    const auto start = ValueStart(json, key);
    if (!start || *start == std::string_view::npos)
        return 0;
    const std::string_view rest = json.substr(*start);
    // "12, " gives the run "12"; a quoted number gives an empty run.
    const std::string_view run = rest.substr(0, rest.find_first_not_of("0123456789-"));
    return ParseNumber<int32_t>(run).value_or(0);
}

std::optional<std::string> BuildInfo::NormalizeSemver(std::string_view text)
{
    text = Trim(text);
    if (text.starts_with('v') || text.starts_with('V'))
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    const auto parts = Split(text, ".");
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    // Starts at zero, so two parts suffice: "2.5" becomes "2.5.0".
    std::array<int32_t, 3> numbers{};
    for (size_t i = 0; i < parts.size(); ++i) {
        const auto number = ParseNumber<int32_t>(parts[i]);
        if (!number)
            return std::nullopt;
        numbers[i] = *number;
    }
    return fmt::format("{}.{}.{}", numbers[0], numbers[1], numbers[2]);
}

std::array<int32_t, 3> BuildInfo::ParseParts(std::string_view text)
{
    const auto parts = Split(text, ".");
    std::array<int32_t, 3> numbers{};
    for (size_t i = 0; i < numbers.size() && i < parts.size(); ++i)
        numbers[i] = ParseNumber<int32_t>(parts[i]).value_or(0);
    return numbers;
}

int32_t BuildInfo::CompareSemver(std::string_view a, std::string_view b)
{
    const auto left = ParseParts(NormalizeSemver(a).value_or("0.0.0"));
    const auto right = ParseParts(NormalizeSemver(b).value_or("0.0.0"));
    for (size_t i = 0; i < left.size(); ++i) {
        // The first differing part decides, as a number: 1.10.0 against 1.9.3 gives 10 - 9 = 1,
        // where comparing text would put 1.9.3 later.
        if (left[i] != right[i]) {
            // The difference of two int32 values may not fit in an int32; 64 bits and the clamp
            // preserve its sign.
            const int64_t difference = int64_t{left[i]} - right[i];
            return static_cast<int32_t>(std::clamp<int64_t>(difference, INT32_MIN, INT32_MAX));
        }
    }
    return 0;
}

bool BuildInfo::IsOutdated(std::string_view localVersion, std::string_view remoteCurrent)
{
    return !remoteCurrent.empty() && CompareSemver(localVersion, remoteCurrent) < 0;
}

bool BuildInfo::IsHardEnforcement(std::string_view enforcement)
{
    return EqualsIgnoreCase(enforcement, "hard");
}

} // namespace qel
