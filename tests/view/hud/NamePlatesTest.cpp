/*
 * Checks the plates over actors' heads by handing the HUD a list of entries, running frames and
 * reading the pooled widgets back. The fixture supplies a camera and ten actors in view, and its
 * helpers turn an actor index into a list entry and the pool into the list of visible plates.
 * Slots are handed out afresh as frames run, so destroyed, hidden or chatting actors leave no
 * gaps. The last test covers the player's own nameplate, which has its own target and lives
 * outside that pool.
 */
#include "view/hud/NamePlates.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "engine/widgets/WidgetRenderer.h"
#include "settings/GameSettings.h"
#include "testbed/driver/Driver.h"
#include "view/hud/GameHud.h"
#include "view/hud/HeadChats.h"
#include "view/hud/PlayerFrame.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace qel {
namespace {

struct NamePlatesTest : testing::Test {
    testbed::Driver driver;
    GameHud& hud = GameHud::Create();
    std::vector<SceneObject*> actors;

    NamePlatesTest()
    {
        SceneObject& eye = SceneObject::Create("Eye");
        eye.Add<Camera>().IsMain = true;
        eye.LookAt(Axis::Forward);
        for (int i = 0; i < 10; ++i) {
            SceneObject& actor = SceneObject::Create(fmt::format("Actor{}", i));
            // Ten actors six units apart, from x -27 to 27, below the camera's axis and 80 in
            // front of it. Actor 4 stands at 4 * 6 - 27 = -3.
            actor.SetLocalPosition({static_cast<float>(i * 6 - 27), -10, 80});
            actors.push_back(&actor);
        }
    }
    // The setting is static and outlives the fixture, so it is put back here even when a test that
    // turned it off fails early.
    ~NamePlatesTest() override { GameSettings::SetShowNameplates(true); }

    // An entry with no flags, level or colour set counts as an unselected monster; tests switch on
    // just what they need.
    GameHud::Plate Entry(int i) const
    {
        GameHud::Plate plate;
        plate.Target = *actors[static_cast<size_t>(i)];
        plate.Height = 2;
        plate.Name = fmt::format("Name{}", i);
        return plate;
    }
    // Gives the active plates in sibling order. An index into the result is therefore a place
    // among the visible plates, and hidden pool members don't count.
    std::vector<SceneObject*> Shown() const
    {
        std::vector<SceneObject*> plates;
        for (SceneObject* plate : driver.Find("Plates").Children())
            if (plate->IsActiveSelf())
                plates.push_back(plate);
        return plates;
    }
    static const TextLabel& Name(const SceneObject* plate) { return *plate->FindChild("Name")->Get<TextLabel>(); }
    static bool HpShown(const SceneObject* plate) { return plate->FindChild("HP")->IsActiveSelf(); }
};

TEST_F(NamePlatesTest, PlatesArePooledByPositionAndHiddenWhenUnused)
{
    std::vector<GameHud::Plate> plates;
    for (int i = 0; i < 10; ++i)
        plates.push_back(Entry(i));
    hud.SetPlates(plates);
    driver.Frames(1);
    EXPECT_EQ(Shown().size(), 10u);
    plates.resize(3);
    hud.SetPlates(plates);
    driver.Frames(1);
    // Shrinking the list from ten to three hides seven plates but keeps them in the pool for
    // reuse.
    EXPECT_EQ(hud.Plates().PoolSize(), 10u);
    ASSERT_EQ(Shown().size(), 3u);
    EXPECT_EQ(Name(Shown()[2]).Text(), "Name2");

    // A destroyed actor is skipped and the next one takes its slot; behind the camera shows nothing.
    actors[1]->Destroy();
    driver.Frames(2); // the object goes at the end of its frame
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Name(Shown()[1]).Text(), "Name2");
    // The list itself is unchanged and still names three actors; with one destroyed and this one
    // behind the camera, a single plate is left.
    actors[0]->SetLocalPosition({0, 0, -50});
    driver.Frames(1);
    EXPECT_EQ(Shown().size(), 1u);

