#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

#include <array>
#include <optional>

namespace qel {

/// Gets on or off the worn vehicle.
struct ActiveVehicleMsg {
    static constexpr int32_t Type = NetConstants::GctrlActiveVehicle;
    static constexpr Channel Link = Channel::Field;

    bool On = false;

    void Write(ByteWriter& w) const { w.U8(On ? 1 : 0); }
};

/// Takes the worn vehicle's data out, by its item id.
struct GetVehicleMsg {
    static constexpr int32_t Type = NetConstants::GctrlGetVehicle;
    static constexpr Channel Link = Channel::Field;

    uint32_t ItemId = 0;

    void Write(ByteWriter& w) const
    {
        w.U16(static_cast<uint16_t>(ItemId & 0xFFFF)).U16(static_cast<uint16_t>(ItemId >> 16));
    }
};

/// The answer to getting on or off: the result at 8, on or off at 12.
struct ActiveVehicleFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlActiveVehicleFb;
    static constexpr size_t MinSize = 13;
    static constexpr int32_t Done = 1;

    int32_t Result = 0;
    bool On = false;

    void Read(ByteReader& r)
    {
        Result = r.I32At(8);
        On = r.U8At(12) != 0;
    }
};

/// Someone, maybe the player, got on or off.
struct ActiveVehicleBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlActiveVehicleBrd;
    static constexpr size_t MinSize = 13;

    uint32_t GaeaId = 0;
    bool On = false;

    void Read(ByteReader& r)
    {
        GaeaId = r.U32At(8);
        On = r.U8At(12) != 0;
    }
};

/// The vehicle's data: its type at 8 and fuel at 24, then, counted from the end, the booster flag 29 bytes
/// before it, the colours from 28 bytes before it and the result in the last four.
struct GetVehicleFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlGetVehicleFb;
    static constexpr size_t MinSize = 28;

    int32_t Result = 0;
    int32_t VehicleType = 0;
    int32_t Fuel = 0;
    std::optional<bool> Booster;
    /// The colours the message holds, in order; the rest keep theirs.
    std::array<std::optional<uint16_t>, 12> Colors{};

    void Read(ByteReader& r)
    {
        const int64_t size = r.Size();
        Result = r.I32At(size - 4);
        VehicleType = r.I32At(8);
        Fuel = r.I32At(24);
        if (size - 29 > 27)
            Booster = r.U8At(size - 29) != 0;
        if (size - 28 > 27)
            for (size_t i = 0; i < Colors.size() && size - 28 + 2 * static_cast<int64_t>(i) + 2 <= size - 4; ++i)
                Colors[i] = r.U16At(size - 28 + 2 * static_cast<int64_t>(i));
    }
};

/// Vehicle messages that only say something happened, at any length.
template <int32_t MessageType>
struct VehicleNoticeMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};
/// Someone took a vehicle out, changed its colours: nothing to show.
using GetVehicleBrdMsg = VehicleNoticeMsg<NetConstants::GctrlGetVehicleBrd>;
using VehicleReqChangeColorBrdMsg = VehicleNoticeMsg<NetConstants::VehicleReqChangeColorBrd>;
using VehicleReqChangeCarColorBrdMsg = VehicleNoticeMsg<NetConstants::VehicleReqChangeCarColorBrd>;
/// The vehicle was put away.
using UngetVehicleFbMsg = VehicleNoticeMsg<NetConstants::GctrlUngetVehicleFb>;
/// A part of the worn vehicle came or went: the worn look is rebuilt.
using VehicleAccessoryDeleteMsg = VehicleNoticeMsg<NetConstants::VehicleAccessoryDelete>;
using VehicleAccessoryDeleteBrdMsg = VehicleNoticeMsg<NetConstants::VehicleAccessoryDeleteBrd>;
using VehicleReqSlotExHoldBrdMsg = VehicleNoticeMsg<NetConstants::VehicleReqSlotExHoldBrd>;
using VehicleRemoveSlotItemBrdMsg = VehicleNoticeMsg<NetConstants::VehicleRemoveSlotItemBrd>;
/// The vehicle's item information arrived.
using VehicleReqItemInfoFbMsg = VehicleNoticeMsg<NetConstants::VehicleReqItemInfoFb>;
/// The booster stopped.
using VehicleBoosterStateResetMsg = VehicleNoticeMsg<NetConstants::GctrlVehicleBoosterStateReset>;

/// Someone put his vehicle away.
struct UngetVehicleBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlUngetVehicleBrd;
    static constexpr size_t MinSize = 12;

    uint32_t GaeaId = 0;

    void Read(ByteReader& r) { GaeaId = r.U32At(8); }
};

