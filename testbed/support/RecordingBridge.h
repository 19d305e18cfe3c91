/*
 * Stands in for the Java side by making every object a mere name: a call, construction or field
 * read returns a new object named after what was asked, apart from a few answers that are fixed or
 * set in the log. Those names make the recorded calls readable and let "equals" compare objects.
 * The log is shared, so a test can set the answers and read the calls from outside the bridge.
 */
#pragma once

#include "platform/AndroidBridge.h"

#include <fmt/format.h>

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel::testbed {

/// Answers as a device whose running app is "org.qel.game", signed by "our key", would; records every call.
class RecordingBridge final : public AndroidBridge {
public:
    struct Log {
        std::vector<std::string> Calls;
        // Objects handed out and not yet released; back at 0 when the last reference to each is
        // gone.
        int Live = 0;
        std::string ArchiveName = "org.qel.game";
        // Any other value makes the archive's signers differ from those of the running app.
        std::string ArchiveSigner = "our key";
        bool MayInstall = false;
        /// Runs when an activity is started, as the platform would show its page over the app.
        std::function<void()> StartsActivity;
    };

    explicit RecordingBridge(std::shared_ptr<Log> log) : _log(std::move(log)) {}

    JavaObject Construct(std::string_view type, std::span<const JavaValue> arguments) override
    {
        Record(fmt::format("new {}", type), arguments);
        return Make(std::string(type));
    }

    // The requested Java type is ignored, so a method without an answer of its own returns an
    // object named after it.
    JavaValue Call(const JavaObject& target, std::string_view method, JavaType,
                   std::span<const JavaValue> arguments) override
    {
        Record(fmt::format("{}.{}", Name(target), method), arguments);
        if (method == "getPackageName")
            return std::string("org.qel.game");
        if (method == "canRequestPackageInstalls")
            return _log->MayInstall;
        if (method == "getPackageArchiveInfo")
            return Make("archive");
        // The call is already recorded when this runs, and an object named "startActivity" is
        // still returned afterwards.
        if (method == "startActivity" && _log->StartsActivity)
            _log->StartsActivity();
        // The archive is recognized by its chain of names: getPackageArchiveInfo gives "archive",
        // and its field signingInfo gives "archive.signingInfo". Every other target has the
        // running app's signers, "signers our key".
        if (method == "getApkContentsSigners")
            return Make(Name(target) == "archive.signingInfo" ? "signers " + _log->ArchiveSigner : "signers our key");
        return Make(std::string(method));
    }

    JavaValue CallStatic(std::string_view type, std::string_view method, JavaType,
                         std::span<const JavaValue> arguments) override
    {
        Record(fmt::format("{}.{}", type, method), arguments);
        // Equality is that of names, so the signers of archive and app are equal while
        // ArchiveSigner is "our key". Both arguments must be objects, or std::get throws.
        if (method == "equals")
            return Name(std::get<JavaObject>(arguments[0])) == Name(std::get<JavaObject>(arguments[1]));
        return Make(fmt::format("{}.{}", type, method));
    }

    JavaValue StaticField(std::string_view type, std::string_view field, JavaType) override
    {
        Record(fmt::format("{}.{}", type, field), {});
        return Make("activity");
    }

    // Unlike the other requests, reading an object's field leaves no entry in Calls.
    JavaValue Field(const JavaObject& target, std::string_view field, JavaType) override
    {
        if (field == "packageName")
            return Name(target) == "archive" ? _log->ArchiveName : "org.qel.game";
        return Make(Name(target) + "." + std::string(field));
    }

private:
    JavaObject Make(std::string name)
    {
        ++_log->Live;
        // The deleter holds the log itself, not the bridge, so an object that outlives the bridge
        // can still count itself out.
        return JavaObject(std::shared_ptr<const std::string>(new std::string(std::move(name)),
                                                             [log = _log](const std::string* object) {
                                                                 --log->Live;
                                                                 delete object;
                                                             }));
    }

    static std::string Name(const JavaObject& object)
    {
        // The cast relies on the object having come from Make, which stores a std::string; an
        // empty object reads as "null".
        return object ? *static_cast<const std::string*>(object.Get()) : "null";
    }

    // Appends each argument after a space: "a.b" with an object named "intent" and the number 5 is
    // stored as "a.b intent 5".
    void Record(std::string call, std::span<const JavaValue> arguments)
    {
        for (const JavaValue& argument : arguments) {
            call += " " + std::visit(
                              [](const auto& value) -> std::string {
                                  using Type = std::decay_t<decltype(value)>;
                                  if constexpr (std::same_as<Type, JavaObject>)
                                      return Name(value);
                                  else if constexpr (std::same_as<Type, std::monostate>)
                                      return "void";
                                  else
                                      return fmt::format("{}", value);
                              },
                              argument);
        }
        _log->Calls.push_back(std::move(call));
    }

    std::shared_ptr<Log> _log;
};

} // namespace qel::testbed
