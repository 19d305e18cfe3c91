#pragma once

#include "base/Bytes.h"
#include "base/Math.h"
#include "base/Task.h"

namespace qel {

struct CharItemMsg;
struct CharJoinMsg;
struct CharSkillsMsg;
struct PutOnMsg;
struct PutOnExMsg;

class SessionContext;

/// The character's arrival: the agent server's join burst (the join message, one message per bag item, the
/// learned skills and the worn items) goes into the player's state, and one frame after the join message the
/// join routine brings the character into the world.
class CharacterJoin {
public:
    /// The class shown when the join message does not say.
    static constexpr int32_t DefaultClass = 1;

    explicit CharacterJoin(SessionContext& session);

    /// The join message has been handled.
    bool Joined() const { return _joined; }
    /// Real time since start-up, in seconds, at the join message.
    float JoinedAt() const { return _joinedAt; }
    /// The character's id in the world.
    uint32_t GaeaId() const { return _gaeaId; }
    /// Where the server puts the character.
    Vec3 Spawn() const { return _spawn; }
    /// A revive onto another map stands the character up here.
    void SetSpawn(Vec3 at) { _spawn = at; }
    /// The school and level the join message held, even when it ended before the gauges; -1 and 0 before.
    int32_t School() const { return _school; }
    int32_t Level() const { return _level; }
    int32_t Hair() const { return _hair; }
    int32_t HairColor() const { return _hairColor; }
    int32_t Face() const { return _face; }
    /// The looks change later too; the avatar is then rebuilt.
    void SetHair(int32_t hair) { _hair = hair; }
    void SetHairColor(int32_t color) { _hairColor = color; }
    void SetFace(int32_t face) { _face = face; }

    /// The first step of every tick: while a join is pending it counts frames and starts the join routine in
    /// the frame after the join message, and gives true, for nothing else in the tick may run.
    bool BeginFinishJoin();

private:
    void OnCharJoin(const CharJoinMsg& msg);
    void OnCharItem(const CharItemMsg& message);
    void OnCharSkills(const CharSkillsMsg& message);
    void OnPutOn(const PutOnMsg& message);
    void OnPutOnEx(const PutOnExMsg& message);
    Task<> FinishJoinRoutine();

    SessionContext& _session;
    bool _joined = false;
    float _joinedAt = 0;
    bool _joinPending = false;
    int32_t _joinFrames = 0;
    bool _joinBuilding = false;
    bool _landinSent = false;
    uint32_t _gaeaId = 0;
    uint16_t _pendingMid = 0;
    uint16_t _pendingSid = 0;
    Vec3 _spawn{};
    int32_t _school = -1;
    int32_t _level = 0;
    int32_t _hair = 0;
    int32_t _hairColor = 0;
    int32_t _face = 0;
};

} // namespace qel
