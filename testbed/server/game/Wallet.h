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
    /// The currency codes of the item shop's offers; the draws and deposits deal in premium points too.
    static constexpr int32_t VotePoints = 1;
    static constexpr int32_t PremiumPoints = 2;

    Wallet(uint32_t premium, uint32_t vote) : _premium(premium), _vote(vote) {}

    /// Takes `price` of the currency; false, with nothing taken, when the balance is short or the currency is
    /// none of the two.
    bool Take(int32_t currency, uint32_t price)
    {
        const std::lock_guard lock(_mutex);
        uint32_t* balance = Of(currency);
        if (!balance || *balance < price)
            return false;
        *balance -= price;
        return true;
    }
    /// Adds `amount` of the currency; nothing for a currency that is none of the two.
    void Add(int32_t currency, uint32_t amount)
    {
        const std::lock_guard lock(_mutex);
        if (uint32_t* balance = Of(currency))
            *balance += amount;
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
    uint32_t* Of(int32_t currency)
    {
        return currency == VotePoints ? &_vote : currency == PremiumPoints ? &_premium : nullptr;
    }

    mutable std::mutex _mutex;
    uint32_t _premium;
    uint32_t _vote;
};

} // namespace qel::testbed
