// Global allocation functions that count every heap allocation.
#include "AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> gAllocations{0};
std::atomic<bool> gTrace{false};
// Set while this thread writes a stack, so an allocation made by that work is counted but not
// traced; without it Allocate could call itself without end. Other threads keep tracing.
thread_local bool tInTrace = false;

void WriteStack() {
    // Symbols are left to the reader (addr2line): naming them here would allocate.
    void* frames[24];
    const int n = backtrace(frames, 24);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    (void)!write(STDERR_FILENO, "\n", 1);
}

// Counts the request before malloc is tried, so failed requests are included. Frees do not lower
// the number.
void* Allocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gTrace.load(std::memory_order_relaxed) && !tInTrace) {
        tInTrace = true;
        WriteStack();
        tInTrace = false;
    }
    // malloc(0) may return null, which operator new below would take for exhausted memory and
    // throw; asking for one byte avoids that.
    return std::malloc(size ? size : 1);
}
}  // namespace

// The count only rises, so a caller reads it before and after a stretch of work and takes the
// difference.
long long bench_support::AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }

void bench_support::TraceAllocations(bool on) {
    if (on) {
        // The first backtrace loads the unwinder, which allocates: do it before tracing.
        void* warm[1];
        (void)backtrace(warm, 1);
    }
    gTrace.store(on, std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
// The nothrow forms hand a null back to the caller instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
