/*
 * Plays the agent server for the client: login, character list, creating and deleting characters,
 * account changes and the hand-over to the field server. Handle takes each request with
 * _stateMutex held and works on _accounts; a login with result 0 stores the user in the peer, and
 * AccountOf finds the account again from there for later requests. The setters take the same
 * mutex, so tests can change answers while clients are connected. TakeUp must run over new
 * accounts before they are used, as it digests their secrets and keeps _nextId above their
 * character ids.
 */
#include "testbed/server/game/AgentServer.h"

#include "base/Log.h"

#include <algorithm>
#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <stdexcept>

namespace qel::testbed {
namespace {

/// The client's action state: its type and the bits of peace and of running.
constexpr int32_t ActionState = 3148;
// The two bits are independent: 5 means at peace and running, 1 in battle and running.
constexpr uint32_t PeaceBit = 4, RunBit = 1;

/// The account requests, each answered by the type that follows it.
enum AccountType : int32_t {
    // The reply type is the request type plus one, so ForgotPass is answered by 2600. Handle
    // relies on this for all five.
    ForgotPass = 2599,
    ChangePass = 2603,
    ChangePin = 2605,
    ChangeMail = 2611,
    TopUp = 2613,
};
/// Their fields' widths.
constexpr size_t NameWidth = 33, MailWidth = 64, PinWidth = 5, CodeWidth = 64;
/// The longest password the login carries.
constexpr size_t LongestPassword = 20, ShortestPassword = 4, PinDigits = 4;

// An empty text passes, since all_of holds for an empty range; ChangePin catches that case by its
// length check.
bool Digits(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

/// Something before an "@" and a dot with something on both sides after it.
bool Mailbox(std::string_view mail)
{
    const size_t at = mail.find('@');
    if (at == std::string_view::npos || at == 0 || mail.find(' ') != std::string_view::npos)
        return false;
    const std::string_view domain = mail.substr(at + 1);
    // The last dot counts: "b.c" has it at 1 with a character after it and passes, while ".c" and
    // "b." fail. A second "@" ends up in the domain and is refused there.
    const size_t dot = domain.rfind('.');
    return dot != std::string_view::npos && dot > 0 && dot + 1 < domain.size() &&
           domain.find('@') == std::string_view::npos;
}

} // namespace

AgentServer::AgentServer(wire::Secrets secrets, std::vector<Account> accounts)
    : StandInServer("agent", std::move(secrets), true), _accounts(std::move(accounts))
{
    TakeUp();
}

void AgentServer::SetField(FieldAddress field)
{
    const std::lock_guard lock(_stateMutex);
    _field = std::move(field);
}

void AgentServer::SetJoinBurst(uint32_t charId, JoinBurst burst)
{
    const std::lock_guard lock(_stateMutex);
    // A second burst for the same character replaces the first.
    _bursts.insert_or_assign(charId, std::move(burst));
}

void AgentServer::SetDefaultJoinBurst(std::optional<JoinBurst> burst)
{
    const std::lock_guard lock(_stateMutex);
    _defaultBurst = std::move(burst);
}

void AgentServer::SetBurstMaker(BurstMaker maker)
{
    const std::lock_guard lock(_stateMutex);
    _burstMaker = std::move(maker);
}

void AgentServer::SetCardMaker(CardMaker maker)
{
    const std::lock_guard lock(_stateMutex);
    _cardMaker = std::move(maker);
}

void AgentServer::AddAccount(Account account)
{
    const std::lock_guard lock(_stateMutex);
    _accounts.push_back(std::move(account));
    TakeUp();
}

// Runs over all accounts each time, so the Digested flag is needed to keep an account from being
// digested twice, after which its password would no longer match. AddAccount calls it with
// _stateMutex held, so it must not take the mutex itself.
void AgentServer::TakeUp()
{
    for (Account& account : _accounts) {
        if (!account.Digested) {
            account.Password = Digest(account.Password);
            account.Pin = Digest(account.Pin);
            account.Digested = true;
        }
        // New ids start above the highest one in use: with a character of id 12, the next created
        // one gets at least 13.
        for (const Character& character : account.Characters)
            _nextId = std::max(_nextId, character.Id + 1);
    }
}

// Returns a copy, which the caller can read after the mutex is released; passwords and PINs in it
// are digests.
std::vector<AgentServer::Account> AgentServer::Accounts() const
{
    const std::lock_guard lock(_stateMutex);
    return _accounts;
}

// Gives the salt, a colon and the SHA-256 of "salt:secret" in hex. With no salt given it draws 8
// random bytes, so the same secret gives a different text each time and the result is 16 + 1 + 64
// = 81 characters long. Passing the salt of a kept digest makes the result repeatable, which
// Matches depends on.
std::string AgentServer::Digest(std::string_view secret, std::string salt)
{
    if (salt.empty()) {
        std::array<unsigned char, 8> fresh{};
        // RAND_bytes returns 1 on success; anything else throws, so that no digest is made with
        // the zeros the array starts with.
        if (RAND_bytes(fresh.data(), static_cast<int>(fresh.size())) != 1)
            throw std::runtime_error("no random bytes for a salt");
        for (const unsigned char b : fresh)
            salt += fmt::format("{:02x}", b);
    }
    const std::string salted = salt + ":" + std::string(secret);
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(salted.data()), salted.size(), digest.data());
    std::string text = salt + ":";
    for (const unsigned char b : digest)
        text += fmt::format("{:02x}", b);
    return text;
}

// A digest cannot be turned back, so the given secret is digested again with the salt in front of
// the kept text's colon and the two texts are compared. A kept text without a colon matches
// nothing.
bool AgentServer::Matches(const std::string& kept, bool digested, const std::string& given)
{
    if (!digested)
        return kept == given;
    const size_t colon = kept.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string again = Digest(given, kept.substr(0, colon));
    // CRYPTO_memcmp takes the same time wherever the bytes differ. It reads only as far as the
    // shorter text, so the size check is needed to refuse one that is merely the start of the
    // other.
    return CRYPTO_memcmp(again.data(), kept.data(), std::min(again.size(), kept.size())) == 0 &&
           again.size() == kept.size();
}

void AgentServer::ForceLoginResult(std::optional<uint16_t> result)
{
    const std::lock_guard lock(_stateMutex);
    // Stays in force for all later logins until it is set to nullopt.
    _forcedResult = result;
}

std::vector<AgentServer::Character> AgentServer::CharactersOf(const std::string& user) const
{
    const std::lock_guard lock(_stateMutex);
    for (const Account& account : _accounts) {
        if (account.User == user)
            return account.Characters;
    }
    // An unknown user gives the same empty list as one without characters.
    return {};
}

std::optional<AgentServer::LoginSeen> AgentServer::LastLogin() const
{
    const std::lock_guard lock(_stateMutex);
    return _lastLogin;
}

// Fields lie at fixed offsets set with At, so the order of the writes between two At calls
// matters. The class is stored as a bit, index 3 as 8. The 21 worn slots are 48 bytes apart from
// 112 on and so end exactly at 1120, where the map follows.
Bytes AgentServer::Record(const Character& c)
{
    return wire::Message(wire::CharacterRecord, [&](ByteWriter& w) {
        w.U32(c.Id).CStr(c.Name, 33).At(48).U32(1u << c.ClassIndex).U16(c.School).U16(c.Hair).U16(c.Face);
        w.U16(c.Sex).U16(c.HairColor).At(92).U16(c.Level);
        for (uint32_t slot = 0; slot < 21; ++slot) {
            if (c.Worn)
                w.At(112 + 48 * slot).U32((*c.Worn)[slot]).U32(c.Disguise[slot]);
            else
                w.At(112 + 48 * slot).U32(c.Id * 100 + slot).U32(slot == 4 ? 9000 + c.Id : 0);
        }
        w.At(1120).U32(c.SaveMap);
    });
}

// The pointer leads into _accounts, so it is good only while _stateMutex is held; adding an
// account may move them all. Null means that the peer's name fits no account, as callers must
// check.
AgentServer::Account* AgentServer::AccountOf(const Peer& peer)
{
    const auto found = std::ranges::find(_accounts, peer.Account, &Account::User);
    return found == _accounts.end() ? nullptr : &*found;
}

// Lists the types Handle can reply to. ActionState is missing because Handle takes it without
// sending anything. A type that gains a reply in Handle belongs here too.
bool AgentServer::AnswersItself(int32_t type) const
{
    return type == wire::Login || type == wire::AskCharacterIds || type == wire::AskOneCharacter ||
           type == wire::Create || type == wire::Delete || type == wire::Join || type == ForgotPass ||
           type == ChangePass || type == ChangePin || type == ChangeMail || type == TopUp;
}

// Called by Handle with _stateMutex held, as it reads and changes _accounts. It returns only the
// code; Handle sends it.
int32_t AgentServer::AccountRequest(const Peer& peer, const wire::Request& request)
{
    // The codes: 1 done, 0 refused, and 2 and 3 the reasons each request names.
    if (request.Type == ForgotPass) {
        // This request names its account in the body and so needs no login, which is why it is
        // handled before AccountOf. The mail follows the name at offset 33.
        const std::string user = request.Text(0, NameWidth), mail = request.Text(NameWidth, MailWidth);
        const auto account = std::ranges::find(_accounts, user, &Account::User);
        if (account == _accounts.end())
            return 0;
        if (account->Email.empty())
            return 2;
        // Nothing is mailed from the practice world; the reset is only told to have gone.
        return mail == account->Email ? 1 : 0;
    }
    Account* account = AccountOf(peer);
    if (!account)
        return 0;
    switch (request.Type) {
    case ChangePass: {
        const std::string current = request.Text(0, NameWidth), next = request.Text(NameWidth, NameWidth);
        if (!Matches(account->Password, account->Digested, current))
            return 0;
        // Lengths from 4 to 20 are taken: 3 gives code 2 and 21 gives code 3.
        if (next.size() < ShortestPassword)
            return 2;
        if (next.size() > LongestPassword)
            return 3;
        // The new secret is kept in the same form as the old one, since Digested covers both
        // password and PIN.
        account->Password = account->Digested ? Digest(next) : next;
        return 1;
    }
    case ChangePin: {
        const std::string current = request.Text(0, PinWidth), next = request.Text(PinWidth, PinWidth);
        if (!Matches(account->Pin, account->Digested, current))
            return 0;
        // A non-digit is reported before a wrong length: "12a" gives 2, "123" gives 3.
        if (!Digits(next))
            return 2;
        if (next.size() < PinDigits)
            return 3;
        account->Pin = account->Digested ? Digest(next) : next;
        return 1;
    }
    case ChangeMail: {
        const std::string password = request.Text(0, NameWidth), mail = request.Text(NameWidth, MailWidth);
        if (!Matches(account->Password, account->Digested, password))
            return 0;
        if (!Mailbox(mail))
            return 2;
        // The own account is left out, so setting the address it already has succeeds.
        const bool taken = std::ranges::any_of(
            _accounts, [&](const Account& other) { return &other != account && other.Email == mail; });
        if (taken)
            return 3;
        account->Email = mail;
        return 1;
    }
    case TopUp: {
        const std::string code = request.Text(0, CodeWidth);
        const auto good = TopUpCodes.find(code);
        // Checked before the code is marked as used, so a code is not spent when nothing can be
        // credited.
        if (good == TopUpCodes.end() || !Credit)
            return 0;
        // Used codes are kept per account: a second try gives 2, while another account can still
        // use the same code. Credit then runs with _stateMutex still held.
        if (!account->UsedCodes.insert(code).second)
            return 2;
        Credit(good->second);
        return 1;
    }
    default:
        return 0;
    }
}

void AgentServer::Handle(Peer& peer, const wire::Request& request)
{
    const std::string& phrase = Secrets().PassPhrase;
    const ByteSpan body(request.Body);
    // Held until the request is done, through the sends, the makers and the Unanswered callback,
    // so account pointers stay good for the whole case.
    std::unique_lock lock(_stateMutex);
    switch (request.Type) {
    case wire::Login: {
        // The size check comes before the fixed slices below, which reach up to byte 66 and must
        // lie inside the body.
        if (body.size() < 232)
            return peer.Drop();
        LoginSeen seen{.Channel = request.I32(0),
                       .Pin = wire::Decipher(body.subspan(4, 7), phrase),
                       .Password = wire::Decipher(body.subspan(11, 21), phrase),
                       .User = wire::Decipher(body.subspan(32, 21), phrase),
                       .SessionKey = wire::Decipher(body.subspan(53, 13), phrase)};
        // Kept before the check, so tests also see logins that are refused.
        _lastLogin = seen;
        const auto account = std::ranges::find(_accounts, seen.User, &Account::User);
        // An unknown user and a wrong password both give 5, so the client cannot tell them apart.
        uint16_t result =
            account != _accounts.end() && Matches(account->Password, account->Digested, seen.Password) ? 0 : 5;
        // The forced result replaces the real one before the peer is tied to the user, so a forced
        // refusal leaves the peer's account unchanged even when the password was right.
        if (_forcedResult)
            result = *_forcedResult;
        if (result == 0)
            peer.Account = seen.User;
        // An account holds up to four characters, so one with a single character has 3 places
        // left; an unknown user is told 0.
        const uint16_t left = account == _accounts.end() ? 0 : static_cast<uint16_t>(4 - account->Characters.size());
        peer.Send(wire::Message(wire::LoginAnswer, [&](ByteWriter& w) { w.At(50).U16(result).U16(left); }));
        break;
    }
    case wire::AskCharacterIds: {
        const Account* account = AccountOf(peer);
        if (!account)
            return peer.Drop();
        peer.Send(wire::Message(wire::CharacterIds, [&](ByteWriter& w) {
            w.I32(static_cast<int32_t>(account->Characters.size()));
            for (const Character& c : account->Characters)
                w.U32(c.Id);
        }));
        break;
    }
    case wire::AskOneCharacter: {
        const Account* account = AccountOf(peer);
        if (!account)
            return peer.Drop();
        const auto found = std::ranges::find(account->Characters, request.U32(0), &Character::Id);
        // An id that is not on this account gets no answer. The card maker's result is sent but
        // not stored.
        if (found != account->Characters.end())
            peer.Send(Record(_cardMaker ? _cardMaker(*found) : *found));
        break;
    }
    case wire::Create: {
        Account* account = AccountOf(peer);
        if (!account)
            return peer.Drop();
        const std::string name = request.Text(20, 34);
        int32_t result = 1;
        // Names are unique across all accounts. The checks run in a fixed order, so a taken name
        // on a full account gives 2 and not 4.
        const bool taken = std::ranges::any_of(_accounts, [&](const Account& a) {
            return std::ranges::find(a.Characters, name, &Character::Name) != a.Characters.end();
        });
        if (taken)
            result = 2;
        else if (name.size() < 4 || name.find(' ') != std::string::npos)
            result = 3;
        else if (account->Characters.size() >= 4)
            result = 4;
        uint32_t id = 0;
        // An id is used up only on success; a refused request is answered with id 0.
        if (result == 1) {
            id = _nextId++;
            account->Characters.push_back({.Id = id,
                                           .Name = name,
                                           .ClassIndex = request.I32(0),
                                           .School = request.U16(4),
                                           .Hair = request.U16(8),
                                           .Face = request.U16(6),
                                           .Sex = request.U16(12),
                                           .HairColor = request.U16(10)});
        }
        // Counted after the new character is added: creating the fourth one leaves 0.
        const auto left = static_cast<uint16_t>(4 - account->Characters.size());
        peer.Send(wire::Message(wire::CreateAnswer, [&](ByteWriter& w) { w.I32(result).U32(id).U16(left); }));
        break;
    }
    case wire::Delete: {
        Account* account = AccountOf(peer);
        if (!account)
            return peer.Drop();
        const uint32_t id = request.U32(0);
        const bool pinRight = Matches(account->Pin, account->Digested, wire::Decipher(body.subspan(4, 21), phrase));
        // A wrong PIN matches no character, so it ends in the same NotDeleted answer as an unknown
        // id.
        const auto removed =
            std::erase_if(account->Characters, [&](const Character& c) { return pinRight && c.Id == id; });
        peer.Send(wire::Message(removed > 0 ? wire::Deleted : wire::NotDeleted));
        break;
    }
    case wire::Join: {
        const Account* account = AccountOf(peer);
        if (!account)
            return peer.Drop();
        const FieldAddress field = _field;
        // The field address goes out ahead of the burst messages.
        peer.Send(wire::Message(wire::FieldAddress, [&](ByteWriter& w) {
            w.I32(field.JoinType).U32(field.GaeaId).U32(field.SlotAgent).I32(field.Port).CStr(field.Ip, 21);
        }));
        const uint32_t charId = request.U32(0);
        const auto joined = std::ranges::find(account->Characters, charId, &Character::Id);
        // The burst is chosen in this order: what the maker returns, the one set for this id, the
        // default one. A maker that returns nothing falls through to the next, and with none of
        // them only the address is sent.
        std::optional<JoinBurst> made;
        if (_burstMaker && joined != account->Characters.end())
            made = _burstMaker(*joined);
        if (made) {
            for (const Bytes& message : made->Messages())
                peer.Send(message);
        } else if (const auto burst = _bursts.find(charId); burst != _bursts.end()) {
            for (const Bytes& message : burst->second.Messages())
                peer.Send(message);
        } else if (_defaultBurst) {
            // Characters made while playing enter the world with the default burst, under their own name.
            JoinBurst named = *_defaultBurst;
            if (const auto c = std::ranges::find(account->Characters, charId, &Character::Id);
                c != account->Characters.end())
                named.Name = c->Name;
            for (const Bytes& message : named.Messages())
                peer.Send(message);
        }
        break;
    }
    case ForgotPass:
    case ChangePass:
    case ChangePin:
    case ChangeMail:
    case TopUp: {
        const int32_t result = AccountRequest(peer, request);
        peer.Send(wire::Message(request.Type + 1, [&](ByteWriter& w) { w.I32(result); }));
        break;
    }
    case ActionState: {
        // Taken without an answer; the log says how the server now sees the character.
        const uint32_t bits = body.size() >= 4 ? request.U32(0) : 0;
        Log::Info("[TESTBED] agent: action state {} ({}{})", bits, bits & PeaceBit ? "at peace" : "in battle",
                  bits & RunBit ? ", running" : "");
        break;
    }
    default:
        // The callback is optional, and types known to be taken silently are not passed to it.
        if (Unanswered && !wire::TakenSilently(request.Type))
            Unanswered(request);
        break;
    }
}

} // namespace qel::testbed
