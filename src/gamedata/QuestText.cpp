/*
 * Finds a quest's file through the quest list, deciphers it and turns it into texts, steps and
 * rewards. For tries ParseQuestFile first, which walks the known layout field by field and gives
 * up at the first value out of range; ParseQuestText then searches the same body for anything that
 * looks like text. Both lean on Readable to tell real text from bytes that merely decode. Results
 * and misses live in one cache inside For, which is emptied when the data generation changes.
 */
#include "gamedata/QuestText.h"

#include "base/ByteReader.h"
#include "base/GameEncoding.h"
#include "base/Log.h"
#include "base/Utf8.h"
#include "data/AssetPaths.h"
#include "data/DataFile.h"
#include "data/container/CryptTablesGen.h"
#include "gamedata/GameData.h"
#include "gamedata/LazyTable.h"
#include "gamedata/RuleFile.h"
#include "platform/Files.h"

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>

namespace qel {
namespace {

constexpr std::array<uint32_t, 21> StepVersions = {1,  2,  3,  4,  5,  6,   7,   8,   9,   16, 17,
                                                   18, 19, 23, 24, 25, 512, 513, 514, 515, 516};
constexpr int64_t MinimumFile = 141;

/// The quest body's cursor; every read past the end throws.
class QRead {
public:
    explicit QRead(ByteSpan body) : _in(body) {}

