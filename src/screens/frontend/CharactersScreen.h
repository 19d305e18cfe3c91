#pragma once

#include <vector>

namespace qel {

class Button;
class FrontEnd;
class ImageWidget;
class RectTransform;
class TextLabel;

/// "Characters": over the 3D lobby, the selected character's info, the pager, the server line and ENTER WORLD,
/// CREATE and DELETE.
struct CharactersScreen {
    explicit CharactersScreen(FrontEnd& frontEnd);

    RectTransform* Root = nullptr;
    RectTransform* List = nullptr;
    RectTransform* Info = nullptr;
    TextLabel* InfoName = nullptr;
    TextLabel* InfoSub = nullptr;
    ImageWidget* InfoIcon = nullptr;
    RectTransform* Pager = nullptr;
    TextLabel* PagerText = nullptr;
    Button* EnterButton = nullptr;
    TextLabel* EnterText = nullptr;
    Button* CreateButton = nullptr;
    TextLabel* CreateText = nullptr;
    Button* DeleteButton = nullptr;
    TextLabel* Error = nullptr;
    TextLabel* ServerLine = nullptr;
    /// What the account flow added to the list: the empty-list text.
    std::vector<RectTransform*> Cards;

private:
    /// Steps the selection within the first 16 characters, wrapping.
    static void Page(FrontEnd& frontEnd, int step);
};

} // namespace qel
