/*
 * Lays a quest out as one flat run of bytes: a header with title, comment and step count, then the
 * steps in order, then a fixed tail, with all texts passing through Str.
 */
#include "testbed/pack/tables/QuestWriter.h"

#include "base/ByteWriter.h"
#include "base/GameEncoding.h"

namespace qel::testbed {
namespace {

// The length counts the closing NUL, so an empty text still takes five bytes: the length 1 and the
// NUL.
ByteWriter& Str(ByteWriter& out, std::string_view text)
{
    const Bytes bytes = GameEncoding::Encode(text);
    return out.I32(static_cast<int32_t>(bytes.size() + 1)).Raw(bytes).U8(0);
}

} // namespace

Bytes QuestFileBody(std::string_view title, std::string_view comment, const std::vector<PracticeQuestStep>& steps)
{
    // The file's layout version, then two unused words.
    ByteWriter out;
    out.U32(12).Zeros(8);
    Str(out, title);
    Str(out, comment);
    out.U32(0).I32(3).Zeros(3).Zeros(17).I32(static_cast<int32_t>(steps.size()));
    // With no steps the count of 0 is followed directly by the tail.
    for (const PracticeQuestStep& step : steps) {
        out.U32(9);
        Str(out, step.Title);
        Str(out, step.Comment);
        // The talk note carries the step's text; the others stay empty.
        Str(out, step.Objective).U32(4);
        Str(out, "").U32(0).I32(1).U32(0).U32(0).U16(0).F32(0).I32(2).Zeros(8);
        Str(out, "").U32(9).U32(step.MobNeed);
        Str(out, "").U32(0xFFFFFFFF);
        Str(out, "").U32(1);
        out.Zeros(6);
        Str(out, "").U32(2);
        out.Zeros(10).U16(0).I32(1).Zeros(4).I32(0);
    }
    out.U32(0).Zeros(24).I32(0);
    return out.Take();
}

} // namespace qel::testbed
