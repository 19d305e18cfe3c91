/*
 * Replaces the global operator new and delete with malloc and free, keeping a call count for each
 * thread and one total of live bytes for all.
 */
#include "bench/Budget.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {
thread_local uint64_t allocations = 0;
std::atomic<int64_t> liveBytes = 0;
} // namespace

double qel::bench::LiveHeapMegabytes()
{
    return static_cast<double>(liveBytes.load(std::memory_order_relaxed)) / (1024.0 * 1024.0);
}

uint64_t qel::bench::AllocationCount()
{
    return allocations;
}

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        // Counts the block's usable size, which operator delete can ask for again, so both move
        // the total equally.
        liveBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(memory)), std::memory_order_relaxed);
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    liveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(memory)), std::memory_order_relaxed);
    std::free(memory);
}
