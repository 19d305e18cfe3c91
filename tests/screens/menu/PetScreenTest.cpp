#include "screens/menu/PetScreen.h"
#include "LiveMenuRig.h"
#include "base/RichText.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RawImageWidget.h"
#include "screens/menu/PetPreview.h"
#include "session/present/PetMenuPresenter.h"
#include "session/social/Pets.h"
#include "testbed/server/game/PetDesk.h"
#include "testbed/support/LogCapture.h"
#include "view/hud/GameHud.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

namespace wire = testbed::wire;
using testbed::PetDesk;

// The item id of the pet card that the tests put into the bag.
constexpr uint32_t Card = 0x00010007;

// The helpers look widgets up inside the menu's content, since the HUD behind it can hold widgets
// of the same name.
class PetScreenTest : public test::LiveMenuRig {
protected:
    Pets& pets() { return Context().Get<Pets>(); }
    /// The Pet chip of the Character row, reached from the HUD's portrait.
    void OpenPetTab()
    {
        Frames(5);
        Tap("Portrait");
        Tap("SubPet");
        ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Pet);
    }
    // Ends with the pet out and its window built. A failed ASSERT in here returns from this helper
    // only, and the calling test runs on.
    void SummonPip()
    {
        Own({1, 0}, {Card, 1});
        if (!menu->IsOpen())
            OpenPetTab();
        Frames(2);
        TapIn("S0");
        // Both conditions are needed: the pet can be in the state before the screen has been
        // rebuilt to show its name.
        ASSERT_TRUE(FramesUntil([&] { return pets().MyPet && menu->Content().Object().FindDescendant("NameV"); }));
        // The summon sends the pet's skill again, and its answer refreshes the screen: the taps come after it.
        FramesUntil([&] { return !Sent(NetConstants::PetReqSkillChangeA).empty(); }, 50);
        // The wait above isn't asserted, so a skill request that never shows up doesn't fail the
        // summon here.
        Frames(5);
    }
    // Returns copies in the order the requests are listed, so back() is the latest of its type.
    std::vector<wire::Request> Sent(int32_t type) const
    {
        std::vector<wire::Request> sent;
        for (const wire::Request& r : field.Requests())
            if (r.Type == type)
                sent.push_back(r);
        return sent;
    }
    /// The same once at least `count` of them have reached the server, whose thread takes them in its own time.
    std::vector<wire::Request> SentAtLeast(int32_t type, size_t count)
    {
        // A timeout isn't reported here. Callers check the size of the returned list, which also
        // catches a request too many.
        FramesUntil([&] { return Sent(type).size() >= count; });
        return Sent(type);
    }
    std::string MenuText(std::string_view name) const { return InMenu(name).Get<TextLabel>()->Text(); }
    void TapIn(std::string_view name)
    {
        driver.Tap(InMenu(name));
        Frames();
    }
    // For tests that changed the pet's state by hand: builds the shown screen again and gives it
    // frames to settle.
    void Rebuild()
    {
        menu->Refresh();
        Frames(2);
    }

    // Works on the rig's field and item desk, which are base members and so exist before it and
    // outlive it.
    PetDesk petDesk{field, desk};
};

TEST_F(PetScreenTest, ACardSummonsThePetWhoseWindowShowsItAndDismissSendsItBack)
{
    OpenPetTab();
    EXPECT_EQ(MenuText("Msg"), "No pet out. Use a pet card from your bag to summon one.");

    SummonPip();
    EXPECT_EQ(MenuText("NameV"), "Pip");
    EXPECT_EQ(MenuText("KindV"), "Type_D(Qeli Bear)");
    EXPECT_EQ(MenuText("Pct"), "50%");
    EXPECT_EQ(MenuText("Skill AL"), "Skill A");
    EXPECT_EQ(MenuText("Skill BL"), "Skill B  (needs a Dual Skill card)");
    EXPECT_EQ(InMenu("Skill BDrop").FindDescendant("T")->Get<TextLabel>()->Text(), "None");
    Shot("menu-pet.png");

    TapIn("Dismiss");
    ASSERT_EQ(SentAtLeast(NetConstants::PetReqUnuseCard, 1).size(), 1u);
    // Waits for the card list as well as for the pet to go, as C0 exists only once the screen has
    // changed back.
    ASSERT_TRUE(FramesUntil([&] { return !pets().MyPet && menu->Content().Object().FindDescendant("S0"); }));
    EXPECT_EQ(MenuText("C0"), At(1, 0)->DisplayName());
}

