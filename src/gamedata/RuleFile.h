#pragma once

#include "base/Bytes.h"
#include "base/Text.h"
#include "data/DataFile.h"
#include "data/container/CryptTablesGen.h"
#include "data/container/VariantTrial.h"
#include "platform/Files.h"

#include <algorithm>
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

/// Puts every byte of `body` through `decrypt`, in place.
void ApplyInPlace(std::span<uint8_t> body, const CryptTables::Inverse& decrypt);

namespace Detail {

/// As DecodeBytes; where `own` holds the file's bytes, the one attempt that no later attempt can follow is
/// deciphered in them rather than in a copy, which spares a second buffer of the file's size.
template <class Parse>
auto Decode(ByteSpan file, Bytes* own, std::string_view name, LegacyChoice legacy, std::string_view kind2021,
            uint32_t threshold, Parse& parse, HeadTest head) ->
    typename std::invoke_result_t<Parse&, ByteSpan>::value_type
{
    using Result = std::invoke_result_t<Parse&, ByteSpan>;
    const auto attempt = [&](const std::optional<CryptTables::Inverse>& decrypt, bool last) -> Result {
        if (!last || !own)
            return parse(ByteSpan(Apply(file, decrypt)));
        const std::span<uint8_t> body = std::span(*own).subspan(BodyOffset);
        if (decrypt)
            ApplyInPlace(body, *decrypt);
        return parse(ByteSpan(body));
    };
    const uint32_t version = VersionOf(file, name);
    if (version >= threshold) {
        const auto decryptOf = [&](CryptTables::Variant variant) {
            std::optional<CryptTables::Inverse> decrypt;
            if (const auto table = CryptTablesGen::Get2021(kind2021, variant))
                decrypt = CryptTables::Invert(*table);
            return decrypt;
        };
        // Which variants get past the head test, found before any is deciphered in place. One whose table
        // cannot be made counts as passing: its attempt fails as it would have.
        const auto& order = CryptTables::Variants;
        std::array<bool, CryptTables::Variants.size()> passes{};
        size_t lastPassing = order.size();
        for (size_t i = 0; i < order.size(); ++i) {
            try {
                passes[i] = !head.Passes || head.Passes(ApplyHead(file, decryptOf(order[i]), head.Size));
            } catch (const std::exception&) {
                passes[i] = true;
            }
            if (passes[i])
                lastPassing = i;
        }
        auto outcome = TryVariants([&](CryptTables::Variant variant) -> Result {
            const auto i = static_cast<size_t>(std::ranges::find(order, variant) - order.begin());
            if (i < order.size() && !passes[i])
                return {};
            return attempt(decryptOf(variant), i == lastPassing);
        });
        if (!outcome.Found)
            throw InvalidData("{} 0x{:X}: no build variant decoded ({})", name, version, outcome.LastError);
        return std::move(*outcome.Found);
    }
    std::optional<CryptTables::Inverse> decrypt;
    if (const auto table = legacy(version))
        decrypt = CryptTables::Invert(CryptTablesGen::Table(*table));
    auto result = attempt(decrypt, true);
    if (!result)
        throw InvalidData("{} 0x{:X} did not parse", name, version);
    return std::move(*result);
}

} // namespace Detail

/// Deciphers and parses a whole file that is already in memory. `parse` takes the body and returns an optional
/// result: none means the body is not plausible, so the next build variant is tried. Throws InvalidData
/// "<name> 0x<v>: no build variant decoded (<last error>)" or "<name> 0x<v> did not parse".
template <class Parse>
auto DecodeBytes(ByteSpan file, std::string_view name, LegacyChoice legacy, std::string_view kind2021,
                 uint32_t threshold, Parse&& parse, HeadTest head = {})
{
    return Detail::Decode(file, nullptr, name, legacy, kind2021, threshold, parse, head);
}

/// Reads the file at `path` and decodes it as DecodeBytes does, naming the file without its folders.
template <class Parse>
auto Decode(const Path& path, LegacyChoice legacy, std::string_view kind2021, uint32_t threshold, Parse&& parse,
            HeadTest head = {})
{
    Bytes file = DataFile::Read(path);
    if (static_cast<int64_t>(file.size()) < BodyOffset)
        throw InvalidData("{} too short", path.string());
    return Detail::Decode(ByteSpan(file), &file, path.filename().string(), legacy, kind2021, threshold, parse, head);
}

} // namespace RuleFile
} // namespace qel
