#pragma once

#include "base/Handle.h"
#include "view/kit/UiKit.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class GameHud;
class ImageWidget;
class RectTransform;
class TextLabel;

/// The frames that tell the player about others and the world: the party list on the left, the event and
/// question-item banners and the target frame at the top centre, the bonus-time gauge, the quest card and the
/// war-mark selector. Setters do nothing while their widget is missing.
class InfoFrames {
public:
    struct Member {
        std::string Name;
        float Hp = 0;
    };

    explicit InfoFrames(GameHud& hud);

    // Built by the HUD in its order.
    /// The banners and the target frame at the top centre, those that are built; the talk button keeps out of them.
    std::vector<const RectTransform*> TopCentreFrames() const;
    void BuildParty(RectTransform& root);
    void BuildBanners(RectTransform& root);
    void BuildTarget(RectTransform& root);
    void BuildBonusTime(RectTransform& root);
    void BuildQuestCard(RectTransform& root);
    void BuildWarMarks(RectTransform& root);

    /// Rebuilds the party rows; shown while there is anyone.
    void SetParty(std::span<const Member> members);
    void SetPartyVisible(bool visible);
    /// Each shown only for a text.
    void SetEvent(std::string_view text);
    void SetQItem(std::string_view text);
    /// Shown only for a name; a level above 0 follows it.
    void SetTarget(std::string_view name, int level, float hp, bool npc);
    void SetBonusTime(bool visible, bool charging, float fraction);
    /// The card shows while the tracker is on and a title is set; a badge above 0 shows its number.
    void SetQuest(std::string_view title, std::string_view description, int badge);
    bool QuestTrackerShown() const { return _trackerOn; }
    /// Stores the switch in the preferences too.
    void SetQuestTrackerShown(bool on);
    /// Flips the switch and says so in the chat.
    void ToggleQuestTracker();
    /// Rings the mark and tells the subscribers.
    void SelectWarMark(int mark);

    /// `value` cut so that it fits in `maxWidth` units as `label` would draw it, ending in "..."; unchanged when it
    /// fits, when it is empty, or without a label or a width.
    static std::string TruncateWithEllipsis(const TextLabel* label, std::string_view value, float maxWidth);

    static constexpr std::string_view TrackerKey = "qel.hud.questTracker";

private:
    void ShowQuestCard();

    GameHud& _hud;
    Handle<RectTransform> _party;
    std::vector<Handle<RectTransform>> _partyRows;
    Handle<RectTransform> _event, _qItem, _target, _bonus, _quest, _badge, _warMark;
    Handle<TextLabel> _eventText, _qItemText, _targetName, _bonusText, _questTitle, _questDesc, _badgeText;
    Handle<ImageWidget> _targetIcon, _bonusFill;
    UiKit::Bar _targetHp, _bonusBar;
    std::array<Handle<ImageWidget>, 4> _warRings;
    bool _trackerOn = false;
    bool _questHasData = false;
};

} // namespace qel
