/*
 * Drives character creation, deletion and the lobby behind them through a booted front end and a
 * test server that holds the accounts. A test boots and logs in, then either taps widgets by name
 * or calls the screens' handlers directly. Server requests need Settle before their outcome can be
 * checked, whereas local changes need only a frame or two. The wizard, the delete card and the
 * lobby share the front end's selected character and its Busy flag, so several tests check that
 * one part leaves the others in the right state.
 */
#include "tests/screens/frontend/FrontEndRig.h"
#include "tests/screens/frontend/PracticeData.h"

#include "engine/render/Camera.h"
#include "engine/widgets/EventSystem.h"
#include "screens/frontend/CharacterEdit.h"
#include "screens/frontend/CreateWizard.h"
#include "screens/frontend/DeleteScreen.h"
#include "screens/frontend/LobbyScene.h"
#include "testbed/pack/tables/PracticeIds.h"
#include "view/kit/UiKit.h"

#include <optional>
#include <set>

namespace qel::testing_frontend {
namespace {

class CharacterEditing : public FrontEndRig {
public:
    // The base class owns the data folder and the pack member is built from it, both before this
    // body runs, so the asset root is set once the pack exists. The destructor body clears the
    // root before either of them goes.
    CharacterEditing() { AssetPaths::SetDataRoot(data.Path()); }
    ~CharacterEditing() override { AssetPaths::SetDataRoot({}); }

    // Taps a widget by name and runs two frames, so that the effect of the tap is in place when
    // the caller checks it.
    void Tap(std::string_view name)
    {
        driver.Tap(driver.Find(name));
        driver.Frames(2);
    }

    PracticeData pack{data.Path()};
};

TEST_F(CharacterEditing, TheWizardsCardCoversTheRoundBackButton)
{
    Boot();
    LogIn();
    ASSERT_TRUE(Showing("Characters"));
    // The position is read while the Characters screen is still up, because its round Back button
    // is what the card will cover.
    const Vec2 spot = driver.CentreOf(*Front().Characters().Root->Object().FindChild("Back"));
    Tap("Create");
    ASSERT_TRUE(Showing("Create"));
    const SceneObject* back = Front().Create().Root->Object().FindChild("Back");
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->IsActive());
    // A tap on the card where the round button lies neither cancels the wizard nor goes to the screen behind.
    driver.Tap(spot);
    driver.Frames(2);
    EXPECT_TRUE(Showing("Create"));
    EXPECT_FALSE(Showing("Characters"));
    EXPECT_EQ(Front().Create().Step, 0);
    Shot("create-card-covers-back");
}

TEST_F(CharacterEditing, AFemaleArcherIsMadePickedInTheLobbyAndDeletedWithThePin)
{
    Boot();
    LogIn();
    ASSERT_TRUE(Showing("Characters"));
    Shot("characters");
    Tap("Create");
    ASSERT_TRUE(Showing("Create")) << TextOf(Front().Characters().Error) << " remain "
                                   << Front().CurrentClient()->ChaRemain;
    CreateWizard& wizard = Front().Create();
    Shot("create-school-none");

    // With no school chosen the step must not advance; the message appears on the wizard itself.
    Tap("StepNext");
    EXPECT_EQ(TextOf(wizard.Error), "Select a school");
    EXPECT_EQ(wizard.Step, 0);
    Tap("School2");
    Shot("create-school");
    Tap("StepNext");
    ASSERT_EQ(wizard.Step, 1);
    Tap("Female");
    Tap("Class2");
    EXPECT_EQ(wizard.CreateClassIndex(), 2);
    Shot("create-class");
    Tap("StepNext");
    ASSERT_EQ(wizard.Step, CreateWizard::StyleStep);
    Tap("HairNext");
    Tap("HairNext");
    Tap("FaceNext");
    Shot("create-style");
    // Two taps from style 0 reach style 2, or wrap around: a class with two styles would be back
    // at 0.
    EXPECT_EQ(wizard.Hair, 2 % GameData::ClassHairChoices(2));
    // Kept as plain numbers, so that the later comparison with the server does not depend on what
    // the wizard holds after the save.
    const int hair = wizard.Hair, face = wizard.Face, color = wizard.HairColor;
    Tap("StepNext");
    ASSERT_EQ(wizard.Step, CreateWizard::NameStep);
    // The spaces around the name are there to be trimmed; the server must end up with "Sylvie".
    wizard.Name->SetText("  Sylvie ");
    driver.Frames(30); // the step has slid in
    Shot("create-name");
    Tap("StepNext");
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Showing("Characters")) << TextOf(wizard.Error);

