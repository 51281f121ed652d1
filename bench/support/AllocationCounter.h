// Heap allocations made by the program so far: benchmarks that link
// tank_bench_alloc replace the global allocation functions to count them.
#pragma once

namespace bench_support {
[[nodiscard]] long long AllocationCount();
// While on, every allocation writes its call stack (raw addresses, one frame a line, then a
// blank line) to standard error, for finding where a steady pass still allocates.
void TraceAllocations(bool on);
}  // namespace bench_support