TEST_F(PetScreenTest, AMealTheServerAnswersShowsOnTheOpenScreen)
{
    SummonPip();
    ASSERT_EQ(MenuText("Pct"), "50%");
    // Fullness is in thousandths, so 650 reads as 65%. The message is fed to the client directly,
    // without a meal being asked for.
    Feed(wire::Message(NetConstants::PetReqGiveFoodFb,
                       [](ByteWriter& w) { w.U32(PetDesk::DbId).Zeros(4).I32(650).I32(0); }));
    Frames();
    EXPECT_EQ(MenuText("Pct"), "65%");
}

TEST_F(PetScreenTest, OnlyTheFirstEightCardsAreListed)
{
    // Nine cards fill the bag five to a row: x 0 to 4 give row 0, and 5 to 8 give columns 0 to 3
    // of row 1.
    for (int x = 0; x < 9; ++x)
        Own({x % 5, x / 5}, {Card, 1});
    OpenPetTab();
    EXPECT_EQ(MenuText("T"), "Summon a pet");
    // InMenu throws when the widget is absent, so the call is itself the check that the eighth row
    // exists.
    InMenu("S7");
    EXPECT_FALSE(menu->Content().Object().FindDescendant("S8"));
    EXPECT_FALSE(menu->Content().Object().FindDescendant("C8"));
}

TEST_F(PetScreenTest, TheFoodBarFollowsFullnessAndAnEmptyNameReadsPet)
{
    SummonPip();
    struct Case {
        int32_t Full;
        float Width;
        const char* Text;
        bool Red;
    };
    // The bar's width is Full / 1000, kept between 0.001 and 1, while the text isn't capped: 1234
    // fills the bar and reads 123.4%. Red ends at 200, which is already drawn in the normal
    // colour.
    for (const Case c : {Case{150, 0.15f, "15%", true}, Case{0, 0.001f, "0%", true}, Case{1234, 1, "123.4%", false},
                         Case{200, 0.2f, "20%", false}}) {
        pets().MyPet->Full = c.Full;
        // The tags in the name must come out escaped, as text, and not turn the label bold.
        pets().MyPet->Name = c.Full == 0 ? "" : "<b>Pip</b>";
        Rebuild();
        // The bar's own face is its first "Fill"; the fullness is the last.
        const SceneObject* fill = nullptr;
        // No break on a match: the loop has to run on so that the last "Fill" wins.
        for (const SceneObject* child : InMenu("FoodBar").Children())
            if (child->Name() == "Fill")
                fill = child;
        ASSERT_TRUE(fill);
        EXPECT_FLOAT_EQ(fill->Get<RectTransform>()->AnchorMax().x, c.Width) << c.Full;
        EXPECT_EQ(fill->Get<ImageWidget>()->GetColor() == UiKit::Red, c.Red) << c.Full;
        EXPECT_EQ(MenuText("Pct"), c.Text);
        EXPECT_EQ(MenuText("NameV"), c.Full == 0 ? "Pet" : RichText::Escape("<b>Pip</b>")) << c.Full;
    }
}

TEST_F(PetScreenTest, SkillPickersSendTheChoiceAndRefuseTheOtherSlotsSkill)
{
    SummonPip();
    GameHud& hud = *GameHud::Instance();
    // The summon itself sends the pet's skill again: Fetch, in slot A.
    const size_t sentA = SentAtLeast(NetConstants::PetReqSkillChangeA, 1).size();
    const size_t sentB = Sent(NetConstants::PetReqSkillChangeB).size();

    // Slot A holds Fetch; slot B is locked without the dual card and offers nothing.
    TapIn("Skill BDrop");
    EXPECT_FALSE(hud.Picker().Shown());
    TapIn("Skill ADrop");
    ASSERT_TRUE(hud.Picker().Shown());
    Shot("menu-pet-skill-picker.png");
    // Two cards are offered: Card0 for no skill and Card1 for Fetch, the one skill learned.
    EXPECT_TRUE(Exists("Card1"));
    EXPECT_FALSE(Exists("Card2"));
    Tap("Card0");
    const auto cleared = SentAtLeast(NetConstants::PetReqSkillChangeA, sentA + 1);
    ASSERT_EQ(cleared.size(), sentA + 1);
    EXPECT_EQ(cleared.back().U32(0), Pets::NoSkill);

    // With the dual card, Fetch active in B cannot also go into A.
    pets().MyPet->Dual = true;
    pets().MyPet->SkillA = Pets::NoSkill;
    pets().MyPet->SkillB = PetDesk::FetchSkill;
    Rebuild();
    TapIn("Skill ADrop");
    Tap("Card1");
    EXPECT_TRUE(Says("That skill is already active in the other slot."));
    // The refusal is made in the client: the count still stands at the one request that Card0
    // sent.
    EXPECT_EQ(Sent(NetConstants::PetReqSkillChangeA).size(), sentA + 1);
    TapIn("Skill BDrop");
    Tap("Card0");
    const auto b = SentAtLeast(NetConstants::PetReqSkillChangeB, sentB + 1);
    ASSERT_EQ(b.size(), sentB + 1);
    EXPECT_EQ(b.back().U32(0), Pets::NoSkill);

    // The learned list marks B's skill; without skills it says so instead.
    TapIn("SkillBtn");
    EXPECT_TRUE(hud.Picker().Shown());
    EXPECT_TRUE(Exists("Badge"));
    hud.HideItemPicker();
    // With no skills learned, the list button only says so, but slot A's picker still opens with
    // its "None" card.
    pets().MyPet->Skills.clear();
    Rebuild();
    TapIn("SkillBtn");
    EXPECT_FALSE(hud.Picker().Shown());
    EXPECT_TRUE(Says("Your pet hasn't learned any skills yet. Use a pet skill card on it."));
    TapIn("Skill ADrop");
    EXPECT_TRUE(Exists("Card0"));
    EXPECT_FALSE(Exists("Card1"));
}

