// The console-hardware globals the chip-write queue reads; the benchmarks do
// not link the hardware library.
#include <cstdint>

uint64_t chip_frame_count = 0;
uint32_t chip_write_pc = 0xFFFF;
uint32_t chip_current_line = 0;

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
