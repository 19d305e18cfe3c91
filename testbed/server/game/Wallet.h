#pragma once

#include <cstdint>
#include <mutex>
#include <tuple>
#include <utility>

namespace qel::testbed {

/// The joined character's point balances, shared by the desks that take them and the one that tells them; any
/// server's thread may use it.
class Wallet {
public:
    /// What the item shop and the draws call their currencies: vote points (2) and premium points (any other).
    static constexpr int32_t VotePoints = 2;

    Wallet(uint32_t premium, uint32_t vote) : _premium(premium), _vote(vote) {}

    /// Takes `price` of the currency; false, with nothing taken, when the balance is short.
    bool Take(int32_t currency, uint32_t price)
    {
        const std::lock_guard lock(_mutex);
        uint32_t& balance = currency == VotePoints ? _vote : _premium;
        if (balance < price)
            return false;
        balance -= price;
        return true;
    }
    /// Adds `amount` of the currency.
    void Add(int32_t currency, uint32_t amount)
    {
        const std::lock_guard lock(_mutex);
        (currency == VotePoints ? _vote : _premium) += amount;
    }
    /// Premium points, then vote points.
    std::pair<uint32_t, uint32_t> Balance() const
    {
        const std::lock_guard lock(_mutex);
        return {_premium, _vote};
    }

    /// Puts back balances kept from an earlier run.
    void Resume(std::pair<uint32_t, uint32_t> balance)
    {
        const std::lock_guard lock(_mutex);
        std::tie(_premium, _vote) = balance;
    }

private:
    mutable std::mutex _mutex;
    uint32_t _premium;
    uint32_t _vote;
};

} // namespace qel::testbed
