#pragma once

#include "base/Color.h"
#include "view/kit/PromptRows.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

/// What the session asks and tells the player, without knowing the HUD that shows it: the generic questions (yes
/// or no, one field, a list of actions, a list of choices, a rules form), the system lines of the chat, the banner
/// and the toast. Before the HUD exists everything is dropped, apart from a question that says how it is answered
/// when nobody can see it. An answer never reaches the session once it has ended, though the HUD may keep the
/// question open.
class AskPort {
public:
    /// What a question does that no screen can show.
    enum class IfUnseen {
        /// Nothing: nobody asked.
        Drop,
        /// It is answered at once as NO.
        Decline,
        /// It is answered at once as OK, with every row's value as it was offered.
        TakeOffered,
    };

    virtual ~AskPort() = default;

    /// YES answers true; NO and the shade answer false. Unseen, it answers false if `unseen` declines.
    virtual void ShowConfirm(std::string title, std::string body, std::function<void(bool)> answer,
                             IfUnseen unseen) = 0;
    void ShowConfirm(std::string title, std::string body, std::function<void(bool)> answer)
    {
        ShowConfirm(std::move(title), std::move(body), std::move(answer), IfUnseen::Drop);
    }
    /// One field; OK answers with the text as typed unless it is blank. A masked field hides what is typed.
    virtual void ShowInput(std::string title, std::string placeholder, bool numeric,
                           std::function<void(const std::string&)> ok, bool masked) = 0;
    void ShowInput(std::string title, std::string placeholder, bool numeric, std::function<void(const std::string&)> ok)
    {
        ShowInput(std::move(title), std::move(placeholder), numeric, std::move(ok), false);
    }
    /// A column of buttons; an empty list closes it.
    virtual void ShowActions(std::string title, std::vector<PromptAction> actions) = 0;
    /// Rows with an icon, a name and a line under it.
    virtual void ShowIconChoices(std::string title, std::vector<PromptChoice> rows) = 0;
    /// Rows of options; OK answers with the chosen index of every row. Unseen, it answers with the rows' values if
    /// `unseen` takes what was offered.
    virtual void ShowRules(std::string title, std::string subtitle, std::vector<PromptRule> rows, std::string okLabel,
                           std::function<void(const std::vector<int>&)> onOk, IfUnseen unseen) = 0;
    void ShowRules(std::string title, std::string subtitle, std::vector<PromptRule> rows, std::string okLabel,
                   std::function<void(const std::vector<int>&)> onOk)
    {
        ShowRules(std::move(title), std::move(subtitle), std::move(rows), std::move(okLabel), std::move(onOk),
                  IfUnseen::Drop);
    }

    /// A line in the chat's system channel.
    virtual void Say(std::string_view text) = 0;
    /// The banner at the top centre, in gold unless `color` says otherwise.
    virtual void ShowNotice(std::string_view text, std::optional<Color> color) = 0;
    void ShowNotice(std::string_view text) { ShowNotice(text, std::nullopt); }
    /// The toast below the screen's centre for `seconds`, with confetti when it `celebrate`s.
    virtual void ShowToast(std::string_view title, std::string_view body, float seconds, bool celebrate) = 0;
};

} // namespace qel
