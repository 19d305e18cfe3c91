/*
 * Fills in the registration form and checks what the player is told at each outcome: a rule broken
 * on the form, a refusal by the service, success, or no connection. Fill makes a form that passes
 * the rules, and a test then spoils part of it. OnRegister validates before it sends, so a form
 * with an error doesn't reach the service; after a request, Settle runs until the answer is in and
 * the screen can be read.
 */
#include "tests/screens/frontend/FrontEndRig.h"

#include "platform/Files.h"
#include "screens/frontend/RegisterScreen.h"
#include "screens/frontend/Registration.h"
#include "testbed/support/LogCapture.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace qel::testing_frontend {
namespace {

using Register = FrontEndRig;

// The log lines and the device's files are searched for this text at the end, so nothing else in
// the test may write it.
constexpr std::string_view Secret = "Lantern42";

// The padded user and name and the capitals in user and mail pass validation. They are tidied in
// what is sent: trimmed, with user and mail in lower case.
void Fill(RegisterScreen& s, std::string_view user = " NewHero ", std::string_view mail = "Hero@Example.org")
{
    s.User->SetText(user);
    for (TextField* field : {s.Pass, s.Pass2})
        field->SetText(Secret);
    for (TextField* field : {s.Pin, s.Pin2})
        field->SetText("7788");
    for (TextField* field : {s.Sa, s.Sa2})
        field->SetText("keyofmine");
    s.Mail->SetText(mail);
    s.Name->SetText(" Hero of Ways ");
}

TEST_F(Register, RulesApplyInOrder)
{
    struct Case {
        std::function<void(RegisterScreen&)> Change;
        std::string Message;
    };
    // Each message shows which rule comes first. An empty password or one with a forbidden
    // character also differs from the repeated one, yet its own message wins; the pin 123 likewise
    // fails on length before mismatch.
    const std::vector<Case> cases = {
        {[](RegisterScreen& s) { s.User->SetText("abc"); }, "User ID must be 4 to 12 letters or numbers."},
        {[](RegisterScreen& s) { s.User->SetText("abc_def"); }, "User ID must be 4 to 12 letters or numbers."},
        {[](RegisterScreen& s) { s.Pass->SetText(""); }, "Enter your Password."},
        {[](RegisterScreen& s) { s.Pass->SetText("a.bcd"); }, "Password contains characters that aren't allowed."},
        {[](RegisterScreen& s) { s.Pass->SetText("with space"); }, "Password contains characters that aren't allowed."},
        {[](RegisterScreen& s) { s.Pass->SetText("abcdefghijkl"); }, "Passwords do not match."},
        {[](RegisterScreen& s) { s.Pin->SetText("123"); }, "Pin code must be 4 to 12 characters."},
        {[](RegisterScreen& s) { s.Sa2->SetText("other"); }, "Security keys do not match."},
        {[](RegisterScreen& s) {
             s.Mail->SetText("a@b.c");
             s.Name->SetText("x");
         },
         "Enter a valid email address."},
        {[](RegisterScreen& s) { s.Mail->SetText("hero@example.x"); }, "Enter a valid email address."},
        {[](RegisterScreen& s) { s.Name->SetText("Hero, of Ways"); },
         "Full name contains characters that aren't allowed."},
        {[](RegisterScreen& s) { s.Name->SetText("h.e@ro"); }, ""},
    };
    Boot();
    RegisterScreen& s = Front().Register();
    for (const Case& c : cases) {
        Fill(s);
        c.Change(s);
        EXPECT_EQ(Front().Registrar().ValidateRegister().value_or(""), c.Message);
    }
    // The message is cut at the first quote, even an escaped one, so the backslash stays; an empty
    // message gives the general text.
    EXPECT_EQ(Registration::RegisterError(R"({"error":"Bad \"name\""})", true), "Bad \\");
    EXPECT_EQ(Registration::RegisterError(R"({"error":""})", true), "Could not create the account.");
    EXPECT_EQ(Registration::RegisterError("", false), "Could not reach the login server.");
}

TEST_F(Register, ABadFieldThenAServerErrorThenSuccessAndTheSecretGoesNowhere)
{
    testbed::LogCapture log;
    Boot();
    Front().Login().User->SetText("  NewHero");
    Front().Registrar().OpenRegister();
    ASSERT_TRUE(Showing("Register"));
    RegisterScreen& s = Front().Register();
    EXPECT_EQ(s.User->Text(), "NewHero");

    Fill(s, "NewHero", "not-an-address");
    Front().Registrar().OnRegister();
    EXPECT_EQ(TextOf(s.Error), "Enter a valid email address.");
    EXPECT_TRUE(registration.Bodies().empty());

    // The service knows the name in lower case while the form holds it padded and capitalised, so
    // the clash shows that it was tidied before sending.
    registration.AddAccount("newhero");
    Fill(s);
    Front().Registrar().OnRegister();
    // The answer isn't in yet: while it is awaited the button is off, so the same form can't be
    // sent twice.
    EXPECT_FALSE(s.RegisterButton->Interactable());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TextOf(s.Error), "That user ID is taken.");
    EXPECT_TRUE(Showing("Register"));
    EXPECT_TRUE(s.RegisterButton->Interactable());

    Fill(s, " Wayfarer ");
    Front().Registrar().OnRegister();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Showing("Login"));
    EXPECT_EQ(Front().Login().User->Text(), "wayfarer");
    EXPECT_EQ(Front().Login().Pass->Text(), "");
    EXPECT_EQ(TextOf(Front().Login().Error), "Account created. Log in.");
    for (TextField* secret : {s.Pass, s.Pass2, s.Pin, s.Pin2, s.Sa, s.Sa2})
        EXPECT_EQ(secret->Text(), "");
    // ordered_json keeps the keys as they were sent, where plain json would sort them. The pins
    // aren't among them.
    const auto sent = nlohmann::ordered_json::parse(registration.Bodies().back());
    std::vector<std::string> keys;
    for (const auto& [key, value] : sent.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"username", "password", "password2", "email", "fullName", "sa"}));
    EXPECT_EQ(sent["username"], "wayfarer");
    EXPECT_EQ(sent["email"], "hero@example.org");
    EXPECT_EQ(sent["fullName"], "Hero of Ways");
    EXPECT_EQ(sent["password"], Secret);

    // Lets late writes reach the log and the device's folder before both are searched.
    driver.Frames(5);
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find(Secret), std::string::npos) << line;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(device.Path()))
        if (entry.is_regular_file())
            EXPECT_EQ(Files::ReadText(entry.path()).find(Secret), std::string::npos) << entry.path();
}

TEST_F(Register, AnUnreachableServiceSaysSo)
{
    // Set before booting. Nothing is expected to listen on this loopback port, so the request
    // fails without a reply.
    settings.RegisterUrl = "http://127.0.0.1:1/api/launcher/register";
    Boot();
    Front().Registrar().OpenRegister();
    Fill(Front().Register());
    Front().Registrar().OnRegister();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TextOf(Front().Register().Error), "Could not reach the login server.");
}

} // namespace
} // namespace qel::testing_frontend
