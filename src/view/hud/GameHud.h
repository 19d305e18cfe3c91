#pragma once

#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Signal.h"
#include "engine/scene/Component.h"
#include "engine/widgets/RectTransform.h"
#include "model/MenuTab.h"
#include "view/hud/AutoPotionWindow.h"
#include "view/hud/DamagePopups.h"
#include "view/hud/DrawLots.h"
#include "view/hud/HudLayout.h"
#include "view/hud/HudProjector.h"
#include "view/hud/InspectWindow.h"
#include "view/hud/ItemInfoWindow.h"
#include "view/hud/ItemPicker.h"
#include "view/hud/LootList.h"
#include "view/hud/ModalStack.h"
#include "view/hud/NamePlates.h"
#include "view/hud/Notices.h"
#include "view/hud/OwnNameplate.h"
#include "view/hud/QuestionTexts.h"
#include "view/hud/StatUpgradeWindow.h"
#include "view/hud/WarBoard.h"
#include "view/hud/WeatherFx.h"
#include "view/kit/UiIcons.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class ActionBar;
class BuffRow;
class ChatDock;
class GatePrompt;
class HeadChats;
class InfoFrames;
class MapWindow;
class MenuButtons;
class Minimap;
class ModeButtons;
class TalkPanel;
class Graphic;
class PlayerFrame;
class Prompts;
class SecurityCheck;
class TimedPanels;
class RawImageWidget;
class RectTransform;
class TextLabel;

/// The in-world screen: one component on the object "GameHud", on its own overlay canvas (sort order 10) above
/// the world, laid out in the 959 x 438 reference space. It holds no game state: the session pushes state in
/// through the widget groups' setters and hears the player through the events below. Widget groups live under
/// SafeRoot and hook their per-frame work into the late driver, which runs after every other update of the
/// frame, in the fixed order of LateStep. One HUD at a time; main thread only.
class GameHud : public Component, public HudLayout {
public:
    static constexpr int CanvasOrder = 10;
    /// The minimap widget's two sizes, in layout units.
    static constexpr Vec2 MinimapSmall{120, 80}, MinimapBig{172, 115};
    /// Where the skill slots sit round the attack button, layout units from the top left.
    static constexpr std::array<Vec2, 5> SkillRing{{{821, 396}, {796, 347}, {813, 289}, {866, 267}, {920, 294}}};
    /// The question-item text's three layers: when each starts and ends growing, in seconds, and its size ratio.
    static constexpr std::array<float, 3> QtBegin{0, 0.1f, 0.2f}, QtEnd{0.2f, 0.3f, 0.7f}, QtRatio{2.4f, 1.7f, 1.0f};

    struct StatRaiseRow {
        std::string_view Label;
        int Stat;
    };
    static constexpr std::array<StatRaiseRow, 5> StatRaiseRows{
        {{"POW", 0}, {"DEX", 3}, {"INT", 2}, {"VIT", 1}, {"STM", 5}}};

    /// By class index.
    static const std::array<std::string_view, 16> ClassNames;
    static const std::array<UiIcon, 16> ClassIcons;
    /// A party member's name over the head.
    static const Color PartyName;
    static const Color PartyLeaderBadge, PartyMemberBadge, PartyBadgeText;
    static const Color HeadHp, HeadHpBack;

    /// The late driver's steps, in the order in which they run each frame.
    enum class LateStep {
        MinimapSize,
        Weather,
        TalkButton,
        LootButton,
        QuestionText,
        Countdown,
        OwnSchoolBadge,
        PortraitRetry,
        SafeArea,
        Notice,
        ChatKeyboard,
        FrameRate,
        OwnNameplate,
        NamePlates,
        Popups,
        Toasts,
        Bubbles,
        DrawLots,
    };
    static constexpr size_t LateStepCount = static_cast<size_t>(LateStep::DrawLots) + 1;

    explicit GameHud(SceneObject& object);
    ~GameHud() override;

    /// The live HUD, or none.
    static GameHud* Instance();
    /// The live HUD; the first call makes it, with the event dispatcher when the scene has none, and builds
    /// every widget.
    static GameHud& Create();

