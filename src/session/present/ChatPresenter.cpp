/*
 * Moves the chat's waiting output to the HUD on a Chat mark: lines first, then bubbles, then
 * requests for the input. Lines and bubbles are taken out of the chat, while a request is noticed
 * by its count differing from the last one seen.
 */
#include "session/present/ChatPresenter.h"

#include "engine/scene/SceneObject.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/social/Chat.h"
#include "view/hud/ChatDock.h"
#include "view/hud/GameHud.h"
#include "view/hud/HeadChats.h"

namespace qel {

void ChatPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!changed.Has(View::Chat))
        return;
    Chat& chat = _session.Get<Chat>();
    ShowLines(hud, chat);
    // A bubble whose speaker is gone by now is dropped.
    for (const Chat::Bubble& bubble : chat.TakeBubbles())
        if (SceneObject* speaker = bubble.Speaker.Get())
            hud.Bubbles().ShowHeadChat(speaker, bubble.Height, bubble.Name, bubble.NameColor, bubble.Text);
    if (const Chat::InputAsk& link = chat.LinkAsked(); link.Count != _linksSeen) {
        // If the count went from 2 to 4 since the last look, only the latest link is put in the
        // draft.
        _linksSeen = link.Count;
        std::string draft = Chat::DraftWithLabel(hud.Chat().ChatDraft(), link.Replace, link.Label);
        hud.Chat().OpenChatOn(-1, &draft);
    }
    if (const Chat::WhisperAsk& whisper = chat.WhisperAsked(); whisper.Count != _whispersSeen) {
        _whispersSeen = whisper.Count;
        hud.Chat().WhisperTo(whisper.Name);
    }
}

void ChatPresenter::ShowLines(GameHud& hud, Chat& chat)
{
    for (Chat::Line& line : chat.TakeLines()) {
        std::function<void()> tap;
        if (line.Item)
            tap = [shown = Handle<GameHud>(hud), item = std::move(line.Item)] {
                // The tap may come after the HUD is gone; the handle then gives null and nothing
                // opens.
                if (GameHud* open = shown.Get())
                    open->ShowItemInfo(item, {});
            };
        hud.AddChat(line.Channel, line.Text, line.Tint, std::move(tap));
    }
}

// Discards the waiting lines and bubbles unshown. The seen counts stay as they are, so a pending
// link or whisper still opens the input at the next marked Present.
void ChatPresenter::Drop()
{
    Chat& chat = _session.Get<Chat>();
    chat.TakeLines();
    chat.TakeBubbles();
}

} // namespace qel
