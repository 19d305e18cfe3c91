#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

#include <optional>
#include <string>

namespace qel {

/// A request that names one bag cell, its type picked by the item in use (the card table's row, a costume's or
/// a detergent's action): the card's own cell, or the item it is used on. Some cards add the value chosen.
struct CellRequestMsg {
    static constexpr Channel Link = Channel::Field;

    int32_t Type = 0;
    uint16_t X = 0;
    uint16_t Y = 0;
    std::optional<int16_t> Value;

    void Write(ByteWriter& w) const
    {
        w.U16(X).U16(Y);
        if (Value)
            w.I16(*Value);
    }
};

/// A card that carries only the value chosen (the school change).
struct CardValueMsg {
    static constexpr Channel Link = Channel::Field;

    int32_t Type = 0;
    int16_t Value = 0;

    void Write(ByteWriter& w) const { w.I16(Value); }
};

/// A name card: the name typed in a 32-byte field (at most 32 bytes of it, the rest zero) and a zero byte, then
/// the card's cell.
struct CardNameMsg {
    static constexpr Channel Link = Channel::Field;
    static constexpr size_t NameWidth = 32;

    int32_t Type = 0;
    std::string Name;
    uint16_t X = 0;
    uint16_t Y = 0;

    // The field and the zero byte after it are one field that keeps a NUL.
    void Write(ByteWriter& w) const { w.CStr(Name, NameWidth + 1).U16(X).U16(Y); }
};

/// 4475: the gender card's cell, then the face and the hairstyle chosen for the other gender; both 0 when none
/// was chosen.
struct InvenGenderChangeMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenGenderChange;
    static constexpr Channel Link = Channel::Field;

    uint16_t X = 0;
    uint16_t Y = 0;
    uint16_t Face = 0;
    uint16_t Hairstyle = 0;

    void Write(ByteWriter& w) const { w.U16(X).U16(Y).U16(Face).U16(Hairstyle); }
};

} // namespace qel
