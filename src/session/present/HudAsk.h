#pragma once

#include "session/AskPort.h"

namespace qel {

class SessionContext;

/// The session's questions and lines, put on the session's HUD as they come. Every answer is guarded by the
/// session's life: a box left open on a HUD that outlives the session does nothing afterwards.
class HudAsk final : public AskPort {
public:
    explicit HudAsk(SessionContext& session) : _session(session) {}

    using AskPort::ShowConfirm;
    using AskPort::ShowInput;
    using AskPort::ShowNotice;
    using AskPort::ShowRules;

    void ShowConfirm(std::string title, std::string body, std::function<void(bool)> answer, IfUnseen unseen) override;
    void ShowInput(std::string title, std::string placeholder, bool numeric, std::function<void(const std::string&)> ok,
                   bool masked) override;
    void ShowActions(std::string title, std::vector<PromptAction> actions) override;
    void ShowIconChoices(std::string title, std::vector<PromptChoice> rows) override;
    void ShowRules(std::string title, std::string subtitle, std::vector<PromptRule> rows, std::string okLabel,
                   std::function<void(const std::vector<int>&)> onOk, IfUnseen unseen) override;

    void Say(std::string_view text) override;
    void ShowNotice(std::string_view text, std::optional<Color> color) override;
    void ShowToast(std::string_view title, std::string_view body, float seconds, bool celebrate) override;

private:
    /// `run`, doing nothing once the session has ended.
    template <class F>
    auto Guarded(F run) const;

    SessionContext& _session;
};

} // namespace qel
