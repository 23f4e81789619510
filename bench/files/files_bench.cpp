// The cost of writing the battery save (2048 bytes, written whole through a
// temporary file) in the program's folder, empty or holding 10,000 other
// files, as a downloads folder that holds the program may:
//   Rewrite     the same file written again, as the battery save is through
//               a session and a binding is at each capture in the launcher;
//   FirstWrite  a file's first write in the run, which also looks through
//               the folder once for temporary files of killed writers.
// A rewrite should cost the same in both folders.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "runtime/files/atomic_file.h"

namespace {

struct Folder {
  std::string path;
  explicit Folder(int files) {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/files_bench.XXXXXX";
    if (!mkdtemp(pattern.data())) return;
    path = pattern;
    for (int i = 0; i < files; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "/download_%05d.bin", i);
      if (FILE* f = std::fopen((path + name).c_str(), "w")) std::fclose(f);
    }
  }
  ~Folder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

const std::string SAVE(2048, '\x5A');

void BM_Rewrite(benchmark::State& state) {
  Folder folder(static_cast<int>(state.range(0)));
  const std::string file = folder.path + "/game.srm";
  if (folder.path.empty() || !atomic_file_write(file.c_str(), SAVE)) {
    state.SkipWithError("no scratch folder");
    return;
  }
  for (auto _ : state) {
    if (!atomic_file_write(file.c_str(), SAVE)) {
      state.SkipWithError("write failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Rewrite)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FirstWrite(benchmark::State& state) {
  Folder folder(static_cast<int>(state.range(0)));
  if (folder.path.empty()) {
    state.SkipWithError("no scratch folder");
    return;
  }
  // A name of its own each time, removed again so the folder keeps its size.
  static unsigned serial = 0;
  for (auto _ : state) {
    const std::string file = folder.path + "/first_" + std::to_string(serial++) + ".srm";
    if (!atomic_file_write(file.c_str(), SAVE)) {
      state.SkipWithError("write failed");
      break;
    }
    state.PauseTiming();
    unlink(file.c_str());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FirstWrite)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
