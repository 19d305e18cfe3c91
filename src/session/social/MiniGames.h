#pragma once

#include "base/Bytes.h"
#include "base/Signal.h"
#include "session/social/MiniGamesMessages.h"

#include <array>
#include <cstdint>
#include <vector>

namespace qel {

class SessionContext;
struct InvItem;

/// The server's games of chance as the client presents them: the Pandora box (open a box, buy or throw away
/// each offered prize), Mines (a 5 x 5 grid: bet, open cells, cash out before a mine) and gacha coupons. The
/// server keeps the rules; this keeps what it reports for the games screens and sends the player's moves on
/// the field link. Times are game seconds.
class MiniGames {
public:
    static constexpr int MinesCells = 25;
    /// The longest wait between draws, in seconds.
    static constexpr float MaxPandoraWaitSeconds = 86400;
    static constexpr uint32_t GachaItemType = 97;
    enum Cell : int32_t { Closed = 0, Safe = 1, Mine = 2 };

    /// One prize on offer.
    struct PandoraItem {
        int32_t Index = 0;
        /// Main id in the low 16 bits, sub id in the high.
        uint32_t ItemId = 0;
        /// 0: bought with points.
        int64_t Gold = 0;
        int32_t Ep = 0;
        float Rate = 0;
    };

    explicit MiniGames(SessionContext& session);

    void OpenPandora(int32_t kind);
    void PandoraItemAction(const PandoraItem& item, bool remove);
    void ClearPandora();
    void StartMines(int32_t betOption, int32_t level);
    /// Only a closed cell 0..24 of a running game.
    void PickMines(int32_t cell);
    void CashOutMines();
    /// False unless the item is a gacha coupon; then asks before drawing.
    bool UseGacha(const InvItem& item);

    std::vector<PandoraItem> PandoraResults;
    int64_t PandoraGold = 0;
    int32_t PandoraEp = 0;
    float PandoraWaitUntil = 0;
    bool MinesStarted = false;
    std::array<int32_t, MinesCells> MinesGrid{};
    int64_t MinesWin = 0;
    int32_t MinesBetLevel = 0;
    /// Something the games screens show changed.
    Signal<> Changed;

private:
    void OnPandoraSetting(const PandoraBoxSettingInfoMsg& msg);
    void OnPandoraOpenFb(const PandoraBoxOpenFbMsg& msg);
    void OnPandoraResult(const PandoraBoxResultMsg& msg);
    void OnPandoraBuyFb(const PandoraBoxBuyItemFbMsg& msg);
    void OnPandoraRare(const PandoraBoxRewardRareBrdMsg& msg);
    void OnPandoraClearFb(const PandoraBoxClearResultsFbMsg& msg);
    void OnMinesInfo(const GetMinesGameInfoFbMsg& msg);
    void OnMinesAnnounce(const MinesGameAnnounceBrdMsg& msg);
    void Refresh();

    SessionContext& _session;
};

} // namespace qel
