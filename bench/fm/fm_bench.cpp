// FM core throughput as a multiple of real time (53,267 samples per second),
// with all six channels keyed on algorithm 4, LFO on and the DAC off.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "opn2.h"

namespace {

constexpr double SAMPLE_RATE = 53267.0;
constexpr int BATCH = 1024;

// Writes the register number to port part*2 and the data to port part*2+1; part 0 or 1 picks the
// register bank.
void reg(opn2::Chip& chip, int part, int r, int d) {
    chip.write(static_cast<uint32_t>(part * 2), static_cast<uint8_t>(r));
    chip.write(static_cast<uint32_t>(part * 2 + 1), static_cast<uint8_t>(d));
}

void load_voices(opn2::Chip& chip) {
    reg(chip, 0, 0x22, 0x0B);  // LFO on
    for (int ch = 0; ch < 6; ++ch) {
        // Channels 0 to 2 use part 0 and channels 3 to 5 use part 1, each with a sub index of 0 to
        // 2.
        int part = ch / 3, sub = ch % 3;
        reg(chip, part, 0xB0 + sub, 0x24);  // algorithm 4, feedback 4
        reg(chip, part, 0xB4 + sub, 0xC0 | 0x20 | 0x03);
        for (int slot = 0; slot < 4; ++slot) {
            // Operator registers step by 4 per slot, so slot 2 of sub 1 uses offset 9.
            int base = slot * 4 + sub;
            reg(chip, part, 0x30 + base, 0x11 + slot);
            reg(chip, part, 0x40 + base, (slot & 1) ? 0x08 : 0x20);
            reg(chip, part, 0x50 + base, 0x1F);
            reg(chip, part, 0x60 + base, 0x85);
            reg(chip, part, 0x70 + base, 0x02);
            reg(chip, part, 0x80 + base, 0x26);
        }
        reg(chip, part, 0xA4 + sub, 0x20 | 0x04);
        // A4 is written before A0 because the chip latches the high frequency byte and applies it
        // on the A0 write.
        reg(chip, part, 0xA0 + sub, 0x3C + 16 * ch);
        // Key-on always goes through part 0; the channel code skips 3, so ch 4 gives 0xF5.
        reg(chip, 0, 0x28, 0xF0 | (ch < 3 ? ch : ch + 1));
    }
}

void run_chips(benchmark::State& state, int chips) {
    // Only two interfaces exist, so chips must be 1 or 2.
    opn2::Interface intf[2];
    std::vector<std::unique_ptr<opn2::Chip>> chip;
    for (int i = 0; i < chips; ++i) {
        chip.push_back(std::make_unique<opn2::Chip>(intf[i], i == 0 ? opn2::Variant::YM2612 : opn2::Variant::YM3438));
        load_voices(*chip.back());
    }
    int64_t sum = 0;
    for (auto _ : state) {
        for (int n = 0; n < BATCH; ++n)
            for (auto& c : chip) {
                int32_t l, r;
                c->generate(&l, &r);
                // Accumulating the outputs keeps each generate call's result in use.
                sum += l + r;
            }
    }
    benchmark::DoNotOptimize(sum);
    // Counts samples per stream; with two chips each iteration still counts BATCH, not twice that.
    const double samples = static_cast<double>(state.iterations()) * BATCH;
    state.SetItemsProcessed(static_cast<int64_t>(samples));
    // Stream samples (all chips together) per second of wall time over the rate.
    state.counters["x_realtime"] = benchmark::Counter(samples / SAMPLE_RATE, benchmark::Counter::kIsRate);
}

void BM_FmOneChip(benchmark::State& state) { run_chips(state, 1); }
void BM_FmTwoChips(benchmark::State& state) { run_chips(state, 2); }

}  // namespace

BENCHMARK(BM_FmOneChip);
BENCHMARK(BM_FmTwoChips);
BENCHMARK_MAIN();
