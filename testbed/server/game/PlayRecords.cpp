/*
 * Turns the practice world's saved state into JSON text and back, and loads and stores that text
 * as a file. Most parts have a pair of helpers, one writing and one reading, whose keys and array
 * orders must agree. Text refuses to write a password or PIN that is not a digest. Parse checks
 * the layout first, then settles how old shop currency codes are read, then fills the records,
 * with defaults for parts that earlier files lack. Load turns a failure to read into a fresh
 * start, after putting the damaged file aside.
 */
#include "testbed/server/game/PlayRecords.h"

#include "platform/Files.h"
#include "testbed/server/game/Wallet.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace qel::testbed {
namespace {

using nlohmann::json;
using Item = ItemDesk::Item;
using Cell = ItemDesk::Cell;

/// Raised with every change of the file's layout; a file of a layout from before FirstLayout, or after this one,
/// is not read.
constexpr int Layout = 2;
// Files from this layout up to Layout are read, so raising Layout alone keeps older files
// readable; the differences are then handled in Parse.
constexpr int FirstLayout = 1;

/// Whether the file kept its offers in the item shop's codes of before their ruling, when the practice world priced
/// every offer in premium points and kept it under code 1 (its vote points were 2, which no offer used). Layout 1
/// was written for a while after the ruling too, with the gear and the item bank under the ruled premium code: an
/// offer of that code tells that kind, which holds the ruled codes already.
bool KeptOldCodes(const json& j)
{
    // Layout 2 files hold the ruled codes by definition; only a layout 1 file has to be judged by
    // its offers.
    if (j.at("layout").get<int>() >= 2)
        return false;
    // get_ref throws when the value is not an array. Looping over the json itself would take a
    // lone number for a list of one.
    const auto anyRuled = [](const json& offers) {
        for (const json& offer : offers.get_ref<const json::array_t&>())
            if (offer.at("currency").get<int>() == Wallet::PremiumPoints)
                return true;
        return false;
    };
    if (anyRuled(j.at("desk").at("catalogue")) || anyRuled(j.at("desk").at("bank")))
        return false;
    // Kept in a local because value() returns a copy: the loop's reference would dangle if it
    // pointed into a temporary. A file without the key gives an empty list.
    const json owned = j.value("owned", json::array());
    for (const json& own : owned.get_ref<const json::array_t&>())
        if (anyRuled(own.at("bank")))
            return false;
    // A file with no offers at all lands here too, which changes nothing since there is no
    // currency to convert.
    return true;
}

json OfItem(const Item& item)
{
    return {{"id", item.Id}, {"count", item.Count}, {"damage", item.DamageGrade}, {"defense", item.DefenseGrade}};
}

// Every key is required: at() throws when one is missing, and Parse turns that into its own error.
Item ItemOf(const json& j)
{
    return {.Id = j.at("id").get<uint32_t>(),
            .Count = j.at("count").get<uint16_t>(),
            .DamageGrade = j.at("damage").get<uint8_t>(),
            .DefenseGrade = j.at("defense").get<uint8_t>()};
}

json OfCells(const std::map<Cell, Item>& cells)
{
    // Starting from an array rather than a plain json makes an empty bag "[]" and not null, which
    // CellsOf would refuse.
    json list = json::array();
    for (const auto& [cell, item] : cells) {
        // The cell goes into the item's own object because a pair cannot be a JSON key: an item at
        // cell (2, 5) gets "x": 2 and "y": 5.
        json entry = OfItem(item);
        entry["x"] = cell.first;
        entry["y"] = cell.second;
        list.push_back(std::move(entry));
    }
    return list;
}

std::map<Cell, Item> CellsOf(const json& list)
{
    std::map<Cell, Item> cells;
    // Should two entries name the same cell, the later one wins.
    for (const json& entry : list.get_ref<const json::array_t&>())
        cells[{entry.at("x").get<uint16_t>(), entry.at("y").get<uint16_t>()}] = ItemOf(entry);
    return cells;
}

json OfPages(const NpcDesk::Pages& pages)
{
    json list = json::array();
    for (const auto& [page, cells] : pages)
        list.push_back({{"page", page}, {"cells", OfCells(cells)}});
    return list;
}

NpcDesk::Pages PagesOf(const json& list)
{
    NpcDesk::Pages pages;
    // Pages are found by their "page" number, not by their place in the list, so gaps between page
    // numbers survive.
    for (const json& entry : list.get_ref<const json::array_t&>())
        pages[entry.at("page").get<uint32_t>()] = CellsOf(entry.at("cells"));
    return pages;
}

json OfOffers(const std::vector<NpcDesk::Offer>& offers)
{
    json list = json::array();
    for (const NpcDesk::Offer& offer : offers) {
        // Null stands for an offer without a stock figure. It must stay apart from 0, which means
        // that none is left.
        list.push_back({{"key", offer.Key},
                        {"item", offer.ItemId},
                        {"price", offer.Price},
                        {"stock", offer.Stock ? json(*offer.Stock) : json()},
                        {"currency", offer.Currency}});
    }
    return list;
}

/// `oldCodes`: the file kept the codes of before their ruling (KeptOldCodes), so that every offer costs premium
/// points, as it did when the file was written.
std::vector<NpcDesk::Offer> OffersOf(const json& list, bool oldCodes)
{
    std::vector<NpcDesk::Offer> offers;
    for (const json& entry : list.get_ref<const json::array_t&>()) {
        const json& stock = entry.at("stock");
        // The stock is set to nullopt outright, because leaving it out would give the offer the
        // struct's default of 9. With `oldCodes` the stored currency is not looked at: a kept 1 is
        // read as premium points.
        offers.push_back({.Key = entry.at("key").get<std::string>(),
                          .ItemId = entry.at("item").get<uint32_t>(),
                          .Price = entry.at("price").get<uint16_t>(),
                          .Stock = stock.is_null() ? std::nullopt : std::optional(stock.get<uint16_t>()),
                          .Currency = oldCodes ? static_cast<uint16_t>(Wallet::PremiumPoints)
                                               : entry.at("currency").get<uint16_t>()});
    }
    return offers;
}

json OfCard(const AgentServer::Character& card)
{
    // `Worn` may be absent and is then null, while `Disguise` is always written as a full list.
    return {{"id", card.Id},
            {"name", card.Name},
            {"class", card.ClassIndex},
            {"school", card.School},
            {"hair", card.Hair},
            {"face", card.Face},
            {"sex", card.Sex},
            {"hairColor", card.HairColor},
            {"level", card.Level},
            {"saveMap", card.SaveMap},
            {"worn", card.Worn ? json(*card.Worn) : json()},
            {"disguise", card.Disguise}};
}

AgentServer::Character CardOf(const json& j)
{
    AgentServer::Character card{.Id = j.at("id").get<uint32_t>(),
                                .Name = j.at("name").get<std::string>(),
                                .ClassIndex = j.at("class").get<int32_t>(),
                                .School = j.at("school").get<uint16_t>(),
                                .Hair = j.at("hair").get<uint16_t>(),
                                .Face = j.at("face").get<uint16_t>(),
                                .Sex = j.at("sex").get<uint16_t>(),
                                .HairColor = j.at("hairColor").get<uint16_t>(),
                                .Level = j.at("level").get<uint16_t>(),
                                .SaveMap = j.at("saveMap").get<uint32_t>()};
    // A null leaves `Worn` unset, so a card without it comes back as one without it and not as 21
    // zeros.
    if (!j.at("worn").is_null())
        card.Worn = j.at("worn").get<std::array<uint32_t, 21>>();
    // Reading into a fixed array asks for each of its 21 places, so a shorter list throws.
    card.Disguise = j.at("disguise").get<std::array<uint32_t, 21>>();
    return card;
}

json OfHero(const PracticeStory::Hero& hero)
{
    json skills = json::array();
    // Two numbers in braces make a JSON array, so skill 7 at level 3 is written as [7, 3].
    for (const auto& [id, level] : hero.SkillLevels)
        skills.push_back({id, level});
    json worn = json::array();
    for (const auto& [slot, item] : hero.Holdings.Worn) {
        json entry = OfItem(item);
        entry["slot"] = slot;
        worn.push_back(std::move(entry));
    }
    // Stays null while the hero has no item quick slots set; an empty set becomes "[]", so the two
    // can be told apart on reading.
    json quick;
    if (hero.Holdings.Quick) {
        quick = json::array();
        for (const auto& [slot, id] : *hero.Holdings.Quick)
            quick.push_back({slot, id});
    }
    // Vitals and record are bare lists without keys, so their order is the format: HeroOf takes
    // them apart by position, and a change here needs the same change there, with a new layout.
    return {{"card", OfCard(hero.Card)},
            {"exp", hero.ExpNow},
            {"expMax", hero.ExpMax},
            {"statPoints", hero.StatPoints},
            {"skillPoints", hero.SkillPoints},
            {"spent", hero.Spent},
            {"skills", std::move(skills)},
            {"skillQuick", hero.SkillQuick ? json(*hero.SkillQuick) : json()},
            {"vitals", {hero.Hp, hero.HpMax, hero.Mp, hero.MpMax, hero.Sp, hero.SpMax}},
            {"bag", OfCells(hero.Holdings.Bag)},
            {"worn", std::move(worn)},
            {"money", hero.Holdings.Money},
            {"itemQuick", std::move(quick)},
            {"record", {hero.Kills, hero.Deaths, hero.Resets, hero.Mmr}},
            {"at", hero.At ? json{{"mid", hero.At->Mid}, {"pos", hero.At->Pos}} : json()}};
}

PracticeStory::Hero HeroOf(const json& j)
{
    PracticeStory::Hero hero{.Card = CardOf(j.at("card")),
                             .ExpNow = j.at("exp").get<int64_t>(),
                             .ExpMax = j.at("expMax").get<int64_t>(),
                             .StatPoints = j.at("statPoints").get<uint16_t>(),
                             .SkillPoints = j.at("skillPoints").get<uint32_t>(),
                             .Spent = j.at("spent").get<std::array<uint16_t, 6>>()};
    // Element 0 is the skill's id and element 1 its level, as OfHero pushed them.
    for (const json& skill : j.at("skills").get_ref<const json::array_t&>())
        hero.SkillLevels[skill.at(0).get<uint32_t>()] = skill.at(1).get<uint16_t>();
    if (!j.at("skillQuick").is_null())
        hero.SkillQuick = j.at("skillQuick").get<std::array<uint32_t, 40>>();
    // Now and maximum alternate for each of the three: [80, 100, 30, 50, 10, 20] gives Hp 80 of
    // 100, Mp 30 of 50 and Sp 10 of 20.
    const auto vitals = j.at("vitals").get<std::array<uint16_t, 6>>();
    std::tie(hero.Hp, hero.HpMax, hero.Mp, hero.MpMax, hero.Sp, hero.SpMax) =
        std::tuple(vitals[0], vitals[1], vitals[2], vitals[3], vitals[4], vitals[5]);
    hero.Holdings.Bag = CellsOf(j.at("bag"));
    for (const json& entry : j.at("worn").get_ref<const json::array_t&>())
        hero.Holdings.Worn[entry.at("slot").get<int>()] = ItemOf(entry);
    hero.Holdings.Money = j.at("money").get<int64_t>();
    if (const json& quick = j.at("itemQuick"); !quick.is_null()) {
        // Made before the loop, so that an empty list still gives a present, empty set of quick
        // slots.
        hero.Holdings.Quick.emplace();
        for (const json& entry : quick.get_ref<const json::array_t&>())
            (*hero.Holdings.Quick)[entry.at(0).get<int>()] = entry.at(1).get<uint32_t>();
    }
    // Kills, deaths, resets and Mmr, in the order in which OfHero wrote them.
    const auto record = j.at("record").get<std::array<uint32_t, 4>>();
    std::tie(hero.Kills, hero.Deaths, hero.Resets, hero.Mmr) = std::tuple(record[0], record[1], record[2], record[3]);
    // A hero saved without a place keeps `At` unset.
    if (const json& at = j.at("at"); !at.is_null())
        hero.At =
            PracticeStory::Place{.Mid = at.at("mid").get<uint16_t>(), .Pos = at.at("pos").get<std::array<float, 3>>()};
    return hero;
}

json OfFriends(const std::vector<ServicesDesk::Friend>& friends)
{
    json list = json::array();
    for (const ServicesDesk::Friend& f : friends)
        list.push_back({{"name", f.Name}, {"online", f.Online}, {"blocked", f.Blocked}});
    return list;
}

std::vector<ServicesDesk::Friend> FriendsOf(const json& list)
{
    std::vector<ServicesDesk::Friend> friends;
    // Friends keep their order, since the list is written and read from front to back.
    for (const json& f : list.get_ref<const json::array_t&>())
        friends.push_back({.Name = f.at("name").get<std::string>(),
                           .Online = f.at("online").get<bool>(),
                           .Blocked = f.at("blocked").get<bool>()});
    return friends;
}

json OfParty(const Social::OwnParty::Kept& party)
{
    return {{"members", party.Members},
            {"leader", party.Leader},
            {"itemRule", party.ItemRule},
            {"goldRule", party.GoldRule},
            {"private", party.Private}};
}

// All five keys are required here. Whether a file has a party at all is decided by the caller,
// which asks for the key first.
Social::OwnParty::Kept PartyOf(const json& j)
{
    return {.Members = j.at("members").get<std::vector<uint32_t>>(),
            .Leader = j.at("leader").get<uint32_t>(),
            .ItemRule = j.at("itemRule").get<int32_t>(),
            .GoldRule = j.at("goldRule").get<int32_t>(),
            .Private = j.at("private").get<uint8_t>()};
}

json OfPins(const std::map<uint32_t, PinLockDesk::Locks>& pins)
{
    json list = json::array();
    for (const auto& [id, locks] : pins) {
        json kinds = json::array();
        // The check stops a PIN as typed from reaching the file. It throws logic_error, since only
        // a mistake in the program can bring one here; an empty PIN passes, as it means no lock.
        for (const PinLockDesk::Lock& lock : locks) {
            // A digest is "salt:hex"; a PIN as typed has no colon.
            if (!lock.Pin.empty() && lock.Pin.find(':') == std::string::npos)
                throw std::logic_error("a lock's PIN is kept only as a digest");
            // Whether the lock is closed and its wrong tries are left out: PinLockDesk::Rejoined
            // sets both anew at the next join.
            kinds.push_back(lock.Pin);
        }
        list.push_back({{"character", id}, {"pins", std::move(kinds)}});
    }
    return list;
}

std::map<uint32_t, PinLockDesk::Locks> PinsOf(const json& list)
{
    std::map<uint32_t, PinLockDesk::Locks> pins;
    for (const json& entry : list.get_ref<const json::array_t&>()) {
        // Takes one string for each lock kind, in the order of the kinds. A list shorter than
        // PinLockDesk::Kinds throws, so raising that number makes older files unreadable unless
        // this is changed with it.
        const auto digests = entry.at("pins").get<std::array<std::string, PinLockDesk::Kinds>>();
        PinLockDesk::Locks& locks = pins[entry.at("character").get<uint32_t>()];
        // Only the digest is filled in, so the locks read as open until Rejoined closes those that
        // have a PIN.
        for (size_t kind = 0; kind < locks.size(); ++kind)
            locks[kind].Pin = digests[kind];
    }
    return pins;
}

} // namespace

