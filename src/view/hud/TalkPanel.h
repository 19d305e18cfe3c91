#pragma once

#include "base/Handle.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class GameHud;
class RectTransform;
class SceneObject;
class TextLabel;

/// Talking to non-player characters: the speech-bubble button over the nearest one, which raises
/// GameHud::NpcInteractPressed, and the dialogue panel with the speaker, the text and the answers. Both lie on
/// the HUD's canvas, below every modal prompt. The session holds the dialogue; options only run their actions.
class TalkPanel {
public:
    struct Option {
        std::string Label;
        std::function<void()> Run;
    };

    explicit TalkPanel(GameHud& hud) : _hud(hud) {}

    void ShowTalk(std::string_view speaker, std::string_view text, std::vector<Option> options);
    void HideTalk();
    bool TalkOpen() const;

    void BuildNpcInteract();
    /// Offers an NPC to talk to; an empty name offers none. The button shows from the next frame.
    void SetNpcInteract(std::string_view npcName, SceneObject* npc, float headHeight);
    /// Each frame: keeps the button over the NPC's head, inside the screen.
    void TickNpcInteract();

private:
    void LayoutTalk();
    void AddTalkButton(std::string name, std::string text, float x, float y, bool enabled, std::function<void()> run);

    GameHud& _hud;
    Handle<RectTransform> _panel, _box;
    Handle<TextLabel> _name, _text;
    std::vector<Option> _options;
    std::vector<Handle<RectTransform>> _built;
    Handle<RectTransform> _button;
    Handle<SceneObject> _target;
    float _headHeight = 0;
};

} // namespace qel
