#pragma once

#include "net/PacketIO.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qel {

/// Which topic handles each message type. Every type has at most one owner, and any number of topics may watch
/// it; watchers hear a message before its owner. Topics register in their constructors, so a second owner is
/// found when the session is built, never in play.
class MessageTable {
public:
    using Handler = std::function<void(ByteSpan message)>;

    /// Makes `topic` the owner of `type`. Throws std::logic_error when the type already has one.
    template <class Topic>
    void On(int32_t type, Topic* topic, void (Topic::*method)(ByteSpan))
    {
        Own(type, [topic, method](ByteSpan message) { (topic->*method)(message); });
    }
    void Own(int32_t type, Handler handler);

    /// Lets `topic` read `type` without claiming it.
    template <class Topic>
    void Observe(int32_t type, Topic* topic, void (Topic::*method)(ByteSpan))
    {
        Watch(type, [topic, method](ByteSpan message) { (topic->*method)(message); });
    }
    void Watch(int32_t type, Handler handler);

    /// Runs the watchers and the owner of the message's type. Gives whether an owner took it; a type that nobody
    /// owns is dropped without a word. Throws what a handler threw, and InvalidData for fewer than 8 bytes.
    bool Dispatch(ByteSpan message) const;

    /// Dispatch inside the failure boundary: a handler that throws costs only its own message, logged with the
    /// type, the length and the reason. What the handler changed before it failed stays.
    void Feed(ByteSpan message) const;

    bool HasOwner(int32_t type) const;
    /// Every type that has an owner, in no particular order.
    std::vector<int32_t> OwnedTypes() const;

private:
    struct Entry {
        Handler Owner;
        std::vector<Handler> Watchers;
    };

    std::unordered_map<int32_t, Entry> _entries;
};

} // namespace qel