// Throws before giving any text when a secret is not digested, so the caller has nothing to store
// in that case.
std::string PlayRecords::Text() const
{
    json accounts = json::array();
    for (const AgentServer::Account& account : Accounts) {
        // Covers the account's password and PIN together through the one flag, which Parse sets
        // again on what it reads.
        if (!account.Digested)
            throw std::logic_error("an account's secrets are kept only as digests");
        json cards = json::array();
        for (const AgentServer::Character& card : account.Characters)
            cards.push_back(OfCard(card));
        accounts.push_back({{"user", account.User},
                            {"password", account.Password},
                            {"pin", account.Pin},
                            {"email", account.Email},
                            {"usedCodes", account.UsedCodes},
                            {"characters", cards}});
    }
    json heroes = json::array();
    for (const PracticeStory::Hero& hero : Heroes)
        heroes.push_back(OfHero(hero));
    const json desk{{"locker", OfPages(Desk.Locker)},  {"club", OfPages(Desk.Club)},
                    {"lockerMoney", Desk.LockerMoney}, {"catalogue", OfOffers(Desk.Catalogue)},
                    {"bank", OfOffers(Desk.Bank)},     {"purchases", Desk.Purchases}};
    // Maps with number keys are written as lists, because the keys of a JSON object are strings.
    // Here the character's id becomes a field of its entry.
    json daily = json::array();
    for (const auto& [id, streak] : Daily)
        daily.push_back(
            {{"character", id}, {"days", streak.Days}, {"lastDay", streak.LastDay}, {"claimed", streak.Claimed}});
    json votes = json::array();
    // Each vote count is a pair, so three votes for number 12 are [12, 3].
    for (const auto& [charNum, count] : Services.Votes)
        votes.push_back({charNum, count});
    json services{{"friends", OfFriends(Services.Friends)},
                  {"days", Services.Days},
                  {"voted", Services.Voted},
                  {"votes", std::move(votes)},
                  {"depositDay", Services.DepositDay},
                  {"deposited", Services.Deposited}};
    // One entry for each character, holding what the desks swap when another character is seated.
    // Points and deposit are pairs told apart only by position, so Parse must read them in this
    // same order.
    json owned = json::array();
    for (const auto& [id, own] : Owned)
        owned.push_back({{"character", id},
                         {"locker", OfPages(own.Desk.Locker)},
                         {"lockerMoney", own.Desk.LockerMoney},
                         {"bank", OfOffers(own.Desk.Bank)},
                         {"points", {own.Points.first, own.Points.second}},
                         {"quest", {{"taken", own.Quest.Taken}, {"done", own.Quest.Done}, {"kills", own.Quest.Kills}}},
                         {"passClaimed", own.PassClaimed},
                         {"friends", OfFriends(own.Services.Friends)},
                         {"days", own.Services.Days},
                         {"deposit", {own.Services.DepositDay, own.Services.Deposited}},
                         {"party", OfParty(own.Party)}});
    // New keys can be added without a new layout only if Parse gives them a default, as it does
    // for "owned", "clubs", "pins" and "roundsSince".
    const json records{{"layout", Layout},
                       {"accounts", std::move(accounts)},
                       {"characters", std::move(heroes)},
                       {"desk", desk},
                       {"points", {Points.first, Points.second}},
                       {"quest", {{"taken", Quest.Taken}, {"done", Quest.Done}, {"kills", Quest.Kills}}},
                       {"passClaimed", PassClaimed},
                       {"daily", std::move(daily)},
                       {"services", std::move(services)},
                       {"owned", std::move(owned)},
                       {"clubs", Clubs},
                       {"pins", OfPins(Pins)},
                       {"roundsSince", RoundsSince}};
    // Indents by one space. The library keeps object keys sorted, so equal records give equal
    // text. It throws if a string, such as a name, is not valid UTF-8.
    return records.dump(1);
}