    GameSettings::SetShowNameplates(false);
    driver.Frames(1);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(NamePlatesTest, NamesColoursAndBarsFollowTheKindOfActor)
{
    std::vector<GameHud::Plate> plates(6);
    for (int i = 0; i < 6; ++i)
        plates[static_cast<size_t>(i)] = Entry(i);
    // Being an NPC outranks being selected: the plate keeps the NPC colour and shows no bar.
    plates[0].Npc = plates[0].Selected = true;
    plates[1].Selected = true;
    plates[1].Level = 45;
    // NoHp beats Selected for the bar, while the name still takes the selected colour.
    plates[2].Selected = plates[2].NoHp = true;
    // ShowHp brings up the bar without a selection, and Duel decides its fill colour.
    plates[3].Pc = plates[3].ShowHp = plates[3].Duel = true;
    plates[4].Name = "<size=40>Huge</size>";
    plates[5].NameColor = Color{0.2f, 0.4f, 0.6f, 1};
    hud.SetPlates(plates);
    driver.Frames(1);
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(Name(shown[0]).GetColor(), UiKit::Hex("9DD6FF"));
    EXPECT_FALSE(HpShown(shown[0]));
    EXPECT_EQ(Name(shown[1]).GetColor(), UiKit::Hex("FFD2C8"));
    EXPECT_EQ(Name(shown[1]).Text(), "<color=#E8C26A>Lv.45</color> Name1");
    EXPECT_TRUE(HpShown(shown[1]));
    EXPECT_FLOAT_EQ(shown[1]->Get<RectTransform>()->Scale().x, 1.15f);
    EXPECT_FALSE(HpShown(shown[2]));
    EXPECT_EQ(Name(shown[2]).GetColor(), UiKit::Hex("FFD2C8"));
    EXPECT_TRUE(HpShown(shown[3]));
    EXPECT_EQ(shown[3]->FindChild("HP")->FindChild("Fill")->Get<ImageWidget>()->GetColor(), UiKit::Hp);
    EXPECT_EQ(Name(shown[4]).Text().find("<size"), std::string::npos);
    EXPECT_EQ(Name(shown[4]).GetColor(), UiKit::Hex("FF8A7A")) << "a monster not selected, without a colour of its own";
    EXPECT_EQ(Name(shown[5]).GetColor(), (Color{0.2f, 0.4f, 0.6f, 1}));

    // After the duel the same player's bar turns green in the next frame.
    plates[3].Duel = false;
    hud.SetPlates(plates);
    driver.Frames(1);
    EXPECT_EQ(Shown()[3]->FindChild("HP")->FindChild("Fill")->Get<ImageWidget>()->GetColor(), GameHud::HeadHp);
}

TEST_F(NamePlatesTest, ABubbleTakesThePlatesPlaceAndTheOthersMoveUp)
{
    hud.SetPlates({Entry(0), Entry(1), Entry(2)});
    // The chat belongs to actors[0], whose plate gives way to the bubble. The two remaining
    // entries keep their list order, so Name1 comes first.
    hud.Bubbles().ShowHeadChat(actors[0], 2, "Name0", Color::White, "hello there");
    driver.Frames(2);
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(Name(shown[0]).Text(), "Name1");
    EXPECT_EQ(Name(shown[1]).Text(), "Name2");
}

TEST_F(NamePlatesTest, APlateBehindThePlayerFrameIsDrawnUnderIt)
{
    const auto frame = driver.Find("PlayerFrame").Get<RectTransform>()->ScreenCorners();
    const Camera& camera = *Camera::Main();
    // Heads that show inside the frame, at its right edge (the plate reaches in), and clear right of it.
    const float y = (frame[0].y + frame[1].y) / 2;
    const auto headAt = [&](int i, float x) {
        const Ray ray = camera.ScreenPointToRay({x, y});
        // Works back from the wanted screen point: go 80 along its ray, then down by 2, the Height
        // that Entry gives. The head, 2 above the actor's position, then lands on the ray and
        // shows at x, y.
        actors[static_cast<size_t>(i)]->SetPosition(ray.Origin + ray.Direction * 80.f - Axis::Up * 2.f);
    };
    headAt(0, (frame[0].x + frame[2].x) / 2);
    headAt(1, frame[2].x + 10);
    headAt(2, frame[2].x + 200);
    hud.SetPlates({Entry(0), Entry(1), Entry(2)});
    driver.Frames(1);
    const auto shown = Shown();
    // Overlapping the frame does not hide a plate; drawing order alone settles what covers what.
    ASSERT_EQ(shown.size(), 3u);
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(Name(shown[i]).Text(), fmt::format("Name{}", i));
    // The plates' layer comes before every other part of the HUD, so the frame draws over a plate behind it.
    const SceneObject& root = driver.Find("GameHud");
    // Sibling indices compare only under one parent, so this climbs to the direct child of GameHud
    // that holds the widget. The widget must lie below that root, or the climb would never meet
    // it.
    const auto branch = [&](const SceneObject& widget) {
        const SceneObject* at = &widget;
        while (at->Parent() != &root)
            at = at->Parent();
        return at->SiblingIndex();
    };
    // Earlier siblings are drawn first, so the lower index ends up underneath.
    EXPECT_LT(branch(driver.Find("Plates")), branch(driver.Find("PlayerFrame")));
}

TEST_F(NamePlatesTest, TheOwnNameplateFollowsItsTargetAndHidesBehindTheCamera)
{
    SceneObject& avatar = *actors[4];
    EXPECT_FALSE(driver.Find("GameHud").FindChild("World")->FindChild("Nameplate")->IsActiveSelf()); // built hidden
    hud.SetNameplateTarget(avatar, 2);
    hud.Player().SetPlayer("Lira", 2, "Sacred Gate", 40);
    driver.Frames(2);
    SceneObject& plate = driver.Find("Nameplate");
    EXPECT_EQ(plate.FindChild("Name")->Get<TextLabel>()->Text(), "Lira");
    // Taken before the avatar moves, as the mark the plate has to return to.
    const Vec2 above = driver.CentreOf(plate);
    avatar.SetLocalPosition({-3, 0, -40});
    driver.Frames(2);
    EXPECT_FALSE(plate.IsActiveSelf());
    // This is actor 4's starting position again, so the plate should come back to the same x.
    avatar.SetLocalPosition({-3, -10, 80});
    driver.Frames(2);
    EXPECT_TRUE(plate.IsActiveSelf());
    EXPECT_NEAR(driver.CentreOf(plate).x, above.x, 1);
}

} // namespace
} // namespace qel
