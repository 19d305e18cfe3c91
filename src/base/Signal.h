#pragma once

#include "base/Handle.h"
#include "base/Log.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace qel {

/// An event with any number of subscribers, called in the order in which they connected.
///
/// A subscriber may connect, disconnect, raise the signal again or destroy it. One that connects during a call
/// hears the next one. An exception in a subscriber is logged and does not stop the others.
template <class... Args>
class Signal {
public:
    using Callback = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() { DisconnectAll(); }

    /// Listens until `subscriber` dies.
    void Connect(const Tracked& subscriber, Callback callback) { Add(std::move(callback), subscriber.Life()); }

    template <std::derived_from<Tracked> Subscriber, class Method>
        requires std::is_member_function_pointer_v<Method>
    void Connect(Subscriber* subscriber, Method method)
    {
        Connect(*subscriber, std::bind_front(method, subscriber));
    }

    /// Listens for the signal's whole life: for a callback that holds only values, handles and the signal's owner.
    void Connect(Callback callback) { Add(std::move(callback), std::nullopt); }

    void Disconnect(const Tracked& subscriber)
    {
        const auto life = subscriber.Life().lock();
        Cut([&](const Slot& slot) { return slot.Life && slot.Life->lock() == life; });
    }

    void DisconnectAll()
    {
        Cut([](const Slot&) { return true; });
    }

    bool HasSubscribers() const
    {
        return _slots && std::ranges::any_of(*_slots, [](const auto& slot) { return slot->IsLive(); });
    }

    void operator()(Args... args) const
    {
        const std::shared_ptr<const Slots> slots = _slots; // A subscriber may destroy this signal.
        if (!slots)
            return;
        for (const auto& slot : *slots) {
            if (slot->IsLive())
                Guarded("subscriber", [&] { slot->Call(args...); });
        }
    }

private:
    struct Slot {
        Callback Call;
        std::optional<std::weak_ptr<const void>> Life;
        bool Connected = true;

        bool IsLive() const { return Connected && !(Life && Life->expired()); }
    };
    using Slots = std::vector<std::shared_ptr<Slot>>;

    // The list is replaced, never changed, so a running call keeps the one that it began with.
    void Add(Callback callback, std::optional<std::weak_ptr<const void>> life)
    {
        if (!callback)
            return;
        auto slots = _slots ? std::make_shared<Slots>(*_slots) : std::make_shared<Slots>();
        std::erase_if(*slots, [](const auto& slot) { return !slot->IsLive(); });
        slots->push_back(std::make_shared<Slot>(Slot{std::move(callback), std::move(life)}));
        _slots = std::move(slots);
    }

    void Cut(auto matches)
    {
        if (!_slots)
            return;
        for (const auto& slot : *_slots)
            slot->Connected = slot->Connected && !matches(*slot);
    }

    std::shared_ptr<const Slots> _slots;
};

} // namespace qel