PlayRecords PlayRecords::Parse(const std::string& text)
{
    try {
        const json j = json::parse(text);
        // Read before anything else, so that a file of another layout is refused for that reason
        // and not for some key it lacks.
        const int layout = j.at("layout").get<int>();
        if (layout < FirstLayout || layout > Layout)
            throw std::runtime_error(
                fmt::format("layout {} where {} to {} are read", j.at("layout").dump(), FirstLayout, Layout));
        // Settled once for the whole file, before any offer is read: a single ruled code anywhere
        // decides for all the offers, so the lists cannot be judged one by one.
        const bool oldCodes = KeptOldCodes(j);
        PlayRecords records;
        for (const json& account : j.at("accounts").get_ref<const json::array_t&>()) {
            // Digested is set without a look at the strings, which holds because Text writes no
            // account that lacks the flag.
            AgentServer::Account kept{.User = account.at("user").get<std::string>(),
                                      .Password = account.at("password").get<std::string>(),
                                      .Pin = account.at("pin").get<std::string>(),
                                      .Digested = true,
                                      // Records of an earlier run may have neither.
                                      .Email = account.value("email", std::string()),
                                      .UsedCodes = account.value("usedCodes", std::set<std::string>())};
            for (const json& card : account.at("characters").get_ref<const json::array_t&>())
                kept.Characters.push_back(CardOf(card));
            records.Accounts.push_back(std::move(kept));
        }
        for (const json& hero : j.at("characters").get_ref<const json::array_t&>())
            records.Heroes.push_back(HeroOf(hero));
        const json& desk = j.at("desk");
        records.Desk = {.Locker = PagesOf(desk.at("locker")),
                        .Club = PagesOf(desk.at("club")),
                        .LockerMoney = desk.at("lockerMoney").get<int64_t>(),
                        .Catalogue = OffersOf(desk.at("catalogue"), oldCodes),
                        .Bank = OffersOf(desk.at("bank"), oldCodes),
                        .Purchases = desk.at("purchases").get<uint32_t>()};
        records.Points = {j.at("points").at(0).get<uint32_t>(), j.at("points").at(1).get<uint32_t>()};
        // Shared by the world's quest and each character's own, so that both are read by the same
        // rule.
        const auto questOf = [](const json& quest) {
            return QuestDesk::Progress{.Taken = quest.at("taken").get<bool>(),
                                       .Done = quest.at("done").get<bool>(),
                                       .Kills = quest.at("kills").get<uint32_t>()};
        };
        records.Quest = questOf(j.at("quest"));
        records.PassClaimed = j.at("passClaimed").get<std::set<uint32_t>>();
        for (const json& streak : j.at("daily").get_ref<const json::array_t&>())
            records.Daily[streak.at("character").get<uint32_t>()] = {
                .Days = streak.at("days").get<uint32_t>(),
                .LastDay = streak.at("lastDay").get<int64_t>(),
                .Claimed = streak.at("claimed").get<std::set<uint32_t>>()};
        const json& services = j.at("services");
        // Must be read before the "owned" entries below, which fall back on this friend list and
        // this calendar.
        records.Services.Friends = FriendsOf(services.at("friends"));
        records.Services.Days = services.at("days").get<std::vector<int64_t>>();
        records.Services.Voted = services.at("voted").get<std::set<uint32_t>>();
        // Records of an earlier run kept neither the votes nor the deposits.
        const json votes = services.value("votes", json::array());
        for (const json& each : votes.get_ref<const json::array_t&>())
            records.Services.Votes[each.at(0).get<uint32_t>()] = each.at(1).get<uint32_t>();
        // The default's type decides what value() returns, so a bare 0 would read the day as an
        // int.
        records.Services.DepositDay = services.value("depositDay", int64_t{0});
        records.Services.Deposited = services.value("deposited", uint32_t{0});
        // Records of an earlier run kept the desks for all characters alike.
        const json owned = j.value("owned", json::array());
        for (const json& own : owned.get_ref<const json::array_t&>()) {
            // The index makes the entry, and the reference stays good while it is filled because
            // map entries do not move.
            PlayRecords::Own& kept = records.Owned[own.at("character").get<uint32_t>()];
            // Assigns the whole entry, which resets the services and the party to their defaults.
            // Those are therefore filled in after this, not before.
            kept = {.Desk = {.Locker = PagesOf(own.at("locker")),
                             .LockerMoney = own.at("lockerMoney").get<int64_t>(),
                             .Bank = OffersOf(own.at("bank"), oldCodes)},
                    .Points = {own.at("points").at(0).get<uint32_t>(), own.at("points").at(1).get<uint32_t>()},
                    .Quest = questOf(own.at("quest")),
                    .PassClaimed = own.at("passClaimed").get<std::set<uint32_t>>()};
            // Records of an earlier run kept one friend list and one calendar for all characters, and no party.
            kept.Services.Friends = own.contains("friends") ? FriendsOf(own.at("friends")) : records.Services.Friends;
            kept.Services.Days =
                own.contains("days") ? own.at("days").get<std::vector<int64_t>>() : records.Services.Days;
            // Unlike friends and days, a missing deposit does not fall back on the shared one: the
            // character starts with the defaults.
            if (own.contains("deposit")) {
                kept.Services.DepositDay = own.at("deposit").at(0).get<int64_t>();
                kept.Services.Deposited = own.at("deposit").at(1).get<uint32_t>();
            }
            if (own.contains("party"))
                kept.Party = PartyOf(own.at("party"));
        }
        // A file without clubs, PINs or a round time still loads, with no clubs, no locks set and
        // a round time of -1.
        records.Clubs = j.value("clubs", std::map<std::string, std::string>());
        records.Pins = PinsOf(j.value("pins", json::array()));
        records.RoundsSince = j.value("roundsSince", -1.0);
        return records;
    } catch (const json::exception& error) {
        // Callers need to know only runtime_error, not the JSON library's types. The layout error
        // thrown above is no json::exception, so it passes through with its own text.
        throw std::runtime_error(error.what());
    }
}

// Gives nothing both for a file that is not there and for one that cannot be read; only the second
// is reported.
std::optional<PlayRecords> PlayRecords::Load(const std::filesystem::path& file, const Say& say)
{
    // A first run has no file yet, so this is no failure: nothing is said and nothing is put
    // aside.
    if (!Files::IsFile(file))
        return std::nullopt;
    // Covers the reading as well as the parsing, so a file that cannot be opened also ends in a
    // fresh start and not in an exception.
    try {
        return Parse(Files::ReadText(file));
    } catch (const std::exception& error) {
        // Done before the message is built, as its result is part of what is said, and before the
        // caller can store new records under the same name.
        const std::string kept = Files::KeepDamaged(file);
        if (say)
            say(fmt::format("{}: not the practice world's records ({}){}; the world starts fresh", file.string(),
                            error.what(), kept));
        return std::nullopt;
    }
}

// Takes finished text and not records, so whatever Text throws is thrown before the old file is
// touched.
void PlayRecords::Store(const std::filesystem::path& file, const std::string& text)
{
    // The span only views the text's bytes, which go to the file as they are, with no line-end
    // conversion here.
    Files::Replace(file, ByteSpan(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

} // namespace qel::testbed
