/*
 * Carries typed text and keyboard focus across a rebuild: Save must run while the old fields still
 * exist, and Restore after the new ones are built under the same names.
 */
#include "screens/menu/TypedFields.h"

#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextField.h"

namespace qel {

void TypedFields::Save(const RectTransform& content)
{
    Clear();
    content.Object().ForEachInChildren<TextField>([&](const TextField& field) {
        const std::string& name = field.Object().Name();
        if (std::string text = field.Text(); !text.empty())
            _texts[name] = std::move(text);
        if (field.IsFocused())
            _focused = name;
    });
}

void TypedFields::Restore(const RectTransform& content)
{
    content.Object().ForEachInChildren<TextField>([&](TextField& field) {
        const std::string& name = field.Object().Name();
        // Focus is handled apart from the text, so a field that was focused but empty gets the
        // keyboard back too.
        if (const auto typed = _texts.find(name); typed != _texts.end() && field.Text().empty())
            field.SetText(typed->second, false);
        if (!_focused.empty() && name == _focused)
            field.Focus();
    });
    Clear();
}

void TypedFields::Clear()
{
    _texts.clear();
    _focused.clear();
}

} // namespace qel