    /// Parent of every HUD widget except the modal ones; spans the whole canvas, cut-outs included.
    RectTransform& SafeRoot() const { return *_safeRoot; }
    /// The layer of what stands over the world, below every control; it fills the HUD.
    RectTransform& WorldRoot() const { return *_worldRoot; }
    /// Parent of every modal prompt and window; made on first use and again after a scene reload.
    ModalStack& Modals() { return _modals; }
    RectTransform& ModalRoot() { return _modals.Root(); }
    /// The item detail window over everything else; nothing for no item. `player` reddens unmet requirements.
    void ShowItemInfo(std::shared_ptr<const InvItem> item, ItemInfoWindow::Actions actions,
                      const PlayerState* player = nullptr)
    {
        _itemInfo.Show(std::move(item), std::move(actions), player);
    }
    void HideItemInfo() { _itemInfo.Hide(); }
    /// The card picker; with no cards it hides instead.
    void ShowItemPicker(std::string title, std::string subtitle, std::vector<PickCard> cards,
                        std::function<void()> onClear = {})
    {
        _picker.Show(std::move(title), std::move(subtitle), std::move(cards), std::move(onClear));
    }
    void HideItemPicker() { _picker.Hide(); }
    const ItemInfoWindow& ItemWindow() const { return _itemInfo; }
    const ItemPicker& Picker() const { return _picker; }

    /// The auto-potion thresholds window, opened with the current HP, MP and SP thresholds (percent).
    void ShowAutoPotion(float hp, float mp, float sp, AutoPotionWindow::Apply apply)
    {
        _autoPotion.Show(hp, mp, sp, std::move(apply));
    }
    void HideAutoPotion() { _autoPotion.Hide(); }
    const AutoPotionWindow& AutoPotion() const { return _autoPotion; }
    AutoPotionWindow& AutoPotion() { return _autoPotion; }

    /// A floating number or word over `world`, `lift` layout units higher (see DamagePopups), in `color` at font
    /// size `size` when the digit sheet cannot draw it.
    void ShowDamage(Vec3 world, std::string text, Color color, float size, bool critical, float lift = 0)
    {
        _popups->Show(world, std::move(text), color, size, critical, lift);
    }
    const DamagePopups& Popups() const { return *_popups; }

    /// The power-up word of a picked-up question item, and the faint word of a lasting one (0: none).
    void ShowQuestionText(int type) { _questionTexts->Show(type); }
    void SetQuestionKeep(int type) { _questionTexts->SetKeep(type); }
    const QuestionTexts& QuestionWords() const { return *_questionTexts; }

    /// The stat upgrade window for `freePoints` free points over the current `totals`; `raise` hears the
    /// confirmed draft. Nothing without free points.
    void ShowStatUpgrade(int freePoints, StatUpgradeWindow::Amounts totals,
                         std::function<void(const StatUpgradeWindow::Amounts&)> raise)
    {
        _statUpgrade->Show(freePoints, totals, std::move(raise));
    }
    void HideStatUpgrade() { _statUpgrade->Hide(); }
    const StatUpgradeWindow& StatUpgrade() const { return *_statUpgrade; }

    using Plate = NamePlates::Plate;
    /// The other actors' name plates from the next late pass on; the session hands a fresh list every frame.
    void SetPlates(std::vector<Plate> plates) { _plates->Set(std::move(plates)); }
    const NamePlates& Plates() const { return *_plates; }

    using LootEntry = LootList::Entry;
    /// Shows the drops near the player, or hides the box when there are none.
    void SetLootList(const std::vector<LootEntry>& rows) { _loot->Set(rows); }
    /// The drops near the player; its rows raise LootPicked and LootTakeAll.
    LootList& Loot() { return *_loot; }
    /// The banner at the top centre for 5 s, in gold unless `color` says otherwise; nothing for an empty text.
    void ShowNotice(std::string_view text, std::optional<Color> color = std::nullopt)
    {
        _notices->ShowNotice(text, color);
    }
    /// The toast below the screen's centre for `seconds`, with confetti when it `celebrate`s.
    void ShowToast(std::string_view title, std::string_view body, float seconds, bool celebrate)
    {
        _notices->ShowToast(title, body, seconds, celebrate);
    }
    Notices& Notice() { return *_notices; }

