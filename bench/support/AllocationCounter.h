// Heap allocations made by the program so far: benchmarks that link
// tank_bench_alloc replace the global allocation functions to count them.
#pragma once

namespace bench_support {
[[nodiscard]] long long AllocationCount();
}