    const auto made = agent.CharactersOf("ayla");
    // The account starts with two characters, so the new one is third and has index 2.
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[2].Name, "Sylvie");
    EXPECT_EQ(made[2].ClassIndex, 2);
    EXPECT_EQ(made[2].School, 2);
    // Female is stored as 0.
    EXPECT_EQ(made[2].Sex, 0);
    EXPECT_EQ(made[2].Hair, hair);
    EXPECT_EQ(made[2].Face, face);
    // The wizard counts colours by index, while the server stores the value that GameData gives
    // for that class and index.
    EXPECT_EQ(made[2].HairColor, GameData::HairColor(2, color));
    EXPECT_EQ(wizard.Name->Text(), "");

    // Her figure in the lobby takes the tap.
    LobbyScene& lobby = Front().Lobby();
    ASSERT_EQ(lobby.CharacterCount(), 3);
    ASSERT_NE(lobby.CharacterAt(2), nullptr);
    driver.Frames(2);
    // The point is 8 units above the figure's position, which puts the tap on the body rather than
    // at the feet. Only x and y of the projected point are used for the tap.
    const Vec3 at = Camera::Main()->WorldToScreenPoint(lobby.CharacterAt(2)->Position() + Vec3{0, 8, 0});
    driver.Tap(Vec2{at.x, at.y});
    driver.Frames(2);
    EXPECT_EQ(Front().SelectedChar, 2);
    EXPECT_EQ(TextOf(Front().Characters().InfoName), "Sylvie");
    Shot("lobby-picked");

    Tap("DeleteOpen");
    ASSERT_TRUE(Showing("Delete"));
    DeleteScreen& del = Front().Delete();
    EXPECT_EQ(TextOf(del.Name), "Sylvie");
    // An empty PIN is turned down at once, so the message can be checked without Settle.
    Front().Edit().OnConfirmDelete();
    EXPECT_EQ(TextOf(del.Error), "Enter your PIN code.");
    del.Pin->SetText("0000");
    Shot("delete");
    // A wrong PIN is the server's to refuse. The card stays open with the typed PIN, and the
    // account keeps its three characters.
    Front().Edit().OnConfirmDelete();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Showing("Delete"));
    EXPECT_EQ(TextOf(del.Error), "Could not delete that character. Check the PIN.");
    EXPECT_EQ(del.Pin->Text(), "0000");
    EXPECT_EQ(agent.CharactersOf("ayla").size(), 3u);

    del.Pin->SetText("4411");
    Front().Edit().OnConfirmDelete();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Showing("Characters"));
    EXPECT_EQ(agent.CharactersOf("ayla").size(), 2u);
    // The last of the list went: the selection moves to the new last one.
    EXPECT_EQ(Front().SelectedChar, 1);
    EXPECT_EQ(TextOf(Front().Characters().InfoName), "Brannoch");
}

TEST_F(CharacterEditing, TheCreationPreviewHoldsEachClasssOwnWeaponAndNoOther)
{
    Boot();
    LogIn();
    Front().Edit().OpenCreate();
    CreateWizard& wizard = Front().Create();
    wizard.SetStep(0, false);
    Tap("School1");
    wizard.SetStep(1, false);
    std::set<std::string> held;
    for (const char* sex : {"Male", "Female"})
        for (int chip = 0; chip < 4; ++chip) {
            Tap(sex);
            Tap(fmt::format("Class{}", chip));
            const int classIndex = wizard.CreateClassIndex();
            SCOPED_TRACE(fmt::format("{} class {}", sex, classIndex));
            SceneObject* preview = Front().Lobby().Preview();
            ASSERT_NE(preview, nullptr);
            std::vector<std::string> weapons;
            // Looks for the weapon piece of every group, not just the expected one, so a weapon
            // left over from the class shown before would be found as well.
            for (int group = 0; group < 8; ++group) {
                const std::string piece(testbed::PracticeCast::GroupWeaponPiece(group));
                if (preview->FindDescendant(piece))
                    weapons.push_back(piece);
            }
            // The weapon number packs two parts, the low 16 bits and the bits above them.
            // 0x00020005, for example, would be looked up as 5 and 2.
            const ItemInfo* weapon = GameData::FindItem(testbed::PracticeIds::ClassWeapon(classIndex) & 0xFFFF,
                                                        testbed::PracticeIds::ClassWeapon(classIndex) >> 16);
            ASSERT_NE(weapon, nullptr);
            // ElementsAre with a single entry demands exactly one weapon: none, a wrong one or an
            // extra one fails.
            EXPECT_THAT(weapons, testing::ElementsAre(weapon->WearRight[static_cast<size_t>(classIndex)]));
            // The set drops repeats, so the eight rounds of two genders and four chips come down
            // to the number of different weapons.
            held.insert(weapon->WearRight[static_cast<size_t>(classIndex)]);
            if (chip == 2 && std::string_view(sex) == "Female")
                Shot("create-archer-weapon");
        }
    // The brawler, the swordsman, the archer and the shaman each hold a weapon of their own.
    EXPECT_EQ(held.size(), 4u);
}

