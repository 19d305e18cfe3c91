#include "tests/session/ItemsRig.h"

#include "engine/scene/Scene.h"
#include "model/InvItem.h"
#include "ui/hud/GameHud.h"

#include <gtest/gtest.h>

namespace qel::testing_session {

ItemsRig::ItemsRig()
{
    field.Start();
    auto client = std::make_unique<FieldClient>();
    client->Host = "127.0.0.1";
    client->Port = field.Port();
    Task<> run = client->Run();
    for (int step = 0; run.Step() && step < 400; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        driver.Frames(1, 0.05f);
    }
    EXPECT_TRUE(client->Joined) << client->LastError;
    session = &SceneObject::Create("FrontEnd").Add<LiveSession>(SessionLinks{nullptr, std::move(client)}, "Ayla", host);
    hud = &GameHud::Create();
    Context().Hud = hud;
    avatar = &SceneObject::Create("Avatar");
    Context().Actors.Avatar = avatar;
    Context().IsWorldReady = true;
}

ItemsRig::~ItemsRig()
{
    EXPECT_FALSE(log.Has("[FAULT]"));
    EXPECT_FALSE(log.Has("[LIVE] tick failed"));
    driver.GetEngine().GetScene().Clear();
}

void ItemsRig::Pass(float seconds)
{
    const int frames = static_cast<int>(seconds / testbed::ManualClock::FrameSeconds) + 1;
    for (int i = 0; i < frames; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frames();
    }
}

bool ItemsRig::Says(std::string_view text)
{
    // The chat lays its lines out in the frame's late steps.
    Frames();
    try {
        driver.FindText(text);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

std::map<testbed::ItemDesk::Cell, testbed::ItemDesk::Item> ItemsRig::ClientBag() const
{
    std::map<testbed::ItemDesk::Cell, testbed::ItemDesk::Item> bag;
    for (const auto& item : session->Context().State.Inventory)
        bag[{static_cast<uint16_t>(item->X), static_cast<uint16_t>(item->Y)}] = {item->Id,
                                                                                 static_cast<uint16_t>(item->Count)};
    return bag;
}

} // namespace qel::testing_session
