#pragma once

#include "model/MenuTab.h"
#include "session/MenuPort.h"
#include "session/present/BagMenuView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel {

struct InvItem;

/// What the Locker tab shows, every text made: the open locker's page the screen shows, which pages may be
/// opened, its gold and the bag's, and the bag beside it.
struct LockerMenuModel {
    static constexpr int Pages = 5;

    /// A locker is open: the own at its keeper, the club's, or a remote one. Without one the tab says how to open it.
    bool Open = false;
    bool Club = false;
    bool Remote = false;
    /// Within the keeper's reach, or remote.
    bool Usable = false;
    std::array<bool, Pages> PageUsable{};
    /// The page this model shows: the screen's, or the first when the screen's may not be opened.
    int32_t Page = 0;
    /// The page's items; none while the server has not sent the page yet.
    std::optional<std::vector<std::shared_ptr<InvItem>>> Items;
    int Columns = 6;
    int Rows = 1;
    /// "3/48".
    std::string Count;
    /// "1,200 g": what the locker holds and what the bag carries.
    std::string Stored, Carried;
    BagMenuModel Bag;
};

/// The Locker screen, as its presenter hands it the model. The screen chooses the page and says which, so that the
/// model carries that page's items; its drags and taps leave as signals, which the menu's binding takes to the
/// Lockers topic.
class LockerMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::Locker;

    virtual void Present(LockerMenuModel model) = 0;
    /// The locker page the screen shows.
    virtual int32_t Page() const = 0;
};

} // namespace qel
