#pragma once

#include "base/ByteWriter.h"
#include "engine/scene/SceneObject.h"
#include "session/SessionContext.h"
#include "testbed/server/game/Wire.h"
#include "tests/session/WorldRig.h"
#include "view/hud/GameHud.h"

#include <stdexcept>
#include <string_view>

namespace qel::testing_session {

/// A live session without links, with a HUD, the player's own gaea id and an avatar, for feeding the event,
/// war, duel and reward messages.
class EventsRig : public WorldRig {
protected:
    static constexpr uint32_t MyGaea = 7001;

    EventsRig() : hud(GameHud::Create())
    {
        Context().Hud = &hud;
        Context().Actors.MyGaeaId = MyGaea;
        Context().State.Level = 40;
        Context().State.School = 1;
        Ready();
        Context().Actors.Avatar = &SceneObject::Create("Avatar");
    }

    PlayerState& State() { return Context().State; }
    /// Whether a live label shows `text` after the next frame.
    bool Shows(std::string_view text)
    {
        Frames(1);
        try {
            driver.FindText(text);
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }
    static Bytes Msg(int32_t type, const std::function<void(ByteWriter&)>& body = {})
    {
        return testbed::wire::Message(type, body);
    }
    /// A land-info message with the flag at `flagByte` set (0: none).
    static Bytes LandInfo(int flagByte)
    {
        return Msg(3144, [&](ByteWriter& w) {
            for (int at = 8; at < 70; ++at)
                w.U8(at == flagByte ? 1 : 0);
        });
    }

    GameHud& hud;
};

} // namespace qel::testing_session
