#include "base/ByteWriter.h"
#include "bench/Budget.h"
#include "session/MessageTable.h"

namespace qel {
namespace {

struct Counter {
    void OnMessage(ByteSpan message) { Sum += message[8]; }
    uint64_t Sum = 0;
};

// A table of `owners` types, fed a stream that touches all of them: the cost of one message must not grow with
// the number of topics, as it would along a chain of decoders.
double NanosecondsAMessage(benchmark::State& state, int owners)
{
    MessageTable table;
    Counter counter;
    std::vector<Message> stream;
    for (int type = 0; type < owners; ++type) {
        table.On(3000 + type, &counter, &Counter::OnMessage);
        ByteWriter w;
        w.U32(16).I32(3000 + type).U64(static_cast<uint64_t>(type));
        stream.push_back(w.Take());
    }
    const int rounds = 1 << 16;
    const double ms = bench::MeanMilliseconds(state, [&] {
        for (int i = 0; i < rounds; ++i)
            table.Dispatch(stream[static_cast<size_t>(i % owners)]);
    });
    benchmark::DoNotOptimize(counter.Sum);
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
