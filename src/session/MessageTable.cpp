#include "session/MessageTable.h"

#include "base/Log.h"

#include <stdexcept>

namespace qel {

namespace {

/// A count of refusals is logged when it reaches a power of ten.
bool IsPowerOfTen(uint64_t count)
{
    while (count % 10 == 0 && count > 1)
        count /= 10;
    return count == 1;
}

bool IsLoggedCount(uint64_t count)
{
    return count > 1 && IsPowerOfTen(count);
}

} // namespace

MessageTable::~MessageTable()
{
    for (const auto& [type, count] : _refusals)
        if (count > 1 && !IsLoggedCount(count))
            Log::Warning("[LIVE] {} refusals of message {} in all", count, type);
}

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
        Refused(TypeOf(message), message.size(), error.what());
    }
}

void MessageTable::Refused(int32_t type, size_t length, std::string_view reason) const
{
    const uint64_t count = ++_refusals[type];
    if (count == 1)
        Log::Warning("[LIVE] message {} ({} bytes): {}", type, length, reason);
    else if (IsLoggedCount(count))
        Log::Warning("[LIVE] {} refusals of message {} so far", count, type);
}

int32_t MessageTable::TypeOf(ByteSpan message)
{
    return message.size() >= 8 ? PacketIO::ReadType(message) : -1;
}

uint64_t MessageTable::RefusedCount(int32_t type) const
{
    const auto found = _refusals.find(type);
    return found == _refusals.end() ? 0 : found->second;
}

bool MessageTable::HasOwner(int32_t type) const
{
    const auto found = _entries.find(type);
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