TEST_F(CharacterEditing, DeletingTheOnlyCharacterEmptiesTheInfoPanel)
{
    agent.CharactersOf("ayla");
    Boot();
    LogIn();
    // Starting from the last of two characters, the first deletion moves the selection to index 0,
    // which gives the second round a character to delete.
    Front().Accounts().SelectCharacter(1);
    for (int i = 0; i < 2; ++i) {
        Front().Edit().OpenDelete();
        Front().Delete().Pin->SetText("4411");
        Front().Edit().OnConfirmDelete();
        ASSERT_TRUE(Settle());
    }
    const CharactersScreen& chars = Front().Characters();
    EXPECT_EQ(TextOf(chars.InfoName), "");
    EXPECT_EQ(TextOf(chars.InfoSub), "");
    EXPECT_FALSE(chars.EnterButton->Interactable());
    EXPECT_FALSE(chars.DeleteButton->Interactable());
    // And they look it: grey captions where the live CREATE keeps its white one.
    driver.Frames(2);
    const auto caption = [](const Button* button) {
        return button->Object().FindChild("Text")->Get<TextLabel>()->GetColor();
    };
    EXPECT_LT(caption(chars.EnterButton).R, 0.7f);
    EXPECT_LT(caption(chars.DeleteButton).R, 0.7f);
    EXPECT_EQ(caption(chars.CreateButton), Color::White);
    EXPECT_NO_THROW(driver.FindText("This account has no characters yet."));
    Shot("characters-empty");
    // With nobody left to select, opening the delete card gives a message instead.
    Front().Edit().OpenDelete();
    EXPECT_EQ(TextOf(chars.Error), "Select a character first.");
}

TEST_F(CharacterEditing, CreateIsOfferedUpToFifteenCharactersAndNotFromSixteen)
{
    // Makes the accounts holder16 and holder15, one on each side of the limit, before the front
    // end boots.
    for (const int count : {16, 15}) {
        testbed::AgentServer::Account account{.User = fmt::format("holder{}", count), .Password = "pass-word-9"};
        for (int i = 0; i < count; ++i)
            account.Characters.push_back({.Id = static_cast<uint32_t>(500 + i), .Name = fmt::format("Hold{}", i)});
        agent.AddAccount(account);
    }
    Boot();
    LogIn("holder16", "pass-word-9");
    ASSERT_TRUE(Showing("Characters"));
    Tap("Create");
    EXPECT_FALSE(Showing("Create")) << "sixteen characters leave no room";
    // Goes back until the login shows, at most three times, so that the test need not know how
    // many screens lie between.
    for (int i = 0; i < 3 && !Showing("Login"); ++i)
        Tap("Back");
    ASSERT_TRUE(Showing("Login"));

    LogIn("holder15", "pass-word-9");
    ASSERT_TRUE(Showing("Characters"));
    // Makes sure that the client received all fifteen characters; with a shorter list the tap on
    // Create would prove nothing about the limit.
    ASSERT_EQ(Front().CurrentClient()->Characters.size(), 15u);
    Tap("Create");
    EXPECT_TRUE(Showing("Create")) << "fifteen characters leave room for one more";
}

