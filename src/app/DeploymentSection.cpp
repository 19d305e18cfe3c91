/*
 * Gives typed, checked access to the objects of one JSON file. `Open` parses the file, `Section`
 * steps into a nested object, and `Get` checks a value's type and range before converting it.
 * Sections share the parsed tree and carry a dotted prefix, which `Fail` uses to say where a bad
 * entry stands.
 */
#include "app/DeploymentSection.h"

#include "platform/Files.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace qel {
namespace {

using Json = nlohmann::json;

// The bool case must come first, because bool also counts as `std::integral`. Whole numbers must
// fit the target: 70000 is refused for `uint16_t`, and so is 80.0, which JSON reads as a
// floating-point number. A list fits when each entry does, so an empty one passes.
template <class T>
bool Fits(const Json& value)
{
    if constexpr (std::same_as<T, bool>)
        return value.is_boolean();
    else if constexpr (std::integral<T>)
        return value.is_number_integer() && std::in_range<T>(value.get<int64_t>());
    else if constexpr (std::floating_point<T>)
        return value.is_number();
    else if constexpr (std::same_as<T, std::string>)
        return value.is_string();
    else
        return value.is_array() && std::all_of(value.begin(), value.end(), Fits<typename T::value_type>);
}

// Follows the same cases as `Fits`, so the message states the rule that was broken; for `uint16_t`
// it reads "a whole number from 0 to 65535".
template <class T>
std::string Description()
{
    if constexpr (std::same_as<T, bool>)
        return "true or false";
    else if constexpr (std::integral<T>)
        return fmt::format("a whole number from {} to {}", std::numeric_limits<T>::min(),
                           std::numeric_limits<T>::max());
    else if constexpr (std::floating_point<T>)
        return "a number";
    else if constexpr (std::same_as<T, std::string>)
        return "a text";
    else
        return "a list, each entry " + Description<typename T::value_type>();
}

} // namespace

DeploymentSection DeploymentSection::Open(const Path& file)
{
    DeploymentSection top;
    top._file = file;
    try {
        top._object = std::make_shared<Json>(Json::parse(Files::ReadText(file)));
    } catch (const Json::parse_error& error) {
        // The library's own text would quote the file, secrets and all.
        throw std::runtime_error(fmt::format("{}: not valid JSON at byte {}", file.string(), error.byte));
    }
    if (!top._object->is_object())
        throw std::runtime_error(fmt::format("{}: must hold one JSON object", file.string()));
    return top;
}

// False for a missing section, which holds no object. An entry set to null counts as present, so
// it fails the type check instead of taking the fallback.
bool DeploymentSection::Has(std::string_view key) const
{
    return _object && _object->contains(key);
}

DeploymentSection DeploymentSection::Section(std::string_view key) const
{
    DeploymentSection section;
    section._file = _file;
    // Inside "net" the prefix is "net.", so a fault in "loginHost" is reported as "net.loginHost".
    section._prefix = fmt::format("{}{}.", _prefix, key);
    if (Has(key)) {
        // Points at the nested object but shares ownership of the whole tree, so a section stays
        // valid after its parent is gone, without a copy.
        section._object = {_object, &_object->at(key)};
        if (!section._object->is_object())
            Fail(key, "must be an object");
    }
    return section;
}

template <class T>
T DeploymentSection::Get(std::string_view key) const
{
    if (!Has(key))
        Fail(key, "is missing");
    const Json& value = _object->at(key);
    if (!Fits<T>(value))
        Fail(key, "must be " + Description<T>());
    return value.get<T>();
}

// The template's body is visible only here, so each type that callers use needs a line in this
// list; without it the program does not link.
template bool DeploymentSection::Get(std::string_view) const;
template int DeploymentSection::Get(std::string_view) const;
template uint16_t DeploymentSection::Get(std::string_view) const;
template uint32_t DeploymentSection::Get(std::string_view) const;
template float DeploymentSection::Get(std::string_view) const;
template std::string DeploymentSection::Get(std::string_view) const;
template std::vector<int> DeploymentSection::Get(std::string_view) const;
template std::vector<std::string> DeploymentSection::Get(std::string_view) const;

Path DeploymentSection::GetPath(std::string_view key) const
{
    const auto text = Get<std::string>(key, "");
    // An absolute entry replaces the folder when joined with `/`; a relative one is appended to
    // it.
    return text.empty() ? Path() : std::filesystem::absolute(_file).parent_path() / text;
}

void DeploymentSection::Fail(std::string_view key, std::string_view problem) const
{
    throw std::runtime_error(fmt::format("{}: \"{}{}\" {}", _file.string(), _prefix, key, problem));
}

} // namespace qel
