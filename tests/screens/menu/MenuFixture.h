#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "model/PlayerState.h"
#include "screens/menu/GameMenu.h"

#include "testbed/driver/Driver.h"

#include <functional>

namespace qel::test {

/// A screen whose build, leave rule and open and close hooks a test sets.
struct ScriptedScreen : MenuScreen {
    std::function<void(RectTransform&)> OnBuild;
    bool Stay = false;
    int Opens = 0, Closes = 0;

    void Build(RectTransform& content) override
    {
        if (OnBuild)
            OnBuild(content);
    }
    void OnOpen() override { ++Opens; }
    void OnClose() override { ++Closes; }
    bool MayLeave() override { return !Stay; }
};

/// The menu on a window of two pixels a layout unit.
struct MenuFixture {
    testbed::Driver driver{{.Width = 959 * 2, .Height = 438 * 2}};
    PlayerState state;
    GameMenu& menu = GameMenu::Create();

    ScriptedScreen& Screen(GameMenu::Tab tab)
    {
        auto screen = std::make_unique<ScriptedScreen>();
        ScriptedScreen& kept = *screen;
        menu.SetScreen(tab, std::move(screen));
        return kept;
    }
};

} // namespace qel::test
