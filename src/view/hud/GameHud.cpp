/*
 * Builds the in-game HUD and runs its per-frame work. Create makes the one live object, the
 * constructor makes the parts that need only the HUD itself, and Build lays out their widgets and
 * adds the parts that need a parent rectangle or the projector. Per-frame work is registered
 * through OnLate into a table ordered by LateStep, which a single frame callback walks in RunLate.
 * UpdateFrameRate also acts as the half-second clock for slower refreshes. Most other methods pass
 * calls on to the part that owns the widgets.
 */
#include "view/hud/GameHud.h"

#include "settings/GameSettings.h"

#include "base/Log.h"
#include "base/Math.h"
#include "base/Time.h"
#include "engine/Engine.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/RawImageWidget.h"
#include "engine/widgets/TextLabel.h"
#include "model/ClassNames.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/ImageCodec.h"
#include "view/hud/ActionBar.h"
#include "view/hud/BuffRow.h"
#include "view/hud/ChatDock.h"
#include "view/hud/GatePrompt.h"
#include "view/hud/HeadChats.h"
#include "view/hud/InfoFrames.h"
#include "view/hud/MapWindow.h"
#include "view/hud/MenuButtons.h"
#include "view/hud/Minimap.h"
#include "view/hud/ModeButtons.h"
#include "view/hud/PlayerFrame.h"
#include "view/hud/Prompts.h"
#include "view/hud/SecurityCheck.h"
#include "view/hud/TalkPanel.h"
#include "view/hud/TimedPanels.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>

