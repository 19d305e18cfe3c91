/*
 * Makes the lines and chip flags of the menu's frame from the player's state, plus the shop visit
 * and trade partner when a session is given. Follows decides from a frame's marks whether a new
 * model is due, Make builds it without touching the menu, and Present joins the two ends by
 * handing the result to the frame.
 */
#include "session/present/MenuFramePresenter.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "combat/Progression.h"
#include "model/ClassNames.h"
#include "model/PlayerState.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/items/SellQueue.h"
#include "session/items/Trade.h"

#include <fmt/format.h>

namespace qel {

namespace {

constexpr std::string_view Highlight = "#E8C26A";

// An index outside the name table gives an empty name, so the header then ends after the level
// instead of reading past the table.
std::string_view ClassOf(const PlayerState& state)
{
    const int32_t index = state.ClassIndex;
    return index >= 0 && index < static_cast<int32_t>(CharClassNames.size())
               ? CharClassNames[static_cast<size_t>(index)]
               : std::string_view{};
}

} // namespace

bool MenuFramePresenter::Follows(const ViewMarks& changed)
{
    // The header's gold follows the purse, its experience the HUD's bars.
    if (changed.Has(View::Bars) || changed.Has(View::Purse))
        return true;
    // This walks the enum from FirstMenu up to Count, so the menu views must stay together at its
    // end. One added there is followed without a change here, while one placed before FirstMenu is
    // not.
    for (auto view = static_cast<size_t>(View::FirstMenu); view < static_cast<size_t>(View::Count); ++view)
        if (changed.Has(static_cast<View>(view)))
            return true;
    return false;
}

MenuFrameModel MenuFramePresenter::Make(const PlayerState& state, const SessionContext* live)
{
    // Shop is left false here, since only a session can tell of a visit.
    MenuFrameModel model{
        .Trading = state.Trading,
        .MyShop = state.MyShopTitle.has_value(),
        .Gold = fmt::format("<color={}>{}</color>", Highlight, FormatGrouped(state.Money)),
        .SkillPoints = fmt::format("Skill Points <color={}>{}</color>", Highlight, FormatGrouped(state.SkillPoints)),
        .Character = fmt::format("{} · Lv.{} {}", RichText::Escape(state.Name), state.Level, ClassOf(state)),
        .Trade = "No trade in progress",
        .Progress = fmt::format("{} School · {} / {} EXP", Progression::SchoolName(state.School),
                                FormatGrouped(state.ExpNow), FormatGrouped(state.ExpMax))};
    if (live) {
        const SellQueue& sale = live->Get<SellQueue>();
        // The visit flag alone is not enough: once the merchant's handle yields nothing, the chip
        // goes as well.
        model.Shop = sale.ShopActive && sale.ShopNpc.Get();
    }
    // Replaces the "No trade in progress" line set above.
    if (state.Trading) {
        // The partner's name is another player's choice: never read as markup.
        const std::string partner = live ? live->Get<Trade>().TradePartnerName() : "Player";
        model.Trade = fmt::format("Trading with <color={0}>{1}</color> · Bag gold <color={0}>{2}</color>", Highlight,
                                  RichText::Escape(partner), FormatGrouped(state.Money));
    }
    return model;
}

void MenuFramePresenter::Present(MenuPort& menu) const
{
    // Without a frame no model is made at all.
    if (MenuFrameView* frame = menu.FrameView())
        frame->PresentFrame(Make(_session.State, &_session));
}

} // namespace qel
