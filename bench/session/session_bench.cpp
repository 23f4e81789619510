// Frames per second of the whole program on the smoke cartridge, run as a
// child process:
//   FastForward  --turbo: fast-forward from the first frame, in a window with
//                the renderer the program makes for play (vsync requested),
//                presenting every frame;
//   Headless     --benchmark: no presentation, a renderer without vsync; the
//                ceiling fast-forward should come close to.
// Each iteration runs the program twice, for a short and a long count, and
// takes the rate of the extra frames, so start-up and shutdown do not count.
//
// Run it on a virtual X display, where the program's renderer (OpenGL) waits
// for the refresh as on a real screen:
//   xvfb-run -a build/bench/session/session_bench
// SDL_VIDEODRIVER=dummy runs it too, but there the software renderer's vsync
// is only SDL's loose imitation, so fast-forward would be fast even if each
// present waited. Without a display or a driver named, it stops with an error.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int SHORT_RUN = 60;
constexpr int LONG_RUN = 600;

double seconds_now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A scratch folder as the program's own, so its files stay out of the build.
struct Scratch {
  std::string path;
  Scratch() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/session_bench.XXXXXX";
    if (mkdtemp(pattern.data())) path = pattern;
    if (!path.empty()) {
      // The console's own 320-pixel picture.
      if (FILE* f = fopen((path + "/settings.ini").c_str(), "w")) {
        fputs("[mods.widescreen]\nenabled = 0\n", f);
        fclose(f);
      }
    }
  }
  ~Scratch() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

// Seconds the program took for its arguments, or a negative value when it
// failed.
double run_seconds(const Scratch& dir, const std::string& args) {
  const std::string cmd = "cd '" + dir.path + "' && APPIMAGE='" + dir.path +
                          "/vexmarrow' SDL_AUDIODRIVER=dummy GENESIS_FORCE_INTERP=1 '" VXM_PROGRAM_PATH "' " + args +
                          " '" VXM_SMOKE_CART "' >/dev/null 2>'" + dir.path + "/err.txt'";
  const double start = seconds_now();
  const int raw = std::system(cmd.c_str());
  const double took = seconds_now() - start;
  return WIFEXITED(raw) && WEXITSTATUS(raw) == 0 ? took : -1.0;
}

void frame_rate(benchmark::State& state, const char* option) {
  if (!getenv("SDL_VIDEODRIVER") && !getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display: set SDL_VIDEODRIVER=dummy or run under xvfb-run");
    return;
  }
  Scratch dir;
  if (dir.path.empty()) {
    state.SkipWithError("no scratch folder");
    return;
  }
  double frames = 0, seconds = 0;
  for (auto _ : state) {
    const double short_run = run_seconds(dir, std::string(option) + " " + std::to_string(SHORT_RUN));
    const double long_run = run_seconds(dir, std::string(option) + " " + std::to_string(LONG_RUN));
    if (short_run < 0 || long_run < 0) {
      if (FILE* f = fopen((dir.path + "/err.txt").c_str(), "r")) {
        char line[512];
        while (fgets(line, sizeof line, f)) fputs(line, stderr);
        fclose(f);
      }
      state.SkipWithError("the program failed (its stderr is above)");
      break;
    }
    const double extra = long_run - short_run > 1e-6 ? long_run - short_run : 1e-6;
    state.SetIterationTime(extra);
    frames += LONG_RUN - SHORT_RUN;
    seconds += extra;
  }
  if (seconds > 0) state.counters["fps"] = benchmark::Counter(frames / seconds);
}

void BM_FastForward(benchmark::State& state) { frame_rate(state, "--turbo --max-frames"); }
void BM_Headless(benchmark::State& state) { frame_rate(state, "--benchmark"); }

BENCHMARK(BM_FastForward)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Headless)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
