#pragma once

#include "base/Handle.h"
#include "view/kit/PromptRows.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class ModalStack;
class RectTransform;
class TextField;
class TextLabel;

/// The generic questions that every feature asks through the HUD: yes or no, one field, a list of actions, a
/// list of choices with icons, and a small form of cyclic options. Each lies on its own panel under the modal
/// root, built on first use; showing one never closes another, and the one shown last is on top. A callback runs
/// after its panel has hidden, so that it may open the same prompt again; a replaced callback never runs, but for
/// a confirm's, which is answered no.
class Prompts {
public:
    using Action = PromptAction;
    using IconChoice = PromptChoice;
    using RuleRow = PromptRule;

    explicit Prompts(ModalStack& modals) : _modals(modals) {}

    /// YES calls back true; NO and the shade call back false. A confirm shown over an open one first calls the
    /// open one back false.
    void ShowConfirm(std::string title, std::string body, std::function<void(bool)> ok);
    void HideConfirm();

    /// One field. A numeric prompt takes digits, one point and a leading minus, and starts with the placeholder
    /// as its text when that is a number; otherwise the placeholder is the grey hint. A masked prompt hides what
    /// is typed. OK calls back with the text as typed unless it is blank; the field is wiped whenever it closes.
    void ShowInput(std::string title, std::string placeholder, bool numeric, std::function<void(const std::string&)> ok,
                   bool masked = false);
    void HideInput();

    /// A column of buttons; nine or more scroll. An empty list closes the panel.
    void ShowActions(std::string title, std::vector<Action> actions);
    /// Rows with an icon, a name and a line under it; eight or more scroll. Shares the panel of ShowActions.
    void ShowIconChoices(std::string title, std::vector<IconChoice> rows);
    void HideActions();

    /// Rows of options that a tap steps through; OK calls back with the chosen index of every row.
    void ShowRules(std::string title, std::string subtitle, std::vector<RuleRow> rows, std::string okLabel,
                   std::function<void(const std::vector<int>&)> onOk);
    void HideRules();

private:
    void BuildConfirm();
    void BuildInput();
    /// Replaces the list panel's box; `rows` receives the parent of the rows and `top` their first y, 0 when
    /// they scroll.
    RectTransform& ListBox(float width, float fullHeight, float cap, std::string title, float titleWidth,
                           float rowHeight, size_t count, RectTransform*& rows, float& top);
    void CloseInput();

    ModalStack& _modals;
    Handle<RectTransform> _confirm, _input, _actions, _rules;
    Handle<TextLabel> _confirmTitle, _confirmBody, _inputTitle;
    Handle<TextField> _field;
    Handle<RectTransform> _actionsBox, _rulesBox;
    std::function<void(bool)> _confirmOk;
    std::function<void(const std::string&)> _inputOk;
    std::vector<int> _chosen;
};

} // namespace qel