/// The answer to a change of the vehicle's parts; the result at 8 when the message holds it.
template <int32_t MessageType>
struct VehiclePartFbMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 8;

    std::optional<int32_t> Result;

    void Read(ByteReader& r)
    {
        if (r.Holds(8, 4))
            Result = r.I32At(8);
    }
};
using VehicleReqSlotExHoldFbMsg = VehiclePartFbMsg<NetConstants::VehicleReqSlotExHoldFb>;
using VehicleReqHoldToSlotFbMsg = VehiclePartFbMsg<NetConstants::VehicleReqHoldToSlotFb>;
using VehicleReqSlotToHoldFbMsg = VehiclePartFbMsg<NetConstants::VehicleReqSlotToHoldFb>;
using VehicleRemoveSlotItemFbMsg = VehiclePartFbMsg<NetConstants::VehicleRemoveSlotItemFb>;

/// The vehicle's fuel.
struct VehicleUpdateClientBatteryMsg {
    static constexpr int32_t Type = NetConstants::VehicleUpdateClientBattery;
    static constexpr size_t MinSize = 12;

    int32_t Fuel = 0;

    void Read(ByteReader& r) { Fuel = r.I32At(8); }
};

/// The answer to a fuel card: the result in the last four bytes, the new fuel at 20 when the message holds it.
struct VehicleReqGiveBatteryFbMsg {
    static constexpr int32_t Type = NetConstants::VehicleReqGiveBatteryFb;
    static constexpr size_t MinSize = 12;

    int32_t Result = 0;
    std::optional<int32_t> Fuel;

    void Read(ByteReader& r)
    {
        Result = r.I32At(r.Size() - 4);
        if (r.Size() >= 24)
            Fuel = r.I32At(20);
    }
};

/// The answer to a booster card: the result in the last four bytes.
template <int32_t MessageType>
struct BoosterFbMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 12;

    int32_t Result = 0;

    void Read(ByteReader& r) { Result = r.I32At(r.Size() - 4); }
};
using VehicleReqEnableBoosterFbMsg = BoosterFbMsg<NetConstants::VehicleReqEnableBoosterFb>;
using AllVehicleReqEnableBoosterFbMsg = BoosterFbMsg<NetConstants::AllVehicleReqEnableBoosterFb>;

/// The booster charges, with the seconds left at 12 (at 9 in a shorter message), or it is charged.
struct VehicleBoosterStateChargeMsg {
    static constexpr int32_t Type = NetConstants::GctrlVehicleBoosterStateCharge;
    static constexpr size_t MinSize = 9;

    bool Charging = false;
    float Seconds = 0;

    void Read(ByteReader& r)
    {
        Charging = r.U8At(8) != 0;
        Seconds = r.Size() >= 16 ? r.F32At(12) : r.Size() >= 13 ? r.F32At(9) : 0;
    }
};

/// The player's booster starts, or does not, by the byte at 8.
struct VehicleBoosterStateStartMsg {
    static constexpr int32_t Type = NetConstants::GctrlVehicleBoosterStateStart;
    static constexpr size_t MinSize = 8;

    bool Boosting = false;

    void Read(ByteReader& r) { Boosting = r.Holds(8, 1) && r.U8At(8) != 0; }
};

/// Someone's booster starts; a message without an id is the player's.
struct VehicleBoosterStateStartBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlVehicleBoosterStateStartBrd;
    static constexpr size_t MinSize = 8;

    std::optional<uint32_t> GaeaId;
    bool Boosting = false;

    void Read(ByteReader& r)
    {
        if (r.Holds(8, 4))
            GaeaId = r.U32At(8);
        Boosting = r.Holds(12, 1) && r.U8At(12) != 0;
    }
};

/// Someone's booster stopped.
struct VehicleBoosterStateResetBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlVehicleBoosterStateResetBrd;
    static constexpr size_t MinSize = 12;

    uint32_t GaeaId = 0;

    void Read(ByteReader& r) { GaeaId = r.U32At(8); }
};

/// The answer to a colour change: the result at 8, the colours from 12 as far as the message holds them.
template <int32_t MessageType>
struct ColorFbMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 12;

    int32_t Result = 0;
    std::array<std::optional<uint16_t>, 12> Colors{};

    void Read(ByteReader& r)
    {
        Result = r.I32At(8);
        for (size_t i = 0; i < Colors.size() && r.Holds(12 + 2 * static_cast<int64_t>(i), 2); ++i)
            Colors[i] = r.U16At(12 + 2 * static_cast<int64_t>(i));
    }
};
using VehicleReqChangeColorFbMsg = ColorFbMsg<NetConstants::VehicleReqChangeColorFb>;
using VehicleReqChangeCarColorFbMsg = ColorFbMsg<NetConstants::VehicleReqChangeCarColorFb>;

} // namespace qel
