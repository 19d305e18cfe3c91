#pragma once

#include "model/PlayerState.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace qel {

/// One of the item shop's two point currencies, as an offer's currency code names it.
struct ShopCurrency {
    int32_t Code;
    /// The name the shop shows, e.g. "V-Points".
    std::string_view Name;
    /// The short form a purchase question uses, e.g. "VP".
    std::string_view Short;
    /// The balance that pays for an offer in this currency.
    int64_t PlayerState::*Balance;

    static constexpr int32_t VotePoints = 1;
    static constexpr int32_t PremiumPoints = 2;

    /// The currency of a code, or null for any other code: an offer priced in it is not for sale.
    static const ShopCurrency* Of(int32_t code);
};

inline constexpr std::array<ShopCurrency, 2> ShopCurrencies{{
    {ShopCurrency::VotePoints, "V-Points", "VP", &PlayerState::VotePoints},
    {ShopCurrency::PremiumPoints, "E-Points", "EP", &PlayerState::PremiumPoints},
}};

inline const ShopCurrency* ShopCurrency::Of(int32_t code)
{
    for (const ShopCurrency& currency : ShopCurrencies)
        if (currency.Code == code)
            return &currency;
    return nullptr;
}

} // namespace qel
