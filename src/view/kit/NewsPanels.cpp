/*
 * Builds two pop-up windows from game data and returns their root, or null when the data gives
 * nothing to show. Both start from one shared frame, a shade with a box on it, and end with the
 * same closing button; the frame has to come first because it supplies the box that the rest is
 * placed in. The picture window loads its pages before it makes a widget, then lets its tabs share
 * one book that swaps the picture and recolours the tabs.
 */
#include "view/kit/NewsPanels.h"

#include "base/Log.h"
#include "base/Text.h"
#include "data/AssetPaths.h"
#include "data/texture/DdsLoader.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RawImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/GameData.h"
#include "view/kit/UiKit.h"

#include <memory>

namespace qel {
namespace {

/// The picture's box: 470 wide at the pictures' 700 x 512 aspect.
constexpr float PictureW = 470;
// About 343.8, which makes the news window about 429.8 high once its 86 for heading and button are
// added.
constexpr float PictureH = 470.f * 512 / 700;

struct NewsPage {
    std::string Title;
    std::shared_ptr<Texture> Picture;
};

/// What the chips' handlers share; it lives as long as they do.
struct NewsBook {
    std::vector<NewsPage> Pages;
    RawImageWidget* Picture = nullptr;
    std::vector<RectTransform*> Chips;