    uint32_t U32() { return _in.U32(); }
    int32_t I32() { return _in.I32(); }
    uint16_t U16() { return _in.U16(); }
    void Skip(int64_t n) { _in.Skip(n); }
    /// An i32 count n of 1 to 8,000 whose n-th byte is NUL; the text is the bytes before it.
    std::string Str()
    {
        const int32_t n = _in.I32();
        if (n < 1 || n > 8000)
            throw InvalidData("str");
        const ByteSpan bytes = _in.Take(n);
        if (bytes.back() != 0)
            throw InvalidData("str");
        return GameEncoding::DecodeToNul(bytes);
    }

private:
    ByteReader _in;
};

// Takes the text as a value already read: the word that decides `keep` follows the text in the
// file, and the evaluation order of call arguments is unspecified, so reading both inside one call
// could swap them.
void Objective(QuestStep& step, std::string text, bool keep)
{
    if (keep && QuestText::Readable(text))
        step.Objectives.push_back(std::move(text));
}

std::optional<QuestStep> ReadStep(QRead& in)
{
    const uint32_t version = in.U32();
    if (version < 8 || version > 17)
        return std::nullopt;
    // Members in a braced initializer are evaluated left to right, so the title is read before the
    // comment, as the file has them.
    QuestStep step{.Title = in.Str(), .Comment = in.Str()};
    std::string a = in.Str();
    Objective(step, std::move(a), in.U32() != 0xFFFFFFFF);
    // Held back until the entry list after it has been walked, since it counts as an objective
    // only when that list is not empty.
    std::string b = in.Str();
    in.Skip(4);
    const int32_t entries = in.I32();
    if (entries < 0 || entries > 32)
        return std::nullopt;
    for (int32_t i = 0; i < entries; ++i) {
        // An entry is 14 fixed bytes, a count and that many 4-byte values: with a count of 3 it
        // takes 14 + 4 + 12 = 30 bytes.
        in.Skip(4 + 4 + 2 + 4);
        const int32_t inner = in.I32();
        if (inner < 0 || inner > 64)
            return std::nullopt;
        in.Skip(4 * int64_t{inner});
    }
    Objective(step, std::move(b), entries > 0);
    std::string c = in.Str();
    const bool keepC = in.U32() != 0xFFFFFFFF;
    Objective(step, std::move(c), keepC);
    // A count outside the range leaves MobNeed at 0, which means no monsters to kill; the step
    // itself is still kept.
    if (const uint32_t kills = in.U32(); kills >= 1 && kills <= 99'999)
        step.MobNeed = static_cast<int32_t>(kills);
    std::string d = in.Str();
    Objective(step, std::move(d), in.U32() != 0xFFFFFFFF);
    std::string e = in.Str();
    Objective(step, std::move(e), in.U32() != 0xFFFFFFFF);
    in.Skip(6);
    std::string f = in.Str();
    Objective(step, std::move(f), in.U32() != 0xFFFFFFFF);
    in.Skip(10);
    // Made here rather than read, so it does not go through Readable. It comes after the step's
    // text objectives.
    if (const uint16_t level = in.U16(); level >= 1 && level <= 999)
        step.Objectives.push_back("Reach level " + std::to_string(level));
    const int32_t list = in.I32();
    if (list < 0 || list > 64)
        return std::nullopt;
    in.Skip(4 * int64_t{list});
    const int32_t blocks = in.I32();
    if (blocks < 0 || blocks > 16)
        return std::nullopt;
    in.Skip(72 * int64_t{blocks});
    // Only version 17 steps carry these 12 bytes; without the skip the next step would be read
    // from the wrong place.
    if (version == 17)
        in.Skip(12);
    return step;
}

/// A plausible length-prefixed text at `o`: 1 to 16,384 bytes ending in its only NUL, without control bytes.
bool TryText(const ByteReader& in, int64_t o, std::string& text, int64_t& next)
{
    text.clear();
    // On failure `next` stays at `o` and the text is empty. On success it lies behind the NUL: a
    // count of 5 at offset 100 gives 109.
    next = o;
    if (!in.Holds(o, 4))
        return false;
    const int32_t n = in.I32At(o);
    if (n < 1 || n > 16'384 || !in.Holds(o + 4, n))
        return false;
    const ByteSpan bytes = in.BytesAt(o + 4, n);
    if (bytes.back() != 0)
        return false;
    for (const uint8_t b : bytes.first(bytes.size() - 1))
        if (b == 0 || (b < 32 && b != '\t' && b != '\n' && b != '\r'))
            return false;
    text = GameEncoding::Decode(bytes.first(bytes.size() - 1));
    next = o + 4 + n;
    return true;
}

// What For remembers. In Misses only the presence of a key counts, not its value. The cache owns
// the texts, so a pointer handed out by For dies when Texts is cleared.
struct QuestCache {
    std::unordered_map<uint32_t, std::unique_ptr<QuestText>> Texts;
    std::unordered_map<uint32_t, bool> Misses;
    /// Misses past the ones remembered: counted, not named.
    uint64_t Unnamed = 0;
    uint64_t Generation = 0;
};

// Divides out the tens: 100 goes to 10, then 1, and passes; 20 stops at 2 and fails. 0 skips the
// loop and fails too.
bool IsPowerOfTen(uint64_t count)
{
    while (count % 10 == 0 && count > 1)
        count /= 10;
    return count == 1;
}

} // namespace

bool QuestText::Readable(std::string_view text)
{
    const std::u32string characters = Utf8::Decode(text);
    if (characters.size() < 2)
        return false;
    const auto ascii = std::ranges::count_if(characters, [](char32_t c) { return c < 128; });
    // Compared in whole numbers to avoid rounding: 9 plain characters of 10 give 90 >= 90 and
    // pass, 8 of 9 give 80 >= 81 and fail.
    return ascii * 10 >= static_cast<int64_t>(characters.size()) * 9;
}

std::optional<QuestText> QuestText::ParseQuestFile(ByteSpan body)
{
    if (body.size() <= 15)
        return std::nullopt;
    try {
        QRead in(body);
        const uint32_t version = in.U32();
        if (version < 8 || version > 18 || version == 15)
            return std::nullopt;
        in.Skip(8);
        QuestText quest{.Title = in.Str(), .Comment = in.Str()};
        // An unreadable title is taken as a sign that the layout is another one, so the body is
        // left to ParseQuestText.
        if (!Readable(quest.Title))
            return std::nullopt;
        in.Skip(4);
        const int32_t skip = in.I32();
        if (skip < 0 || skip > 256)
            return std::nullopt;
        in.Skip(skip + 17);
        const int32_t steps = in.I32();
        if (steps < 0 || steps > 32)
            return std::nullopt;
        for (int32_t i = 0; i < steps; ++i) {
            auto step = ReadStep(in);
            if (!step)
                return std::nullopt;
            quest.Steps.push_back(std::move(*step));
        }
        quest.GiftExp = in.U32();
        in.Skip(24);
        const int32_t gifts = in.I32();
        // What is left decides whether the gift list is whole; a short one is dropped, not the quest.
        try {
            if (gifts < 0 || gifts > 16)
                return quest;
            // Collected apart from the quest, so that a read past the end in the middle of the
            // list leaves GiftItems empty instead of half filled. Each gift takes 72 bytes: the id
            // and 68 skipped.
            std::vector<uint32_t> items;
            for (int32_t i = 0; i < gifts; ++i) {
                const uint32_t id = in.U32();
                in.Skip(68);
                if (id != 0 && id != 0xFFFFFFFF)
                    items.push_back(id);
            }
            quest.GiftItems = std::move(items);
        } catch (const InvalidData&) {
        }
        return quest;
    } catch (const InvalidData&) {
        return std::nullopt;
    }
}

QuestText QuestText::ParseQuestText(ByteSpan body)
{
    const ByteReader in(body);
    QuestText quest;
    std::string text;
    int64_t next = 0;
    int64_t at = -1;
    // The first plausible text at a multiple of 4 marks the start, readable or not. An unreadable
    // one leaves the title empty, but the scan for the comment and steps still goes on behind it.
    for (int64_t o = 4; o + 8 <= in.Size(); o += 4)
        if (TryText(in, o, text, next)) {
            at = o;
            break;
        }
    if (at < 0)
        return quest;
    quest.Title = Readable(text) ? text : std::string();
    int64_t p = next;
    if (int64_t after = 0; TryText(in, next, text, after)) {
        quest.Comment = text;
        p = after;
    }
    while (in.Size() - p >= 24) {
        std::string title, comment, objective;
        int64_t afterTitle = 0, afterComment = 0, afterObjective = 0;
        // A step is a known version word followed directly by two readable texts. Texts have any
        // length, so steps need not be aligned, and a mismatch moves on by a single byte. A match
        // moves past all the texts it used, so they are not scanned again.
        if (std::ranges::find(StepVersions, in.U32At(p)) != StepVersions.end() &&
            TryText(in, p + 4, title, afterTitle) && Readable(title) &&
            TryText(in, afterTitle, comment, afterComment) && Readable(comment)) {
            QuestStep step{.Title = title, .Comment = comment};
            p = afterComment;
            if (TryText(in, p, objective, afterObjective) && Readable(objective)) {
                step.Objectives.push_back(objective);
                p = afterObjective;
            }
            quest.Steps.push_back(std::move(step));
        } else {
            ++p;
        }
    }
    return quest;
}

const QuestText* QuestText::For(uint32_t questId)
{
    static QuestCache cache;
    // Misses are dropped along with texts, so a quest that had no file is looked up again in the
    // new data.
    if (cache.Generation != DataGeneration::Current()) {
        cache.Texts.clear();
        cache.Misses.clear();
        cache.Unnamed = 0;
        cache.Generation = DataGeneration::Current();
    }
    if (const auto found = cache.Texts.find(questId); found != cache.Texts.end())
        return found->second.get();
    if (cache.Misses.contains(questId))
        return nullptr;

    const std::string file = GameData::QuestFile(questId);
    const Path glogic = GameData::GlogicDir();
    std::optional<std::string> failure;
    try {
        const Path path =
            file.empty() || glogic.empty() ? Path() : AssetPaths::FindFile(file, {glogic / "Quest", glogic / "quest"});
        if (!path.empty() && Files::SizeOf(path).value_or(0) >= MinimumFile) {
            const Bytes body = RuleFile::Apply(DataFile::Read(path), CryptTables::Invert(CryptTablesGen::Table("OLD")));
            auto quest = ParseQuestFile(body);
            // The scan always gives a quest, so once the file is read and deciphered the result is
            // cached and returned, even when it holds no text at all.
            auto text = std::make_unique<QuestText>(quest ? std::move(*quest) : ParseQuestText(body));
            return cache.Texts.emplace(questId, std::move(text)).first->second.get();
        }
    } catch (const std::exception& error) {
        // Kept for the log only: a file that throws goes on to be counted as a miss, just like one
        // that was not found.
        failure = error.what();
    }
    // A server may name any quest id: past MaxMisses the misses are neither remembered nor named, only counted.
    if (cache.Misses.size() >= MaxMisses) {
        // Counted before the test, so the first ask past the limit is logged, then the 10th and
        // the 100th.
        if (IsPowerOfTen(++cache.Unnamed))
            Log::Warning("[QUEST] {} more asks for quests without text, past the {} named", cache.Unnamed, MaxMisses);
        return nullptr;
    }
    if (failure)
        Log::Warning("[QUEST] {}: {}", questId, *failure);
    cache.Misses[questId] = true;
    Log::Warning("[QUEST] no text for quest {} ({}) under {}", questId, file.empty() ? "no file in quest.lst" : file,
                 (glogic / "quest").string());
    return nullptr;
}

} // namespace qel