    /// The war event's score board at the left; no rows hide it (see WarBoard).
    WarBoard& War() { return *_warBoard; }
    /// A war score table over the HUD, on top of the one before.
    RectTransform& ShowWarTable(std::string_view title, std::string_view subtitle, std::span<const std::string> headers,
                                std::span<const float> widths, std::span<const std::vector<std::string>> rows,
                                int highlight)
    {
        return WarBoard::BuildWarTable(*Object().Get<RectTransform>(), title, subtitle, headers, widths, rows,
                                       highlight);
    }

    /// The map's weather bits (see WeatherFx), and a single thunder flash.
    void SetWeatherFx(uint32_t flags) { _weather->SetWeatherFx(flags); }
    void TriggerLightningFlash() { _weather->TriggerLightningFlash(); }
    WeatherFx& Weather() { return *_weather; }

    /// Another player's sheet compared with `mine`; `actions` are the befriend, invite and refresh buttons.
    void ShowInspect(const InspectInfo& sheet, InspectWindow::Mine mine, InspectWindow::Actions actions)
    {
        _inspect->ShowInspect(sheet, std::move(mine), std::move(actions));
    }
    /// Rebuilds an open inspect window with fresh own values, where it lies among the modal windows.
    void RefreshInspectIfOpen(InspectWindow::Mine mine) { _inspect->RefreshInspectIfOpen(std::move(mine)); }
    void HideInspect() { _inspect->HideInspect(); }
    const InspectWindow& Inspect() const { return *_inspect; }

    /// The lottery window and its wheel (see DrawLots).
    DrawLots& Lots() { return *_drawLots; }

    /// World to HUD placement for every world-anchored widget.
    const HudProjector& Projector() const { return *_projector; }

    /// Stretches SafeRoot over the whole canvas again. Nothing while it is missing.
    void ApplySafeArea();

    // The widget groups, each with its own setters.
    PlayerFrame& Player() { return *_player; }
    BuffRow& Buffs() { return *_buffs; }
    InfoFrames& Info() { return *_info; }
    ChatDock& Chat() { return *_chat; }
    /// Yes or no, one field, action lists and the rules form, under the modal root.
    Prompts& Ask() { return *_prompts; }
    HeadChats& Bubbles() { return *_bubbles; }
    /// The countdown box and the death panel.
    TimedPanels& Timed() { return *_timed; }
    GatePrompt& Gate() { return *_gate; }
    SecurityCheck& Security() { return *_security; }
    /// The NPC dialogue panel and the talk button.
    TalkPanel& Talk() { return *_talk; }
    /// The attack button, the skill and item slots and the pet's skills.
    ActionBar& Actions() { return *_actions; }
    /// Run, stance, PK, ride and loot.
    ModeButtons& Modes() { return *_modes; }
    /// The hold menus, the quick buttons and the question-item box.
    MenuButtons& Menus() { return *_menus; }
    Minimap& Mini() { return *_minimap; }
    MapWindow& Map() { return *_mapWindow; }

    /// Sample content for the development start: a party, a quest, an event, buffs, filled slots and a chat line.
    void ShowDesignSamples();

    /// A line in the chat log: "[channel] text" with the channel's name in `tint`, or the bare text without a
    /// channel. The text is markup as it stands; escape what came from outside.
    void AddChat(std::string_view channel, std::string_view text, Color tint, std::function<void()> onTap = {});
    /// A notice to the player, on the "System" channel.
    void AddSystem(std::string_view text);

    /// The session's status upkeep, once a frame: the buff times, then the security-check countdown.
    void TickStatus();

    /// The own nameplate's widgets, handed in by its builder.
    OwnNameplate OwnPlate;
    /// The avatar that the own nameplate follows, `headHeight` world units above its origin.
    void SetNameplateTarget(SceneObject& target, float headHeight)
    {
        OwnPlate.Target = target;
        OwnPlate.HeadHeight = headHeight;
    }

    /// Hooks `step` into the late driver at its place, under `name` (what it calls); it runs each frame while the
    /// HUD lives. Steps of one place run in the order they were added.
    void OnLate(LateStep when, std::string_view name, std::function<void()> step);
    /// The names of the hooked steps, in the order in which they run.
    std::vector<std::string_view> LateStepNames() const;
    /// Hooks work into the frame-rate refresh, which comes every half second.
    void OnHalfSecond(std::function<void()> refresh) { _halfSecond.push_back(std::move(refresh)); }

