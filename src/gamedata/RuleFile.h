#pragma once

#include "base/Bytes.h"
#include "base/Text.h"
#include "data/DataFile.h"
#include "data/container/CryptTablesGen.h"
#include "data/container/VariantTrial.h"
#include "platform/Files.h"

#include <optional>
#include <string_view>

namespace qel {

/// The binary rule files of the PC data: the container's 128-byte head and u32 version, then a body whose every
/// byte is substituted through a table chosen by the file's kind and version; from the kind's 2021 version on,
/// the table also depends on the build variant, which is found by trying each.
namespace RuleFile {

constexpr int64_t HeadSize = 128;
constexpr int64_t BodyOffset = 132;

/// The name of the legacy table of a version ("OLD", "ITEM_VER_1", ...), or none for a plain body.
using LegacyChoice = std::optional<std::string_view> (*)(uint32_t version);

/// A fresh copy of the body, each byte put through `decrypt` when one is given.
Bytes Apply(ByteSpan file, const std::optional<CryptTables::Inverse>& decrypt);
/// The same for at most the body's first `size` bytes.
Bytes ApplyHead(ByteSpan file, const std::optional<CryptTables::Inverse>& decrypt, int64_t size);

/// A test of a deciphered body's first `Size` bytes (all of a shorter body) that every body the parse accepts
/// passes: a build variant that fails it is passed over without deciphering the rest of the file.
struct HeadTest {
    int64_t Size = 0;
    bool (*Passes)(ByteSpan head) = nullptr;
};

/// The version word; throws InvalidData "<name> too short" for a file without a whole head.
uint32_t VersionOf(ByteSpan file, std::string_view name);

/// Deciphers and parses a whole file that is already in memory. `parse` takes the body and returns an optional
/// result: none means the body is not plausible, so the next build variant is tried. Throws InvalidData
/// "<name> 0x<v>: no build variant decoded (<last error>)" or "<name> 0x<v> did not parse".
template <class Parse>
auto DecodeBytes(ByteSpan file, std::string_view name, LegacyChoice legacy, std::string_view kind2021,
                 uint32_t threshold, Parse&& parse, HeadTest head = {}) ->
    typename std::invoke_result_t<Parse&, ByteSpan>::value_type
{
    const uint32_t version = VersionOf(file, name);
    if (version >= threshold) {
        auto outcome = TryVariants([&](CryptTables::Variant variant) -> std::invoke_result_t<Parse&, ByteSpan> {
            std::optional<CryptTables::Inverse> decrypt;
            if (const auto table = CryptTablesGen::Get2021(kind2021, variant))
                decrypt = CryptTables::Invert(*table);
            if (head.Passes && !head.Passes(ApplyHead(file, decrypt, head.Size)))
                return {};
            const Bytes body = Apply(file, decrypt);
            return parse(ByteSpan(body));
        });
        if (!outcome.Found)
            throw InvalidData("{} 0x{:X}: no build variant decoded ({})", name, version, outcome.LastError);
        return std::move(*outcome.Found);
    }
    std::optional<CryptTables::Inverse> decrypt;
    if (const auto table = legacy(version))
        decrypt = CryptTables::Invert(CryptTablesGen::Table(*table));
    const Bytes body = Apply(file, decrypt);
    auto result = parse(ByteSpan(body));
    if (!result)
        throw InvalidData("{} 0x{:X} did not parse", name, version);
    return std::move(*result);
}

/// Reads the file at `path` and decodes it as DecodeBytes does, naming the file without its folders.
template <class Parse>
auto Decode(const Path& path, LegacyChoice legacy, std::string_view kind2021, uint32_t threshold, Parse&& parse,
            HeadTest head = {})
{
    const Bytes file = DataFile::Read(path);
    if (static_cast<int64_t>(file.size()) < BodyOffset)
        throw InvalidData("{} too short", path.string());
    return DecodeBytes(file, path.filename().string(), legacy, kind2021, threshold, std::forward<Parse>(parse), head);
}

} // namespace RuleFile
} // namespace qel
