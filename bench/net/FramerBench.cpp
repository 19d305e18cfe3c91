#include "bench/Budget.h"
#include "net/RecvFramer.h"

#include <cstring>

namespace qel {
namespace {

Bytes Stream(size_t messages)
{
    Bytes stream(messages * 32);
    for (size_t i = 0; i < messages; ++i) {
        const uint32_t size = 32;
        const int32_t type = 3152;
        std::memcpy(stream.data() + i * 32, &size, 4);
        std::memcpy(stream.data() + i * 32 + 4, &type, 4);
        stream[i * 32 + 8] = static_cast<uint8_t>(i);
    }
    return stream;
}

// Messages of 32 bytes, arriving in reads of 4096 bytes and taken out after each read, as the pumps do.
void FramerSteadyStream(benchmark::State& state)
{
    const Bytes stream = Stream(1 << 16);
    RecvFramer framer;
    Bytes message;
    size_t popped = 0;
    const double ms = bench::MeanMilliseconds(state, [&] {
        for (size_t at = 0; at < stream.size(); at += 4096) {
            framer.Add(ByteSpan(stream).subspan(at, 4096));
            while (framer.TryPop(message))
                ++popped;
        }
    });
    benchmark::DoNotOptimize(popped);
    bench::AtLeast(state, "framer: million 32-byte messages a second", (1 << 16) / ms / 1000, 5);
}
BENCHMARK(FramerSteadyStream)->Unit(benchmark::kMillisecond);

// A backlog that arrived at once, handed out message by message: the cost of one must not grow with the rest.
void FramerBacklog(benchmark::State& state)
{
    const size_t bytes = static_cast<size_t>(state.range(0));
    const Bytes stream = Stream(bytes / 32);
    RecvFramer framer;
    Bytes message;
    double ms = 0;
    for (auto round : state) {
        state.PauseTiming();
        framer.Reset();
        framer.Add(stream);
        state.ResumeTiming();
        ms += bench::Milliseconds([&] {
            while (framer.TryPop(message)) {
            }
        });
    }
    const double perMessage = ms * 1e6 / static_cast<double>(state.iterations()) / static_cast<double>(bytes / 32);
    // 200 ns a message is the 5 million a second of the steady stream.
    bench::AtMost(state, fmt::format("framer: ns a message, backlog of {} KiB", bytes >> 10), perMessage, 200);
}
BENCHMARK(FramerBacklog)->Arg(64 << 10)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qel
