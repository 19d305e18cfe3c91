#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "bench/Budget.h"
#include "session/MessageTable.h"

namespace qel {
namespace {

/// A 16-byte message read under whichever type it is registered for, as a topic reads its struct.
struct CountedMsg {
    static constexpr int32_t Type = 3000;
    static constexpr size_t MinSize = 16;
    uint64_t Value = 0;
    void Read(ByteReader& r) { Value = r.U64At(8); }
};

// A table of `owners` types, fed a stream that touches all of them: the cost of one message must not grow with
// the number of topics, as it would along a chain of decoders.
double NanosecondsAMessage(benchmark::State& state, int owners)
{
    MessageTable table;
    uint64_t sum = 0;
    std::vector<Message> stream;
    for (int type = 0; type < owners; ++type) {
        table.On<CountedMsg>(3000 + type, [&sum](const CountedMsg& msg) { sum += msg.Value; });
        ByteWriter w;
        w.U32(16).I32(3000 + type).U64(static_cast<uint64_t>(type));
        stream.push_back(w.Take());
    }
    const int rounds = 1 << 16;
    const double ms = bench::MeanMilliseconds(state, [&] {
        for (int i = 0; i < rounds; ++i)
            table.Dispatch(stream[static_cast<size_t>(i % owners)]);
    });
    benchmark::DoNotOptimize(sum);
    return ms * 1e6 / rounds;
}

void DispatchSmallTable(benchmark::State& state)
{
    bench::AtMost(state, "dispatch: ns a message, 8 owners", NanosecondsAMessage(state, 8), 50);
}
BENCHMARK(DispatchSmallTable)->Unit(benchmark::kMillisecond);

void DispatchFullTable(benchmark::State& state)
{
    // About as many types as the whole game's topics own.
    bench::AtMost(state, "dispatch: ns a message, 1024 owners", NanosecondsAMessage(state, 1024), 50);
}
BENCHMARK(DispatchFullTable)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qel
