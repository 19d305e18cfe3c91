/*
 * Takes a new account from the form to the service and back to the login screen. OnRegister
 * validates the fields and starts RegisterFlow only when no rule fails; the flow copies the values
 * into a RegisterBody, posts it as JSON and reads the answer by plain text search. The front end's
 * Busy flag is held during the request and keeps a second one from starting. Failures end up in
 * the register screen's error line, success in the login screen's.
 */
#include "screens/frontend/Registration.h"

#include "base/Text.h"
#include "base/Utf8.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "platform/Http.h"
#include "screens/frontend/FrontEnd.h"
#include "screens/frontend/LoginScreen.h"
#include "screens/frontend/RegisterScreen.h"
#include "view/kit/UiKit.h"

#include <nlohmann/json.hpp>
#include <regex>

namespace qel {
namespace {

const std::regex& RegisterId()
{
    // Compiled at the first call and then kept. "abc" is too short and "ab_cd" has a character
    // outside the set.
    static const std::regex pattern("^[A-Za-z0-9]{4,12}$");
    return pattern;
}

const std::regex& RegisterEmail()
{
    static const std::regex pattern(R"(^[A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,}$)");
    return pattern;
}

constexpr std::string_view ForbiddenSecret = "~!@#$%^&*+|:?><,.;[]{}()\\'\"";
// Differs from the set for secrets in allowing @ and the full stop, so a name with an initial such
// as "Anna B." passes.
constexpr std::string_view ForbiddenName = "~!#$%^&*+|:?><,;[]{}()\\'\"";

/// Lengths count UTF-16 code units, as the service does.
size_t Utf16Length(std::string_view text)
{
    size_t units = 0;
    // Next takes one code point off the front of the view. Those above 0xFFFF need a surrogate
    // pair in UTF-16, so six emoji of that range already make 12 units.
    while (!text.empty())
        units += Utf8::Next(text) > 0xFFFF ? 2 : 1;
    return units;
}

bool HasAny(std::string_view text, std::string_view characters)
{
    // This compares bytes, which is enough here: both sets are plain ASCII, and no byte of a
    // longer UTF-8 sequence falls in that range.
    return text.find_first_of(characters) != std::string_view::npos;
}

bool HasWhiteSpace(std::string_view text)
{
    for (std::string_view rest = text; !rest.empty();) {
        // Decoded rather than searched by bytes, because spaces such as U+00A0 and U+3000 take
        // several bytes in UTF-8.
        const char32_t c = Utf8::Next(rest);
        if (c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
            (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000)
            return true;
    }
    return false;
}

std::string TrimmedLower(const TextField& field)
{
    return ToLower(Trim(field.Text()));
}

} // namespace

std::string Registration::RegisterBody::ToJson() const
{
    // The ordered type keeps the members as inserted; nlohmann's default json would sort them by
    // name.
    nlohmann::ordered_json json;
    json["username"] = username;
    json["password"] = password;
    json["password2"] = password2;
    json["email"] = email;
    json["fullName"] = fullName;
    json["sa"] = sa;
    return json.dump();
}

void Registration::OpenRegister()
{
    // Ready is raised by PackCheck once the game data is in place; until then the tap is ignored.
    if (_frontEnd.Busy || !_frontEnd.Ready)
        return;
    RegisterScreen& screen = _frontEnd.Register();
    screen.Error->SetText("");
    const std::string user = _frontEnd.Login().User->Text();
    // The name typed at login is carried over only into an empty field, so an entry already made
    // here stays.
    if (screen.User->Text().empty() && !IsBlank(user))
        screen.User->SetText(Trim(user));
    _frontEnd.Show(*screen.Root);
}

void Registration::OnRegister()
{
    if (_frontEnd.Busy)
        return;
    // Busy is still unset at this point, so a failed rule leaves the form ready for another try.
    if (auto message = ValidateRegister()) {
        _frontEnd.Register().Error->SetText(*message);
        return;
    }
    _frontEnd.Run(RegisterFlow());
}

std::optional<std::string> Registration::CheckSecret(std::string_view value, std::string_view label)
{
    // The value is judged as typed, without trimming: " abcd" is refused for its space. Lengths 4
    // and 12 are both still allowed.
    if (value.empty())
        return fmt::format("Enter your {}.", label);
    const size_t length = Utf16Length(value);
    if (length < 4 || length > 12)
        return fmt::format("{} must be 4 to 12 characters.", label);
    if (HasAny(value, ForbiddenSecret) || HasWhiteSpace(value))
        return fmt::format("{} contains characters that aren't allowed.", label);
    return std::nullopt;
}

std::optional<std::string> Registration::ValidateRegister() const
{
    const RegisterScreen& s = _frontEnd.Register();
    const std::string user(Trim(s.User->Text()));
    if (!std::regex_match(user, RegisterId()))
        return "User ID must be 4 to 12 letters or numbers.";
    if (auto message = CheckSecret(s.Pass->Text(), "Password"))
        return message;
    // The repeat is compared only after the first entry has passed, so a bad password is reported
    // as such and not as a mismatch.
    if (s.Pass->Text() != s.Pass2->Text())
        return "Passwords do not match.";
    if (auto message = CheckSecret(s.Pin->Text(), "Pin code"))
        return message;
    if (s.Pin->Text() != s.Pin2->Text())
        return "Pin codes do not match.";
    if (auto message = CheckSecret(s.Sa->Text(), "Security key"))
        return message;
    if (s.Sa->Text() != s.Sa2->Text())
        return "Security keys do not match.";
    const std::string mail(Trim(s.Mail->Text()));
    const size_t mailLength = Utf16Length(mail);
    // The pattern sets no upper length, hence the separate check. It runs on the trimmed text,
    // which is also what gets sent.
    if (mailLength < 4 || mailLength > 50 || !std::regex_match(mail, RegisterEmail()))
        return "Enter a valid email address.";
    const std::string name(Trim(s.Name->Text()));
    const size_t nameLength = Utf16Length(name);
    if (nameLength < 4 || nameLength > 50)
        return "Full name must be 4 to 50 characters.";
    if (HasAny(name, ForbiddenName))
        return "Full name contains characters that aren't allowed.";
    return std::nullopt;
}

std::string Registration::RegisterError(std::string_view text, bool completed)
{
    constexpr std::string_view Key = "\"error\":\"";
    // The answer isn't parsed, so text that is no valid JSON does no harm.
    // {"ok":false,"error":"Name taken"} gives "Name taken"; an empty message falls through to the
    // general texts below.
    if (const size_t at = text.find(Key); at != std::string_view::npos) {
        const std::string_view rest = text.substr(at + Key.size());
        const size_t end = rest.find('"');
        const std::string_view message = rest.substr(0, end);
        if (!message.empty())
            return std::string(message);
    }
    return completed ? "Could not create the account." : "Could not reach the login server.";
}

Task<> Registration::RegisterFlow()
{
    FrontEnd& fe = _frontEnd;
    RegisterScreen& s = fe.Register();
    // Set before the first wait. It blocks another OnRegister, OpenRegister and the screen's Back
    // button until the answer is in.
    fe.Busy = true;
    s.Error->SetText("");
    s.RegisterButton->SetInteractable(false);
    s.RegisterButtonText->SetText(UiKit::Spaced("CREATING…", 1));
    // A copy made before the wait, so the name put into the login form later is the one that was
    // sent. The member password2 carries the pin code; the repeated entries were only compared and
    // aren't sent.
    const RegisterBody body{.username = TrimmedLower(*s.User),
                            .password = s.Pass->Text(),
                            .password2 = s.Pin->Text(),
                            .email = TrimmedLower(*s.Mail),
                            .fullName = std::string(Trim(s.Name->Text())),
                            .sa = s.Sa->Text()};
    const HttpResponse response = co_await Http::Fetch({.Url = fe.Settings().RegistrationAddress(),
                                                        .Body = body.ToJson(),
                                                        .Headers = {"Content-Type: application/json"},
                                                        .CarriesSecret = true,
                                                        .Timeout = Timeout});
    // The button and Busy are restored before the result is looked at, so failure and success both
    // leave a usable form.
    s.RegisterButton->SetInteractable(true);
    s.RegisterButtonText->SetText(UiKit::Spaced("REGISTER", 1));
    fe.Busy = false;
    const std::string text(response.Text());
    const bool completed = response.Succeeded();
    // An answered request isn't enough: the text must also hold "ok":true exactly like this, with
    // no space after the colon.
    if (!completed || !Contains(text, "\"ok\":true")) {
        s.Error->SetText(RegisterError(text, completed));
        co_return;
    }
    LoginScreen& login = fe.Login();
    login.User->SetText(body.username);
    login.Pass->SetText("");
    login.Error->SetText("Account created. Log in.");
    // The secrets leave the form, so that whoever opens it next finds them empty.
    for (TextField* secret : {s.Pass, s.Pass2, s.Pin, s.Pin2, s.Sa, s.Sa2})
        secret->SetText("");
    fe.Show(*login.Root);
}

} // namespace qel
