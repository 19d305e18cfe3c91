/*
 * Builds the quest tab from the last model it was handed: two list buttons, the registration
 * count, a scrolling list of rows and a pane for the picked quest. Taps on a list button or a row
 * change only the screen's own state and then have the menu show the tab again, so the next build
 * reads the new state. The buttons for a quest emit signals with its id and leave the model as it
 * is until a new one is presented.
 */
#include "screens/menu/QuestsScreen.h"

#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/GameData.h"
#include "screens/menu/GameMenu.h"
#include "screens/menu/MenuParts.h"
#include "view/kit/IconAtlas.h"
#include "view/kit/UiKit.h"

#include <algorithm>
#include <fmt/format.h>
#include <vector>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
// Rows are 24 high on a pitch of 26, which leaves a gap of 2; a list height of 248 shows about
// nine and a half rows.
constexpr float RowPitch = 26, ListH = 248;
// Eight slots on a pitch of 36 end at 12 + 7 * 36 + 32 = 296, well inside the pane's width of 468.
constexpr size_t MaxGifts = 8;
const Color RowFill{0.08f, 0.08f, 0.09f, 0.55f};
const Color BoxFill{0.12f, 0.12f, 0.13f, 0.9f};
const Color PaneFill{0.07f, 0.07f, 0.08f, 0.86f};

} // namespace

void QuestsScreen::Reshow()
{
    _menu.Show(GameMenu::Tab::Quests);
}

void QuestsScreen::Present(QuestsMenuModel model)
{
    _model = std::move(model);
    // The model is stored even while another tab is shown, and only the redraw is skipped; the
    // next build of this tab then draws it.
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::Quests)
        _menu.Refresh();
}

