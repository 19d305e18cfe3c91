/*
 * Turns the app-version list into an installable package: Parse reads this platform's entry into a
 * Remote, Download fetches its address into the update folder, and Install compares the result
 * with the running app before starting Android's installer. The stages share no object state. They
 * meet in the file path that DownloadedPath derives from the build number and that Download passes
 * to its callback. Java calls go through the local Android helper, whose exceptions are left for
 * the public methods to catch.
 */
#include "delivery/AppUpdater.h"

#include "base/Log.h"
#include "base/NumberFormat.h"
#include "base/Text.h"
#include "delivery/BuildInfo.h"
#include "delivery/ExceptionText.h"
#include "platform/Files.h"
#include "platform/Http.h"

namespace qel {
namespace {

constexpr double BytesPerMegabyte = 1 << 20;

// A type of its own lets Download catch just the abort raised by its progress check; other
// exceptions from the fetch are not mistaken for it.
struct Oversized : std::runtime_error {
    using std::runtime_error::runtime_error;
};
/// PackageManager.GET_SIGNING_CERTIFICATES and GET_SIGNATURES, for Android versions before and after 9.
constexpr int32_t SignatureFlags = 0x08000000 | 0x40;
/// Intent.FLAG_GRANT_READ_URI_PERMISSION.
constexpr int32_t GrantReadAccess = 1;

/// The calls that these steps make, each with its bridge at hand.
struct Android {
    AndroidBridge& Bridge = AndroidBridge::Current();

    template <class... Arguments>
    JavaValue Call(const JavaObject& target, std::string_view method, JavaType result, Arguments... arguments)
    {
        // The pack is taken by value and moved into a fixed array, so a caller's own variables,
        // such as ownName in Mismatch, stay usable after the call.
        const std::array<JavaValue, sizeof...(Arguments)> values{JavaValue(std::move(arguments))...};
        return Bridge.Call(target, method, result, values);
    }

    template <class... Arguments>
    JavaValue CallStatic(std::string_view type, std::string_view method, JavaType result, Arguments... arguments)
    {
        const std::array<JavaValue, sizeof...(Arguments)> values{JavaValue(std::move(arguments))...};
        return Bridge.CallStatic(type, method, result, values);
    }

    template <class... Arguments>
    JavaObject Construct(std::string_view type, Arguments... arguments)
    {
        const std::array<JavaValue, sizeof...(Arguments)> values{JavaValue(std::move(arguments))...};
        return Bridge.Construct(type, values);
    }

    // Anything that does not hold an object becomes an empty JavaObject, so callers test the
    // object instead of the variant.
    static JavaObject Object(const JavaValue& value)
    {
        const auto* object = std::get_if<JavaObject>(&value);
        return object ? *object : JavaObject();
    }

    std::string PackageName(const JavaObject& activity)
    {
        // std::get throws when the answer is not a string, so callers need a try block around
        // this, as Install and OpenInstallPermissionSettings have.
        return std::get<std::string>(Call(activity, "getPackageName", JavaType::String));
    }

    /// The signers of a package record: its signing info's on Android 9 and later, its signatures before.
    JavaObject Signers(const JavaObject& package)
    {
        const JavaObject info = Object(Bridge.Field(package, "signingInfo", JavaType::Object));
        if (info)
            return Object(Call(info, "getApkContentsSigners", JavaType::Object));
        return Object(Bridge.Field(package, "signatures", JavaType::Object));
    }