TEST_F(PetScreenTest, TheSkillChosenIsTheOneTheServerAnswersAndThePetComesOutWithItAgain)
{
    SummonPip();
    GameHud& hud = *GameHud::Instance();
    // The HUD's own skill button is followed beside the menu, since both must show the slot the
    // server confirmed.
    const SceneObject& onHud = *hud.Object().FindDescendant("PetSk0");
    const auto chosen = [&] { return InMenu("Skill ADrop").FindDescendant("T")->Get<TextLabel>()->Text(); };
    ASSERT_TRUE(FramesUntil([&] { return onHud.IsActiveSelf(); }));
    // The label is remembered instead of spelled out, to be compared once Fetch has been chosen
    // back.
    const std::string fetch = chosen();

    // Turned off: the server's answer clears the slot, on the HUD and in the menu.
    TapIn("Skill ADrop");
    Tap("Card0");
    ASSERT_TRUE(FramesUntil([&] { return pets().MyPet->SkillA == Pets::NoSkill; }));
    EXPECT_EQ(petDesk.SkillA(), Pets::NoSkill);
    Frames(2);
    EXPECT_FALSE(onHud.IsActiveSelf());
    EXPECT_EQ(chosen(), "None");

    // Put away and out again, the pet keeps what was chosen; then Fetch is chosen back.
    TapIn("Dismiss");
    ASSERT_TRUE(FramesUntil([&] { return !pets().MyPet && menu->Content().Object().FindDescendant("S0"); }));
    TapIn("S0");
    ASSERT_TRUE(FramesUntil([&] { return pets().MyPet && menu->Content().Object().FindDescendant("NameV"); }));
    EXPECT_EQ(pets().MyPet->SkillA, Pets::NoSkill);
    TapIn("Skill ADrop");
    Tap("Card1");
    ASSERT_TRUE(FramesUntil([&] { return pets().MyPet->SkillA == PetDesk::FetchSkill; }));
    Frames(2);
    EXPECT_TRUE(onHud.IsActiveSelf());
    EXPECT_EQ(chosen(), fetch);
    Shot("menu-pet-skill-chosen.png");
}

TEST_F(PetScreenTest, ThePreviewShowsTheBuiltPetTurnsAndIsMadeAnewAfterAnotherTab)
{
    SummonPip();
    // The cast holds because the Pet tab's screen is a PetScreen. The reference stays good across
    // rebuilds and tab changes, unlike the preview it hands out.
    auto& screen = *static_cast<PetScreen*>(menu->ScreenOf(GameMenu::Tab::Pet));
    ASSERT_TRUE(FramesUntil([&] { return menu->Content().Object().FindDescendant("Model") != nullptr; }));
    PetPreview* preview = screen.Preview();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->Skin(), pets().MyPetSkin());
    ASSERT_TRUE(preview->Model());
    EXPECT_EQ(InMenu("Model").Get<RawImageWidget>()->GetTexture(), preview->GetTexture());
    EXPECT_FLOAT_EQ(preview->Yaw(), PetPreview::StartYaw);
    // The body itself turns with the buttons, not only the heading the preview keeps.
    const auto faces = [&](float degrees) {
        return glm::distance(preview->Model()->Forward(), AngleAxis(degrees, Axis::Up) * Axis::Forward) < 1e-3f;
    };
    EXPECT_TRUE(faces(PetPreview::StartYaw));
    for (int i = 0; i < 3; ++i)
        TapIn("TurnL");
    // A tap on TurnL takes 35 degrees off: from the start at 200, three taps give 200 - 105 = 95.
    EXPECT_FLOAT_EQ(preview->Yaw(), 95);
    EXPECT_TRUE(faces(95));
    Shot("menu-pet-preview.png");

    // A rebuild keeps the stage; another tab ends it and coming back makes a new one, facing the start again.
    Rebuild();
    EXPECT_EQ(screen.Preview(), preview);
    // The old preview pointer must not be used after this tap, which ends the stage it points to.
    Tap("SubStats");
    EXPECT_FALSE(screen.Preview());
    Tap("SubPet");
    ASSERT_TRUE(screen.Preview());
    EXPECT_FLOAT_EQ(screen.Preview()->Yaw(), PetPreview::StartYaw);
    menu->Close();
    EXPECT_FALSE(screen.Preview());
}