void QuestsScreen::Build(RectTransform& content)
{
    using Row = QuestsMenuModel::Row;
    // These pointers go into the model's rows, which the next presented model replaces, so they
    // hold for this build only. Tap handlers must copy the id instead of keeping a row.
    std::vector<const Row*> shown;
    for (const Row& quest : _model.Rows)
        if (quest.Done == _doneTab)
            shown.push_back(&quest);

    MenuParts::ActionButton(content, "TabOn", "On-Going Tasks", 12, 4, 150, 26, true, [this] {
        _doneTab = false;
        Reshow();
    });
    MenuParts::ActionButton(content, "TabDone", "Completed Tasks", 168, 4, 160, 26, true, [this] {
        _doneTab = true;
        Reshow();
    });
    UiKit::Place(UiKit::Label(content, "Reg", fmt::format("Quest Registration : {}/5", _model.Registered), 9,
                              UiKit::TextMain, TextAnchor::MiddleLeft)
                     .Layout(),
                 TL, 12, 292, 280, 16);

    // The pick may be missing from this list after a switch of lists, after a new model or on the
    // first build. The first row then takes its place: with quests 7 and 9 shown and 4 picked, 7
    // becomes the pick. An empty list gives 0. This must run before the rows are drawn, since they
    // highlight the pick.
    if (std::ranges::none_of(shown, [this](const Row* q) { return q->Id == _selected; }))
        _selected = shown.empty() ? 0 : shown.front()->Id;

    RectTransform* list = nullptr;
    RectTransform& view = UiKit::MakeScroll(content, 8, 36, 280, ListH, &list);
    for (size_t i = 0; i < shown.size(); ++i) {
        const Row& quest = *shown[i];
        const bool picked = quest.Id == _selected;
        RectTransform& row = UiKit::Panel(*list, fmt::format("Q{}", quest.Id), 3, picked ? UiKit::TanFill : RowFill,
                                          picked ? UiKit::Gold : UiKit::GoldLineFaint);
        UiKit::Place(row, TL, 0, RowPitch * static_cast<float>(i), 272, 24);
        RectTransform& box = UiKit::Place(UiKit::Panel(row, "Chk", 2, BoxFill, UiKit::GoldLineFaint), TL, 4, 4, 16, 16);
        if (quest.Done)
            UiKit::Fill(UiKit::Label(box, "V", "v", 10, UiKit::Gold, TextAnchor::MiddleCenter, true).Layout());
        UiKit::Place(UiKit::Label(row, "N", quest.Title, 10, quest.Done ? UiKit::TextDim : UiKit::TextMain,
                                  TextAnchor::MiddleLeft, true)
                         .Layout(),
                     TL, 26, 0, 240, 24);
        UiKit::Clickable(row, [this, id = quest.Id, list] {
            // The flag marks the coming rebuild as one caused by a row tap, so that it starts from
            // the offset stored here and not from 0.
            _keepScroll = true;
            _selected = id;
            // The offset is read before the rebuild, because the list captured here belongs to the
            // current build.
            _scrollY = list->AnchoredPosition().y;
            Reshow();
        });
    }
    // A row tap keeps the offset here. Any other build starts at the top, but the menu's scroll memory then
    // puts back the place this list spot had, clamped to the list: a sub-tab switch between two long lists
    // and an outside refresh keep it too.
    _scrollY = MenuParts::KeepOffset(view, *list, std::max(RowPitch * static_cast<float>(shown.size()), 8.f),
                                     _keepScroll ? _scrollY : 0, [this](float at) { _scrollY = at; });
    // The flag serves one build; left set, it would make a later switch of lists start from the
    // old offset.
    _keepScroll = false;

    if (shown.empty()) {
        UiKit::Place(UiKit::Label(content, "Empty",
                                  _doneTab ? "No completed tasks."
                                           : "No quests yet. NPCs with a quest marker have work for you.",
                                  10, UiKit::TextDim, TextAnchor::MiddleLeft)
                         .Layout(),
                     TL, 300, 120, 468, 20);
        return;
    }

    // The fallback above guarantees a hit, as the list is not empty here. The first dereference
    // gives the stored pointer, the second the row.
    const Row& quest = **std::ranges::find(shown, _selected, &Row::Id);
    RectTransform& pane =
        UiKit::Place(UiKit::Panel(content, "QuestPane", 4, PaneFill, UiKit::GoldLineFaint), TL, 300, 36, 468, 248);
    const bool actions = !quest.Done && _model.Live;
    // With buttons, the gifts sit at 178 to 210 and the buttons start at 214. Without them the
    // text gets 42 more.
    const float textH = actions ? 168 : 210;
    UiKit::DetailText(pane, 8, 8, 452, textH, quest.Detail, 9);
    const size_t gifts = std::min(quest.Gifts.size(), MaxGifts);
    for (size_t i = 0; i < gifts; ++i) {
        const uint32_t key = quest.Gifts[i];
        RectTransform& slot =
            UiKit::Place(UiKit::Panel(pane, fmt::format("G{}", i), 3, UiKit::SlotFill, UiKit::GoldLineFaint), TL,
                         12 + 36.f * static_cast<float>(i), textH + 10, 32, 32);
        // The key packs two numbers: 0x00020005 looks up (5, 2). Without an icon the slot stays as
        // an empty box.
        if (SpritePtr icon = IconAtlas::ForItem(GameData::FindItem(key & 0xFFFF, key >> 16))) {
            ImageWidget& image = UiKit::Image(slot, "I", icon, Color::White);
            image.SetPreserveAspect(true);
            UiKit::Fill(image.Layout(), 3);
        }
    }
    if (!actions)
        return;
    // The id and the flag are copied because the handlers run after this build, when the row may
    // be gone.
    const uint32_t id = quest.Id;
    const bool onCard = quest.OnCard;
    // The label tells the present state, while a tap sends the opposite: a quest on the card sends
    // false.
    MenuParts::ActionButton(pane, "Track", onCard ? "On screen" : "Show", 8, 214, 90, 26, true,
                            [this, id, onCard] { TrackTapped(id, !onCard); });
    MenuParts::ActionButton(pane, "Done", "Complete", 104, 214, 110, 26, true, [this, id] { CompleteTapped(id); });
    MenuParts::ActionButton(pane, "Quit", "Give Up", 220, 214, 100, 26, true, [this, id] { GiveUpTapped(id); });
}

} // namespace qel
