#pragma once

#include "base/RepeatedLines.h"
#include "net/PacketIO.h"
#include "session/Wire.h"

#include <concepts>
#include <fmt/format.h>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qel {

/// Which topic handles each message type. Every type has at most one owner, and any number of topics may watch
/// it; watchers hear a message before its owner. Topics register in their constructors, so a second owner is
/// found when the session is built, never in play.
///
/// A topic names the message struct it takes (`On<UpdateSpMsg>(this, &Vitals::OnUpdateSp)`); the table checks
/// the minimum size and decodes the whole struct before the handler runs, so a short or malformed message is
/// one logged line and changes nothing.
///
/// Refusals are counted per type: the first of a type is logged with its reason, later ones only as a count when
/// it reaches 10, 100, 1000 and so on ("[LIVE] 100 refusals of message 3166 so far"), and the rest when the
/// table goes. A server that repeats a bad message
/// fills no log.
class MessageTable {
public:
    MessageTable() = default;
    MessageTable(const MessageTable&) = delete;
    MessageTable& operator=(const MessageTable&) = delete;

    using Handler = std::function<void(ByteSpan message)>;

    /// Makes `topic` the owner of `M::Type`; the handler gets the decoded struct. Throws std::logic_error when the
    /// type already has an owner.
    template <IncomingMessage M, class Topic>
    void On(Topic* topic, void (Topic::*method)(const M&))
    {
        Own(M::Type, [this, topic, method](ByteSpan message) {
            if (const auto decoded = Decode<M>(message))
                (topic->*method)(*decoded);
        });
    }

    /// The same for a message whose reading needs something the session knows (a name to search for): `prepare`
    /// gives the struct to read into, with that already set.
    template <IncomingMessage M, class Topic, std::invocable Prepare>
    void On(Topic* topic, void (Topic::*method)(const M&), Prepare prepare)
    {
        Own(M::Type, [this, topic, method, prepare = std::move(prepare)](ByteSpan message) {
            if (const auto decoded = Decode<M>(message, Refusal::Logged, prepare()))
                (topic->*method)(*decoded);
        });
    }

    /// Lets `topic` read `M::Type` without claiming it. A message that `M` refuses passes the watcher by quietly;
    /// its owner says so.
    template <IncomingMessage M, class Topic>
    void Observe(Topic* topic, void (Topic::*method)(const M&))
    {
        Watch(M::Type, [this, topic, method](ByteSpan message) {
            if (const auto decoded = Decode<M>(message, Refusal::Quiet))
                (topic->*method)(*decoded);
        });
    }

    enum class Refusal { Logged, Quiet };

    /// The message as `M`, read into `decoded`, or none when it is shorter than `M::MinSize` or its fields do not
    /// fit; a logged refusal is one line, "[LIVE] message {type} ({length} bytes): {struct}: {reason}".
    template <IncomingMessage M>
    std::optional<M> Decode(ByteSpan message, Refusal refusal = Refusal::Logged, M decoded = {}) const
    {
        std::string reason;
        if (message.size() < M::MinSize) {
            reason = "shorter than its " + std::to_string(M::MinSize) + " bytes";
        } else {
            try {
                ByteReader reader(message);
                reader.Seek(8);
                decoded.Read(reader);
                return decoded;
            } catch (const InvalidData& error) {
                reason = error.what();
            }
        }
        if (refusal == Refusal::Logged)
            Refused(TypeOf(message), message.size(), fmt::format("{}: {}", WireName<M>(), reason));
        return std::nullopt;
    }

    /// The same for a message whose type a table row gives rather than `M::Type` (one struct read under several
    /// types): `handle` gets the decoded struct.
    template <IncomingMessage M, std::invocable<const M&> Handle>
    void On(int32_t type, Handle handle)
    {
        Own(type, [this, handle = std::move(handle)](ByteSpan message) {
            if (const auto decoded = Decode<M>(message))
                handle(*decoded);
        });
    }

    /// Runs the watchers and the owner of the message's type. Gives whether an owner took it; a type that nobody
    /// owns is dropped without a word. Throws what a handler threw, and InvalidData for fewer than 8 bytes.
    bool Dispatch(ByteSpan message) const;

    /// Dispatch inside the failure boundary: a handler that throws costs only its own message, logged with the
    /// type, the length and the reason. What the handler changed before it failed stays.
    void Feed(ByteSpan message) const;

    /// Logs that `message` was refused for `reason`, as "[LIVE] message {type} ({length} bytes): {reason}", under
    /// the count of its type. For a topic that refuses a message its struct took.
    void Refused(int32_t type, size_t length, std::string_view reason) const;
    /// How many messages of `type` were refused so far.
    uint64_t RefusedCount(int32_t type) const;

    bool HasOwner(int32_t type) const;
    /// Every type that has an owner, in no particular order.
    std::vector<int32_t> OwnedTypes() const;

private:
    /// Every handler the table keeps decodes its struct first: a handler of raw bytes cannot be registered.
    void Own(int32_t type, Handler handler);
    void Watch(int32_t type, Handler handler);

    /// The message's type, or -1 when it is too short to hold one.
    static int32_t TypeOf(ByteSpan message);

    struct Entry {
        Handler Owner;
        std::vector<Handler> Watchers;
    };

    std::unordered_map<int32_t, Entry> _entries;
    mutable RepeatedLines _refusals{LogLevel::Warning, "[LIVE]", "refusals of message"};
};

} // namespace qel
