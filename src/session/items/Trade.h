#pragma once

#include "base/Bytes.h"
#include "model/PlayerRecords.h"

#include <memory>
#include <string>

namespace qel {

class SessionContext;
struct TradeAgreeTarMsg;
struct TradeCancelMsg;
struct TradeCancelTarMsg;
struct TradeCompleteTarMsg;
struct TradeFbMsg;
struct TradeItemRegistTarMsg;
struct TradeItemRemoveTarMsg;
struct TradeLockTarMsg;
struct TradeMoneyTarMsg;
struct TradeTarMsg;
struct InvItem;

/// Two players exchange items and gold face to face. The trade state lives in the player state and mirrors the
/// server's broadcasts; every change of either side withdraws both agreements and blocks agreeing for a while,
/// so that nobody agrees to something that just changed.
class Trade {
public:
    /// The trade box: 5 columns of 2 rows.
    static constexpr int TradeCols = 5;
    static constexpr int TradeRows = 2;
    /// Agreeing is refused for this long after any change (game seconds).
    static constexpr float TradeBlockSeconds = 3.0f;

    explicit Trade(SessionContext& session);

    /// Asks another player, by global id, to trade.
    void RequestTrade(uint32_t globalId);
    void TradeAdd(const std::shared_ptr<InvItem>& item);
    void TradeRemove(const TradeSlot& slot);
    void TradeSetMoney(int64_t gold);
    void TradeLock();
    void TradeAgree();
    void TradeCancel();

    /// Seconds until agreeing is allowed; 0 when not trading.
    float TradeAgreeWait() const;
    /// The partner's name, or "Player".
    std::string TradePartnerName() const;
    /// The name of the actor in view with that global id; empty when none.
    std::string PcName(uint32_t globalId) const;

private:
    struct Cell {
        int32_t X = -1;
        int32_t Y = -1;
    };

    void OnTradeFb(const TradeFbMsg& msg);
    void OnTradeTar(const TradeTarMsg& msg);
    void OnAgreeTar(const TradeAgreeTarMsg& msg);
    void OnItemRegistTar(const TradeItemRegistTarMsg& msg);
    void OnItemRemoveTar(const TradeItemRemoveTarMsg& msg);
    void OnMoneyTar(const TradeMoneyTarMsg& msg);
    void OnCompleteTar(const TradeCompleteTarMsg& msg);
    void OnCancel(const TradeCancelMsg& msg);
    void OnCancelTar(const TradeCancelTarMsg& msg);
    void OnLockTar(const TradeLockTarMsg& msg);

    void BeginTrade(uint32_t partner);
    void EndTrade(const std::string& text);
    void ClearAgree();
    /// The first free cell of the own trade box, row by row; (-1, -1) when all are taken.
    Cell FindTradeSlot() const;
    /// A broadcast's side: own or the partner's; none outside a trade or for anyone else, whose broadcasts must
    /// never be applied to the partner.
    std::vector<TradeSlot>* SideOf(uint32_t character, bool& own);

    SessionContext& _session;
    float _tradeAgreeableAt = 0;
};

} // namespace qel
