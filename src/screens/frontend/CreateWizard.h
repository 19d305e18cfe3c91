#pragma once

#include "base/Task.h"
#include "base/TaskRunner.h"
#include "engine/scene/Component.h"
#include "engine/widgets/PointerHandlers.h"
#include "view/kit/UiIcons.h"

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace qel {

class Button;
class FrontEnd;
class ImageWidget;
class RectTransform;
class TextField;
class TextLabel;

/// Hands on a drag's horizontal movement since the last drag event, in screen pixels.
class DragSurface : public Component, public DragHandler {
public:
    explicit DragSurface(SceneObject& object) : Component(object) {}

    std::function<void(float)> OnDragX;

    void OnDrag(const PointerEvent& event) override
    {
        if (OnDragX)
            OnDragX(event.Delta.x);
    }
};

/// "Create": the four-step wizard (school, gender and class, looks, name) on a card at the left, with the
/// preview standing in the lobby on the right. It keeps the choices, checks each step and hands the name to the
/// create request.
class CreateWizard {
public:
    static constexpr int Steps = 4;
    static constexpr int StyleStep = 2;
    static constexpr int NameStep = 3;
    static constexpr int HairColors = 20;
    static constexpr std::array<std::string_view, 3> Schools = {"Sacred Gate", "Mystic Peak", "Phoenix"};
    static constexpr std::array<std::string_view, 3> SchoolDirections = {
        "Direction: Located in West", "Direction: Located in North", "Direction: Located in South"};
    static constexpr std::array<std::string_view, 4> CreateClasses = {"Brawler", "Swordsman", "Archer", "Shaman"};
    static constexpr std::array<std::string_view, 4> StepNames = {"SCHOOL", "CLASS", "STYLE", "NAME"};
    static constexpr std::array<std::string_view, 4> StepTitles = {"Select a school", "Select gender & class",
                                                                   "Character customization", "Name your character"};
    static constexpr std::array<std::string_view, 4> StepHints = {
        "Choose where your story begins.", "Pick a gender, then your class.",
        "Tune your look. Drag the character to turn it.", "Pick a name others will remember."};
    /// The game class of a class slot: male, then female.
    static constexpr std::array<std::array<int, 2>, 4> ClassBySex = {{{0, 6}, {1, 7}, {8, 2}, {9, 3}}};

    explicit CreateWizard(FrontEnd& frontEnd);

    /// The generated icon of a game class.
    static UiIcon ClassIcon(int classIndex);

    void ResetCreateWizard();
    void SetStep(int step, bool animate);
    bool StepValid(int step, std::string& error) const;
    void OnCreateTab(int target);
    void OnCreateBack();
    void OnCreateNext();
    void OnCreateCharacter();
    void OnCreateSchool(int school);
    void OnCreateClass(int slot);
    void OnCreateSex(int sex);
    /// look 0 face, 1 hair, 2 hair colour; direction +1 or -1.
    void ShiftLook(int look, int direction);
    void ClampLooks();
    void ResetLooks();
    void ApplyCreateSelection();
    /// The selected chip in tan, the others plain; -1 selects none.
    static void PaintChips(std::span<RectTransform* const> chips, int selected);
    void PaintStyle();
    void PaintNav();
    void PaintSummary();
    void RefreshCreatePreview();
    /// Shows the preview for the current choices; the screen switch calls it.
    void ShowPreview();

    /// The game class of the chosen slot and gender; slot 0 while none is chosen.
    int CreateClassIndex() const;
    /// The packed hair colour of the request and the preview.
    int CreateHairWord() const;

    RectTransform* Root = nullptr;
    int School = -1;
    int Class = -1;
    /// 1 male, 0 female.
    int Sex = 1;
    int Face = 0;
    int Hair = 0;
    int HairColor = 0;
    int Step = 0;
    bool Ready = false;

    TextField* Name = nullptr;
    Button* NextButton = nullptr;
    TextLabel* NextText = nullptr;
    TextLabel* Error = nullptr;

private:
    void BuildSchoolStep(RectTransform& panel);
    void BuildClassStep(RectTransform& panel);
    void BuildStyleStep(RectTransform& panel);
    void BuildNameStep(RectTransform& panel);
    RectTransform& StyleRow(RectTransform& panel, const std::string& name, std::string label, float y, int look,
                            TextLabel*& value);
    bool Active() const;
    SpritePtr ClassSprite(int classIndex) const;
    Task<> StepIn(RectTransform& panel);

    FrontEnd& _frontEnd;
    std::array<RectTransform*, Steps> _stepPanels{};
    std::vector<RectTransform*> _stepTabs, _schoolChips, _classChips, _sexChips;
    std::vector<ImageWidget*> _classIcons, _schoolBadges;
    std::vector<TextLabel*> _schoolDirs;
    ImageWidget* _progressFill = nullptr;
    TextLabel *_stepTitle = nullptr, *_stepHint = nullptr, *_schoolDesc = nullptr, *_classDesc = nullptr;
    TextLabel *_faceValue = nullptr, *_hairValue = nullptr, *_colorValue = nullptr, *_summary = nullptr;
    ImageWidget *_colorSwatch = nullptr, *_summaryIcon = nullptr;
    TextLabel* _backText = nullptr;
    TaskHandle _stepFade;
};

} // namespace qel