    /// Why the package at `apkPath` is not this app's, or none when it is.
    std::optional<std::string> Mismatch(const JavaObject& activity, const Path& apkPath)
    {
        const JavaObject manager = Object(Call(activity, "getPackageManager", JavaType::Object));
        const std::string ownName = PackageName(activity);
        const JavaObject own = Object(Call(manager, "getPackageInfo", JavaType::Object, ownName, SignatureFlags));
        const JavaObject archive =
            Object(Call(manager, "getPackageArchiveInfo", JavaType::Object, apkPath.string(), SignatureFlags));
        // Android answers null for a file it cannot parse as a package, which arrives here as an
        // empty object.
        if (!archive)
            return "the downloaded package cannot be read";
        const JavaValue name = Bridge.Field(archive, "packageName", JavaType::String);
        const auto* archiveName = std::get_if<std::string>(&name);
        if (!archiveName || *archiveName != ownName)
            return "the downloaded package is another app";
        const JavaObject ownSigners = Signers(own);
        const JavaObject archiveSigners = Signers(archive);
        const JavaValue same = CallStatic("java.util.Arrays", "equals", JavaType::Bool, ownSigners, archiveSigners);
        // Arrays.equals calls two nulls equal, so missing signers on both sides would pass as a
        // match without the two emptiness tests. The array comparison also depends on order and
        // length.
        if (!ownSigners || !archiveSigners || !std::get<bool>(same))
            return "the downloaded package is not signed like this app";
        return std::nullopt;
    }
};

} // namespace

bool AppUpdater::Remote::Hard() const
{
    return BuildInfo::IsHardEnforcement(Enforcement);
}

int32_t AppUpdater::LocalBuild()
{
    try {
        const Path resource = Folders::Assets() / "StoreBuild";
        return Files::IsFile(resource) ? ParseNumber<int32_t>(Files::ReadText(resource)).value_or(0) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

AppUpdater::Remote AppUpdater::Parse(std::optional<std::string_view> json)
{
    const auto object = BuildInfo::ExtractObject(json.value_or(""), BuildInfo::PlatformKeyForThisBuild());
    // Without an entry for this platform the default Remote goes back, with Valid false and Build
    // 0.
    if (!object)
        return {};
    Remote remote{
        .Build = BuildInfo::ExtractInt(*object, "build"),
        .MinBuild = BuildInfo::ExtractInt(*object, "minBuild"),
        .Size = BuildInfo::ExtractInt(*object, "size"),
        .Apk = BuildInfo::ExtractString(*object, "apk").value_or(""),
        .Notes = BuildInfo::ExtractString(*object, "notes").value_or(""),
    };
    // A missing or empty value keeps the default "soft" instead of overwriting it.
    if (const auto enforcement = BuildInfo::ExtractString(*object, "enforcement"); enforcement && !enforcement->empty())
        remote.Enforcement = *enforcement;
    remote.Valid = remote.Build > 0 && !remote.Apk.empty();
    return remote;
}

Path AppUpdater::UpdateDir()
{
    return Folders::Persistent() / "update";
}

Path AppUpdater::DownloadedPath(int32_t build)
{
    return UpdateDir() / fmt::format("QEL-Devuro-Tevaron-b{}.apk", build);
}

void AppUpdater::CleanOldDownloads()
{
    // A folder that does not exist is no error for remove_all. Since partial and finished packages
    // both live there, this must not run during a download or before a finished package has been
    // handed over.
    try {
        std::filesystem::remove_all(UpdateDir());
    } catch (const std::exception& error) {
        Log::Warning("[UPDATE] cleanup: {}", error.what());
    }
}

// The parameters are taken by value because the coroutine's frame must keep them alive while the
// fetch is suspended; the report lambda refers to that copy of the callback.
Task<> AppUpdater::Download(Remote remote, ProgressCallback progress, DoneCallback done, float stallTimeout)
{
    const Path final = DownloadedPath(remote.Build);
    // The suffix is appended to a copy without a separator, so build 42 ends in "b42.apk.part".
    // Staying in the same folder lets the later rename work without copying data.
    const Path part = Path(final) += ".part";
    try {
        std::filesystem::create_directories(UpdateDir());
        // Leftovers of an earlier attempt go first, so a file at the final path can only come from
        // this run. Removing an absent file is not an error.
        std::filesystem::remove(part);
        std::filesystem::remove(final);
    } catch (const std::exception& error) {
        done(std::nullopt, error.what());
        co_return;
    }

    const uint64_t promised = remote.Size > 0 ? static_cast<uint64_t>(remote.Size) : 0;
    // A little over the promised length still ends, to be told apart by its length below.
    const uint64_t cap = promised > 0 ? promised + promised / 64 + 1024 : MaxPackageBytes;
    const auto report = [&progress, promised, cap](const HttpRequest& request) {
        const uint64_t received = request.BytesReceived();
        // Throwing from the callback is what stops the transfer; the size test comes before the
        // progress report, so an oversized count is never shown.
        if (received > cap)
            throw Oversized(promised > 0 ? fmt::format("The download is larger than the {} bytes promised.", promised)
                                         : fmt::format("The download is larger than {} bytes.", cap));
        if (progress)
            progress(request.Progress(), FormatFixed(static_cast<double>(received) / BytesPerMegabyte, 1) + " MB");
    };
    HttpResponse response;
    std::optional<std::string> error;
    try {
        response = co_await Http::Fetch({.Url = remote.Apk, .StallTimeout = stallTimeout, .SaveTo = part}, report);
    } catch (const Oversized& oversized) {
        error = oversized.what(); // The request went with the exception, and its file with it.
    }
    // After an oversized abort the response is still the default one, so the error already set
    // must win over its state.
    if (!error && !response.Succeeded()) {
        error = response.Error;
    } else if (!error) {
        try {
            const uint64_t length = std::filesystem::file_size(part);
            // A size below 1 skips the comparison. Otherwise one byte too few or too many keeps
            // the file from getting its final name.
            if (remote.Size < 1 || static_cast<uint64_t>(remote.Size) == length)
                std::filesystem::rename(part, final);
            else
                error = fmt::format("Incomplete download ({} of {} bytes).", length, remote.Size);
        } catch (const std::exception& failure) {
            error = failure.what();
        }
    }
    // Both final callbacks run outside the try blocks, so an exception thrown by the callback
    // cannot be taken for a download failure and trigger a second call.
    if (!error) {
        done(final, std::nullopt);
        co_return;
    }
    Files::Remove(part);
    done(std::nullopt, std::move(error));
}

JavaObject AppUpdater::Activity()
{
    // Bridge exceptions pass through to the caller, so call this inside a try block.
    return Android::Object(AndroidBridge::Current().StaticField(PlayerClass, "currentActivity", JavaType::Object));
}

bool AppUpdater::CanInstall()
{
    try {
        Android android;
        const JavaObject manager = Android::Object(android.Call(Activity(), "getPackageManager", JavaType::Object));
        // A failed call and an answer that is not a bool both end in the catch below.
        return std::get<bool>(android.Call(manager, "canRequestPackageInstalls", JavaType::Bool));
    } catch (const std::exception& error) {
        Log::Warning("[UPDATE] canRequestPackageInstalls: {}", error.what());
        return true;
    }
}

void AppUpdater::OpenInstallPermissionSettings()
{
    try {
        Android android;
        const JavaObject activity = Activity();
        // The settings page takes the app as a "package:" address, for example
        // "package:org.example.app".
        const JavaValue address = android.CallStatic("android.net.Uri", "parse", JavaType::Object,
                                                     "package:" + android.PackageName(activity));
        const JavaObject intent =
            android.Construct("android.content.Intent", std::string("android.settings.MANAGE_UNKNOWN_APP_SOURCES"));
        android.Call(intent, "setData", JavaType::Object, Android::Object(address));
        android.Call(activity, "startActivity", JavaType::Void, intent);
    } catch (const std::exception& error) {
        Log::Warning("[UPDATE] settings: {}", error.what());
    }
}

bool AppUpdater::Install(const Path& apkPath, std::optional<std::string>& error)
{
    // Clears text from an earlier attempt, so success leaves no error behind.
    error.reset();
    try {
        Android android;
        const JavaObject activity = Activity();
        // Anyone who can change the list or the link could hand over a package; only this app's own may pass.
        if (auto mismatch = android.Mismatch(activity, apkPath)) {
            // The log line must precede the move below, which empties the text.
            Log::Warning("[UPDATE] install: refused {}: {}", apkPath.string(), *mismatch);
            Files::Remove(apkPath);
            error = std::move(mismatch);
            return false;
        }
        const JavaObject file = android.Construct("java.io.File", apkPath.string());
        // Android 7 and later refuse file addresses handed to other apps, so the provider supplies
        // a content address. Its authority must equal the one declared in the app's manifest, here
        // the package name plus ".updateprovider".
        const JavaValue address =
            android.CallStatic("androidx.core.content.FileProvider", "getUriForFile", JavaType::Object, activity,
                               android.PackageName(activity) + ".updateprovider", file);
        const JavaObject intent =
            android.Construct("android.content.Intent", std::string("android.intent.action.VIEW"));
        // Address and type are set in one call because Intent's separate setters each clear the
        // other's value.
        android.Call(intent, "setDataAndType", JavaType::Object, Android::Object(address),
                     std::string("application/vnd.android.package-archive"));
        // Without this grant the installer, a different app, could not read the content address.
        android.Call(intent, "addFlags", JavaType::Object, GrantReadAccess);
        android.Call(activity, "startActivity", JavaType::Void, intent);
        // True means the installer screen was requested; the user may still cancel, so it does not
        // prove that the package was installed.
        return true;
    } catch (const std::exception& failure) {
        error = failure.what();
        Log::Warning("[UPDATE] install: {}", DescribeException(failure));
        return false;
    }
}

} // namespace qel
