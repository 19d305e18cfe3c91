#pragma once

#include <string>
#include <unordered_map>

namespace qel {

class RectTransform;

/// What the player has typed into the shown screen's fields, so that a rebuild of the same screen (a money
/// update, a bag change) does not wipe an amount half typed nor take the keyboard away. Fields are told apart
/// by name; a field that the new build fills itself keeps what the build put there.
class TypedFields {
public:
    /// Stores the text of each field under `content` that holds some, and which one has the keyboard.
    void Save(const RectTransform& content);
    /// Puts the stored text back into each field of the same name that the build left empty, and the
    /// keyboard back into the field that had it; then forgets.
    void Restore(const RectTransform& content);
    void Clear();

private:
    std::unordered_map<std::string, std::string> _texts;
    std::string _focused;
};

} // namespace qel
