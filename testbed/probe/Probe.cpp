/*
 * Writes a text snapshot of the running client at a steady pace. The frame callback set up by
 * Probe counts frames and calls Write, which puts the frame number first, then the play state
 * through WriteSession, then the visible widgets through WriteTree. Both helpers get the window
 * height, because the engine measures y from the bottom and the file from the top. A finished
 * snapshot replaces the last one by a rename.
 */
#include "testbed/probe/Probe.h"

#include "base/Time.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "engine/widgets/TextLayout.h"
#include "model/InvItem.h"
#include "session/LiveSession.h"
#include "world/CrowActor.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <fstream>

namespace qel::testbed {
namespace {

constexpr float WriteSeconds = 0.2f;

// Line breaks become blanks because the file holds one entry per line; a name or label with a
// break in it would otherwise split its entry.
std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

std::string_view KindOf(const CrowActor& actor)
{
    if (!actor.Info)
        return "other";
    switch (actor.Info->Kind) {
    case CrowKind::Npc:
        return "npc";
    case CrowKind::Mob:
        return "mob";
    case CrowKind::Pc:
        return "pc";
    default:
        return "other";
    }
}

void WriteTree(std::ofstream& out, const SceneObject& object, const std::string& path, float height)
{
    // An inactive object ends the walk here, so its children are left out even if they are active
    // themselves.
    if (!object.IsActive())
        return;
    const std::string here = path.empty() ? object.Name() : path + "/" + object.Name();
    if (const auto* box = object.Get<RectTransform>()) {
        const auto corners = box->ScreenCorners();
        // Corners 0 and 2 are opposite, so their middle is the box's centre. In a window 720 high,
        // corners at y 100 and 140 give a centre of 120, written as 600.
        const Vec2 low = corners[0], high = corners[2];
        const Vec2 centre = (low + high) / 2.f;
        out << fmt::format("widget {:.0f} {:.0f} {:.0f} {:.0f} {}\n", centre.x, height - centre.y, high.x - low.x,
                           high.y - low.y, here);
        // Only reached for an object with a RectTransform, as the line needs the box's centre.
        if (const auto* label = object.Get<TextLabel>(); label && label->IsLive()) {
            const std::string text = OneLine(TextLayout::PlainText(label->Text(), label->Settings().RichText));
            if (!text.empty())
                out << fmt::format("text {:.0f} {:.0f} {} :: {}\n", centre.x, height - centre.y, here, text);
        }
    }
    for (const SceneObject* child : object.Children())
        WriteTree(out, *child, here, height);
}

void WriteSession(std::ofstream& out, float height)
{
    LiveSession* live = LiveSession::Current();
    // Without a session there is no context to read, so this one line stands for the whole part.
    if (!live) {
        out << "world 0 -\n";
        return;
    }
    SessionContext& context = live->Context();
    const PlayerState& me = context.State;
    out << fmt::format("world {} {}/{}\n", live->IsWorldReady() ? 1 : 0, context.Map.Mid, context.Map.Sid);
    out << fmt::format("money {}\nlocker {}\nhp {}/{}\nmp {}/{}\nexp {}\nlevel {}\nstats {}\ntrading {}\nparty {}\n"
                       "quests {}\n",
                       me.Money, me.StorageMoney, me.HpNow, me.HpMax, me.MpNow, me.MpMax, me.ExpNow, me.Level,
                       fmt::join(me.Stats, " "), me.Trading ? 1 : 0, me.Party.size(), me.Quests.size());
    for (const auto& item : me.Inventory) {
        // Empty cells are skipped, and a count below 1 is written as 1.
        if (item)
            out << fmt::format("bag {} {} {} {} {}\n", item->Id, std::max(item->Count, 1), item->X, item->Y,
                               OneLine(item->DisplayName()));
    }
    const Camera* camera = Camera::Main();
    const Vec2 size = camera ? camera->PixelSize() : Vec2{};
    for (const CrowActor* actor : context.Actors.Crows()) {
        const std::string name = actor->Info ? OneLine(actor->Info->Name()) : std::string();
        // An actor stays "off" when there is no camera, or when its middle lies behind the camera
        // or outside the picture.
        std::string at = "off";
        if (camera) {
            const Vec3 screen = camera->WorldToScreenPoint(actor->Object().Position() + Vec3(0, actor->Height / 2, 0));
            if (screen.z > 0 && screen.x >= 0 && screen.y >= 0 && screen.x <= size.x && screen.y <= size.y)
                at = fmt::format("{:.0f} {:.0f}", screen.x, height - screen.y);
        }
        out << fmt::format("actor {} {} {}{} {}\n", KindOf(*actor), actor->GlobId, at, actor->Dead ? " dead" : "",
                           name);
    }
    // The range line follows only when the own avatar exists as well, so a reader may find a
    // target without it.
    if (const CrowActor* target = context.Target(); target && target->Info) {
        out << fmt::format("target {}\n", OneLine(target->Info->Name()));
        if (const SceneObject* avatar = context.Actors.Avatar.Get())
            out << fmt::format("target-range {:.0f}\n", glm::length(target->Object().Position() - avatar->Position()));
    }
}

} // namespace

Probe::Probe(SceneObject& object, std::filesystem::path file) : Component(object), _file(std::move(file))
{
    // Every frame is counted, but a write waits for WriteSeconds: at 60 frames a second about
    // every twelfth frame writes. The next time is set from now, so a long stall is followed by
    // one write and not by a burst.
    EachFrame(Phase::LateWidgets, [this] {
        ++_frames;
        if (Time::Unscaled() < _next)
            return;
        _next = Time::Unscaled() + WriteSeconds;
        Write();
    });
}

void Probe::Write()
{
    std::filesystem::path part = _file;
    part += ".part";
    {
        // The stream lives in its own block so that it is flushed and closed before the rename
        // below; otherwise an incomplete file could take the final name.
        std::ofstream out(part, std::ios::trunc);
        const float height = Engine::Current().GetWindow().Size().y;
        out << "frame " << _frames << "\n";
        WriteSession(out, height);
        for (const SceneObject* top : Scene::Current().TopLevel())
            WriteTree(out, *top, "", height);
    }
    std::error_code failed;
    // The error code keeps a failed rename from throwing. The earlier snapshot then stays in place
    // and the next write starts the part file anew.
    std::filesystem::rename(part, _file, failed);
}

} // namespace qel::testbed
