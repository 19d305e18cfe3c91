/*
 * Routes calls meant for Android to one process-wide bridge, which at first refuses every call by
 * throwing AndroidBridgeError. SetCurrent swaps that bridge, and Current hands out a reference to
 * whichever is in place.
 */
#include "platform/AndroidBridge.h"

#include <fmt/format.h>

namespace qel {
namespace {

/// This platform has no Android runtime; saying so is every call's answer.
class AbsentAndroid final : public AndroidBridge {
public:
    JavaObject Construct(std::string_view className, std::span<const JavaValue>) override
    {
        Fail(fmt::format("new {}", className));
    }

    JavaValue Call(const JavaObject&, std::string_view method, JavaType, std::span<const JavaValue>) override
    {
        Fail(method);
    }

    JavaValue CallStatic(std::string_view className, std::string_view method, JavaType,
                         std::span<const JavaValue>) override
    {
        Fail(fmt::format("{}.{}", className, method));
    }

    JavaValue StaticField(std::string_view className, std::string_view field, JavaType) override
    {
        Fail(fmt::format("{}.{}", className, field));
    }

    JavaValue Field(const JavaObject&, std::string_view field, JavaType) override { Fail(field); }

private:
    [[noreturn]] static void Fail(std::string_view what)
    {
        throw AndroidBridgeError(fmt::format("{}: this platform has no Android runtime", what));
    }
};

std::unique_ptr<AndroidBridge>& Chosen()
{
    // Made at the first call, so code that runs before main in another source can use it already.
    static std::unique_ptr<AndroidBridge> chosen = std::make_unique<AbsentAndroid>();
    return chosen;
}

} // namespace

AndroidBridge& AndroidBridge::Current()
{
    return *Chosen();
}

void AndroidBridge::SetCurrent(std::unique_ptr<AndroidBridge> bridge)
{
    // The assignment destroys the old bridge at once, so a reference taken earlier from Current
    // must not be used after this.
    Chosen() = bridge ? std::move(bridge) : std::make_unique<AbsentAndroid>();
}

} // namespace qel
