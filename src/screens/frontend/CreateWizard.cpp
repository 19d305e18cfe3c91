/*
 * Runs character creation as a row of steps: school, class and gender, looks, then name and
 * summary. Taps change the public selection fields, ApplyCreateSelection repaints the cards from
 * them, and RefreshCreatePreview updates the 3D figure. SetStep is the one place that switches
 * panels, and StepValid decides whether a step may be left going forward. The last step hands the
 * trimmed name to CharacterEdit, which reads the other choices from this object. Handlers that
 * change a choice or a step do nothing while FrontEnd is busy, so the choices hold still during a
 * request.
 */
#include "screens/frontend/CreateWizard.h"

#include "base/Text.h"
#include "base/Time.h"
#include "base/Utf8.h"
#include "character/CharacterMaterials.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/GameData.h"
#include "screens/frontend/CharacterEdit.h"
#include "screens/frontend/CharactersScreen.h"
#include "screens/frontend/FrontEnd.h"
#include "screens/frontend/LobbyScene.h"
#include "screens/frontend/ScreenParts.h"
#include "view/kit/PcMenuIcons.h"
#include "view/kit/UiKit.h"

#include <algorithm>

namespace qel {

using namespace ScreenParts;

namespace {

// Where a step panel rests inside the card. It matches the 20, 114 at which the constructor places
// the panels, with y negative for downward.
constexpr Vec2 StepBase{20, -114};
/// Units that a step panel slides in from the right.
constexpr float StepSlide = 22;
constexpr float StepInSeconds = 0.2f;
constexpr std::string_view NameRule = "Name must be at least 4 characters with no spaces.";

// The second % is there because C++ keeps the sign of the dividend: for -1 and 5, -1 + 5 = 4 and 4
// % 5 = 4. The count must be above zero, so callers pass at least 1.
int Wrap(int value, int count)
{
    return ((value % count) + count) % count;
}

// Expects a trimmed name, so the space test is about spaces inside it. The length is taken through
// Utf8 and not from the byte count, which would let two accented letters pass as four.
bool NameAcceptable(std::string_view name)
{
    return Utf8::Length(name) > 3 && name.find(' ') == std::string_view::npos;
}

} // namespace

UiIcon CreateWizard::ClassIcon(int classIndex)
{
    static constexpr std::array<UiIcon, 14> Icons = {
        UiIcon::Fist,  UiIcon::Sword, UiIcon::Bow,   UiIcon::Staff,   UiIcon::Bolt,    UiIcon::Bolt, UiIcon::Fist,
        UiIcon::Sword, UiIcon::Bow,   UiIcon::Staff, UiIcon::Diamond, UiIcon::Diamond, UiIcon::Star, UiIcon::Star};
    // An index outside the table gets the ring icon instead of reading past the end.
    return classIndex >= 0 && classIndex < static_cast<int>(Icons.size()) ? Icons[classIndex] : UiIcon::Ring;
}

// Builds every widget first, then resets, because the reset paints into nearly all of them. Ready
// is set last, which keeps SetStep from asking for a 3D preview during construction.
CreateWizard::CreateWizard(FrontEnd& frontEnd) : _frontEnd(frontEnd)
{
    RectTransform& screen = frontEnd.MakeScreen("Create");
    Root = &screen;
    ImageWidget& surface = UiKit::Image(screen, "DragSurface", nullptr, {1, 1, 1, 0}, true);
    // The surface is invisible but takes drags. It starts at 400, to the right of the card, which
    // ends at 392.
    UiKit::Place(surface.Layout(), TL, 400, 0, 559, 438);
    surface.Object().Add<DragSurface>().OnDragX = [&frontEnd](float dx) { frontEnd.Lobby().RotatePreview(-0.5f * dx); };
    // The card below lies over the round back button whole. Its fill lets a little through, so the button is
    // kept hidden: it would show as a dark disc under the title and take taps meant for the card.
    BackButton(screen, [this] { OnCreateBack(); }).Object().SetActive(false);

    RectTransform& card = UiKit::Panel(screen, "Card", 8, UiKit::PanelFill, UiKit::GoldLine);
    UiKit::Place(card, TL, 12, 12, 380, 414);
    UiKit::Place(
        UiKit::Label(card, "Title", "CREATE CHARACTER", 14, UiKit::Gold, TextAnchor::MiddleLeft, true).Layout(), TL, 16,
        10, 340, 22);
    for (int i = 0; i < Steps; ++i) {
        RectTransform& tab = Chip(card, fmt::format("Tab{}", i), fmt::format("{}  {}", i + 1, StepNames[i]),
                                  20 + 86.f * i, 38, 82, 22, [this, i] { OnCreateTab(i); });
        // Chip parts are found by child name here and in SetStep, so Text, Fill and Line must keep
        // those names.
        tab.Object().FindChild("Text")->Get<TextLabel>()->SetFontSize(8);
        _stepTabs.push_back(&tab);
    }
    UiKit::Place(UiKit::Image(card, "ProgressBack", nullptr, {1, 1, 1, 0.1f}).Layout(), TL, 20, 66, 340, 3);
    _progressFill = &UiKit::Image(card, "ProgressFill", nullptr, UiKit::Gold);
    UiKit::Place(_progressFill->Layout(), TL, 20, 66, 85, 3);
    _stepTitle = &UiKit::Label(card, "StepTitle", "", 13, UiKit::Gold, TextAnchor::MiddleLeft, true);
    UiKit::Place(_stepTitle->Layout(), TL, 16, 76, 348, 20);
    _stepHint = &UiKit::Label(card, "StepHint", "", 9, UiKit::TextDim);
    UiKit::Place(_stepHint->Layout(), TL, 16, 97, 348, 13);
    for (int i = 0; i < Steps; ++i) {
        RectTransform& panel = UiKit::Place(UiKit::Rect(fmt::format("Step{}", i), card), TL, 20, 114, 340, 218);
        // The group lets StepIn fade a whole panel with one alpha value.
        panel.Object().Add<CanvasGroup>();
        _stepPanels[i] = &panel;
    }
    // A panel's index is its step number, which StepValid's cases and the texts of SetStep rely
    // on.
    BuildSchoolStep(*_stepPanels[0]);
    BuildClassStep(*_stepPanels[1]);
    BuildStyleStep(*_stepPanels[2]);
    BuildNameStep(*_stepPanels[3]);

    Button& back = UiKit::MetalButton(card, "StepBack", UiKit::Spaced("BACK", 1), 12, &_backText);
    UiKit::Place(*back.Object().Get<RectTransform>(), TL, 20, 338, 100, 36);
    back.Clicked.Connect(frontEnd, [this] { OnCreateBack(); });
    NextButton = &UiKit::GoldButton(card, "StepNext", UiKit::Spaced("NEXT", 1), 13, &NextText);
    UiKit::Place(*NextButton->Object().Get<RectTransform>(), TL, 128, 338, 232, 36);
    NextButton->Clicked.Connect(frontEnd, [this] { OnCreateNext(); });
    Error = &ErrorLabel(card, 20, 377, 340);

    ResetCreateWizard();
    Ready = true;
}

// The position in each list is the school number, which PaintChips and ApplyCreateSelection count
// on. The direction texts set here are placeholders that ApplyCreateSelection replaces.
void CreateWizard::BuildSchoolStep(RectTransform& panel)
{
    for (int i = 0; i < 3; ++i) {
        RectTransform& chip =
            Card(panel, fmt::format("School{}", i), 0, 46.f * i, 340, 40, [this, i] { OnCreateSchool(i); });
        _schoolChips.push_back(&chip);
        ImageWidget& badge = UiKit::Image(chip, "Badge", nullptr, Color::White);
        UiKit::Place(badge.Layout(), TL, 12, 8, 34, 24);
        // Keeps a badge's shape inside the fixed 34 by 24 area.
        badge.SetPreserveAspect(true);
        _schoolBadges.push_back(&badge);
        UiKit::Place(
            UiKit::Label(chip, "Name", std::string(Schools[i]), 12, UiKit::TextMain, TextAnchor::MiddleLeft, true)
                .Layout(),
            TL, 58, 3, 270, 18);
        TextLabel& dir = UiKit::Label(chip, "Dir", std::string(SchoolDirections[i]), 8.5f, UiKit::TextDim);
        UiKit::Place(dir.Layout(), TL, 58, 21, 270, 14);
        _schoolDirs.push_back(&dir);
    }
    RectTransform& info = UiKit::Panel(panel, "Info", 8, UiKit::SlotFill, UiKit::GoldLineFaint);
    UiKit::Place(info, TL, 0, 142, 340, 76);
    _schoolDesc = &Wrapped(info, "Text", 9, UiKit::Hex("E6DCC6"));
    UiKit::Place(_schoolDesc->Layout(), TL, 10, 6, 320, 64);
}

void CreateWizard::BuildClassStep(RectTransform& panel)
{
    // Male is pushed first although its value is 1 and Female's is 0. ApplyCreateSelection turns
    // the value into this order when it marks the chosen chip.
    _sexChips.push_back(&Chip(panel, "Male", "Male", 0, 0, 168, 30, [this] { OnCreateSex(1); }));
    _sexChips.push_back(&Chip(panel, "Female", "Female", 172, 0, 168, 30, [this] { OnCreateSex(0); }));
    for (int i = 0; i < 4; ++i) {
        // Fills a grid of two by two, row by row: slot 3 is row 1, column 1, at x 172 and y 38 +
        // 42 = 80.
        const int row = i / 2, column = i % 2;
        RectTransform& chip = Card(panel, fmt::format("Class{}", i), 172.f * static_cast<float>(column),
                                   38 + 42.f * static_cast<float>(row), 168, 36, [this, i] { OnCreateClass(i); });
        _classChips.push_back(&chip);
        ImageWidget& icon = UiKit::Image(chip, "Icon", nullptr, Color::White);
        UiKit::Place(icon.Layout(), TL, 8, 3, 30, 30);
        _classIcons.push_back(&icon);
        UiKit::Place(
            UiKit::Label(chip, "Name", std::string(CreateClasses[i]), 12, UiKit::TextMain, TextAnchor::MiddleLeft, true)
                .Layout(),
            TL, 46, 0, 118, 36);
    }
    RectTransform& info = UiKit::Panel(panel, "Info", 8, UiKit::SlotFill, UiKit::GoldLineFaint);
    UiKit::Place(info, TL, 0, 126, 340, 92);
    _classDesc = &Wrapped(info, "Text", 8.5f, UiKit::Hex("E6DCC6"));
    UiKit::Place(_classDesc->Layout(), TL, 10, 6, 320, 80);
}

// Builds one row with a value between two arrows and hands the value label back through the last
// parameter. The look number goes to ShiftLook: 0 is the face, 1 the hair and any other the hair
// colour.
RectTransform& CreateWizard::StyleRow(RectTransform& panel, const std::string& name, std::string label, float y,
                                      int look, TextLabel*& value)
{
    RectTransform& row = UiKit::Panel(panel, name + "Row", 8, UiKit::SlotFill, UiKit::GoldLineFaint);
    UiKit::Place(row, TL, 0, y, 340, 46);
    UiKit::Place(
        UiKit::Label(row, name + "L", std::move(label), 12, UiKit::TextMain, TextAnchor::MiddleLeft, true).Layout(), TL,
        14, 0, 96, 46);
    // Busy is tested here because ShiftLook doesn't test it. Each arrow's handler keeps its own
    // copy of this lambda, which therefore outlives the function.
    const auto shift = [this, look](int direction) {
        if (!_frontEnd.Busy)
            ShiftLook(look, direction);
    };
    LookArrow(row, name + "Prev", 112, 6, true, [shift] { shift(-1); });
    value = &UiKit::Label(row, name + "V", "1", 13, UiKit::Gold, TextAnchor::MiddleCenter, true);
    UiKit::Place(value->Layout(), TL, 156, 0, 76, 46);
    LookArrow(row, name + "Next", 236, 6, false, [shift] { shift(+1); });
    return row;
}

void CreateWizard::BuildStyleStep(RectTransform& panel)
{
    StyleRow(panel, "Face", "Face", 0, 0, _faceValue);
    StyleRow(panel, "Hair", "Hair", 54, 1, _hairValue);
    RectTransform& color = StyleRow(panel, "Color", "Hair color", 108, 2, _colorValue);
    // PaintStyle takes a non-null swatch as the sign that this step is built, so it has to come
    // after the three rows whose labels PaintStyle writes.
    _colorSwatch = &UiKit::Image(color, "Swatch", UiKit::Rounded(4), Color::White);
    UiKit::Place(_colorSwatch->Layout(), TL, 296, 11, 24, 24);
    UiKit::Place(UiKit::Label(panel, "Tip", "Drag on the character to turn it around.", 9, UiKit::TextDim,
                              TextAnchor::MiddleCenter)
                     .Layout(),
                 TL, 0, 170, 340, 14);
}

void CreateWizard::BuildNameStep(RectTransform& panel)
{
    UiKit::Place(UiKit::Label(panel, "NameL", UiKit::Spaced("CHARACTER NAME", 1), 8, UiKit::Hex("B5AC99")).Layout(), TL,
                 0, 0, 330, 12);
    Name = &UiKit::Input(panel, "Name", "4 or more letters", false);
    Name->SetCharacterLimit(16);
    UiKit::Place(*Name->Object().Get<RectTransform>(), TL, 0, 16, 340, 40);
    // An old complaint disappears as soon as the name is edited. Error is created after this step
    // but before the constructor's reset touches the name.
    Name->Changed.Connect(_frontEnd, [this](const std::string&) { Error->SetText(""); });
    UiKit::Place(UiKit::Label(panel, "Rule", "At least 4 characters, no spaces.", 8.5f, UiKit::TextDim).Layout(), TL, 2,
                 60, 330, 14);
    RectTransform& summary = UiKit::Panel(panel, "Summary", 8, UiKit::SlotFill, UiKit::GoldLineFaint);
    UiKit::Place(summary, TL, 0, 86, 340, 124);
    _summaryIcon = &UiKit::Image(summary, "Icon", nullptr, Color::White);
    UiKit::Place(_summaryIcon->Layout(), TL, 284, 12, 42, 42);
    _summary = &Wrapped(summary, "Text", 12, UiKit::TextMain);
    _summary->SetLineSpacing(1.35f);
    UiKit::Place(_summary->Layout(), TL, 14, 10, 262, 106);
}

int CreateWizard::CreateClassIndex() const
{
    return ClassBySex[std::clamp(Class, 0, 3)][Sex == 1 ? 0 : 1];
}

// The hair colour choice is a small number from 0; this turns it into the value that the class
// uses for that colour.
int CreateWizard::CreateHairWord() const
{
    return GameData::HairColor(CreateClassIndex(), HairColor);
}

bool CreateWizard::Active() const
{
    return Root->Object().IsActive();
}

// Prefers the picture from PcMenuIcons and falls back to the drawn icon where there is none.
SpritePtr CreateWizard::ClassSprite(int classIndex) const
{
    SpritePtr sprite = PcMenuIcons::Get(fmt::format("Class{}", classIndex));
    return sprite ? sprite : UiIcons::Get(ClassIcon(classIndex));
}

// Back to nothing chosen: -1 for school and class, male, and the first of each look. SetStep comes
// last because it clears the error line and paints the tabs for the new state.
void CreateWizard::ResetCreateWizard()
{
    School = -1;
    Class = -1;
    Sex = 1;
    Face = Hair = HairColor = 0;
    Name->SetText("");
    // The lobby may not exist at this point, hence the null test.
    if (LobbyScene* lobby = _frontEnd.LobbyIfAny())
        lobby->ResetPreviewYaw();
    ApplyCreateSelection();
    SetStep(0, false);
}

// Shows one step and repaints the tabs, titles and buttons around it. It clears the error line, so
// a caller that wants to show a message must set it after this call.
void CreateWizard::SetStep(int step, bool animate)
{
    Step = std::clamp(step, 0, Steps - 1);
    // A slide-in that is stopped halfway leaves its panel faint and shifted, so it is stopped
    // first and then each panel is put back to full alpha and its resting place.
    _stepFade.Stop();
    _stepFade = {};
    for (int i = 0; i < Steps; ++i) {
        _stepPanels[i]->Object().Get<CanvasGroup>()->SetAlpha(1);
        _stepPanels[i]->SetAnchoredPosition(StepBase);
        _stepPanels[i]->Object().SetActive(i == Step);
    }
    Error->SetText("");
    _stepTitle->SetText(UiKit::Spaced(ToUpper(StepTitles[Step]), 1));
    _stepHint->SetText(std::string(StepHints[Step]));
    for (int i = 0; i < Steps; ++i) {
        SceneObject& tab = _stepTabs[i]->Object();
        tab.FindChild("Fill")->Get<ImageWidget>()->SetColor(i == Step ? UiKit::TanFill : UiKit::ChipFill);
        // Three looks: the current tab is brightest, those before it are lit and those ahead are
        // dim.
        tab.FindChild("Line")->Get<ImageWidget>()->SetColor(i == Step  ? UiKit::Gold
                                                            : i < Step ? UiKit::GoldLine
                                                                       : UiKit::GoldLineFaint);
        tab.FindChild("Text")->Get<TextLabel>()->SetColor(i == Step  ? UiKit::Gold
                                                          : i < Step ? UiKit::TextMain
                                                                     : UiKit::TextDim);
    }
    // With four steps the bar grows by 85 units a step, from 85 to the full 340.
    _progressFill->Layout().SetSizeDelta({(Step + 1) * 340.f / Steps, 3});
    _backText->SetText(UiKit::Spaced(Step == 0 ? "CANCEL" : "BACK", 1));
    PaintNav();
    // The summary is painted on arrival, which is enough because the other choices are made on
    // panels that are hidden during this step.
    if (Step == NameStep)
        PaintSummary();
    if (Ready && Active())
        RefreshCreatePreview();
    if (animate && Active())
        _stepFade = _frontEnd.Run(StepIn(*_stepPanels[Step]));
}

// Fades and slides a panel in, in unscaled time. At 0.05 seconds a frame, the first pass gives t =
// 0.25, so alpha is 0.25 and the panel stands 0.75 * 22 = 16.5 units to the right.
Task<> CreateWizard::StepIn(RectTransform& panel)
{
    CanvasGroup& group = *panel.Object().Get<CanvasGroup>();
    for (float t = 0;;) {
        t += Time::UnscaledDelta() / StepInSeconds;
        const float shown = std::clamp(t, 0.f, 1.f);
        group.SetAlpha(shown);
        panel.SetAnchoredPosition(StepBase + Vec2{(1 - shown) * StepSlide, 0});
        co_await NextFrame();
        // Tested after the wait, so the finished position has had its frame before the loop ends.
        if (t >= 1)
            break;
    }
    group.SetAlpha(1);
    panel.SetAnchoredPosition(StepBase);
}

// Returns true with an empty error, or false with the text to show. The error texts for school and
// class are looked up with PcLine and have an English fallback.
bool CreateWizard::StepValid(int step, std::string& error) const
{
    error.clear();
    switch (step) {
    case 0:
        if (School >= 0)
            return true;
        error = PcLine("NEW_CHAR_SELECT_SCHOOL_ERROR", 0, "Select a school");
        return false;
    case 1:
        if (Class >= 0)
            return true;
        error = PcLine("NEW_CHAR_SELECT_CLASS_ERROR", 0, "Select Desired Class");
        return false;
    case NameStep:
        if (NameAcceptable(Trim(Name->Text())))
            return true;
        error = NameRule;
        return false;
    // The looks step can't fail, as its values are wrapped into range whenever they are painted.
    default:
        return true;
    }
}

// Checks each step before the target and stops at the first incomplete one. A tap on tab 3 with a
// school but no class opens step 1 with the class error. The first tab has nothing before it and
// can be reached at once.
void CreateWizard::OnCreateTab(int target)
{
    if (_frontEnd.Busy || target == Step)
        return;
    std::string error;
    for (int s = 0; s < target; ++s) {
        if (!StepValid(s, error)) {
            // Already on the failing step, only the message changes; switching would replay the
            // slide-in.
            if (s != Step)
                SetStep(s, true);
            Error->SetText(error);
            return;
        }
    }
    SetStep(target, true);
}

// On the first step, where the button reads CANCEL, this leaves for the characters screen; the
// choices stay until the next reset.
void CreateWizard::OnCreateBack()
{
    if (_frontEnd.Busy)
        return;
    if (Step == 0)
        _frontEnd.Show(*_frontEnd.Characters().Root);
    else
        SetStep(Step - 1, true);
}

// Before the name step only the current step is checked. On the name step all earlier ones are
// checked again, and the first that fails is opened with its message instead of sending a request.
void CreateWizard::OnCreateNext()
{
    if (_frontEnd.Busy || !_frontEnd.HasClient())
        return;
    std::string error;
    if (!StepValid(Step, error)) {
        Error->SetText(error);
        return;
    }
    if (Step < NameStep) {
        SetStep(Step + 1, true);
        return;
    }
    for (int s = 0; s < NameStep; ++s) {
        if (!StepValid(s, error)) {
            SetStep(s, true);
            // Set after SetStep, which would otherwise wipe the message.
            Error->SetText(error);
            return;
        }
    }
    OnCreateCharacter();
}

// Checks and sends the same trimmed text, so spaces around the name never reach the server.
void CreateWizard::OnCreateCharacter()
{
    if (_frontEnd.Busy || !_frontEnd.HasClient())
        return;
    const std::string name(Trim(Name->Text()));
    if (NameAcceptable(name))
        _frontEnd.Edit().StartCreate(name);
    else
        Error->SetText(std::string(NameRule));
}

void CreateWizard::OnCreateSchool(int school)
{
    if (_frontEnd.Busy)
        return;
    School = school;
    ApplyCreateSelection();
    RefreshCreatePreview();
}

void CreateWizard::OnCreateClass(int slot)
{
    if (_frontEnd.Busy)
        return;
    Class = slot;
    // The number of faces and hair styles depends on the class, so a new class starts again from
    // the first of each.
    ResetLooks();
    ApplyCreateSelection();
    RefreshCreatePreview();
}

void CreateWizard::OnCreateSex(int sex)
{
    if (_frontEnd.Busy)
        return;
    // The class slot stays: the same slot is the other gender's class.
    Sex = sex;
    // The other gender's class can have different faces and hair, so the looks start over here as
    // well.
    ResetLooks();
    ApplyCreateSelection();
    RefreshCreatePreview();
}

// Moves one look by a step, around the ends: with 5 faces, going back from 0 gives 4, shown as 5 /
// 5. The looks are first brought into range for the current class.
void CreateWizard::ShiftLook(int look, int direction)
{
    ClampLooks();
    const int k = CreateClassIndex();
    const int faces = std::max(1, GameData::ClassFaceChoices(k));
    const int hairs = std::max(1, GameData::ClassHairChoices(k));
    if (look == 0) {
        Face = Wrap(Face + direction, faces);
    } else if (look == 1) {
        // A hair style brings the hair colour of the same number.
        Hair = Wrap(Hair + direction, hairs);
        // Capped because there may be more styles than colours: with 5 colours, style 7 gets
        // colour 4.
        HairColor = std::min(Hair, HairColors - 1);
    } else {
        HairColor = Wrap(HairColor + direction, HairColors);
    }
    RefreshCreatePreview();
}

// Values out of range wrap round and don't stop at the end: face 6 of a class with 4 faces becomes
// 2. A class that reports no choices counts as having one.
void CreateWizard::ClampLooks()
{
    const int k = CreateClassIndex();
    Face = Wrap(Face, std::max(1, GameData::ClassFaceChoices(k)));
    Hair = Wrap(Hair, std::max(1, GameData::ClassHairChoices(k)));
    HairColor = Wrap(HairColor, HairColors);
}

void CreateWizard::ResetLooks()
{
    Face = Hair = HairColor = 0;
}

// Repaints cards, icons and descriptions from the selection fields. Whoever changes School, Class
// or Sex calls this afterwards, then RefreshCreatePreview for the figure.
void CreateWizard::ApplyCreateSelection()
{
    PaintChips(_schoolChips, School);
    PaintChips(_classChips, Class);
    PaintChips(_sexChips, Sex == 1 ? 0 : 1);
    // The data-driven parts are read now, not when the screen was built: the pack may have arrived since.
    for (size_t i = 0; i < _schoolBadges.size(); ++i) {
        SpritePtr badge = PcMenuIcons::Get(fmt::format("School{}", i));
        _schoolBadges[i]->SetSprite(badge);
        // Without a sprite the image is switched off, as it would draw a plain white box.
        _schoolBadges[i]->SetEnabled(badge != nullptr);
        _schoolDirs[i]->SetText(PcLine(fmt::format("NEW_CHAR_SELECT_SCHOOL_DEC{}", i), 0, SchoolDirections[i]));
    }
    for (size_t i = 0; i < _classIcons.size(); ++i) {
        // The icons follow the gender too, because one slot stands for a different class in each.
        SpritePtr sprite = ClassSprite(ClassBySex[i][Sex == 1 ? 0 : 1]);
        _classIcons[i]->SetSprite(sprite);
        _classIcons[i]->SetEnabled(sprite != nullptr);
    }
    if (School < 0) {
        _schoolDesc->SetText("Tap a school to read about it.");
    } else {
        const std::string id = fmt::format("NEW_CHAR_SELECT_SCHOOL_DEC{}", School);
        _schoolDesc->SetText("<color=#7EC8A8>" + PcLine(id, 0, SchoolDirections[School]) + "</color>\n" +
                             PcLine(id, 1, ""));
    }
    if (Class < 0) {
        _classDesc->SetText("Choose a gender, then tap a class to read about it.");
    } else {
        std::string text;
        // The class texts are numbered from 1, unlike the school texts, hence Class + 1. Lines are
        // joined with a break between them and none in front.
        for (const std::string& line : PcText(fmt::format("NEW_CHAR_SELECT_CLASS_DEC{}", Class + 1)))
            text += (text.empty() ? "" : "\n") + line;
        _classDesc->SetText(text);
    }
    PaintStyle();
}

// A selection of -1 matches no card, so all are painted as not chosen.
void CreateWizard::PaintChips(std::span<RectTransform* const> chips, int selected)
{
    for (size_t i = 0; i < chips.size(); ++i)
        PaintCard(*chips[i], static_cast<int>(i) == selected);
}

// Shows the looks counted from 1, although they are stored from 0. If the hair value has no tint,
// the swatch falls back to a dull brown.
void CreateWizard::PaintStyle()
{
    if (!_colorSwatch)
        return;
    ClampLooks();
    const int k = CreateClassIndex();
    _faceValue->SetText(fmt::format("{} / {}", Face + 1, std::max(1, GameData::ClassFaceChoices(k))));
    _hairValue->SetText(fmt::format("{} / {}", Hair + 1, std::max(1, GameData::ClassHairChoices(k))));
    _colorValue->SetText(fmt::format("{} / {}", HairColor + 1, HairColors));
    _colorSwatch->SetColor(CharacterMaterials::HairTint(CreateHairWord()).value_or(Color{0.35f, 0.28f, 0.22f, 1}));
}

// Takes the button's state from Busy, so it must be called again after Busy changes, as
// CharacterEdit does when a create request ends.
void CreateWizard::PaintNav()
{
    NextButton->SetInteractable(!_frontEnd.Busy);
    NextText->SetText(UiKit::Spaced(Step == NameStep ? "CREATE" : "NEXT", 1));
}

// Lists the choices, with a dash for a school or class not chosen yet. Without a class the icon is
// hidden, since CreateClassIndex would otherwise supply slot 0.
void CreateWizard::PaintSummary()
{
    ClampLooks();
    const auto key = [](std::string_view word) { return "<color=#A9A9A9>" + std::string(word) + "</color>   "; };
    const std::string school = School >= 0 ? std::string(Schools[School]) : "-";
    const std::string cls = Class >= 0 ? std::string(CreateClasses[Class]) : "-";
    _summary->SetText(key("School") + school + "\n" + key("Class") + cls + "\n" + key("Gender") +
                      (Sex == 1 ? "Male" : "Female") + "\n" + key("Face") + std::to_string(Face + 1) + "      " +
                      key("Hair") + std::to_string(Hair + 1) + "      " + key("Color") + std::to_string(HairColor + 1));
    if (Class >= 0) {
        _summaryIcon->SetSprite(ClassSprite(CreateClassIndex()));
        _summaryIcon->SetEnabled(true);
    } else {
        _summaryIcon->SetEnabled(false);
    }
}

// The labels are repainted in any case, but the 3D figure is touched only while this screen is up.
void CreateWizard::RefreshCreatePreview()
{
    PaintStyle();
    if (Active())
        ShowPreview();
}

// An unchosen school is passed on as -1, while an unchosen class arrives as slot 0 of the current
// gender. The last argument tells the lobby whether the looks step is open.
void CreateWizard::ShowPreview()
{
    PaintStyle();
    _frontEnd.Lobby().ShowCreate(School, CreateClassIndex(), Hair, Face, CreateHairWord(), Step == StyleStep);
}

} // namespace qel