TEST_F(CharacterEditing, OnlyTheFirstFingersFreshTouchOnAFigurePicksIt)
{
    Boot();
    LogIn();
    ASSERT_TRUE(Showing("Characters"));
    LobbyScene& lobby = Front().Lobby();
    ASSERT_EQ(lobby.CharacterCount(), 2);
    driver.Frames(2);
    EXPECT_EQ(Front().SelectedChar, 0);
    const Vec3 figure = Camera::Main()->WorldToScreenPoint(lobby.CharacterAt(1)->Position() + Vec3{0, 8, 0});
    const Vec2 second{figure.x, figure.y};
    // A spot of the lobby with no figure and no widget on it.
    std::optional<Vec2> empty;
    // Tries a grid of points 40 apart, beginning at 20, and stops at the first where the lobby
    // picks nobody and no widget is hit. Both loops test for a find, so the outer one ends too.
    for (float x = 20; x < driver.ScreenSize().x && !empty; x += 40)
        for (float y = 20; y < driver.ScreenSize().y && !empty; y += 40)
            if (lobby.Pick({x, y}) < 0 && EventSystem::HitAll({x, y}).empty())
                empty = Vec2{x, y};
    ASSERT_TRUE(empty);
    const Vec2 sky = *empty;

    // A second finger coming down on the figure while the first rests elsewhere.
    driver.Press(sky, 0);
    driver.Frames();
    driver.Press(second, 1);
    driver.Frames(2);
    driver.Release(second, 1);
    driver.Release(sky, 0);
    driver.Frames(2);
    EXPECT_EQ(Front().SelectedChar, 0);
    // A finger that lands elsewhere and slides onto the figure.
    driver.Drag(sky, second, 8);
    driver.Frames(2);
    EXPECT_EQ(Front().SelectedChar, 0);
    // A tap on a widget that lies over the figure is the widget's.
    int widgetTaps = 0;
    // The clickable area fills the whole screen and therefore lies over the figure. The counter
    // shows that the tap arrived and was taken by the widget.
    RectTransform& over = UiKit::Fill(UiKit::Rect("Over", *Front().Characters().Root));
    UiKit::Clickable(over, [&widgetTaps] { ++widgetTaps; });
    driver.Tap(second);
    driver.Frames(2);
    EXPECT_EQ(widgetTaps, 1);
    EXPECT_EQ(Front().SelectedChar, 0);
    // The cover has to be gone before the last tap, and the frame lets its removal take effect.
    over.Object().Destroy();
    driver.Frames(1);
    // A tap on the figure.
    driver.Tap(second);
    driver.Frames(2);
    EXPECT_EQ(Front().SelectedChar, 1);
}

TEST_F(CharacterEditing, TheLobbyBacksOffForEachCharacterRingsThePickAndGivesTheCameraBack)
{
    Camera& camera = *Camera::Main();
    // Unusual camera values are set before Boot, so that the lobby takes them as the state to
    // restore and the last checks cannot pass by chance.
    camera.FieldOfView = 55;
    camera.Object().SetPosition({1, 2, 3});
    Boot();
    LogIn();
    LobbyScene& lobby = Front().Lobby();
    const Vec3 centre = lobby.Center();
    // The camera stands back 46, plus 6 for every character past two; the row is centred, the first furthest
    // along +x, 14.5 apart below seven characters and 10.44 apart from seven on.
    struct Case {
        int Count;
        float Distance, Spacing;
    };
    // Three characters give 46 + 6 = 52, and seven give 46 + 5 * 6 = 76. With three, the offsets
    // from the centre are 14.5, 0 and -14.5; with seven, the first stands 3 * 10.44 = 31.32 out.
    for (const Case& c : {Case{1, 46, 14.5f}, Case{3, 52, 14.5f}, Case{7, 76, 14.5f * 0.72f}}) {
        std::vector<LobbyCharacter> list(static_cast<size_t>(c.Count), {.ClassIndex = 0, .Hair = 0, .Face = 0});
        lobby.ShowCharacters(list);
        EXPECT_NEAR(camera.Object().Position().z - centre.z, c.Distance, 1e-3f) << c.Count;
        EXPECT_NEAR(camera.Object().Position().y - centre.y, 9, 1e-3f) << c.Count;
        EXPECT_FLOAT_EQ(camera.FieldOfView, 40);
        for (int i = 0; i < c.Count; ++i)
            EXPECT_NEAR(lobby.CharacterAt(i)->Position().x - centre.x,
                        c.Spacing * ((static_cast<float>(c.Count) - 1) / 2 - static_cast<float>(i)), 1e-3f)
                << c.Count << " " << i;
    }
    // The ring lies under the pick and pulses; an index of nobody hides it.
    lobby.Select(2);
    SceneObject* ring = lobby.Object().FindDescendant("SelectRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->IsActiveSelf());
    EXPECT_NEAR(ring->Position().x, lobby.CharacterAt(2)->Position().x, 1e-3f);
    // The ring floats 0.3 above the figure's own height.
    EXPECT_NEAR(ring->Position().y, lobby.CharacterAt(2)->Position().y + 0.3f, 1e-3f);
    lobby.Select(9);
    EXPECT_FALSE(ring->IsActiveSelf());

    // The wizard's preview: the close-up stands 12 off the spot, the whole figure 40; the turn wraps.
    lobby.ShowCreate(0, 0, 0, 0, 0, true);
    EXPECT_NEAR(camera.Object().Position().z - lobby.CreateSpot().z, 12, 1e-3f);
    lobby.ShowCreate(0, 0, 0, 0, 0, false);
    EXPECT_NEAR(camera.Object().Position().z - lobby.CreateSpot().z, 40, 1e-3f);
    // 350 + 30 = 380 wraps to 20, and 20 - 50 = -30 wraps to 330, so the yaw stays within one full
    // turn in both directions.
    lobby.RotatePreview(350);
    lobby.RotatePreview(30);
    EXPECT_NEAR(lobby.PreviewYaw(), 20, 1e-3f);
    lobby.RotatePreview(-50);
    EXPECT_NEAR(lobby.PreviewYaw(), 330, 1e-3f);

    // Cleared, the lobby hands the camera back as it found it.
    lobby.Clear();
    Front().ForgetLobby();
    driver.Frames(2);
    EXPECT_FLOAT_EQ(camera.FieldOfView, 55);
    EXPECT_NEAR(glm::length(camera.Object().Position() - Vec3{1, 2, 3}), 0, 1e-3f);
}

TEST_F(CharacterEditing, WhileARequestRunsTheWizardAndTheCardIgnoreTaps)
{
    Boot();
    LogIn();
    Front().Edit().OpenCreate();
    CreateWizard& wizard = Front().Create();
    wizard.OnCreateSchool(0);
    wizard.OnCreateClass(1);
    wizard.Name->SetText("Quickstep");
    wizard.SetStep(CreateWizard::NameStep, false);
    wizard.OnCreateNext();
    // One frame is enough for the request to be under way but not answered. The check for Busy
    // guards the rest of the test, which would mean nothing once the answer was in.
    driver.Frames(1);
    ASSERT_TRUE(Front().Busy);
    EXPECT_FALSE(wizard.NextButton->Interactable());
    // Both handlers are called directly, so it is not enough that buttons look disabled: the
    // school must stay 0 and the step must stay at the name.
    wizard.OnCreateSchool(2);
    wizard.OnCreateBack();
    // The look arrows' own taps, as the wizard wired them.
    const int face = wizard.Face, hair = wizard.Hair;
    for (const char* arrow : {"FaceNext", "HairNext"}) {
        SceneObject* found = wizard.Root->Object().FindDescendant(arrow);
        ASSERT_NE(found, nullptr) << arrow;
        // Raises the click on the button itself instead of sending a touch through the driver, so
        // the wired handler has to leave the looks alone.
        found->Get<Button>()->Clicked();
    }
    EXPECT_EQ(wizard.Face, face);
    EXPECT_EQ(wizard.Hair, hair);
    EXPECT_EQ(wizard.School, 0);
    EXPECT_EQ(wizard.Step, CreateWizard::NameStep);
    // The request finishes normally in spite of the ignored taps and leads back to the character
    // list.
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Showing("Characters"));
}

