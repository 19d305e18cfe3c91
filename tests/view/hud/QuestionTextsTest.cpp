#include "view/hud/QuestionTexts.h"

#include "data/AssetPaths.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/ImageWidget.h"
#include "testbed/driver/Driver.h"
#include "testbed/pack/hud/DdsWriter.h"
#include "testbed/support/TempFolder.h"
#include "view/hud/GameHud.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

struct QuestionTextsTest : testing::Test {
    testbed::TempFolder folder;
    testbed::Driver driver;
    GameHud& hud = GameHud::Create();

    QuestionTextsTest() { AssetPaths::SetDataRoot(folder / "root"); }
    ~QuestionTextsTest() override { AssetPaths::SetDataRoot({}); }

    void InstallSheet() const
    {
        folder.Write(Path("root") / "Textures" / "Gui" / "question_text.dds",
                     testbed::WriteDdsRgba(testbed::CoordinatePicture(512, 512)));
        AssetPaths::Reset();
    }
    // The alpha of each layer as drawn, 0 for a hidden one.
    std::array<float, 3> Alphas() const
    {
        std::array<float, 3> alphas{};
        for (size_t i = 0; i < 3; ++i) {
            const SceneObject* layer = hud.SafeRoot().Object().FindChild("QText" + std::to_string(i));
            alphas[i] = layer && layer->IsActiveSelf() ? layer->Get<ImageWidget>()->GetColor().A : 0;
        }
        return alphas;
    }
    /// How far the centre of a layer stands above the centre of the safe area, in layout units.
    float LiftOf(std::string_view name) const
    {
        const RectTransform& root = hud.SafeRoot();
        const auto layer = hud.SafeRoot().Object().FindChild(name)->Get<RectTransform>()->ScreenCorners();
        const auto area = root.ScreenCorners();
        const float unitsPerPixel = root.Size().y / std::abs(area[2].y - area[0].y);
        return std::abs((layer[0].y + layer[2].y) / 2 - (area[0].y + area[2].y) / 2) * unitsPerPixel;
    }
    bool KeepShown() const
    {
        const SceneObject* keep = hud.SafeRoot().Object().FindChild("QTextKeep");
        return keep && keep->IsActiveSelf();
    }
};

TEST_F(QuestionTextsTest, AMissingWordShowsNothingAndLeavesTheLastingOne)
{
    hud.ShowQuestionText(3);
    hud.SetQuestionKeep(3);
    EXPECT_FALSE(hud.QuestionWords().Playing());
    EXPECT_EQ(hud.QuestionWords().KeepType(), 0);
}

TEST_F(QuestionTextsTest, LayersComeInTurnFadeAndGiveBackTheLastingWord)
{
    InstallSheet();
    hud.SetQuestionKeep(2);
    driver.Frames(1);
    EXPECT_TRUE(KeepShown());
    hud.ShowQuestionText(4);
    EXPECT_FALSE(KeepShown());
    driver.Frames(9); // 0.15 s
    const float faint = QuestionTexts::FaintAlpha;
    EXPECT_THAT(Alphas(), testing::ElementsAre(faint, faint, 0));
    driver.Frames(21); // 0.5 s
    const auto half = Alphas();
    EXPECT_NEAR(half[0], faint / 3, 0.01f);
    EXPECT_NEAR(half[1], faint * 5 / 9, 0.01f);
    EXPECT_FLOAT_EQ(half[2], 1);
    // Every layer is centred 96 units above the middle of the screen.
    for (const char* name : {"QText0", "QText1", "QText2"})
        EXPECT_NEAR(LiftOf(name), 96, 0.01f) << name;
    // A lasting word set during the animation waits for its end; 0 clears it for good.
    hud.SetQuestionKeep(5);
    EXPECT_FALSE(KeepShown());
    driver.Frames(40); // past 1.15 s
    EXPECT_THAT(Alphas(), testing::ElementsAre(0, 0, 0));
    EXPECT_FALSE(hud.QuestionWords().Playing());
    EXPECT_TRUE(KeepShown());
    EXPECT_NEAR(LiftOf("QTextKeep"), 96, 0.01f);

    hud.ShowQuestionText(1);
    hud.SetQuestionKeep(0);
    driver.Frames(80);
    EXPECT_FALSE(KeepShown());
}

} // namespace
} // namespace qel
