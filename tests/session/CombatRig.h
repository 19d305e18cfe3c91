#pragma once

#include "base/ByteWriter.h"
#include "character/CharacterAnimator.h"
#include "character/CharacterAssembler.h"
#include "character/CharacterPreview.h"
#include "character/CharacterRig.h"
#include "character/PieceFxSink.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "session/LiveSession.h"
#include "session/combat/CombatTopics.h"
#include "testbed/driver/Driver.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/cast/PracticeCast.h"
#include "testbed/server/game/Wire.h"
#include "tests/combat/CombatPack.h"
#include "tests/session/SessionRig.h"
#include "world/CrowActor.h"

#include <cstdlib>
#include <fmt/format.h>
#include <functional>
#include <string>

namespace qel {
class GameHud;
}

namespace qel::testing_session {

/// One map of the practice maps list.
struct PracticeMap {
    uint16_t Main = 0;
    uint16_t Sub = 0;
    std::string Level;
    bool Peace = false;
    bool PkZone = false;
    bool FreePk = false;
    bool ResetSkillDelayOnDie = false;
    bool BlockFriendCard = false;
};

/// Maps-list records as the file lays them out: the level name, the ids, the basic flags from s + 8, three
/// counted texts, then the 35 extended flags.
inline Bytes MapsList(const std::vector<PracticeMap>& maps)
{
    ByteWriter out;
    out.U32(static_cast<uint32_t>(maps.size()));
    for (const PracticeMap& m : maps) {
        out.U32(545).U8(1).I32(static_cast<int32_t>(m.Level.size() + 1)).Raw(m.Level).U8(0);
        out.U16(m.Main).U16(m.Sub).Zeros(4);
        out.U8(m.Peace).U8(0).U8(m.PkZone).U8(m.FreePk).Zeros(3).U8(1).U8(0).U8(1).U8(0);
        out.I32(5).Raw("Map ").U8(0).I32(0).I32(8).Raw("load.jpg");
        for (int i = 0; i <= 34; ++i)
            out.U8(i == 33 ? m.ResetSkillDelayOnDie : i == 12 ? m.BlockFriendCard : 0);
        out.Zeros(16);
    }
    return out.Take();
}

/// Builds characters without their piece effects.
struct NoPieceFx : PieceFxSink {
    void AddPiece(SceneObject&, const CpsData&, TracePoints&, Renderer*, int, std::shared_ptr<const EffSkin>) override
    {
    }
    void SetAura(SceneObject&, std::string_view) override {}
};

/// A live session with the HUD, an avatar and three maps: 1/0 peaceful, 2/0 a hunting ground whose deaths reset
/// the skill delays, 3/0 a free-PK zone. No links: the topics' local effects are what is looked at.
struct CombatRig : test::CombatPack {
    static constexpr uint32_t MyId = 7001;

    CombatRig()
    {
        WriteGlogic("mapslist.mst",
                    testbed::PcContainer("MAPS", 514,
                                         MapsList({{.Main = 1, .Level = "harbor.lev", .Peace = true},
                                                   {.Main = 2, .Level = "field.lev", .ResetSkillDelayOnDie = true},
                                                   {.Main = 3, .Level = "arena.lev", .PkZone = true, .FreePk = true}}),
                                         &Keys().GetTable("V2021_4196_COXD_RDGL_W5_BuildChy")));
        Stand();
        driver.Frames(2);
    }

    /// Replaces the session by one on these links, standing where the first one stood.
    void Connect(SessionLinks links)
    {
        live->Object().Destroy();
        live = &SceneObject::Create("Session").Add<LiveSession>(std::move(links), "Ayla", host);
        Stand();
    }

    /// The practice cast's body under the avatar, with its clips, drawn for a fight.
    CharacterAnimator& Animate()
    {
        testbed::PracticeCast::Write(Root());
        SceneObject& body = CharacterAssembler::Build(testbed::PracticeCast::Male, &avatar, {}, {}, {}, nullptr, noFx);
        LegacyAnimator* player = CharacterPreview::SetUpAnimation(body);
        CharacterAnimator& anim = CharacterAnimator::Attach(body, *player, body.Get<CharacterRig>()->Chf);
        anim.WeaponSub = anim.AttackSub = 1;
        anim.Peace = false;
        return anim;
    }

    SessionContext& Context() { return live->Context(); }
    CombatTopics& Combat() { return Context().Get<CombatTopics>(); }
    CombatState& State() { return Combat().State; }

    CrowActor& AddCrow(uint32_t key, Vec3 at, CrowKind kind = CrowKind::Mob, uint32_t globId = 0)
    {
        CrowActor& actor = SceneObject::Create("Crow", &Context().Actors.CrowRoot()).Add<CrowActor>();
        actor.Info.emplace();
        actor.Info->Kind = kind;
        actor.Info->LiteralName = kind == CrowKind::Mob ? "Moth" : "Keeper";
        actor.Info->Level = 3;
        actor.GlobId = globId ? globId : key;
        actor.HpNow = actor.HpMax = 240;
        actor.Object().SetPosition(at);
        Context().Actors.Register(key, &actor);
        return actor;
    }

    /// A message of `type` as the server frames it.
    void Feed(int32_t type, const std::function<void(ByteWriter&)>& body = {})
    {
        Context().Messages.Feed(testbed::wire::Message(type, body));
    }
    void FeedRaw(Bytes message) { Context().Messages.Feed(message); }

    /// Whether a HUD label shows the text.
    bool Shows(std::string_view text) const
    {
        try {
            driver.FindText(text);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    /// With QEL_SCREENSHOTS set, a picture of the frame into that folder, the main camera behind the avatar.
    void Shot(std::string_view name, Vec3 from = {-10, 35, -70}, Vec3 at = {20, 10, 0})
    {
        const char* folder = std::getenv("QEL_SCREENSHOTS");
        if (!folder)
            return;
        if (Camera* camera = Camera::Main()) {
            camera->Object().SetPosition(avatar.Position() + from);
            camera->Object().LookAt(avatar.Position() + at);
        }
        driver.Screenshot(Path(folder) / fmt::format("{}.png", name));
    }

    testbed::Driver driver{{.Width = 959, .Height = 438}};
    GameHud& hud = MakeHud();
    RecordingHost host;
    LiveSession* live = &SceneObject::Create("Session").Add<LiveSession>(SessionLinks{}, "Ayla", host);
    SceneObject& avatar = SceneObject::Create("Avatar");
    NoPieceFx noFx;

private:
    static GameHud& MakeHud();
    void Stand();
};

} // namespace qel::testing_session