TEST_F(CharacterEditing, ANewClassOrGenderStartsTheLooksAtTheFirstAndANewSchoolKeepsThem)
{
    Boot();
    LogIn();
    Front().Edit().OpenCreate();
    CreateWizard& wizard = Front().Create();
    // The second face and the second hair (and with it the second colour).
    const auto style = [&] {
        wizard.SetStep(CreateWizard::StyleStep, false);
        Tap("FaceNext");
        Tap("HairNext");
        ASSERT_EQ(wizard.Face, 1);
        ASSERT_EQ(wizard.Hair, 1);
        ASSERT_EQ(wizard.HairColor, 1);
    };
    // The indices start at 0 but the label counts from one, so the first face reads "1 / "
    // followed by the total.
    const auto first = [&] {
        wizard.SetStep(CreateWizard::StyleStep, false);
        return wizard.Face == 0 && wizard.Hair == 0 && wizard.HairColor == 0 &&
               TextOf(wizard.Root->Object().FindDescendant("FaceV")->Get<TextLabel>()).starts_with("1 / ");
    };
    // The step is set first, because the button to be tapped belongs to that step.
    const auto tapOn = [&](int step, const char* name) {
        wizard.SetStep(step, false);
        Tap(name);
    };
    tapOn(0, "School2");
    tapOn(1, "Class2");
    style();
    // The looks were all set to 1 by style, so first being false here means that the new school
    // left them alone.
    tapOn(0, "School1");
    EXPECT_FALSE(first()) << "the looks stay with a new school";
    tapOn(1, "Class1");
    EXPECT_TRUE(first()) << "a new class";
    // The class change has just put the looks back to the first, so they are moved again; without
    // this the check after the gender tap would pass even if that tap reset nothing.
    style();
    tapOn(1, "Male");
    EXPECT_TRUE(first()) << "a new gender";
}

} // namespace
} // namespace qel::testing_frontend
