// Per-frame work the launcher library offers its host (runtime menu overlay,
// frame filters) and the one-off hashing of a cartridge image.
#include <benchmark/benchmark.h>

#include <vector>

#include "frame_filters.h"
#include "hashes.h"
#include "runtime_menu.h"

namespace {

// Reports 1 for every item, whatever is asked.
int get_value(void*, const RuntimeMenuItem*, int32_t* out) {
    *out = 1;
    return 1;
}

void BM_MenuOverlay(benchmark::State& state) {
    // Scale 1 or 2 gives a 320 x 224 or 640 x 448 frame.
    int scale = int(state.range(0));
    RuntimeMenuCatalogue req{};
    req.base.title = "Vexmarrow";
    req.base.platform_id = "genesis";
    req.base.get = get_value;
    req.features = 0x1FFFF;
    req.view_modes = 7;
    RuntimeMenu* m = kui_menu_build_catalogue(&req);
    // Both inputs happen before timing, so each timed draw sees the same menu state.
    kui_menu_input(m, 0, 1, 0);
    kui_menu_input(m, 6, 1, 0);
    const int w = 320 * scale, h = 224 * scale;
    std::vector<uint32_t> frame(size_t(w) * h, 0xFF204060u);
    for (auto _ : state) {
        // The stride is in bytes: w * 4 for 32-bit pixels.
        kui_menu_draw(m, frame.data(), w, h, w * 4);
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetItemsProcessed(state.iterations());
    kui_menu_destroy(m);
}
BENCHMARK(BM_MenuOverlay)->Arg(1)->Arg(2);

void BM_FrameBlend(benchmark::State& state) {
    FrameBlendState* s = frame_blend_create();
    std::vector<uint32_t> frame(320 * 224, 0xFF336699u);
    for (auto _ : state) {
        frame_blend_apply(s, frame.data(), 320, 224, 320 * 4);
        benchmark::DoNotOptimize(frame.data());
    }
    frame_blend_destroy(s);
}
BENCHMARK(BM_FrameBlend);

void BM_FrameAnalysis(benchmark::State& state) {
    FrameAnalysisState* s = frame_analysis_create();
    std::vector<uint32_t> a(320 * 224, 0xFF646464u), b(320 * 224, 0xFFC8C8C8u);
    bool flip = false;
    for (auto _ : state) {
        // The two frames alternate, so every call gets a frame that differs from the previous one.
        std::vector<uint32_t>& f = flip ? a : b;
        flip = !flip;
        frame_analysis_process(s, f.data(), 320, 224, 320 * 4);
        benchmark::DoNotOptimize(f.data());
    }
    frame_analysis_destroy(s);
}
BENCHMARK(BM_FrameAnalysis);

void BM_HashCartridge(benchmark::State& state) {
    std::vector<uint8_t> rom(4 << 20);
    // i * 131 is truncated to a byte, giving a repeating but non-constant image.
    for (size_t i = 0; i < rom.size(); ++i) rom[i] = uint8_t(i * 131);
    uint8_t d1[20], d256[32];
    for (auto _ : state) {
        // All three digests run over the same 4 MiB in each iteration.
        benchmark::DoNotOptimize(crc32(rom.data(), rom.size()));
        sha1(rom.data(), rom.size(), d1);
        sha256(rom.data(), rom.size(), d256);
        benchmark::DoNotOptimize(d1);
        benchmark::DoNotOptimize(d256);
    }
    // Bytes are counted once per iteration although the image is hashed three times.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rom.size()));
}
BENCHMARK(BM_HashCartridge)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