namespace qel {
namespace {

// Set by the constructor and cleared by the destructor; it does not own the HUD. Read it through
// Instance(), which also filters out a HUD already marked destroyed.
GameHud* instance = nullptr;

/// The frame-rate label is rebuilt this often, in unscaled seconds.
constexpr float FrameRatePeriod = 0.5f;

} // namespace

const std::array<std::string_view, 16> GameHud::ClassNames = CharClassNames;

// Icons repeat (entries 4 and 5 are both Bolt), so a class index cannot be recovered from its
// icon.
const std::array<UiIcon, 16> GameHud::ClassIcons{UiIcon::Fist, UiIcon::Sword, UiIcon::Bow,     UiIcon::Staff,
                                                 UiIcon::Bolt, UiIcon::Bolt,  UiIcon::Fist,    UiIcon::Sword,
                                                 UiIcon::Bow,  UiIcon::Staff, UiIcon::Diamond, UiIcon::Diamond,
                                                 UiIcon::Star, UiIcon::Star,  UiIcon::Ring,    UiIcon::Ring};

const Color GameHud::PartyName{0.678f, 1, 0.184f, 1};
const Color GameHud::PartyLeaderBadge = UiKit::Hex("F2C13A");
const Color GameHud::PartyMemberBadge = UiKit::Hex("3CE074");
const Color GameHud::PartyBadgeText = UiKit::Hex("0C110E");
const Color GameHud::HeadHp = UiKit::Hex("4CD964");
const Color GameHud::HeadHpBack{0.05f, 0.2f, 0.07f, 0.9f};

// The widgets of these parts do not exist until Build runs, which Create calls directly after
// adding the component. Code that makes a GameHud another way must call Build itself before the
// first frame step.
GameHud::GameHud(SceneObject& object)
    : Component(object),
      _player(std::make_unique<PlayerFrame>(*this)),
      _info(std::make_unique<InfoFrames>(*this)),
      _chat(std::make_unique<ChatDock>(*this)),
      _prompts(std::make_unique<Prompts>(_modals)),
      _timed(std::make_unique<TimedPanels>(*this)),
      _security(std::make_unique<SecurityCheck>(object)),
      _talk(std::make_unique<TalkPanel>(*this)),
      _actions(std::make_unique<ActionBar>(*this)),
      _modes(std::make_unique<ModeButtons>(*this)),
      _menus(std::make_unique<MenuButtons>(*this)),
      _minimap(std::make_unique<Minimap>(*this)),
      _mapWindow(std::make_unique<MapWindow>(*this))
{
    // The order of these calls does not set the running order: the LateStep value does.
    // Registration order only decides between hooks that share one step.
    OnLate(LateStep::MinimapSize, "TickMinimapSize", [this] { _minimap->TickMinimapSize(); });
    OnLate(LateStep::LootButton, "TickLootButton", [this] { _modes->TickLootButton(); });
    OnLate(LateStep::TalkButton, "TickNpcInteract", [this] { _talk->TickNpcInteract(); });
    OnLate(LateStep::Countdown, "TickCountdown", [this] { _timed->TickCountdown(); });
    instance = this;
    OnLate(LateStep::OwnSchoolBadge, "UpdateOwnSchoolBadge", [this] { _player->UpdateOwnSchoolBadge(); });
    OnLate(LateStep::PortraitRetry, "RetryPortrait", [this] { _player->RetryPortrait(); });
    OnLate(LateStep::SafeArea, "UpdateSafeArea", [this] { UpdateSafeArea(); });
    OnLate(LateStep::ChatKeyboard, "UpdateChatKeyboard", [this] { _chat->UpdateChatKeyboard(); });
    OnLate(LateStep::FrameRate, "UpdateFrameRate", [this] { UpdateFrameRate(); });
    OnLate(LateStep::OwnNameplate, "PlaceOwnNameplate", [this] { PlaceOwnNameplate(); });
    // The one frame callback for all late steps. Hooks that Build adds afterwards go into the same
    // table and need no callback of their own.
    EachFrame(Phase::LateWidgets, [this] { RunLate(); });
}

GameHud::~GameHud()
{
    // A replacement may already have registered itself: once the old HUD is marked destroyed,
    // Create makes a new one, and the old destructor can run after that. Without this test it
    // would wipe the pointer to the new HUD.
    if (instance == this)
        instance = nullptr;
}

GameHud* GameHud::Instance()
{
    return instance && !instance->IsDestroyed() ? instance : nullptr;
}

// Calling it again is harmless: while a live HUD exists, that one is returned and nothing is built
// twice.
GameHud& GameHud::Create()
{
    if (GameHud* live = Instance())
        return *live;
    EventSystem::EnsureExists();
    SceneObject& object = SceneObject::Create("GameHud");
    object.Add<Canvas>().SetSortingOrder(CanvasOrder);
    GameHud& hud = object.Add<GameHud>();
    hud.Build();
    return hud;
}

// Order matters here. Parts made later take references to earlier ones, and siblings created later
// are drawn over earlier ones, so moving a line can change both what is valid and what covers
// what.
void GameHud::Build()
{
    RectTransform& root = *Object().Get<RectTransform>();
    // Must come before the bubbles, name plates and damage popups, which all receive a reference
    // to it to place themselves over world points.
    _projector = std::make_unique<HudProjector>(root);
    // What stands over the world (name plates, talk bubbles, the NPC talk and loot buttons, damage numbers) lies
    // under every control: a plate or a bubble over MORE, MENU or the skill tray never takes their taps.
    RectTransform& world = UiKit::Fill(UiKit::Rect("World", root));
    // Created before the "Safe" rectangle, which is what puts it underneath the controls.
    _worldRoot = world;
    _bubbles = std::make_unique<HeadChats>(world, *_projector);
    OnLate(LateStep::Bubbles, "UpdateHeadChats", [this] { _bubbles->UpdateHeadChats(); });
    // The controls, the plates and the bubbles each keep their changes apart: a damage number moving over the world
    // does not draw the controls again, nor a plate following its actor the panels.
    _safeRoot = UiKit::Fill(UiKit::Rect("Safe", root));
    _safeRoot->Object().Add<Canvas>();
    // Sets the anchors now, so that the parts below are built into a rectangle of the right size
    // instead of waiting for the first UpdateSafeArea step.
    ApplySafeArea();
    RectTransform& safe = *_safeRoot;
    _buffs = std::make_unique<BuffRow>(safe);
    _gate = std::make_unique<GatePrompt>(safe);

    _player->BuildFrame(safe);
    _info->BuildParty(safe);
    _info->BuildBanners(safe);
    _player->BuildStatusStrip(safe);
    _player->BuildFuel(safe);
    _info->BuildTarget(safe);

    // The frame-rate and ping line heads the top-right block; the driver below writes it.
    TextLabel& fps = Shadowed(UiKit::Label(safe, "Fps", "", 8, UiKit::Green, TextAnchor::MiddleLeft, true));
    UiKit::Place(fps.Layout(), TL, 218, 5, 170, 12);
    _fps = fps;
    _info->BuildBonusTime(safe);
    _player->BuildClock(safe);
    OnHalfSecond([this] { _player->RefreshClock(); });
    _minimap->BuildMinimap(safe);
    _mapWindow->BuildMapWindow(safe);
    _player->BuildVumPoints(safe);
    _info->BuildQuestCard(safe);
    _menus->BuildHoldMenus(safe);
    _chat->BuildChatDock(safe);
    _info->BuildWarMarks(safe);
    _actions->BuildActionButtons(safe);
    _modes->BuildRideAndLoot(safe, world);
    _talk->BuildNpcInteract();
    _actions->BuildSlots(safe);
    _chat->BuildToggle(safe);
    _modes->BuildRunButton(safe);
    _modes->BuildStanceButton(safe);
    _modes->BuildPkButton(safe);
    // Needs the minimap root and the two menu buttons, so it has to stay after BuildMinimap and
    // BuildHoldMenus.
    _modes->DockMapSideButtons(_minimap->Root(), _menus->BagButton(), _menus->PartyButton());

    // The parts start out empty or hidden until game data arrives; otherwise freshly built widgets
    // would show with no content.
    _info->SetPartyVisible(false);
    _info->SetEvent("");
    _info->SetQItem("");
    _info->SetTarget("", 0, 0, false);
    _info->SetQuest("", "", 0);
    _buffs->SetBuffsVisible(false);
    _player->SetAutoPotion("");
    _actions->SetSkillTrayTab(0);

    _loot = std::make_unique<LootList>([this](uint64_t key) { LootPicked(key); }, [this] { LootTakeAll(); });
    _loot->BuildLootList(safe);
    // Takes the bubbles by reference as well as the projector, so `_bubbles` must already exist.
    _plates = std::make_unique<NamePlates>(world, *_projector, *_bubbles);
    NamePlates::BuildNameplate(world, OwnPlate);
    // The setting is read on every frame, so switching name plates on or off takes effect without
    // rebuilding the HUD.
    OnLate(LateStep::NamePlates, "UpdatePlates", [this] { _plates->UpdatePlates(GameSettings::ShowNameplates()); });
    _popups = std::make_unique<DamagePopups>(world, *_projector);
    OnLate(LateStep::Popups, "UpdatePopups", [this] { _popups->UpdatePopups(); });
    _questionTexts = std::make_unique<QuestionTexts>(safe);
    OnLate(LateStep::QuestionText, "TickQText", [this] { _questionTexts->TickQText(); });
    _statUpgrade = std::make_unique<StatUpgradeWindow>(_modals, *_prompts);
    _notices = std::make_unique<Notices>(*this, safe, _modals);
    OnLate(LateStep::Notice, "UpdateNotice", [this] { _notices->UpdateNotice(); });
    OnLate(LateStep::Toasts, "TickToast", [this] { _notices->TickToast(); });
    _warBoard = std::make_unique<WarBoard>(safe);
    // The anchor is asked for through a callback rather than passed once, so the effect follows
    // whatever the minimap returns at that moment.
    _weather = std::make_unique<WeatherFx>(safe, [this] { return _minimap->WeatherAnchor(); });
    OnLate(LateStep::Weather, "TickWeatherFx", [this] { _weather->TickWeatherFx(); });
    // Gets the HUD root instead of the safe rectangle, so its window is parented beside the
    // controls, not among them. Chat lines and the action list are reached through callbacks,
    // which keeps the window free of any dependency on GameHud.
    _drawLots = std::make_unique<DrawLots>(
        root, [this](std::string_view line) { AddSystem(line); }, [this] { _prompts->HideActions(); });
    OnLate(LateStep::DrawLots, "UpdateDrawLotsSpin", [this] { _drawLots->UpdateDrawLotsSpin(); });
    _inspect = std::make_unique<InspectWindow>(
        _modals, [this](std::string_view name) { _chat->WhisperTo(name); },
        [this](std::shared_ptr<const InvItem> item) { ShowItemInfo(std::move(item), {}); });
}

// Releases what would otherwise outlive the HUD's own object tree; widgets below the HUD object
// need no handling here.
void GameHud::OnDestroy()
{
    // The weather object outlives map loads, but not its HUD: each reconnect would leave one more behind.
    _weather.reset();
    // The modal canvas stands beside the HUD, not under it: the panels the HUD opened there would stay over the
    // front end, and their buttons would call into the HUD that is gone.
    _modals.EndAll();
}

// Fills the HUD with made-up content to judge the layout without a server. It goes through the
// same setters as real data, so later real updates simply replace it.
void GameHud::ShowDesignSamples()
{
    _info->SetEvent("School War begins in 04:32");
    const InfoFrames::Member party[] = {{"Lira", 0.92f}, {"Doran", 0.65f}, {"Vess", 0.95f}};
    _info->SetParty(party);
    _info->SetQuest("Shadows Over Iron Vale", "Defeat Ruin Wraiths (3/8)", 2);
    _buffs->SetBuffs({}, {});
    _buffs->SetBuffsVisible(true);
    _player->SetAutoPotion("AUTO-POTION HP<50% · MP<30%");
    struct Sample {
        UiIcon Icon;
        std::string_view Tint;
        int Count = 0;
    };
    const Sample items[] = {{UiIcon::Flame, "E07A55"}, {UiIcon::Ring, "FFFFFF", 3},  {UiIcon::Plus, "8FE3A0"},
                            {UiIcon::Bolt, "B9A0F5"},  {UiIcon::Ring, "FFFFFF", 12}, {UiIcon::ArrowUpRight, "E07A55"}};
    // The bounds 6 here and 8 below must match the lengths of the sample arrays. Entries without a
    // count pass 0.
    for (int i = 0; i < 6; ++i)
        _actions->SetItemSlot(i, items[i].Icon, UiKit::Hex(items[i].Tint), items[i].Count);
    const std::pair<UiIcon, Color> skills[] = {{UiIcon::Flask, UiKit::Hex("E07A55")},
                                               {UiIcon::Flask, UiKit::Hex("9DC4E8")},
                                               {UiIcon::Square, Color::White},
                                               {UiIcon::Ring, UiKit::Gold},
                                               {UiIcon::Star, UiKit::Gold},
                                               {UiIcon::Flask, UiKit::Hex("8FE3A0")},
                                               {UiIcon::Diamond, UiKit::Hex("B9A0F5")},
                                               {UiIcon::ArrowUpRight, Color::White}};
    for (int i = 0; i < 8; ++i)
        _actions->SetSkillSlot(i, skills[i].first, skills[i].second, false);
    AddChat("Party", "Lira: focus the healer", UiKit::Blue);
}

void GameHud::AddChat(std::string_view channel, std::string_view text, Color tint, std::function<void()> onTap)
{
    _chat->AddChat(channel, text, tint, std::move(onTap));
}

void GameHud::AddSystem(std::string_view text)
{
    _chat->AddSystem(text);
}

// Not hooked into the late steps, so the owner has to call it for buff times and the captcha timer
// to advance.
void GameHud::TickStatus()
{
    _buffs->TickBuffTimes();
    _security->UpdateCaptchaTimer();
}

void GameHud::ApplySafeArea()
{
    // The rectangle is held by a handle and can be gone, or not built yet, when a late step
    // arrives here.
    RectTransform* root = _safeRoot.Get();
    if (!root)
        return;
    // The HUD covers the whole screen, cut-outs included: nothing is inset.
    root->SetAnchors({0, 0}, {1, 1});
    root->SetOffsetMin({0, 0});
    root->SetOffsetMax({0, 0});
    root->SetScale(Vec2(1));
}

// `when` is used directly as an index into `_late`, so a new LateStep value also needs room in
// that table. The name is kept as a view: pass a literal or other text that outlives the HUD.
void GameHud::OnLate(LateStep when, std::string_view name, std::function<void()> step)
{
    _late[static_cast<size_t>(when)].push_back({name, std::move(step)});
}

// Lists the hooks in exactly the order RunLate runs them, which makes the frame order checkable
// from outside.
std::vector<std::string_view> GameHud::LateStepNames() const
{
    std::vector<std::string_view> names;
    for (const auto& steps : _late)
        for (const LateHook& hook : steps)
            names.push_back(hook.Name);
    return names;
}

void GameHud::RunLate()
{
    // Steps run by LateStep value, then by registration. A hook added during the walk to a later
    // step still runs this frame; one added to an earlier step waits for the next.
    for (auto& steps : _late) {
        // A step may hook in another one; index so that the list may grow under us.
        for (size_t i = 0; i < steps.size(); ++i)
            steps[i].Run();
    }
}

// Compares against the last applied values so that the layout is touched only when the window or
// its safe area changes, not on every frame.
void GameHud::UpdateSafeArea()
{
    const Vec2 screen = Canvas::ScreenSize();
    // Without an engine the whole screen counts as safe.
    const Rect safe = Engine::Exists() ? Engine::Current().GetWindow().SafeArea() : Rect::Between({}, screen);
    const bool moved = safe.X != _appliedSafeArea.X || safe.Y != _appliedSafeArea.Y ||
                       safe.Width != _appliedSafeArea.Width || safe.Height != _appliedSafeArea.Height;
    if (!moved && screen == _appliedScreen)
        return;
    _appliedSafeArea = safe;
    _appliedScreen = screen;
    ApplySafeArea();
}

// Counts frames and unscaled time until FrameRatePeriod has passed, so a slowed or paused game
// clock does not distort the figure. With 30 frames in 0.5 s and a ping of 85 the label reads "85
// ms  60 FPS".
void GameHud::UpdateFrameRate()
{
    _frames += 1;
    _elapsed += Time::UnscaledDelta();
    if (_elapsed < FrameRatePeriod)
        return;
    if (TextLabel* label = _fps.Get()) {
        std::string ping = PingMs >= 0 ? fmt::format("{} ms", PingMs) : std::string("-- ms");
        if (!NetTag.empty())
            ping += " " + NetTag;
        label->SetText(fmt::format("{}  {} FPS", ping, RoundToInt(_frames / _elapsed)));
        // A negative ping means no measurement and gets the dim colour; 99 is still green, 100 to
        // 199 yellow, and 200 or more red.
        label->SetColor(PingMs < 0     ? UiKit::GoldDim
                        : PingMs < 100 ? UiKit::Green
                        : PingMs < 200 ? UiKit::Yellow
                                       : UiKit::Red);
    }
    // Outside the label test on purpose of order: these hooks run even when the label is gone. At
    // low frame rates the interval stretches, since at most one round runs per frame.
    for (size_t i = 0; i < _halfSecond.size(); ++i)
        _halfSecond[i]();
    // Starts from zero instead of keeping the excess, because frames and time must cover the same
    // interval for the average to be right.
    _frames = 0;
    _elapsed = 0;
}

// Handles both ends disappearing: without a plate there is nothing to do, and without a target the
// plate is hidden so that it does not stay at its last place.
void GameHud::PlaceOwnNameplate()
{
    RectTransform* plate = OwnPlate.Root.Get();
    if (!plate)
        return;
    SceneObject* target = OwnPlate.Target.Get();
    if (!target) {
        plate->Object().SetActive(false);
        return;
    }
    // 18 units above the head point, unless the player's own line is showing there.
    const TextLabel* name = OwnPlate.Name.Get();
    // The bubble is looked up by the text on the plate, so the plate's name must match the name
    // the bubble was opened with.
    if (name && _bubbles->HeadChatShowing(name->Text())) {
        plate->Object().SetActive(false);
        return;
    }
    _projector->Place(*plate, target->Position() + Vec3(0, OwnPlate.HeadHeight, 0), {0, 18});
}

// Adds a picture stretched between the two anchors. A missing or unreadable file still yields a
// valid widget, only fully transparent, so callers can use the returned reference without
// checking.
RawImageWidget& GameHud::PcPart(RectTransform& parent, std::string name, std::string_view resourcePath, Vec2 anchorMin,
                                Vec2 anchorMax, float alpha)
{
    RectTransform& rt = UiKit::Rect(std::move(name), parent);
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetOffsetMin({0, 0});
    rt.SetOffsetMax({0, 0});
    auto& image = rt.Object().Add<RawImageWidget>();
    // Purely decorative, so it must not catch taps meant for controls beneath it.
    image.SetRaycastTarget(false);
    std::shared_ptr<Texture> texture;
    const Path file = Folders::Assets() / (std::string(resourcePath) + ".png");
    if (Files::IsFile(file)) {
        // Reading or decoding may throw; a bad picture then costs a warning and leaves `texture`
        // null instead of stopping the HUD from being built.
        try {
            if (std::optional<Image> picture = ImageCodec::Decode(Files::Read(file)))
                texture = Texture::FromImage(*picture);
        } catch (const std::exception& e) {
            Log::Warning("[HUD] cannot read {}: {}", file.string(), e.what());
        }
    }
    // Choose the colour before the next line moves the texture away; afterwards `texture` would be
    // null and the picture always clear.
    image.SetColor(texture ? Color::White.WithAlpha(alpha) : Color::Clear);
    image.SetTexture(std::move(texture));
    return image;
}

} // namespace qel