    /// A raw image `name` under `parent` stretched between two anchor points, showing the app's own picture at
    /// `resourcePath` (a PNG under the asset folder, without its extension) in white at `alpha`; fully clear
    /// when the picture is missing. Never takes taps.
    static RawImageWidget& PcPart(RectTransform& parent, std::string name, std::string_view resourcePath,
                                  Vec2 anchorMin, Vec2 anchorMax, float alpha);

    /// Run or walk; flipped by the run button and read by the session.
    bool RunOn = true;
    /// The PK toggle.
    bool PkOn = false;
    /// The third part of the clock line.
    std::string ServerLabel;
    /// Last round trip in whole milliseconds; -1 while unknown.
    int PingMs = -1;
    /// The field link's transport, "TCP" or "WS", shown after the ping.
    std::string NetTag;

    // Events: what the player asked for. Subscribers run at once, on the main thread.
    Signal<> PortraitPressed;
    Signal<> TargetPressed;
    Signal<> TargetCleared;
    /// Mark 0..3.
    Signal<int> WarMarkChanged;
    Signal<> AttackPressed;
    /// Slot 0..9.
    Signal<int> SkillSlotPressed;
    /// Slot 0..5.
    Signal<int> ItemSlotPressed;
    Signal<> SkillTrayCyclePressed;
    Signal<> RidePressed;
    Signal<> LootPressed;
    /// The new state: true to run.
    Signal<bool> RunToggled;
    Signal<> StancePressed;
    Signal<> PkToggled;
    Signal<MenuTab> WindowRequested;
    /// "news", "auto" or "mail".
    Signal<const std::string&> MenuPressed;
    Signal<> QBoxPressed;
    /// Channel wire code, whisper target, text.
    Signal<int, const std::string&, const std::string&> ChatSend;
    /// World x and z.
    Signal<Vec2> MapWalkRequested;
    Signal<> NpcInteractPressed;
    Signal<> RevivePressed;
    /// The loot row's key, as the session gave it.
    Signal<uint64_t> LootPicked;
    Signal<> LootTakeAll;

protected:
    void OnDestroy() override;

private:
    void Build();
    void RunLate();
    void UpdateSafeArea();
    void UpdateFrameRate();
    void PlaceOwnNameplate();

    ModalStack _modals;
    Handle<RectTransform> _safeRoot;
    Handle<RectTransform> _worldRoot;
    std::unique_ptr<PlayerFrame> _player;
    std::unique_ptr<BuffRow> _buffs;
    std::unique_ptr<InfoFrames> _info;
    std::unique_ptr<ChatDock> _chat;
    std::unique_ptr<Prompts> _prompts;
    std::unique_ptr<HeadChats> _bubbles;
    std::unique_ptr<TimedPanels> _timed;
    std::unique_ptr<GatePrompt> _gate;
    std::unique_ptr<SecurityCheck> _security;
    std::unique_ptr<TalkPanel> _talk;
    std::unique_ptr<ActionBar> _actions;
    std::unique_ptr<ModeButtons> _modes;
    std::unique_ptr<MenuButtons> _menus;
    std::unique_ptr<Minimap> _minimap;
    std::unique_ptr<MapWindow> _mapWindow;
    std::unique_ptr<HudProjector> _projector;
    std::unique_ptr<LootList> _loot;
    std::unique_ptr<DamagePopups> _popups;
    std::unique_ptr<NamePlates> _plates;
    std::unique_ptr<QuestionTexts> _questionTexts;
    std::unique_ptr<StatUpgradeWindow> _statUpgrade;
    std::unique_ptr<Notices> _notices;
    std::unique_ptr<WarBoard> _warBoard;
    std::unique_ptr<WeatherFx> _weather;
    std::unique_ptr<DrawLots> _drawLots;
    std::unique_ptr<InspectWindow> _inspect;
    ItemInfoWindow _itemInfo{_modals};
    ItemPicker _picker{_modals};
    AutoPotionWindow _autoPotion{_modals};
    struct LateHook {
        std::string_view Name;
        std::function<void()> Run;
    };
    std::array<std::vector<LateHook>, LateStepCount> _late;
    std::vector<std::function<void()>> _halfSecond;

    Handle<TextLabel> _fps;
    float _frames = 0;
    float _elapsed = 0;
    Rect _appliedSafeArea{};
    Vec2 _appliedScreen{};
};

} // namespace qel
