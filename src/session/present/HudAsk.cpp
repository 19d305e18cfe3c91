/*
 * Forwards the session's questions and messages to its HUD, looking the HUD up anew on each call
 * because there may be none. Callbacks go out wrapped by Guarded, since a box can stay open longer
 * than the session. Without a HUD a request is dropped, except that ShowConfirm and ShowRules can
 * answer at once when the caller's IfUnseen asks for it.
 */
#include "session/present/HudAsk.h"

#include "base/Handle.h"
#include "engine/scene/Component.h"
#include "session/SessionContext.h"
#include "session/present/ChatPresenter.h"
#include "session/present/WhileAlive.h"
#include "session/social/Chat.h"
#include "view/hud/GameHud.h"
#include "view/hud/Prompts.h"

#include <utility>

namespace qel {

// The return type is deduced, so this body must stand above the methods that call it.
template <class F>
auto HudAsk::Guarded(F run) const
{
    return WhileAlive(_session, std::move(run));
}

// With no HUD and Decline, the answer runs with false before this call returns, so a caller must
// be ready for it at once. With another choice it never runs.
void HudAsk::ShowConfirm(std::string title, std::string body, std::function<void(bool)> answer, IfUnseen unseen)
{
    if (GameHud* hud = _session.Hud.Get())
        hud->Ask().ShowConfirm(std::move(title), std::move(body), Guarded(std::move(answer)));
    else if (unseen == IfUnseen::Decline && answer)
        answer(false);
}

// Without a HUD the question is dropped and `ok` is never called.
void HudAsk::ShowInput(std::string title, std::string placeholder, bool numeric,
                       std::function<void(const std::string&)> ok, bool masked)
{
    if (GameHud* hud = _session.Hud.Get())
        hud->Ask().ShowInput(std::move(title), std::move(placeholder), numeric, Guarded(std::move(ok)), masked);
}

void HudAsk::ShowActions(std::string title, std::vector<PromptAction> actions)
{
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    // Each action is wrapped in place; the list came by value, so the caller's own copy is
    // untouched.
    for (PromptAction& action : actions)
        action.Run = Guarded(std::move(action.Run));
    hud->Ask().ShowActions(std::move(title), std::move(actions));
}

void HudAsk::ShowIconChoices(std::string title, std::vector<PromptChoice> rows)
{
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    // Rows carry their callbacks one by one, so each needs its own guard.
    for (PromptChoice& row : rows)
        row.Run = Guarded(std::move(row.Run));
    hud->Ask().ShowIconChoices(std::move(title), std::move(rows));
}

void HudAsk::ShowRules(std::string title, std::string subtitle, std::vector<PromptRule> rows, std::string okLabel,
                       std::function<void(const std::vector<int>&)> onOk, IfUnseen unseen)
{
    if (GameHud* hud = _session.Hud.Get()) {
        hud->Ask().ShowRules(std::move(title), std::move(subtitle), std::move(rows), std::move(okLabel),
                             Guarded(std::move(onOk)));
        // The rows have been moved away by now; the unseen path below needs them whole and must
        // not follow.
        return;
    }
    if (unseen != IfUnseen::TakeOffered || !onOk)
        return;
    // Taking the offer means answering with each row's starting Value in row order: rows holding
    // 10, 0 and 3 answer {10, 0, 3}.
    std::vector<int> offered;
    offered.reserve(rows.size());
    for (const PromptRule& row : rows)
        offered.push_back(row.Value);
    onOk(offered);
}

void HudAsk::Say(std::string_view text)
{
    // This check comes before the chat is touched, so without a HUD its lines are not handed on.
    GameHud* hud = _session.Hud.Get();
    if (!hud)
        return;
    // Chat lines wait for the frame's presenters; those that came before this line go first.
    if (Chat* chat = _session.Find<Chat>())
        ChatPresenter::ShowLines(*hud, *chat);
    hud->AddSystem(text);
}

void HudAsk::ShowNotice(std::string_view text, std::optional<Color> color)
{
    if (GameHud* hud = _session.Hud.Get())
        hud->ShowNotice(text, color);
}

void HudAsk::ShowToast(std::string_view title, std::string_view body, float seconds, bool celebrate)
{
    if (GameHud* hud = _session.Hud.Get())
        hud->ShowToast(title, body, seconds, celebrate);
}

} // namespace qel
