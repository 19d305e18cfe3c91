/*
 * Keeps handlers by message type and runs them on the messages that arrive. Topics register
 * through Own and Watch while the session is built; Feed then passes each message to Dispatch,
 * which runs the watchers before the owner. What a handler throws ends in Feed as a counted
 * refusal.
 */
#include "session/MessageTable.h"

#include "base/Log.h"

#include <stdexcept>

namespace qel {

void MessageTable::Own(int32_t type, Handler handler)
{
    Entry& entry = _entries[type];
    if (entry.Owner)
        throw std::logic_error(fmt::format("message {} has two owners", type));
    entry.Owner = std::move(handler);
}

void MessageTable::Watch(int32_t type, Handler handler)
{
    _entries[type].Watchers.push_back(std::move(handler));
}

bool MessageTable::Dispatch(ByteSpan message) const
{
    const auto found = _entries.find(PacketIO::ReadType(message));
    if (found == _entries.end())
        return false;
    const Entry& entry = found->second;
    for (const Handler& watcher : entry.Watchers)
        watcher(message);
    if (!entry.Owner)
        return false;
    entry.Owner(message);
    return true;
}

void MessageTable::Feed(ByteSpan message) const
{
    try {
        Dispatch(message);
    } catch (const std::exception& error) {
        // TypeOf checks the length first, so reporting a 5-byte message gives type -1 instead of
        // throwing again out of this catch.
        Refused(TypeOf(message), message.size(), error.what());
    }
}

void MessageTable::Refused(int32_t type, size_t length, std::string_view reason) const
{
    _refusals.Write(type, "[LIVE] message {} ({} bytes): {}", type, length, reason);
}

int32_t MessageTable::TypeOf(ByteSpan message)
{
    return message.size() >= 8 ? PacketIO::ReadType(message) : -1;
}

uint64_t MessageTable::RefusedCount(int32_t type) const
{
    return _refusals.Seen(type);
}

bool MessageTable::HasOwner(int32_t type) const
{
    const auto found = _entries.find(type);
    // An entry made by Watch alone has an empty Owner, so finding the type is not enough.
    return found != _entries.end() && found->second.Owner;
}

std::vector<int32_t> MessageTable::OwnedTypes() const
{
    std::vector<int32_t> types;
    for (const auto& [type, entry] : _entries)
        if (entry.Owner)
            types.push_back(type);
    return types;
}

} // namespace qel
