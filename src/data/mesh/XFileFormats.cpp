#include "data/mesh/XFileFormats.h"

#include "base/ByteWriter.h"
#include "base/ScopeExit.h"

#include <charconv>
#include <cstring>
#include <zlib.h>

namespace qel {
namespace {

constexpr int64_t HeaderSize = 16;
constexpr size_t Window = 32 * 1024;

/// zlib's words for what went wrong, in the reader's own.
std::string DeflateProblem(const char* message)
{
    const std::string_view text = message ? message : "";
    if (text == "invalid block type")
        return "invalid deflate block type 3";
    if (text == "invalid distance too far back")
        return "deflate distance beyond history";
    if (text == "invalid literal/length code")
        return "bad deflate length symbol";
    if (text == "invalid distance code")
        return "bad deflate distance symbol";
    if (text == "invalid code lengths set" || text == "invalid literal/lengths set" ||
        text == "invalid distances set" || text == "too many length or distance symbols")
        return "bad deflate huffman code";
    if (text == "invalid bit length repeat")
        return "deflate code lengths overflow";
    return text.empty() ? "bad deflate stream" : "bad deflate stream: " + std::string(text);
}

/// Inflates one block's stream onto `out`, with what the blocks before it wrote as the history.
void InflateBlock(z_stream& stream, ByteSpan block, Bytes& out)
{
    inflateReset(&stream);
    const size_t history = std::min(out.size() - HeaderSize, Window);
    if (history > 0)
        inflateSetDictionary(&stream, out.data() + out.size() - history, static_cast<uInt>(history));

    stream.next_in = const_cast<Bytef*>(block.data());
    stream.avail_in = static_cast<uInt>(block.size());
    for (;;) {
        const size_t used = out.size();
        const size_t room = std::max<size_t>(64 * 1024, block.size() * 4);
        out.resize(used + room);
        stream.next_out = out.data() + used;
        stream.avail_out = static_cast<uInt>(room);
        const int result = inflate(&stream, Z_NO_FLUSH);
        out.resize(used + (room - stream.avail_out));
        if (std::ssize(out) > XFileFormats::MaxInflatedSize)
            throw InvalidData("MSZIP .x inflates to more than {} bytes", XFileFormats::MaxInflatedSize);
        if (result == Z_STREAM_END)
            return;
        if (result == Z_DATA_ERROR || result == Z_NEED_DICT)
            throw InvalidData("{}", DeflateProblem(stream.msg));
        if (result != Z_OK && result != Z_BUF_ERROR)
            throw InvalidData("deflate failed ({})", result);
        if (stream.avail_in == 0 && stream.avail_out != 0)
            throw InvalidData("deflate stream ran out of input");
    }
}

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

class TextConverter {
public:
    explicit TextConverter(ByteSpan text) : _text(text) {}

    Bytes Run()
    {
        _out.Raw("xof 0303bin 0032");
        size_t i = std::min<size_t>(HeaderSize, _text.size());
        const size_t end = _text.size();
        while (i < end) {
            const uint8_t c = _text[i];
            if (IsSpace(c) || c == ',' || c == ';') {
                ++i;
            } else if (c == '#' || (c == '/' && i + 1 < end && _text[i + 1] == '/')) {
                while (i < end && _text[i] != '\n')
                    ++i;
            } else if (StartsNumber(i)) {
                i = Number(i);
            } else {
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
        return i + 1 < _text.size() && (IsDigit(_text[i + 1]) || _text[i + 1] == '.');
    }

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
        if (!hasDigit)
            return i;

        std::string_view word = AsText(_text.subspan(start, i - start));
        if (isFloat != _floatRun && (!_ints.empty() || !_floats.empty()))
            WriteRun();
        _floatRun = isFloat;
        const std::string_view digits = word.starts_with('+') ? word.substr(1) : word;
        const auto parse = [&](auto& value) {
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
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
            _ints.push_back(static_cast<uint32_t>(value));
        }
        return i;
    }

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
            _out.U32(XFileFormats::TokSemicolon);
            return close + 1;
        }
        if (c == '<') {
            size_t close = i + 1;
            while (close < end && _text[close] != '>')
                ++close;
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
            if (AsText(word) == "template")
                _out.U16(XFileFormats::TokTemplate);
            else
                _out.U16(XFileFormats::TokName).I32(static_cast<int32_t>(word.size())).Raw(word);
            return last;
        }
        return i + 1;
    }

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
    out.reserve(static_cast<size_t>(std::clamp<int64_t>(sizeHint, 1024, 16 << 20)) + HeaderSize);
    const std::string_view header = text ? "xof 0303txt 0032" : "xof 0303bin 0032";
    out.assign(header.begin(), header.end());

    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        throw std::bad_alloc();
    const ScopeExit end([&] { inflateEnd(&stream); });

    size_t b = 20;
    while (file.size() - b >= 4) {
        const size_t n = file[b + 2] | file[b + 3] << 8;
        if (n <= 1 || b + 4 + n > file.size())
            break;
        if (file[b + 4] != 'C' || file[b + 5] != 'K')
            throw InvalidData("MSZIP block missing CK signature at {}", b + 4);
        InflateBlock(stream, file.subspan(b + 6, n - 2), out);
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
