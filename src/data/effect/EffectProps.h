#pragma once

#include "base/Bytes.h"
#include "data/effect/EffBase.h"

#include <memory>

namespace qel {

/// Turns an effect node's property block into its record.
class EffectProps {
public:
    /// Bytes of the head in its current form, and of the affine block that the older form adds.
    static constexpr int BaseSize = 76;
    static constexpr int Affine = 36;

    /// The record of a block, or null for a block under BaseSize bytes or a type and version without a layout.
    /// A short body reads as zeros and empty texts; a block that ends inside its head throws InvalidData.
    static std::unique_ptr<EffBase> Parse(EffType type, uint32_t version, ByteSpan data);

    /// Bytes of a well-formed block of that type and version, 0 when none is known.
    static int ExpectedSize(EffType type, uint32_t version);

    /// Reads a block's body forgivingly: past the end numbers are 0 and texts are empty.
    class R {
    public:
        R(ByteSpan bytes, int64_t position) : _b(bytes), P(position) {}

        uint32_t U();
        int32_t I() { return static_cast<int32_t>(U()); }
        float F();
        Vec3 V3();
        Color C();
        Curve4 Curve();
        /// A NUL-padded code page 1252 field of `width` bytes, or of what is left of the block.
        std::string S(int64_t width);
        void Skip(int64_t length) { P += length; }

    private:
        ByteSpan _b;

    public:
        int64_t P;
    };

    /// Fills the head of `record` and gives a reader at the first byte of the body. `extra` is Affine for the older
    /// form, 0 for the current one.
    static R Head(ByteSpan data, EffBase& record, int extra, bool hasMoveObj);

    /// Blend codes as stored: `blend` 5 and 6 are not additive, 6 is opaque; `power` 1 doubles and 2 quadruples.
    static void PBlend(EffBase& record, int32_t blend, int32_t power);
    /// The codes of older blocks, which folded blend and power into one number.
    static void PBlendLegacy(EffBase& record, int32_t old, bool particle);
    static void SBlend(EffBase& record, int32_t blend);
};

} // namespace qel
