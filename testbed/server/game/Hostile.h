#pragma once

#include "base/Bytes.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <random>

namespace qel::testbed {

/// A server gone bad, for the client to survive: every message it is given comes back damaged in one way, chosen
/// by a generator seeded once, so that the same seed and the same traffic give the same damage. Most damage stays
/// inside the message (its size still holds): a float turned NaN, infinite or 1e30, a count or an id turned huge,
/// text cut short, run long with no end or filled with markup, the body cut off early or padded with junk. Now and
/// then the framing itself breaks: a size that lies, or one that no message may have. Thread-safe.
class Hostile {
public:
    explicit Hostile(uint64_t seed) : _random(seed) {}

    /// `bytes` is one or more whole messages, as a server sends them; each is damaged on its own.
    Bytes Damage(ByteSpan bytes);

    /// How many messages it has damaged, and how many of those had their framing broken.
    uint64_t Damaged() const;
    uint64_t Broken() const;

    /// One in this many messages has its framing broken; 0: never.
    uint32_t BreakEvery = 400;
    /// While false, messages pass as they are (a script lets a client sign in, then turns the damage on).
    std::atomic<bool> Active = true;

private:
    Bytes DamageOne(ByteSpan message);

    mutable std::mutex _mutex;
    std::mt19937_64 _random;
    uint64_t _damaged = 0;
    uint64_t _broken = 0;
};

} // namespace qel::testbed