    // Needs k below the page count and Picture already set. With a single page Chips is empty, so
    // only the picture changes.
    void Open(size_t k) const
    {
        Picture->SetTexture(Pages[k].Picture);
        // Only images named "Line" change colour, inactive ones included; a chip's other images
        // keep theirs.
        for (size_t i = 0; i < Chips.size(); ++i)
            for (ImageWidget* image : Chips[i]->Object().GetAllInChildren<ImageWidget>(Inactive::Include))
                if (image->Object().Name() == "Line")
                    image->SetColor(i == k ? UiKit::Gold : UiKit::GoldLineFaint);
    }
};

} // namespace

RectTransform& NewsPanels::Modal(RectTransform& parent, std::string name, float w, float h, RectTransform*& box)
{
    RectTransform& root = UiKit::Fill(UiKit::Rect(std::move(name), parent));
    ImageWidget& shade = UiKit::Image(root, "Shade", nullptr, {0, 0, 0, 0.55f}, true);
    UiKit::Fill(shade.Layout());
    UiKit::Clickable(shade.Layout(), [&root] { root.Object().Destroy(); });
    box = &UiKit::Panel(root, "Box", 10, Color{0.06f, 0.05f, 0.04f, 0.97f}, UiKit::GoldLine);
    // Taps inside the box stop there and never reach the shade.
    TintStates still;
    // All states take the normal tint, so the box catches clicks without changing colour as a
    // button would.
    still.Highlighted = still.Pressed = still.Selected = still.Disabled = still.Normal;
    UiKit::Clickable(*box).SetTints(still);
    UiKit::PlaceCenter(*box, {0.5f, 0.5f}, 479.5f, 219, w, h);
    root.Object().SetAsLastSibling();
    return root;
}

void NewsPanels::CloseButton(RectTransform& box, RectTransform& root, std::string label, float x, float y)
{
    Button& ok = UiKit::GoldButton(box, "Ok", std::move(label), 11);
    UiKit::Place(*ok.Object().Get<RectTransform>(), TL, x, y, 96, 28);
    ok.Clicked.Connect(ok, [&root] { root.Object().Destroy(); });
}

std::string NewsPanels::AnnouncementBody(const std::vector<std::string>& lines)
{
    std::string body;
    // {"Hello", " . ", "Bye"} becomes "Hello", a blank line and "Bye": spaces around the dot are
    // ignored. The trim at the end drops the last line break, and with it blank lines that close
    // the text.
    for (const std::string& line : lines)
        body += (Trim(line, " ") == "." ? "" : line) + "\n";
    return std::string(TrimEnd(body));
}

RectTransform* NewsPanels::ShowAnnouncement(RectTransform& parent)
{
    const auto lines = GameData::GameExText("ANNOUNCEMENT_INFO");
    if (lines.empty())
        return nullptr;
    const auto titles = GameData::GameWords("SERVER_ANNOUNCEMENT");
    const std::string title = titles.empty() ? "Announcement" : titles[0];
    RectTransform* box = nullptr;
    RectTransform& root = Modal(parent, "Announcement", 520, 340, box);
    // The pack's words, shown as they stand, like the body.
    TextLabel& heading = UiKit::Label(*box, "Title", UiKit::Spaced(ToUpper(title), 1), 14, UiKit::Gold,
                                      TextAnchor::MiddleCenter, true, UiKit::Serif());
    heading.SetRichText(false);
    UiKit::Place(heading.Layout(), TL, 16, 10, 488, 26);
    UiKit::Place(UiKit::Image(*box, "Rule", nullptr, UiKit::GoldLineFaint).Layout(), TL, 16, 40, 488, 1);
    RectTransform* content = nullptr;
    UiKit::MakeScroll(*box, 18, 48, 484, 238, &content);
    TextLabel& body =
        UiKit::Label(*content, "Body", AnnouncementBody(lines), 10, UiKit::TextMain, TextAnchor::UpperLeft);
    body.SetWrap(true);
    body.SetRichText(false); // the pack's text, shown as it stands
    UiKit::Place(body.Layout(), TL, 4, 0, 470, 238);
    // The wrap and the 470 width are set before the height is asked for, because the height of
    // wrapped text depends on its width. A text 100 high gives max(108, 238) = 238 and fills the
    // view; one 400 high gives 408 and scrolls.
    const float height = std::max(body.PreferredHeight() + 8, 238.f);
    body.Layout().SetSizeDelta({470, height});
    // The scrolled content must be as high as the text, or its end could not be reached; the width
    // stays as the scroll view set it.
    content->SetSizeDelta({content->SizeDelta().x, height});
    // 212 centres the 96 wide button in the 520 wide box: (520 - 96) / 2.
    CloseButton(*box, root, "OK", 212, 298);
    return &root;
}

RectTransform* NewsPanels::ShowNews(RectTransform& parent)
{
    const auto titles = GameData::GameWords("VOID_MAIN_NEWS_TEXT");
    auto book = std::make_shared<NewsBook>();
    // Gaps in the numbering are skipped, so a page's place in the book can differ from its picture
    // number.
    for (int n = 1; n <= MaxNewsTabs; ++n) {
        const std::string name = fmt::format("newsguide{}.png", n);
        const Path path = AssetPaths::FindTexture(name);
        // The file found must bear the name asked for, apart from case; a file of another name
        // does not count as this page.
        if (path.empty() || !EqualsIgnoreCase(path.filename().string(), name))
            continue;
        std::optional<TextureImage> image;
        // A picture that throws while loading costs only its own page; the remaining numbers are
        // still tried.
        try {
            image = DdsLoader::Load(path);
        } catch (const std::exception& error) {
            Log::Warning("[NEWS] {}: {}", path.string(), error.what());
            continue;
        }
        if (!image)
            continue;
        // Titles are looked up by picture number, so entry 0 is not used. With only pictures 1 and
        // 3 present, the second tab shows titles[3], or "Page 3" when that is "-" or lies past the
        // end.
        const bool titled = static_cast<size_t>(n) < titles.size() && titles[n] != "-";
        book->Pages.push_back({titled ? titles[n] : fmt::format("Page {}", n),
                               Texture::FromImage(image->Pixels, {.Name = name, .Mipmaps = false})});
    }
    if (book->Pages.empty())
        return nullptr;
    const bool several = book->Pages.size() > 1;
    // With tabs: 12 margin, 120 tab, 8 gap, 470 picture and 12 margin make 622. Without them, 12 +
    // 470 + 12 = 494.
    const float b = several ? 622 : 494;
    RectTransform* box = nullptr;
    RectTransform& root = Modal(parent, "News", b, PictureH + 86, box);
    UiKit::Place(UiKit::Label(*box, "Title", UiKit::Spaced("NEWS AND GUIDES", 1), 14, UiKit::Gold,
                              TextAnchor::MiddleCenter, true, UiKit::Serif())
                     .Layout(),
                 TL, 12, 8, b - 24, 24);
    auto& picture = UiKit::Rect("Picture", *box).Object().Add<RawImageWidget>();
    picture.SetRaycastTarget(false);
    UiKit::Place(picture.Layout(), TL, several ? 140 : 12, 38, PictureW, PictureH);
    book->Picture = &picture;
    if (several) {
        for (size_t k = 0; k < book->Pages.size(); ++k) {
            RectTransform& chip = UiKit::Panel(*box, fmt::format("Tab{}", k), 8, UiKit::SlotFill, UiKit::GoldLineFaint);
            // Ten tabs still fit beside the picture: the last starts at 38 + 32 * 9 = 326 and ends
            // at 354, above the picture's lower edge at about 382.
            UiKit::Place(chip, TL, 12, 38 + 32.f * k, 120, 28);
            TextLabel& label =
                UiKit::Label(chip, "T", book->Pages[k].Title, 9, UiKit::TextMain, TextAnchor::MiddleCenter, true);
            label.SetRichText(false);
            UiKit::Fill(label.Layout());
            // The copied shared pointer keeps the book alive after this method returns; k is
            // copied too, since the loop variable is gone by then.
            UiKit::Clickable(chip, [book, k] { book->Open(k); });
            book->Chips.push_back(&chip);
        }
    }
    // Has to follow the filling of Picture and Chips, which it uses to show the first page and
    // highlight the first tab.
    book->Open(0);
    CloseButton(*box, root, "CLOSE", b / 2 - 48, PictureH + 46);
    return &root;
}

} // namespace qel
