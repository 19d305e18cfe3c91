/*
 * Turns the compressed and the text form of a mesh file into plainer ones. DecompressMsZip splits
 * the file into its blocks and runs an Inflater on each; all of them append to one buffer, because
 * a block may copy from data that earlier blocks wrote. TextToBinary runs a TextConverter, which
 * rewrites the text as binary tokens and gathers neighbouring numbers into lists. Both put a fresh
 * 16-byte header in front of what they produce, and both throw InvalidData on input they cannot
 * decode.
 */
#include "data/mesh/XFileFormats.h"

#include "base/ByteWriter.h"

#include <array>
#include <charconv>
#include <cstring>

namespace qel {
namespace {

// The length of "xof 0303bin 0032" and of its text twin. The inflater also relies on it to keep
// copies from reaching into the header.
constexpr int64_t HeaderSize = 16;

// The inflater: each block of the file is a stream of RFC 1951, decoded a bit at a time by canonical code ranges.
constexpr std::array<uint16_t, 29> LenBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
// Extra bits added to the base length. Symbol 266 is entry 9: base 13 and one extra bit, so 13 or
// 14.
constexpr std::array<uint8_t, 29> LenExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> DistBase{1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                            33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                            1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
// The same for distances: symbol 4 has base 5 and one extra bit, so 5 or 6.
constexpr std::array<uint8_t, 30> DistExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the lengths of the code-length code are stored. Those left out at the end
// stay 0, which means unused.
constexpr std::array<uint8_t, 19> CodeLenOrder{16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

/// A canonical code: how many codes each length has, and the symbols in code order. The set is not checked for
/// completeness; a code that matches nothing fails when it is read.
struct Huffman {
    std::array<uint16_t, 16> Count{};
    std::vector<uint16_t> Symbol;

    // Sorts the symbols by code length and, within one length, by value. Lengths must be below 16.
    explicit Huffman(std::span<const uint8_t> lengths) : Symbol(lengths.size())
    {
        for (const uint8_t length : lengths)
            ++Count[length];
        // Where each length's first symbol goes. Length 0 marks an unused symbol and takes no
        // place.
        std::array<uint16_t, 16> next{};
        for (size_t length = 1; length < 15; ++length)
            next[length + 1] = static_cast<uint16_t>(next[length] + Count[length]);
        for (size_t symbol = 0; symbol < lengths.size(); ++symbol)
            if (lengths[symbol] != 0)
                Symbol[next[lengths[symbol]]++] = static_cast<uint16_t>(symbol);
    }
};

// Decodes one deflate stream and appends to the caller's buffer, which must already hold the
// 16-byte header.
class Inflater {
public:
    Inflater(ByteSpan in, Bytes& out) : _in(in), _out(out) {}

    void Run()
    {
        bool last = false;
        while (!last) {
            // A first byte of 0x05 gives 1 for the last block, then 2 for a block with its own
            // codes.
            last = Bits(1) != 0;
            switch (Bits(2)) {
            case 0:
                Stored();
                break;
            case 1:
                Codes(FixedLengths(), FixedDistances());
                break;
            case 2:
                Dynamic();
                break;
            default:
                throw InvalidData("invalid deflate block type 3");
            }
        }
    }

private:
    // Takes bits lowest first. Fewer than 8 are left over between calls and the largest request is
    // 13, so 32 bits are enough.
    uint32_t Bits(int need)
    {
        uint32_t value = _bits;
        while (_count < need) {
            if (_at >= _in.size())
                throw InvalidData("deflate stream ran out of input");
            value |= static_cast<uint32_t>(_in[_at++]) << _count;
            _count += 8;
        }
        _bits = value >> need;
        _count -= need;
        return value & ((1u << need) - 1);
    }

    // Reads a code bit by bit, highest bit first. `first` is the lowest code of the current length
    // and `index` its place in Symbol. With code lengths 1, 2 and 2 for symbols 0, 1 and 2, the
    // bits 1 1 pass length 1, make 3 against a first code of 2, and give Symbol[1 + 1], which is
    // 2.
    int Decode(const Huffman& code)
    {
        int bits = 0, first = 0, index = 0;
        for (int length = 1; length <= 15; ++length) {
            bits |= static_cast<int>(Bits(1));
            const int count = code.Count[length];
            if (bits - count < first)
                return code.Symbol[index + (bits - first)];
            index += count;
            first = (first + count) << 1;
            bits <<= 1;
        }
        throw InvalidData("bad deflate huffman code");
    }

    // Called before each write, so the buffer never passes the limit. The header counts towards
    // it.
    void Grow(size_t more) const
    {
        if (std::ssize(_out) + static_cast<int64_t>(more) > XFileFormats::MaxInflatedSize)
            throw InvalidData("MSZIP .x inflates to more than {} bytes", XFileFormats::MaxInflatedSize);
    }

    /// Drops the bits left of the byte being read: a stored block starts on a byte boundary.
    void AlignToByte()
    {
        _bits = 0;
        _count = 0;
    }

    void Stored()
    {
        AlignToByte();
        if (_in.size() - _at < 4)
            throw InvalidData("deflate stream ran out of input");
        // The length's complement that follows it is not checked.
        const size_t length = _in[_at] | _in[_at + 1] << 8;
        _at += 4;
        if (_in.size() - _at < length)
            throw InvalidData("deflate stored block truncated");
        Grow(length);
        _out.insert(_out.end(), _in.begin() + static_cast<std::ptrdiff_t>(_at),
                    _in.begin() + static_cast<std::ptrdiff_t>(_at + length));
        _at += length;
    }

    // Decodes literals and copies until the end symbol, 256. Symbols from 257 on are lengths, and
    // a distance code follows each.
    void Codes(const Huffman& lengths, const Huffman& distances)
    {
        for (;;) {
            const int symbol = Decode(lengths);
            if (symbol < 256) {
                Grow(1);
                _out.push_back(static_cast<uint8_t>(symbol));
                continue;
            }
            if (symbol == 256)
                return;
            const size_t s = static_cast<size_t>(symbol - 257);
            if (s >= LenBase.size())
                throw InvalidData("bad deflate length symbol");
            const size_t length = LenBase[s] + Bits(LenExtra[s]);
            const size_t d = static_cast<size_t>(Decode(distances));
            if (d >= DistBase.size())
                throw InvalidData("bad deflate distance symbol");
            const size_t distance = DistBase[d] + Bits(DistExtra[d]);
            // Back over everything written after the header, whichever block wrote it.
            if (distance > _out.size() - HeaderSize)
                throw InvalidData("deflate distance beyond history");
            Grow(length);
            // Byte by byte, because the source may overlap what is being written: distance 1 and
            // length 5 repeat the last byte five times.
            for (size_t i = 0; i < length; ++i)
                _out.push_back(_out[_out.size() - distance]);
        }
    }

    // Reads a block that brings its own codes: first a small code, then with it the lengths of the
    // two real ones.
    void Dynamic()
    {
        const size_t literals = Bits(5) + 257;
        const size_t distances = Bits(5) + 1;
        const size_t codeLengths = Bits(4) + 4;
        std::array<uint8_t, 19> order{};
        for (size_t i = 0; i < codeLengths; ++i)
            order[CodeLenOrder[i]] = static_cast<uint8_t>(Bits(3));
        const Huffman lengthCode(order);

        // One array for both codes, because a repeat may run from one into the other. With 257
        // literal lengths, a repeat of 6 at index 255 fills the last two of them and the first
        // four distances.
        std::vector<uint8_t> lengths(literals + distances);
        for (size_t index = 0; index < lengths.size();) {
            const int symbol = Decode(lengthCode);
            if (symbol < 16) {
                lengths[index++] = static_cast<uint8_t>(symbol);
                continue;
            }
            uint8_t repeated = 0;
            size_t times = 0;
            // Symbol 16 repeats the previous length 3 to 6 times, 17 gives 3 to 10 zeros and 18
            // gives 11 to 138.
            if (symbol == 16) {
                if (index == 0)
                    throw InvalidData("deflate repeat with no previous length");
                repeated = lengths[index - 1];
                times = 3 + Bits(2);
            } else if (symbol == 17) {
                times = 3 + Bits(3);
            } else {
                times = 11 + Bits(7);
            }
            if (index + times > lengths.size())
                throw InvalidData("deflate code lengths overflow");
            std::fill_n(lengths.begin() + static_cast<std::ptrdiff_t>(index), times, repeated);
            index += times;
        }
        const std::span<const uint8_t> all(lengths);
        Codes(Huffman(all.first(literals)), Huffman(all.subspan(literals)));
    }

    static const Huffman& FixedLengths()
    {
        // Built on first use and then shared. Symbols 286 and 287 have codes here, but Codes
        // rejects them as lengths.
        static const Huffman code = [] {
            std::array<uint8_t, 288> lengths{};
            std::fill_n(lengths.begin(), 144, 8);
            std::fill_n(lengths.begin() + 144, 112, 9);
            std::fill_n(lengths.begin() + 256, 24, 7);
            std::fill_n(lengths.begin() + 280, 8, 8);
            return Huffman(lengths);
        }();
        return code;
    }
    static const Huffman& FixedDistances()
    {
        static const Huffman code = [] {
            // Only 30 of the 32 five-bit codes are given out; the other two match nothing in
            // Decode.
            std::array<uint8_t, 30> lengths{};
            lengths.fill(5);
            return Huffman(lengths);
        }();
        return code;
    }

    ByteSpan _in;
    Bytes& _out;
    size_t _at = 0;
    // The `_count` bits already taken from the input but not yet used; `_at` is the next byte to
    // take.
    uint32_t _bits = 0;
    int _count = 0;
};

bool IsSpace(uint8_t c)
{
    // The only white space above ASCII in code page 1252 is the no-break space; 0x85 is the ellipsis.
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0xA0;
}

bool IsDigit(uint8_t c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(uint8_t c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    // The letters of code page 1252 above ASCII.
    return c == 0x83 || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F ||
           c == 0xAA || c == 0xB5 || c == 0xBA || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// Rewrites a text mesh file as binary tokens in one pass. Numbers are held back until the run
// ends, because a list token needs its count in front.
class TextConverter {
public:
    explicit TextConverter(ByteSpan text) : _text(text) {}

    Bytes Run()
    {
        _out.Raw("xof 0303bin 0032");
        // The text's own header is skipped, whatever it says. A text shorter than that gives a
        // header alone.
        size_t i = std::min<size_t>(HeaderSize, _text.size());
        const size_t end = _text.size();
        while (i < end) {
            const uint8_t c = _text[i];
            // Separators and comments do not end a run of numbers: "1;2,3;" becomes one list of
            // three.
            if (IsSpace(c) || c == ',' || c == ';') {
                ++i;
            } else if (c == '#' || (c == '/' && i + 1 < end && _text[i + 1] == '/')) {
                while (i < end && _text[i] != '\n')
                    ++i;
            } else if (StartsNumber(i)) {
                i = Number(i);
            } else {
                // The run must go out first, or its numbers would land behind the token that
                // follows them in the text.
                WriteRun();
                i = Other(i);
            }
        }
        WriteRun();
        return _out.Take();
    }

private:
    bool StartsNumber(size_t i) const
    {
        const uint8_t c = _text[i];
        if (IsDigit(c))
            return true;
        if (c != '+' && c != '-' && c != '.')
            return false;
        // A lone sign or dot is not a number; Other then drops it.
        return i + 1 < _text.size() && (IsDigit(_text[i + 1]) || _text[i + 1] == '.');
    }

    // Reads one number into the current run and returns the index after it. A dot or an exponent
    // makes it a float, and a sign inside it counts only right after an "e".
    size_t Number(size_t start)
    {
        size_t i = start + 1;
        bool isFloat = _text[start] == '.';
        bool hasDigit = IsDigit(_text[start]);
        while (i < _text.size()) {
            const uint8_t c = _text[i];
            if (IsDigit(c))
                hasDigit = true;
            else if (c == '.' || c == 'e' || c == 'E')
                isFloat = true;
            else if (!((c == '+' || c == '-') && (_text[i - 1] == 'e' || _text[i - 1] == 'E')))
                break;
            ++i;
        }
        // Something like "-." has no digit and is passed over without a value.
        if (!hasDigit)
            return i;

        std::string_view word = AsText(_text.subspan(start, i - start));
        // A list holds one kind of number, so a change of kind ends it: "3;1.0;2.0;" gives an
        // integer list of one and a float list of two.
        if (isFloat != _floatRun && (!_ints.empty() || !_floats.empty()))
            WriteRun();
        _floatRun = isFloat;
        // std::from_chars does not accept a leading plus sign.
        const std::string_view digits = word.starts_with('+') ? word.substr(1) : word;
        const auto parse = [&](auto& value) {
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // A number that is read only in part, such as "1.2.3", fails too, as does one out of
            // range.
            if (error != std::errc() || end != digits.data() + digits.size())
                throw InvalidData("bad number \"{}\" in a text mesh file", word);
        };
        if (isFloat) {
            float value = 0;
            parse(value);
            _floats.push_back(value);
        } else {
            int64_t value = 0;
            parse(value);
            // Parsed in 64 bits so that both signed and unsigned values fit: -1 is kept as
            // 0xFFFFFFFF.
            _ints.push_back(static_cast<uint32_t>(value));
        }
        return i;
    }

    // Writes the token for anything that is not a number and returns the index after it. A string
    // or id that is never closed runs to the end of the text.
    size_t Other(size_t i)
    {
        const uint8_t c = _text[i];
        const size_t end = _text.size();
        if (c == '"') {
            size_t close = i + 1;
            while (close < end && _text[close] != '"')
                ++close;
            const ByteSpan value = _text.subspan(i + 1, close - i - 1);
            _out.U16(XFileFormats::TokString).I32(static_cast<int32_t>(value.size())).Raw(value);
            // The terminator after a string is four bytes wide, unlike the two-byte tokens.
            _out.U32(XFileFormats::TokSemicolon);
            return close + 1;
        }
        if (c == '<') {
            size_t close = i + 1;
            while (close < end && _text[close] != '>')
                ++close;
            // The id's digits are not read: sixteen zero bytes take their place.
            _out.U16(XFileFormats::TokGuid).Zeros(16);
            return close + 1;
        }
        if (c == '{' || c == '}') {
            _out.U16(c == '{' ? XFileFormats::TokOBrace : XFileFormats::TokCBrace);
            return i + 1;
        }
        if (IsLetter(c) || c == '_') {
            size_t last = i + 1;
            while (last < end && (IsLetter(_text[last]) || IsDigit(_text[last]) || _text[last] == '_' ||
                                  _text[last] == '-' || _text[last] == '.'))
                ++last;
            const ByteSpan word = _text.subspan(i, last - i);
            // Only this exact spelling gets a token of its own; any other word goes out as a name
            // with its length.
            if (AsText(word) == "template")
                _out.U16(XFileFormats::TokTemplate);
            else
                _out.U16(XFileFormats::TokName).I32(static_cast<int32_t>(word.size())).Raw(word);
            return last;
        }
        // Any other character is dropped, though it has already ended the run of numbers.
        return i + 1;
    }

    // Writes the held numbers as one list and empties both vectors. With nothing held it writes
    // nothing, so it may be called at any time.
    void WriteRun()
    {
        if (_floatRun && !_floats.empty()) {
            _out.U16(XFileFormats::TokFloatList).I32(static_cast<int32_t>(_floats.size()));
            _out.Raw(ByteSpan(reinterpret_cast<const uint8_t*>(_floats.data()), _floats.size() * 4));
        } else if (!_floatRun && !_ints.empty()) {
            _out.U16(XFileFormats::TokIntList).I32(static_cast<int32_t>(_ints.size()));
            _out.Raw(ByteSpan(reinterpret_cast<const uint8_t*>(_ints.data()), _ints.size() * 4));
        }
        _ints.clear();
        _floats.clear();
    }

    ByteSpan _text;
    ByteWriter _out;
    std::vector<uint32_t> _ints;
    std::vector<float> _floats;
    // Which of the two vectors the run is using; the other one is empty.
    bool _floatRun = false;
};

} // namespace

Bytes XFileFormats::DecompressMsZip(ByteSpan file, bool text)
{
    if (file.size() < 20)
        throw InvalidData("MSZIP .x truncated");
    int32_t sizeHint = 0;
    std::memcpy(&sizeHint, file.data() + HeaderSize, 4);

    Bytes out;
    // The stored size only guides the reservation, held between 1024 bytes and 16 MiB, so a wrong
    // or negative one does no harm to the result.
    out.reserve(static_cast<size_t>(std::clamp<int64_t>(sizeHint, 1024, 16 << 20)) + HeaderSize);
    const std::string_view header = text ? "xof 0303txt 0032" : "xof 0303bin 0032";
    out.assign(header.begin(), header.end());

    size_t b = 20;
    while (file.size() - b >= 4) {
        // The size counts the two signature bytes: with 102, the stream is 100 bytes and the next
        // block starts 106 further on.
        const size_t n = file[b + 2] | file[b + 3] << 8;
        // At least 2 is needed to read the signature and to subtract it below. A smaller size or a
        // block cut short ends the loop, and what was inflated so far is returned.
        if (n <= 1 || b + 4 + n > file.size())
            break;
        if (file[b + 4] != 'C' || file[b + 5] != 'K')
            throw InvalidData("MSZIP block missing CK signature at {}", b + 4);
        // A stream that ends before its block leaves the rest of the block unread.
        Inflater(file.subspan(b + 6, n - 2), out).Run();
        b += 4 + n;
    }
    out.shrink_to_fit();
    return out;
}

Bytes XFileFormats::TextToBinary(ByteSpan file)
{
    return TextConverter(file).Run();
}

} // namespace qel
