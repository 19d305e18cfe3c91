#pragma once

#include "base/Bytes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qel::testbed {

class Peer;

/// Who fills the practice map on the field server: monsters that wander about where they were put, NPCs that
/// stand, and other players, told in either of the two layouts that the server's drop message comes in, who
/// walk, change gear and leave. Every message is written from the server's own structures, not the client's
/// offsets.
class Crowd {
public:
    using Point = std::array<float, 3>;

    struct Crow {
        uint32_t GlobId = 0;
        uint16_t Main = 0, Sub = 0;
        Point Pos{};
        /// 0: full.
        uint32_t Hp = 0;
        /// Wanders around Pos within this; 0 stands still.
        float Roam = 0;
    };
    struct Player {
        uint32_t GaeaId = 0;
        std::string Name;
        uint32_t ClassIndex = 0;
        uint16_t School = 0;
        uint16_t Level = 1;
        Point Pos{};
        /// The server's packed structure instead of its aligned one.
        bool Packed = false;
        /// The club's id and name; 0 and empty for none.
        uint32_t Club = 0;
        std::string ClubName;
        /// Item ids by equipment slot 0..19; all ones is empty.
        std::array<uint32_t, 20> Worn = Empty();
        /// Hair style and face by index; the hair's colour as 5 bits each of red, green and blue, red highest,
        /// 0 for the pack's own.
        uint16_t Hair = 0, HairColor = 0, Face = 0;
        float Roam = 0;
        /// The drop's action, its state bits (by default running while roaming) and the point it walks to (by
        /// default where it stands).
        int32_t Action = 0;
        std::optional<uint32_t> ActState;
        std::optional<Point> Target;

        static std::array<uint32_t, 20> Empty()
        {
            std::array<uint32_t, 20> none;
            none.fill(0xFFFFFFFF);
            return none;
        }
    };
    /// A message sent a while after the crowd came in.
    struct Later {
        float Seconds = 0;
        Bytes Message;
    };

    std::vector<Crow> Crows;
    std::vector<Player> Players;
    /// Seconds between steps of the wandering; 0: nobody moves.
    float StepSeconds = 2;
    /// After this, every player puts on or takes off the item `GearItem` in `GearSlot`; 0: never.
    float GearSeconds = 0;
    int32_t GearSlot = 1;
    uint32_t GearItem = 0xFFFFFFFF;
    /// After this, every player leaves view; 0: never.
    float LeaveSeconds = 0;
    std::vector<Later> Script;

    /// The character number the servers know a player of the crowd by.
    static constexpr uint32_t CharNumOf(uint32_t gaeaId) { return gaeaId + 100000; }

    /// A hair colour of 8-bit red, green and blue, in the 5 bits each that the servers keep.
    static constexpr uint16_t HairOf(int red, int green, int blue)
    {
        return static_cast<uint16_t>((red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3));
    }

    /// The crowd of the practice map: four NPCs (two merchants, a locker keeper and a bus stop), a few monsters and
    /// four players in both layouts, each with hair of their own, one of whom falls after a minute.
    static Crowd Practice();

    /// Sends everyone to a client that has joined, and from then on moves them on the peer's own timers.
    void Enter(Peer& peer) const;
    /// The same, with the wandering and the script stopping once `staying` says false (the character left the map).
    void Enter(Peer& peer, std::function<bool()> staying) const;

    static Bytes DropCrow(const Crow& crow);
    static Bytes DropPc(const Player& player);
    static Bytes CrowMoveTo(uint32_t globId, Point from, Point to, bool running);
    static Bytes GotoBrd(uint32_t gaeaId, Point from, Point to, bool running);
    static Bytes PutOnUpdate(uint32_t gaeaId, int32_t slot, uint32_t item);
    /// The broadcast of an actor's death: its crow type (0 a player) and id.
    static Bytes Dies(int32_t crowType, uint32_t id);
    /// A leave-view message of (crow type, id) entries.
    static Bytes DropOut(const std::vector<std::pair<uint16_t, uint16_t>>& entries);
};

} // namespace qel::testbed
