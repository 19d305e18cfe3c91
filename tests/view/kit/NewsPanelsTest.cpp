#include "view/kit/NewsPanels.h"

#include "data/AssetPaths.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/GameData.h"
#include "platform/ImageCodec.h"
#include "testbed/driver/Driver.h"
#include "testbed/support/TempFolder.h"
#include "view/kit/UiKit.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

class News : public testing::Test {
public:
    News()
    {
        AssetPaths::SetDataRoot(data.Path());
        SceneObject& object = SceneObject::Create("Hud");
        object.Add<Canvas>();
        root = object.Get<RectTransform>();
    }
    ~News() override
    {
        driver.GetEngine().GetScene().Clear();
        AssetPaths::SetDataRoot({});
    }

    void Picture(int n)
    {
        data.Write(fmt::format("Textures/newsguide{}.png", n),
                   ImageCodec::EncodePng(Image(7, 5, Color32{9, 80, 60, 255})));
        AssetPaths::Reset();
    }

    testbed::TempFolder data;
    testbed::Driver driver{{.Width = 959, .Height = 438}};
    RectTransform* root = nullptr;
};

TEST_F(News, PagesFollowThePictureNumbersAndTheShadeCloses)
{
    EXPECT_EQ(NewsPanels::ShowNews(*root), nullptr);
    Picture(1);
    Picture(3);
    Picture(7);
    // A picture of another name's stem is not page 2, even one that would decode.
    data.Write("Textures/newsguide2.dds", ImageCodec::EncodePng(Image(7, 5, Color32{9, 80, 60, 255})));
    AssetPaths::Reset();
    RectTransform* window = NewsPanels::ShowNews(*root);
    ASSERT_NE(window, nullptr);
    const SceneObject& box = *window->Object().FindChild("Box");
    EXPECT_EQ(box.Get<RectTransform>()->SizeDelta().x, 622);
    for (const auto& [chip, title] : {std::pair{"Tab0", "Page 1"}, {"Tab1", "Page 3"}, {"Tab2", "Page 7"}})
        EXPECT_EQ(box.FindChild(std::string(chip) + "/T")->Get<TextLabel>()->Text(), title);
    EXPECT_FALSE(box.FindChild("Tab3"));
    // The chips stand in a column down the box's left side, 12 units in, and the page's picture to their right.
    const auto bounds = [](const SceneObject& widget) {
        const auto corners = widget.Get<RectTransform>()->ScreenCorners();
        return Rect::Between(corners[0], corners[2]);
    };
    const Rect inBox = bounds(box), picture = bounds(*box.FindChild("Picture"));
    const float unit = inBox.Width / 622;
    float lastTop = inBox.Y + inBox.Height - 38 * unit;
    for (const char* chip : {"Tab0", "Tab1", "Tab2"}) {
        const Rect at = bounds(*box.FindChild(chip));
        EXPECT_NEAR(at.X - inBox.X, 12 * unit, 0.5f) << chip;
        EXPECT_NEAR(at.Y + at.Height, lastTop, 0.5f) << chip; // y up: each below the last
        EXPECT_LE(at.X + at.Width, picture.X) << chip;
        lastTop -= 32 * unit;
    }
    driver.Frames(2);
    driver.Tap(*box.FindChild("Tab1"));
    // A tap inside the box opens its page and leaves the window open.
    ASSERT_NE(Scene::Current().Find("News"), nullptr);
    EXPECT_EQ(box.FindChild("Tab1/Line")->Get<ImageWidget>()->GetColor(), UiKit::Gold);
    EXPECT_EQ(box.FindChild("Tab0/Line")->Get<ImageWidget>()->GetColor(), UiKit::GoldLineFaint);
    driver.Tap(Vec2{10, 10});
    driver.Frames(2);
    EXPECT_EQ(Scene::Current().Find("News"), nullptr);

    // Its CLOSE button closes it too.
    ASSERT_NE(NewsPanels::ShowNews(*root), nullptr);
    driver.Frames(2);
    driver.Tap(driver.FindText("CLOSE"));
    driver.Frames(2);
    EXPECT_EQ(Scene::Current().Find("News"), nullptr);
}

TEST_F(News, ThePacksTitlesAreShownAsTheyStand)
{
    // The pack is not signed: its words are text, never markup that could hide or dress up a line.
    data.Write("Data/gui/gameword.xml",
               R"(<W><WORD Id="VOID_MAIN_NEWS_TEXT"><VALUE>-</VALUE><VALUE>&lt;b&gt;One&lt;/b&gt;</VALUE>
<VALUE>Two</VALUE></WORD></W>)");
    GameData::Reset();
    Picture(1);
    Picture(2);
    RectTransform* news = NewsPanels::ShowNews(*root);
    ASSERT_NE(news, nullptr);
    TextLabel& chip = *news->Object().FindChild("Box/Tab0/T")->Get<TextLabel>();
    EXPECT_EQ(chip.Text(), "<b>One</b>");
    EXPECT_EQ(chip.CurrentLayout().CaretX.size(), 11u) << "every character of the title is shown, tags too";
}

TEST_F(News, AnnouncementBodyKeepsItsLines)
{
    EXPECT_EQ(NewsPanels::ShowAnnouncement(*root), nullptr);
    EXPECT_EQ(NewsPanels::AnnouncementBody({"Welcome", " . ", "Have fun  "}), "Welcome\n\nHave fun");
}

} // namespace
} // namespace qel