TEST_F(PetScreenTest, ABodyBuiltLateReplacesTheWaitThroughOneRefresh)
{
    SummonPip();
    // Pointed at a guid without an actor, the pet has no body yet.
    const uint32_t guid = pets().MyPet->Guid;
    pets().MyPet->Guid = guid + 1;
    Rebuild();
    EXPECT_EQ(InMenu("PetView").FindDescendant("Wait")->Get<TextLabel>()->Text(), "Loading model...");
    EXPECT_FALSE(menu->Content().Object().FindDescendant("Model"));

    // Two seconds of waiting in steps of 0.1 s, still inside the 4 s limit. The rebuild count is
    // read afterwards, so the next check sees just the refresh that the found body causes.
    Frames(20, 0.1f);
    const int rebuilds = menu->Rebuilds();
    pets().MyPet->Guid = guid;
    Frames(4, 0.1f);
    EXPECT_EQ(menu->Rebuilds(), rebuilds + 1);
    EXPECT_TRUE(menu->Content().Object().FindDescendant("Model"));

    // A wait that finds no body within 4 s gives up without rebuilding.
    pets().MyPet->Guid = guid + 1;
    Rebuild();
    const int waiting = menu->Rebuilds();
    // Six seconds, well past the limit, so a rebuild made on giving up would show in the count.
    Frames(60, 0.1f);
    EXPECT_EQ(menu->Rebuilds(), waiting);
    pets().MyPet->Guid = guid;
}

TEST_F(PetScreenTest, ABodyTheDataLacksLeavesAnEmptyStageThatStillTurns)
{
    testbed::LogCapture log;
    PetPreview& preview = PetPreview::Create("nobody.chf");
    EXPECT_FALSE(preview.Model());
    EXPECT_EQ(log.Count("[PET] preview model failed: no skin"), 1);
    ASSERT_TRUE(preview.GetTexture());
    preview.Turn(35);
    // The turn is kept even without a body: 200 + 35 = 235.
    EXPECT_FLOAT_EQ(preview.Yaw(), 235);
    // Made here without a screen to own it, so the test has to destroy it.
    preview.Object().Destroy();
}

TEST(PetPreviewFraming, TallAndTinyModelsAreClampedAndNoneGetsTheDefaultStage)
{
    const Vec3 o = PetPreview::Origin;
    const Bounds tall{o + Vec3{-3, 0, -2}, o + Vec3{3, 100, 2}};
    const Bounds tiny{o + Vec3{-0.1f, 0, -0.1f}, o + Vec3{0.1f, 0.5f, 0.1f}};
    const Bounds wide{o + Vec3{-50, 0, -8}, o + Vec3{50, 10, 8}};
    struct Case {
        const Bounds* In;
        float Height, HalfWidth;
    };
    // Height is held within 2 to 60 and half the width within 1 to 40: 100 high becomes 60, 0.5
    // becomes 2, and a half width of 50 becomes 40. A null pointer gives 8 by 6.
    for (const Case c : {Case{&tall, 60, 3}, Case{&tiny, 2, 1}, Case{&wide, 10, 40}, Case{nullptr, 8, 6}}) {
        const PetPreview::Framing f = PetPreview::FrameFor(c.In);
        EXPECT_FLOAT_EQ(f.Height, c.Height);
        EXPECT_FLOAT_EQ(f.HalfWidth, c.HalfWidth);
    }
}

TEST(PetSkillNames, NoSkillUnknownAndKnown)
{
    EXPECT_EQ(PetMenuPresenter::PetSkillName(0), "None");
    EXPECT_EQ(PetMenuPresenter::PetSkillName(Pets::NoSkill), "None");
    // An unknown id is shown as its low half, then its high half: 0x0077 is 119 and 0x0009 is 9.
    EXPECT_EQ(PetMenuPresenter::PetSkillName(0x00090077), "Skill 119/9");
}

} // namespace
} // namespace qel
