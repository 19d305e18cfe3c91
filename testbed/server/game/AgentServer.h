#pragma once

#include "testbed/server/game/JoinBurst.h"
#include "testbed/server/game/StandInServer.h"

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string_view>

namespace qel::testbed {

/// Logs accounts in, lists, creates and deletes their characters, and names the field server for a join.
class AgentServer : public StandInServer {
public:
    /// Stops the server's thread while this part of it still stands: the thread calls Handle.
    ~AgentServer() override { Stop(); }
    struct Character {
        uint32_t Id = 0;
        std::string Name;
        int32_t ClassIndex = 0;
        uint16_t School = 0;
        uint16_t Hair = 1;
        uint16_t Face = 2;
        uint16_t Sex = 0;
        uint16_t HairColor = 0x7FFF;
        uint16_t Level = 1;
        uint32_t SaveMap = 0x00020001;
        /// Item ids by worn slot, all ones for an empty one, and the looks worn over them; without them the
        /// record carries numbered placeholders.
        std::optional<std::array<uint32_t, 21>> Worn;
        std::array<uint32_t, 21> Disguise{};
        bool operator==(const Character&) const = default;
    };
    struct Account {
        std::string User;
        std::string Password;
        /// Asked for when deleting a character.
        std::string Pin;
        std::vector<Character> Characters;
        /// Password and Pin hold their digests (Digest), as an account kept in a file does, not the texts.
        bool Digested = false;
        /// Where a password reset would be mailed; empty for none.
        std::string Email;
        /// The top-up codes the account has used.
        std::set<std::string> UsedCodes;
        bool operator==(const Account&) const = default;
    };
    /// A salted digest of a secret, "salt:hex"; a fresh salt when none is given.
    static std::string Digest(std::string_view secret, std::string salt = {});
    /// Whether `given` is the secret that `kept` holds, as text or as its digest.
    static bool Matches(const std::string& kept, bool digested, const std::string& given);
    struct FieldAddress {
        std::string Ip = "127.0.0.1";
        int32_t Port = 0;
        uint32_t GaeaId = 7001;
        uint32_t SlotAgent = 3;
        int32_t JoinType = 0;
    };

    AgentServer(wire::Secrets secrets, std::vector<Account> accounts);

    /// Where joins go; set before the first join.
    void SetField(FieldAddress field);
    /// After naming the field server for a join of `charId`, sends this burst, as the server does once the
    /// character enters the world.
    void SetJoinBurst(uint32_t charId, JoinBurst burst);
    /// Sent for a join of a character without a burst of its own, named after the character.
    void SetDefaultJoinBurst(std::optional<JoinBurst> burst);
    /// Makes the burst at the moment of each join, from the character as the account now has it, ahead of the
    /// bursts set above; runs on the server's thread. A burst it does not give falls back to those.
    using BurstMaker = std::function<std::optional<JoinBurst>(const Character&)>;
    void SetBurstMaker(BurstMaker maker);
    /// Tells each character's record as a story has it now (its level, its worn gear), from the account's own;
    /// runs on the server's thread.
    using CardMaker = std::function<Character(const Character&)>;
    void SetCardMaker(CardMaker maker);
    /// An account made while the server runs, as the registration service does.
    void AddAccount(Account account);
    /// Answers every login with this result, as a full channel (15) would.
    void ForceLoginResult(std::optional<uint16_t> result);
    /// The account's characters as the server now has them.
    std::vector<Character> CharactersOf(const std::string& user) const;
    /// Every account as the server now has it; the server keeps only the digests of their secrets.
    std::vector<Account> Accounts() const;
    /// Told of each request that nothing answers and that the server would answer, on the server's thread; set
    /// before Start.
    std::function<void(const wire::Request&)> Unanswered;
    /// The top-up codes that are good, each with the premium points it gives an account once, and who credits
    /// them; set before Start. Without Credit every code fails.
    std::map<std::string, uint32_t, std::less<>> TopUpCodes;
    std::function<void(uint32_t points)> Credit;
    /// The texts that the last login carried, deciphered, for a test to compare; never logged.
    struct LoginSeen {
        int32_t Channel = 0;
        std::string Pin, Password, User, SessionKey;
    };
    std::optional<LoginSeen> LastLogin() const;

    /// A whole character record as the server sends it.
    static Bytes Record(const Character& character);

protected:
    void Handle(Peer& peer, const wire::Request& request) override;
    bool AnswersItself(int32_t type) const override;

private:
    Account* AccountOf(const Peer& peer);
    /// The account requests of the character screen and the login screen: the result each reply carries.
    int32_t AccountRequest(const Peer& peer, const wire::Request& request);
    /// Keeps only the digests of the accounts' secrets, and numbers a new character after every one they hold;
    /// under the lock.
    void TakeUp();

    mutable std::mutex _stateMutex;
    std::vector<Account> _accounts;
    FieldAddress _field;
    std::optional<uint16_t> _forcedResult;
    std::map<uint32_t, JoinBurst> _bursts;
    std::optional<JoinBurst> _defaultBurst;
    BurstMaker _burstMaker;
    CardMaker _cardMaker;
    std::optional<LoginSeen> _lastLogin;
    uint32_t _nextId = 500;
};

} // namespace qel::testbed
