/*
 * Keeps the practice characters and turns them into what a client sees: a card in the list, a
 * burst on joining, a sheet on asking. At most one hero is seated at a time. While it is, the item
 * desk and the fight hold its true state, which Live lays over the stored record, and Join writes
 * that back through Unseat before it loads the next hero. The rest answers field messages: crowds
 * and respawns, loot, tonics, prize draws and walks. _mutex guards the heroes, the seat, the
 * crowds and the drawn prizes; the message handlers let go of it before they call the desks or
 * send.
 */
#include "testbed/server/game/PracticeStory.h"

#include "base/ByteWriter.h"
#include "testbed/pack/tables/PracticeClasses.h"
#include "testbed/pack/tables/PracticeIds.h"
#include "testbed/server/game/Wire.h"

#include <algorithm>
#include <cmath>

namespace qel::testbed {
namespace {

// Stands for an empty slot in the worn list of a card.
constexpr uint32_t NoItem = 0xFFFFFFFF;
// Keys into Holdings.Worn, which are also the indexes of the worn arrays in the burst and on the
// card.
constexpr int WeaponSlot = 5, ArmorSlot = 1;
constexpr int32_t FieldIdentity = wire::FieldIdentity;
/// The crow type of a monster in a leave-view message.
constexpr uint16_t MonsterType = 2;

} // namespace

// Builds a hero with full HP, MP and SP for its class, level and spent points. A level of 0 counts
// as 1 in the lookups only; the card keeps the level it came with.
PracticeStory::Hero PracticeStory::AtLevel(AgentServer::Character card, int64_t money, int64_t expNow,
                                           std::array<uint16_t, 6> spent)
{
    const auto level = static_cast<uint16_t>(std::max<uint16_t>(card.Level, 1));
    // These lookups read the card, so they have to come before it is moved into the hero below.
    const int64_t need = PracticeIds::ExpNeed(level, card.ClassIndex);
    const PracticeClasses::Maxima maxima = PracticeClasses::MaximaOf(card.ClassIndex, level, spent);
    Hero hero{.Card = std::move(card), .ExpNow = expNow, .ExpMax = need, .Spent = spent};
    hero.HpMax = hero.Hp = maxima.Hp;
    hero.MpMax = hero.Mp = maxima.Mp;
    hero.SpMax = hero.Sp = maxima.Sp;
    hero.Holdings.Money = money;
    return hero;
}

std::vector<PracticeStory::Hero> PracticeStory::Heroes()
{
    using namespace PracticeIds;
    // Each has spent some of the points its levels gave, on what its class fights with. Wanderer is ten short of
    // level 11: the first kill raises it. Their hair is the colour each was made with: dark brown, and auburn.
    Hero wanderer = AtLevel({.Id = 1,
                             .Name = "Wanderer",
                             .ClassIndex = 0,
                             .School = 0,
                             .HairColor = Crowd::HairOf(70, 44, 28),
                             .Level = 10},
                            5000, ExpNeed(10, 0) - 10, {8, 6, 0, 4, 0, 6});
    // A bag entry is keyed by its cell, column first and row second, so these three lie side by
    // side in the top row.
    wanderer.Holdings.Bag = {{{0, 0}, {.Id = Tonic, .Count = 5}}, {{1, 0}, {.Id = Coat}}, {{2, 0}, {.Id = Ticket}}};
    wanderer.Holdings.Worn = {{WeaponSlot, {.Id = ClassWeapon(0)}}};
    wanderer.Kills = 3;
    wanderer.Deaths = 5;
    wanderer.Mmr = 1000;
    Hero seeker = AtLevel(
        {.Id = 2, .Name = "Seeker", .ClassIndex = 5, .School = 1, .HairColor = Crowd::HairOf(150, 62, 36), .Level = 3},
        800, 300, {2, 1, 0, 0, 0, 0});
    seeker.Holdings.Bag = {{{0, 0}, {.Id = Tonic, .Count = 3}}, {{1, 0}, {.Id = Blade}}};
    seeker.Holdings.Worn = {{ArmorSlot, {.Id = Coat}}};
    seeker.Deaths = 1;
    seeker.Mmr = 940;
    return {wanderer, seeker};
}

// The hero for a character that has no record yet: level 1 whatever the card says, no experience,
// 500 gold and three tonics. It only builds the hero; Join is what stores it.
PracticeStory::Hero PracticeStory::Newcomer(const AgentServer::Character& card)
{
    AgentServer::Character fresh = card;
    fresh.Level = 1;
    Hero hero = AtLevel(fresh, 500, 0);
    hero.Holdings.Bag = {{{0, 0}, {.Id = PracticeIds::Tonic, .Count = 3}}};
    // Dressed as its class's starter outfit has it: its weapon in the right hand.
    hero.Holdings.Worn = {{WeaponSlot, {.Id = PracticeIds::ClassWeapon(fresh.ClassIndex)}}};
    return hero;
}

std::vector<AgentServer::Character> PracticeStory::Cards(const std::vector<Hero>& heroes)
{
    std::vector<AgentServer::Character> cards;
    cards.reserve(heroes.size());
    for (const Hero& hero : heroes)
        cards.push_back(hero.Card);
    return cards;
}

// Takes over the starting heroes and hooks into the agent server. Of two heroes with the same id
// the first is kept, since emplace leaves an existing entry alone. Both hooks hold a bare pointer
// to this story, so it has to outlive the agent server's calls.
PracticeStory::PracticeStory(AgentServer& agent, ItemDesk& items, PracticeCombat& combat, std::vector<Hero> heroes)
    : _items(items), _combat(combat)
{
    for (Hero& hero : heroes)
        _heroes.emplace(hero.Card.Id, std::move(hero));
    agent.SetCardMaker([this](const AgentServer::Character& card) { return Dress(card); });
    agent.SetBurstMaker([this](const AgentServer::Character& card) { return Join(card); });
}

// Translates a stored hero into the message a client is given on joining. It reads nothing but its
// arguments and fixed values, so Join brings the hero and the skill list up to date first.
JoinBurst PracticeStory::BurstOf(const Hero& hero, std::vector<JoinBurst::Skill> skills)
{
    const AgentServer::Character& card = hero.Card;
    JoinBurst burst;
    // A hero with no remembered place starts at the spawn; map and position come from the same
    // record, so they cannot disagree.
    burst.MapMid = hero.At ? hero.At->Mid : StartMid;
    burst.Position = hero.At ? hero.At->Pos : Start;
    burst.Name = card.Name;
    // The class travels as a single set bit, not as a number: class 5 becomes 32.
    burst.ClassFlags = 1u << card.ClassIndex;
    burst.School = card.School;
    burst.Hair = card.Hair;
    burst.HairColor = card.HairColor;
    burst.Face = card.Face;
    burst.Level = card.Level;
    burst.Money = hero.Holdings.Money;
    burst.ExpNow = hero.ExpNow;
    burst.ExpMax = hero.ExpMax;
    burst.Stats = hero.Spent;
    burst.StatPoints = hero.StatPoints;
    burst.SkillPoints = hero.SkillPoints;
    burst.HpNow = hero.Hp;
    burst.HpMax = hero.HpMax;
    burst.MpNow = hero.Mp;
    burst.MpMax = hero.MpMax;
    burst.SpNow = hero.Sp;
    burst.SpMax = hero.SpMax;
    burst.InvenLines = 2;
    // Named pairs, not structured bindings: clang-tidy 16's optional-access analysis crashes on a member read
    // through a binding of a std::pair.
    for (const auto& entry : hero.Holdings.Bag) {
        const ItemDesk::Item& item = entry.second;
        burst.Bag.push_back({.X = entry.first.first,
                             .Y = entry.first.second,
                             .Id = item.Id,
                             .Count = item.Count,
                             .DamageGrade = item.DamageGrade,
                             .DefenseGrade = item.DefenseGrade});
    }
    for (const auto& entry : hero.Holdings.Worn) {
        const int slot = entry.first;
        // Slots come from stored holdings, so one that the burst has no room for is left out
        // instead of written past the array.
        if (slot >= 0 && slot < static_cast<int>(burst.Wear.size()))
            burst.Wear[static_cast<size_t>(slot)] = {.Id = entry.second.Id, .Grade = entry.second.DamageGrade};
    }
    for (const auto& [slot, id] : ItemDesk::QuickOf(hero.Holdings, PracticeIds::Tonic)) {
        if (slot >= 0 && slot < static_cast<int>(burst.ActionQuick.size()))
            burst.ActionQuick[static_cast<size_t>(slot)] = id;
    }
    burst.Skills = std::move(skills);
    return burst;
}

// Returns a copy of the stored hero with the current state of the item desk, the fight and the
// last walk laid over it. It is meant for the seated hero only, as the desks hold nobody else's
// state. It reads _place without locking, so the caller must hold _mutex.
PracticeStory::Hero PracticeStory::Live(const Hero& hero) const
{
    Hero live = hero;
    live.Holdings = _items.Take();
    // Without a walk or an arrival since the join, the place stored earlier stays.
    if (_place)
        live.At = _place;
    live.ExpNow = _combat.Exp();
    // Level 0 means the fight has no progress to report; level, points and skills then stay as
    // stored.
    if (const PracticeCombat::Progress progress = _combat.Progressed(); progress.Level > 0) {
        live.Card.Level = progress.Level;
        live.ExpMax = PracticeIds::ExpNeed(progress.Level, progress.ClassIndex);
        live.StatPoints = progress.StatPoints;
        live.SkillPoints = progress.SkillPoints;
        live.Spent = progress.Spent;
        live.SkillLevels = progress.Skills;
        live.SkillQuick = progress.SkillQuick;
    }
    const PracticeCombat::Vitals now = _combat.PlayerVitals();
    // The fight counts in 64 bits, the hero in 16. HP keeps a maximum of at least 1 because the
    // clamp of the current HP below needs its lower bound to be no higher than its upper one.
    live.HpMax = static_cast<uint16_t>(std::clamp<int64_t>(now.HpMax, 1, 0xFFFF));
    live.MpMax = static_cast<uint16_t>(std::clamp<int64_t>(now.MpMax, 0, 0xFFFF));
    live.SpMax = static_cast<uint16_t>(std::clamp<int64_t>(now.SpMax, 0, 0xFFFF));
    // One who left dead stands up again with a little HP, as after a revive at the spawn.
    live.Hp = static_cast<uint16_t>(std::clamp<int64_t>(now.Hp, std::max(1, live.HpMax / 10), live.HpMax));
    live.Mp = static_cast<uint16_t>(std::clamp<int64_t>(now.Mp, 0, live.MpMax));
    live.Sp = static_cast<uint16_t>(std::clamp<int64_t>(now.Sp, 0, live.SpMax));
    return live;
}

// Writes the seated hero's live state back into its record and empties the seat. This has to
// happen while the desks still hold that hero, before Restore and Seat load another; otherwise
// everything since its join would be lost. The caller holds _mutex.
void PracticeStory::Unseat()
{
    if (!_seated)
        return;
    if (const auto seated = _heroes.find(*_seated); seated != _heroes.end())
        seated->second = Live(seated->second);
    _seated.reset();
}

// Seats a character: saves whoever sat before, finds or creates the hero, loads the desks from it
// and returns the burst. The same character joining again is saved and loaded too, so it carries
// on from its live state and not from its last record.
std::optional<JoinBurst> PracticeStory::Join(const AgentServer::Character& card)
{
    const std::lock_guard lock(_mutex);
    Unseat();
    auto found = _heroes.find(card.Id);
    if (found == _heroes.end())
        found = _heroes.emplace(card.Id, Newcomer(card)).first;
    Hero& hero = found->second;
    // Runs with _mutex held and nobody seated, so a handler must not call back into methods that
    // lock it, such as HeroOf or Seated.
    if (Seating)
        Seating(card.Id);
    // Worked out before the desk takes the holdings, so that the desk and the burst start from the
    // same quick slots.
    hero.Holdings.Quick = ItemDesk::QuickOf(hero.Holdings, PracticeIds::Tonic);
    _items.Restore(hero.Holdings);
    _seated = card.Id;
    // The old place belonged to the previous hero and is already saved by Unseat; kept, it would
    // be taken for the new hero's.
    _place.reset();
    if (MapOn)
        *MapOn = hero.At ? hero.At->Mid : StartMid;
    // The class's own list comes first, then the one under -1 for classes without a list; with
    // neither, the character is taught nothing.
    const auto taught = Skills.find(card.ClassIndex);
    const auto fallback = Skills.find(-1);
    std::vector<JoinBurst::Skill> skills = taught != Skills.end()     ? taught->second
                                           : fallback != Skills.end() ? fallback->second
                                                                      : std::vector<JoinBurst::Skill>{};
    // The levels the character raised its skills to since.
    std::map<uint32_t, uint16_t> levels;
    // A level the hero has reached replaces the taught one. Each skill is also noted in levels,
    // which tells the next loop what is already listed and later gives the fight its starting
    // levels.
    for (JoinBurst::Skill& skill : skills) {
        const uint32_t id = PracticeIds::Item(skill.Main, skill.Sub);
        if (const auto risen = hero.SkillLevels.find(id); risen != hero.SkillLevels.end())
            skill.Level = risen->second;
        levels[id] = skill.Level;
    }
    // And those it learned besides, bought from the skill shop.
    for (const auto& entry : hero.SkillLevels) {
        // emplace succeeds only for a skill not listed yet, so none is sent twice. The id holds
        // the main number in its low 16 bits and the sub number in the high ones: 0x00030001 is
        // main 1, sub 3.
        if (levels.emplace(entry.first, entry.second).second)
            skills.push_back({.Main = static_cast<uint16_t>(entry.first & 0xFFFF),
                              .Sub = static_cast<uint16_t>(entry.first >> 16),
                              .Level = entry.second});
    }
    JoinBurst burst = BurstOf(hero, std::move(skills));
    if (ItemBank)
        burst.ItemBank = ItemBank();
    // A skill bar the hero has saved wins over the class's tray, which only fills the bar of a
    // hero without one.
    if (hero.SkillQuick) {
        burst.SkillQuick = *hero.SkillQuick;
    } else if (const auto tray = Tray.find(card.ClassIndex); tray != Tray.end()) {
        // All slots are marked empty first, since a tray may be shorter than the bar; one that is
        // longer is cut off.
        burst.SkillQuick.fill(0xFFFFFFFF);
        for (size_t slot = 0; slot < tray->second.size() && slot < burst.SkillQuick.size(); ++slot)
            burst.SkillQuick[slot] = PracticeIds::Item(tray->second[slot].Main, tray->second[slot].Sub);
    }
    // Comes after the burst because the fight takes over the very skill bar the client is sent,
    // and because levels is given away here.
    _combat.Seat(hero.ExpNow, hero.Hp, hero.HpMax, {hero.Mp, hero.MpMax}, {hero.Sp, hero.SpMax},
                 {.Level = hero.Card.Level,
                  .ClassIndex = hero.Card.ClassIndex,
                  .StatPoints = hero.StatPoints,
                  .SkillPoints = hero.SkillPoints,
                  .Spent = hero.Spent,
                  .Skills = std::move(levels),
                  .SkillQuick = burst.SkillQuick});
    return burst;
}

// Fills the taught skills and the tray for classes 0 to 15. Each list is emptied first, so a
// second call does not double it.
void PracticeStory::LearnPracticeSkills()
{
    for (int c = 0; c < 16; ++c) {
        std::vector<JoinBurst::Skill>& learned = Skills[c];
        std::vector<JoinBurst::Skill>& tray = Tray[c];
        learned.clear();
        tray.clear();
        for (const PracticeIds::ClassSkills& group : PracticeIds::ClassSkillGroups) {
            // Classes is a bit mask with one bit per class: a mask of 5 (binary 101) covers
            // classes 0 and 2.
            if ((group.Classes >> c & 1) == 0)
                continue;
            for (uint16_t tab = 0; tab < 4; ++tab) {
                const auto main = static_cast<uint16_t>(group.FirstMain + tab);
                // Main 1 is left to the block below, which adds it for the first four classes;
                // taken here as well, its sub 1 would be listed twice.
                if (main == 1)
                    continue;
                learned.push_back({.Main = main, .Sub = 1, .Level = 0});
                // Four tabs are learned but only the first three go on the tray: a group starting
                // at main 4 teaches 4 to 7 and lays out 4, 5 and 6.
                if (tab < 3)
                    tray.push_back({.Main = main, .Sub = 1});
            }
        }
        // The first four classes also know the older cut, bolt and veil.
        if (c < 4) {
            for (const uint16_t sub : {1, 3, 4}) {
                learned.push_back({.Main = 1, .Sub = sub, .Level = 0});
                tray.push_back({.Main = 1, .Sub = sub});
            }
        }
    }
}

// Adds the current level and worn items to a card for the character list. A character without a
// record is shown as Newcomer would make it, but is not stored, so merely looking at the list
// creates no hero.
AgentServer::Character PracticeStory::Dress(const AgentServer::Character& card) const
{
    const std::lock_guard lock(_mutex);
    const auto found = _heroes.find(card.Id);
    Hero hero;
    if (found == _heroes.end())
        hero = Newcomer(card);
    else if (_seated == card.Id)
        hero = Live(found->second);
    else
        hero = found->second;
    AgentServer::Character dressed = card;
    dressed.Level = hero.Card.Level;
    std::array<uint32_t, 21> worn;
    worn.fill(NoItem);
    // Entries by name, not by structured binding: the optional-access check of clang-tidy 16 crashes on those here.
    for (const auto& entry : hero.Holdings.Worn) {
        if (entry.first >= 0 && entry.first < static_cast<int>(worn.size()))
            worn[static_cast<size_t>(entry.first)] = entry.second.Id;
    }
    dressed.Worn = worn;
    return dressed;
}

// The monsters of each map, keyed by map id. Within a map each GlobId must be unique, as a fallen
// monster is looked up by it, and it must fit 16 bits, as the leave-view message carries it that
// way.
std::map<uint16_t, Crowd> PracticeStory::PracticeCrowds()
{
    using namespace PracticeIds;
    Crowd campus = Crowd::Practice();
    campus.Crows.push_back({.GlobId = 604, .Main = Golem, .Sub = 1, .Pos = {136, 0, 232}, .Roam = 6});
    Crowd field;
    field.Crows = {{.GlobId = 701, .Main = Golem, .Sub = 1, .Pos = {170, 0, 90}, .Roam = 10},
                   {.GlobId = 702, .Main = Golem, .Sub = 1, .Pos = {240, 0, 120}, .Roam = 12},
                   {.GlobId = 703, .Main = Golem, .Sub = 1, .Pos = {130, 0, 180}, .Roam = 8},
                   {.GlobId = 711, .Main = Moth, .Sub = 1, .Pos = {220, 0, 70}, .Roam = 14},
                   {.GlobId = 712, .Main = Moth, .Sub = 1, .Pos = {280, 0, 200}, .Roam = 12},
                   // The far meadow, more than 400 north of those by the gate.
                   {.GlobId = 704, .Main = Golem, .Sub = 1, .Pos = {300, 0, 650}, .Roam = 10},
                   {.GlobId = 713, .Main = Moth, .Sub = 1, .Pos = {120, 0, 610}, .Roam = 12},
                   {.GlobId = 714, .Main = Moth, .Sub = 1, .Pos = {270, 0, 730}, .Roam = 12}};
    return {{StartMid, campus}, {3, field}};
}

// Sets the crowds and hooks up the two events they live by: a client entering the field, and a
// monster falling in the fight.
void PracticeStory::Populate(StandInServer& field, std::map<uint16_t, Crowd> crowds)
{
    {
        const std::lock_guard lock(_mutex);
        _crowds = std::move(crowds);
    }
    // The default HP and experience go in only when the owner has set none of its own.
    if (MonsterHpAndExp.empty())
        MonsterHpAndExp = {{PracticeIds::Moth, {240, 30}}, {PracticeIds::Golem, {480, 80}}};
    _answers.On(field, FieldIdentity, [this](Peer& peer, const wire::Request&) {
        Show(peer, MapOn ? MapOn->load() : StartMid);
        if (Joined)
            Joined(peer);
    });
    _combat.Fallen = [this](Peer& peer, uint32_t id) {
        // A copy is taken under the lock, so that Slain, which may go on to DropLoot, runs without
        // it. An id not in the current map's crowd is ignored: no loot and no respawn.
        std::optional<Crowd::Crow> fallen;
        {
            const std::lock_guard lock(_mutex);
            const uint16_t mid = MapOn ? MapOn->load() : StartMid;
            if (const auto crowd = _crowds.find(mid); crowd != _crowds.end()) {
                const auto crow = std::ranges::find(crowd->second.Crows, id, &Crowd::Crow::GlobId);
                if (crow != crowd->second.Crows.end())
                    fallen = *crow;
            }
        }
        if (!fallen)
            return;
        // Only the copy changes. An Hp above 0 is a crow's own starting figure in Show; the one
        // that comes back takes the table's full HP instead.
        fallen->Hp = 0;
        if (Slain)
            Slain(peer, *fallen);
        // The era at the time of death goes along with the timer. If Show has put up a crowd
        // since, say era 5 after a kill in era 4, the respawn is dropped: that crowd came with all
        // its monsters, and this one may belong to another map.
        peer.After(RespawnSeconds, [this, crow = *fallen, era = _era->load()](Peer& next) {
            if (_era->load() != era)
                return;
            // at() throws for a kind without a row. Show enters only kinds with a row into the
            // fight, so rows must not be removed while monsters of that kind are about.
            const auto [hp, exp] = MonsterHpAndExp.at(crow.Main);
            _combat.AddMonster(crow.GlobId, hp, exp);
            // The new monster reuses the id of the fallen one, so the client is told to drop the
            // old one first.
            next.Send(Crowd::DropOut({{MonsterType, static_cast<uint16_t>(crow.GlobId)}}));
            next.Send(Crowd::DropCrow(crow));
        });
    };
}

// Puts a map's monsters into the fight and into the client's view. It works on a copy of the
// crowd, so the lock is not held while sending. A map without a crowd shows nothing.
void PracticeStory::Show(Peer& peer, uint16_t mid)
{
    Crowd crowd;
    {
        const std::lock_guard lock(_mutex);
        const auto found = _crowds.find(mid);
        if (found == _crowds.end())
            return;
        crowd = found->second;
    }
    // Starting a new era ends what the last crowd left running: pending respawns compare their era
    // with it, and the check handed to Enter turns false.
    const int era = ++*_era;
    for (const Crowd::Crow& crow : crowd.Crows) {
        // Crows of a kind without a row are shown but never join the fight. An Hp above 0 on the
        // crow overrides the table's.
        if (const auto monster = MonsterHpAndExp.find(crow.Main); monster != MonsterHpAndExp.end())
            _combat.AddMonster(crow.GlobId, crow.Hp > 0 ? static_cast<int32_t>(crow.Hp) : monster->second.first,
                               monster->second.second);
    }
    crowd.Enter(peer, [this, era] { return _era->load() == era; });
}

// Drops loot by counting kills of each kind instead of by chance, so the same run of kills gives
// the same drops. The count starts at 0 and is shared by all monsters of that kind.
void PracticeStory::DropLoot(Peer& peer, const Crowd::Crow& crow, const Loot& loot)
{
    int kill = 0;
    {
        const std::lock_guard lock(_mutex);
        kill = _kills[crow.Main]++;
    }
    // Where it fell, a step apart for each drop; it wandered, so its home is near enough.
    const std::array<float, 3> at{crow.Pos[0] + 3, crow.Pos[1], crow.Pos[2]};
    if (loot.GoldHigh > 0) {
        // Gold steps through the range: for 10 to 20 the span is 11, and the first kills give 10,
        // 14, 18 and 11. The minimum of 1 keeps the remainder below from dividing by zero when the
        // range is upside down.
        const int64_t span = std::max<int64_t>(1, loot.GoldHigh - loot.GoldLow + 1);
        _items.DropGold(peer, loot.GoldLow + (kill * 37) % span, at);
    }
    // The first kill always qualifies. With ItemEvery 3 and two items, kills 0, 3 and 6 drop the
    // first, the second and the first again.
    if (!loot.Items.empty() && loot.ItemEvery > 0 && kill % loot.ItemEvery == 0) {
        const ItemDesk::Item& item = loot.Items[static_cast<size_t>(kill / loot.ItemEvery) % loot.Items.size()];
        // at is already 3 to one side of the monster's home, so taking 6 off puts the item 3 to
        // the other side, clear of the gold.
        _items.DropNow(peer, item, {at[0] - 6, at[1], at[2] + 2});
    }
}

// Tonics are drunk in two ways: the client names a bag cell, or the fight asks for one and the
// first tonic in the bag is used. Both end in DrinkTonic.
void PracticeStory::AnswerPotions(StandInServer& field)
{
    constexpr int32_t DrugRequest = 3409;
    _answers.On(field, DrugRequest, [this](Peer& peer, const wire::Request& request) {
        DrinkTonic(peer, {request.U16(0), request.U16(2)});
    });
    _combat.Drink = [this](Peer& peer) {
        {
            // Held for the cool-down check alone, because DrinkTonic below locks _mutex itself.
            const std::lock_guard lock(_mutex);
            if (StandInServer::Now() < _tonicReadyAt)
                return;
        }
        for (const auto& [cell, item] : _items.Bag()) {
            if (item.Id == PracticeIds::Tonic) {
                DrinkTonic(peer, cell);
                return;
            }
        }
    };
}

// Uses up one tonic from the cell, then starts the cool-down, heals and reports the new vitals.
// Returns false, with nothing sent from here, when the desk could not use one; true means the
// tonic is gone, even if nobody is seated to be told the vitals.
bool PracticeStory::DrinkTonic(Peer& peer, ItemDesk::Cell cell)
{
    constexpr int32_t UpdateState = 3163, ItemCooltime = 4562;
    if (!_items.UseOne(peer, cell, PracticeIds::Tonic))
        return false;
    // The next tonic waits out the cool-down, counted by this item's id.
    peer.Send(wire::Message(ItemCooltime, [&](ByteWriter& w) {
        w.U32(0).U32(PracticeIds::Tonic).I64(1000).I64(1000 + TonicCooldownSeconds).I32(0);
    }));
    _combat.Heal(TonicHp);
    {
        const std::lock_guard lock(_mutex);
        _tonicReadyAt = StandInServer::Now() + static_cast<double>(TonicCooldownSeconds);
        if (!_seated || !_heroes.contains(*_seated))
            return true;
    }
    // The maxima as they stand now, after any level-up or point spent since the join.
    const PracticeCombat::Vitals now = _combat.PlayerVitals();
    peer.Send(wire::Message(UpdateState, [&](ByteWriter& w) {
        for (const int64_t value : {now.Hp, now.HpMax, now.Mp, now.MpMax, now.Sp, now.SpMax})
            w.U16(static_cast<uint16_t>(value));
    }));
    return true;
}

// The prize box: Open charges gold and puts prizes on offer in _drawn, Buy takes or discards one
// of them by its place in that list, and Clear empties it. After a paid opening and after each Buy
// the whole list is sent again.
void PracticeStory::AnswerPandora(StandInServer& field)
{
    enum : int32_t { Setting = 5764, Open = 5765, Opened = 5766, Result = 5767, Buy = 5768, Bought = 5769 };
    enum : int32_t { Clear = 5771, Cleared = 5772 };
    constexpr int32_t NotEnoughGold = 3, NotEnoughPoints = 4, BoughtOne = 1, NotBought = 6;
    // Reads _drawn, so it must be called with _mutex held. It writes ten rows whatever is on
    // offer, and each is 24 bytes: a filled one has 18 bytes of fields, is padded to 20 and ends
    // with a 4-byte float.
    const auto results = [this] {
        return wire::Message(Result, [&](ByteWriter& w) {
            for (size_t i = 0; i < 10; ++i) {
                const size_t at = w.Size();
                if (i < _drawn.size())
                    w.I32(static_cast<int32_t>(i)).U32(_drawn[i].ItemId).I64(_drawn[i].Gold).U16(0).At(at + 20).F32(10);
                else
                    w.I32(-1).U32(0xFFFFFFFF).At(at + 24);
            }
            w.At(252).F32(2).Zeros(4);
        });
    };
    _answers.On(field, Open, [this, results](Peer& peer, const wire::Request& request) {
        const int32_t kind = request.I32(0);
        peer.Send(wire::Message(Setting, [&](ByteWriter& w) { w.I64(PandoraGold).U16(20).Zeros(8); }));
        // Kind 1 draws ten and lower kinds one; from 2 up the answer is that points are lacking,
        // and no gold is charged.
        if (kind >= 2) {
            peer.Send(wire::Message(Opened, [&](ByteWriter& w) { w.I32(NotEnoughPoints); }));
            return;
        }
        const size_t draws = kind == 1 ? 10 : 1;
        // The empty list is tested first, so that nothing is charged when there is nothing to
        // draw. Both cases get the same answer.
        if (PandoraPrizes.empty() || !_items.Charge(peer, PandoraGold * static_cast<int64_t>(draws))) {
            peer.Send(wire::Message(Opened, [&](ByteWriter& w) { w.I32(NotEnoughGold); }));
            return;
        }
        Bytes shown;
        {
            const std::lock_guard lock(_mutex);
            _drawn.clear();
            // Prizes come in list order, and the counter runs on from one opening to the next.
            // With three prizes, ten draws bring each of them three or four times.
            for (size_t i = 0; i < draws; ++i)
                _drawn.push_back(PandoraPrizes[_nextPrize++ % PandoraPrizes.size()]);
            shown = results();
        }
        peer.Send(wire::Message(Opened, [](ByteWriter& w) { w.I32(0); }));
        peer.Send(shown);
    });
    _answers.On(field, Buy, [this, results](Peer& peer, const wire::Request& request) {
        const int32_t action = request.I32(0);
        const uint16_t index = request.U16(4);
        std::optional<Prize> prize;
        {
            const std::lock_guard lock(_mutex);
            if (index < _drawn.size())
                prize = _drawn[index];
        }
        // Sell stands last so that it is tried only for a prize on offer and action 0.
        const bool bought = prize && action == 0 && _items.Sell(peer, {.Id = prize->ItemId}, prize->Gold);
        Bytes shown;
        {
            const std::lock_guard lock(_mutex);
            // Action 2 throws a prize away unpaid. The prizes behind the removed one move up a
            // place, which is why the fresh list goes out: the client's next index must match it.
            if (bought || (prize && action == 2))
                _drawn.erase(_drawn.begin() + index);
            shown = results();
        }
        peer.Send(wire::Message(Bought, [&](ByteWriter& w) {
            w.I32(bought ? BoughtOne : action == 2 ? 2 : NotBought);
        }));
        peer.Send(shown);
    });
    _answers.On(field, Clear, [this](Peer& peer, const wire::Request&) {
        {
            const std::lock_guard lock(_mutex);
            _drawn.clear();
        }
        peer.Send(wire::Message(Cleared, [](ByteWriter& w) { w.I32(0); }));
    });
}

namespace {

/// A float turned to a whole number toward zero, kept to 0..65535.
int32_t Word(float value)
{
    // The clamp comes before the cast because turning a float beyond the integer's range into an
    // int is undefined.
    return static_cast<int32_t>(std::clamp(value, 0.f, 65535.f));
}

} // namespace

// Builds the seated hero's character sheet from its live state, or nothing when nobody is seated.
// The numbers are worked out here from class rules, stats and worn gear, not taken from the fight.
std::optional<Bytes> PracticeStory::OwnSheet(uint32_t gaeaId, const std::string& club) const
{
    constexpr int32_t Answer = 4982, Given = 3;
    const std::optional<Hero> seated = Seated();
    if (!seated)
        return std::nullopt;
    const Hero& hero = *seated;
    const int classIndex = hero.Card.ClassIndex;
    const PracticeClasses::Rules rules = PracticeClasses::For(classIndex);
    const PracticeClasses::Stats stats = PracticeClasses::Totals(classIndex, hero.Card.Level, hero.Spent);
    // The fight's numbers: the class's start and growth, what power and dexterity add, and the worn gear.
    const float grown = PracticeClasses::Grown(hero.Card.Level);
    const auto pow = static_cast<float>(stats[PracticeClasses::Pow]);
    const auto dex = static_cast<float>(stats[PracticeClasses::Dex]);
    // Each part is capped at 65535 by itself, so the two together could reach 131070 and the sum
    // needs its own cap to fit 16 bits.
    const int32_t pa = std::min(Word(rules.ConvPa * (rules.LvlUpPa * grown + rules.BeginPa)) +
                                    Word(rules.PaDex * dex + rules.PaPow * pow),
                                0xFFFF);
    const int32_t sa = std::min(Word(rules.ConvSa * (rules.LvlUpSa * grown + rules.BeginSa)) +
                                    Word(rules.SaPow * pow + rules.SaDex * dex),
                                0xFFFF);
    const int32_t ap = Word(rules.ConvAp * (rules.LvlUpAp * grown + rules.BeginAp));
    const int32_t dp = Word(rules.ConvDp * (rules.LvlUpDp * grown + rules.BeginDp));
    int32_t low = 0, high = 0, defense = 0, hit = 0, avoid = 0;
    std::array<int32_t, 5> resist{};
    for (const auto& entry : hero.Holdings.Worn) {
        // Counts only the twenty slots that the sheet lists below, so the totals match the gear
        // shown.
        if (entry.first < 0 || entry.first >= 20)
            continue;
        hit += PracticeClasses::ItemHitRate;
        avoid += PracticeClasses::ItemAvoidRate;
        for (size_t i = 0; i < resist.size(); ++i)
            resist[i] += PracticeClasses::ItemResist[i];
        // Hit, avoid and resistances are a flat amount per worn item; damage and defense count
        // only for items that have gear figures.
        if (const std::optional<PracticeClasses::Gear> gear = PracticeClasses::GearOf(entry.second.Id)) {
            low += gear->DamageLow;
            high += gear->DamageHigh;
            defense += gear->Defense;
        }
    }
    const auto at = [](int32_t value) { return static_cast<uint16_t>(std::clamp(value, 1, 0xFFFF)); };
    return wire::Message(Answer, [&](ByteWriter& w) {
        w.I32(Given).Zeros(4).U32(gaeaId).CStr(hero.Card.Name, 36).U32(1u << classIndex).U16(hero.Card.School);
        w.Zeros(6).U16(hero.Card.Level).U16(0).CStr(club, 36);
        w.U16(at(low + ap + pa)).U16(at(high + ap + pa)).U16(hero.HpMax).U16(hero.MpMax).U16(hero.SpMax).Zeros(6);
        // Every slot takes 80 bytes, worn or empty, so that the fields after the list stay in
        // place: slot 2 begins 160 bytes after slot 0.
        for (int slot = 0; slot < 20; ++slot) {
            const size_t start = w.Size();
            if (const auto worn = hero.Holdings.Worn.find(slot); worn != hero.Holdings.Worn.end())
                w.U32(worn->second.Id).U32(0).At(start + 32).U16(1).At(start + 37).U8(worn->second.DamageGrade);
            else
                w.U32(0xFFFFFFFF);
            w.At(start + 80);
        }
        for (const uint16_t stat : stats)
            w.U16(stat);
        w.U16(static_cast<uint16_t>(pa)).U16(static_cast<uint16_t>(sa)).U16(0);
        // Capped at the top of a signed 16-bit number; without that, 40000 would arrive as -25536.
        for (const int32_t value : resist)
            w.I16(static_cast<int16_t>(std::min(value, 0x7FFF)));
        w.I32(defense + static_cast<int32_t>(rules.DefenseDex * dex + static_cast<float>(dp)));
        w.I32(hit + static_cast<int32_t>(rules.HitDex * dex)).I32(avoid + static_cast<int32_t>(rules.AvoidDex * dex));
        w.U8(0).U8(0).CStr("", 38);
    });
}

// Answers requests for the player's own sheet and leaves those for anybody else to the handler set
// before. With no such handler they get no reply.
void PracticeStory::AnswerOwnSheet(StandInServer& agent, uint32_t gaeaId, ClubOf clubOf)
{
    constexpr int32_t Ask = 4979;
    _answers.On(agent, Ask,
                [this, gaeaId, clubOf = std::move(clubOf), others = agent.Answer(Ask)](Peer& peer,
                                                                                       const wire::Request& request) {
                    const std::optional<Hero> seated = request.U32(0) == gaeaId ? Seated() : std::nullopt;
                    // The club is looked up by the hero's name, and stays blank when nobody is
                    // seated or no lookup was given.
                    const std::string club = seated && clubOf ? clubOf(seated->Card.Name) : std::string();
                    const std::optional<Bytes> sheet = seated ? OwnSheet(gaeaId, club) : std::nullopt;
                    if (sheet)
                        peer.Send(*sheet);
                    else if (others)
                        others(peer, request);
                });
}

// A copy of one hero: live if it is seated, as stored if not, and nothing for an unknown id.
std::optional<PracticeStory::Hero> PracticeStory::HeroOf(uint32_t charId) const
{
    const std::lock_guard lock(_mutex);
    const auto found = _heroes.find(charId);
    if (found == _heroes.end())
        return std::nullopt;
    return _seated && *_seated == charId ? Live(found->second) : found->second;
}

// Copies all heroes under one lock, with the seated one at its live state. The stored record and
// the seat stay as they are, so it can be called in the middle of play.
std::vector<PracticeStory::Hero> PracticeStory::Kept() const
{
    const std::lock_guard lock(_mutex);
    std::vector<Hero> kept;
    kept.reserve(_heroes.size());
    for (const auto& [id, hero] : _heroes)
        kept.push_back(_seated == id ? Live(hero) : hero);
    return kept;
}

// Remembers where the seated hero is heading, so that its next join starts there. It is the target
// of the walk, not a point on the way.
void PracticeStory::FollowWalks(StandInServer& field)
{
    constexpr int32_t Goto = 3151;
    _answers.On(field, Goto, [this](Peer&, const wire::Request& request) {
        const std::array<float, 3> target{request.F32(16), request.F32(20), request.F32(24)};
        // A coordinate that is infinite or not a number is dropped here, as it would otherwise be
        // stored and sent as the position at the next join.
        if (!std::ranges::all_of(target, [](float v) { return std::isfinite(v); }))
            return;
        const std::lock_guard lock(_mutex);
        if (_seated)
            _place = Place{.Mid = MapOn ? MapOn->load() : StartMid, .Pos = target};
    });
}

// Moves the seated hero to another map and shows that map's crowd. The lock ends before Show,
// which takes it again.
void PracticeStory::Arrive(Peer& peer, uint16_t mid, std::array<float, 3> at)
{
    {
        const std::lock_guard lock(_mutex);
        if (_seated)
            _place = Place{.Mid = mid, .Pos = at};
    }
    Show(peer, mid);
}

// The live state of the hero in play, as a copy that stays valid after the lock is released;
// nothing when the seat is empty.
std::optional<PracticeStory::Hero> PracticeStory::Seated() const
{
    const std::lock_guard lock(_mutex);
    if (!_seated)
        return std::nullopt;
    const auto found = _heroes.find(*_seated);
    return found == _heroes.end() ? std::nullopt : std::optional(Live(found->second));
}

} // namespace qel::testbed
