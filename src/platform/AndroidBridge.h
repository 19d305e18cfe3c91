#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace qel {

/// A reference to an object on the Android side. The bridge releases the object when the last copy goes.
class JavaObject {
public:
    JavaObject() = default;
    /// `reference` is the bridge's own; its deleter releases the object.
    explicit JavaObject(std::shared_ptr<const void> reference) : _reference(std::move(reference)) {}

    explicit operator bool() const { return _reference != nullptr; }
    const void* Get() const { return _reference.get(); }

private:
    std::shared_ptr<const void> _reference;
};

/// A value passed to or returned from Android code; monostate is Java's void, or a null result.
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, std::string, JavaObject>;

enum class JavaType { Void, Bool, Int, Long, String, Object };

/// A call into Android code failed, or there is no Android runtime.
class AndroidBridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reaches the Android runtime's classes by name. Every call throws AndroidBridgeError when it fails; a Java
/// exception becomes one with its text. Main thread only.
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;

    /// The bridge of this platform: on Linux one that fails every call, saying that there is no Android.
    static AndroidBridge& Current();
    /// Puts another bridge in place; none restores the platform's.
    static void SetCurrent(std::unique_ptr<AndroidBridge> bridge);

    /// `new className(arguments...)`.
    virtual JavaObject Construct(std::string_view className, std::span<const JavaValue> arguments) = 0;
    virtual JavaValue Call(const JavaObject& target, std::string_view method, JavaType result,
                           std::span<const JavaValue> arguments) = 0;
    virtual JavaValue CallStatic(std::string_view className, std::string_view method, JavaType result,
                                 std::span<const JavaValue> arguments) = 0;
    virtual JavaValue StaticField(std::string_view className, std::string_view field, JavaType type) = 0;
    /// An instance field, for the records that Android exposes only as fields.
    virtual JavaValue Field(const JavaObject& target, std::string_view field, JavaType type) = 0;
};

} // namespace qel
