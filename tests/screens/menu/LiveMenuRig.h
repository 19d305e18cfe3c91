#pragma once

#include "base/ByteWriter.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "screens/menu/GameMenu.h"
#include "session/core/HudBinding.h"
#include "testbed/server/game/Wire.h"
#include "tests/session/ItemsRig.h"

#include <filesystem>

namespace qel::test {

/// The menu over a live session joined to the items stand-in, made and reached the way the app does it: the
/// HUD's binding hands its buttons to the menu.
class LiveMenuRig : public testing_session::ItemsRig {
protected:
    static constexpr uint32_t Blade = 0x00010001;
    static constexpr uint32_t Coat = 0x00010002;
    static constexpr uint32_t Board = 0x00010004;
    static constexpr uint32_t Scroll = 0x00010005;
    static constexpr uint32_t Potion = 0x00010006;
    static constexpr uint32_t BuddyCard = 0x00010025;

    explicit LiveMenuRig(bool signedIn = false) : ItemsRig(signedIn)
    {
        Context().State.Name = "Ayla";
        menu = &GameMenu::Create(Context());
        Context().Menu = menu;
        // Bound again as the first bind does, so that the HUD's buttons reach the menu.
        Context().Hud = nullptr;
        Context().Get<HudBinding>().BindHud();
        Frames();
    }
    ~LiveMenuRig() override { Context().Menu = nullptr; }

    /// Puts an item into both bags, the server's and the client's, as the join would.
    void Own(testbed::ItemDesk::Cell cell, testbed::ItemDesk::Item item)
    {
        desk.Put(cell, item);
        Feed(testbed::wire::Message(NetConstants::GctrlInvenInsert,
                                    [&](ByteWriter& w) { w.Raw(testbed::ItemDesk::Entry(cell, item)); }));
    }
    std::shared_ptr<InvItem> At(int x, int y) const
    {
        for (const auto& item : session->Context().State.Inventory)
            if (item->X == x && item->Y == y)
                return item;
        return nullptr;
    }
    void Tap(std::string_view name)
    {
        driver.Tap(driver.Find(name));
        Frames();
    }
    /// Drags one widget's centre onto another's, sideways first as a finger does to lift an item out of a
    /// list, then straight to the target.
    void DragOnto(std::string_view from, std::string_view to)
    {
        const Vec2 start = driver.CentreOf(driver.Find(from));
        const Vec2 end = driver.CentreOf(driver.Find(to));
        const Vec2 aside = start + Vec2{end.x >= start.x ? 40.f : -40.f, 0};
        driver.Press(start);
        Frames();
        for (int i = 1; i <= 4; ++i) {
            driver.MoveTo(start + (aside - start) * (i / 4.f));
            Frames();
        }
        for (int i = 1; i <= 8; ++i) {
            driver.MoveTo(aside + (end - aside) * (i / 8.f));
            Frames();
        }
        driver.Release(end);
        Frames(2);
    }
    /// The HUD's MENU fan, then its item: 0 Skills, 3 Social, 6 Settings.
    void TapHudMenu(int item)
    {
        Tap("Menu_hold");
        Frames(20);
        Tap("Item" + std::to_string(item));
        Frames(2);
    }
    /// A widget of the shown screen, where the HUD has one of the same name.
    SceneObject& InMenu(std::string_view name) const
    {
        SceneObject* found = menu->Content().Object().FindDescendant(name);
        if (!found)
            throw std::runtime_error("no " + std::string(name) + " on the screen");
        return *found;
    }
    std::string Text(std::string_view name)
    {
        const auto* label = driver.Find(name).Get<TextLabel>();
        if (!label)
            throw std::runtime_error(std::string(name) + " is no label");
        return label->Text();
    }
    bool Exists(std::string_view name)
    {
        try {
            driver.Find(name);
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }
    void Shot(std::string_view file)
    {
        if (const char* folder = std::getenv("QEL_SCREENSHOTS")) {
            Frames(2);
            driver.Screenshot(std::filesystem::path(folder) / file);
        }
    }

    GameMenu* menu = nullptr;
};

} // namespace qel::test
