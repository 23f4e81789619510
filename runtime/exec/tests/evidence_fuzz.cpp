// libFuzzer entry on the evidence files as a run opens them: the input is cut
// into the first set's file, its previous generation, this game's parked copy
// and the second set's file ("@BUILD@" stands for this build's id, so inputs
// can continue this build). Opening may rewrite a set's file, move it to its
// previous generation or park it under another game's name, and nothing else;
// a moved file keeps its bytes, no temporary file stays, and what was written
// opens again to the same entries.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/exec/evidence.h"
#include "tests/support/fuzz_files.h"

namespace {

const uint8_t ROM[4] = {1, 2, 3, 4};
const char* const BASES[EVIDENCE_SET_COUNT] = {"dispatch_misses", "floor_coverage", "interior_label_misses",
                                               "floor_unsafe"};

bool starts_with(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }
bool ends_with(const std::string& s, const std::string& p) {
  return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

std::vector<std::vector<uint32_t>> open_run() {
  evidence_reset_for_test();
  evidence_start("VXM", "Vexmarrow", ROM, sizeof ROM);
  std::vector<std::vector<uint32_t>> sets(EVIDENCE_SET_COUNT);
  for (int s = 0; s < EVIDENCE_SET_COUNT; ++s)
    for (int i = 0; i < evidence_count(s); ++i) sets[s].push_back(evidence_address(s, i));
  evidence_flush_all();
  return sets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string build_id = [] {
    unsetenv("GENESIS_EVIDENCE_FRESH");
    exec_set_exe_dir(vxm_fuzz::scratch().c_str());
    uint32_t rom = 0x811C9DC5u;  // FNV-1a, as the build id takes it over the image
    for (uint8_t b : ROM) rom = (rom ^ b) * 16777619u;
    char id[64];
    snprintf(id, sizeof id, "exe=%08x rom=%08x", evidence_build_fingerprint(), rom);
    return std::string(id);
  }();
  vxm_fuzz::clear();
  static const char* const NAMES[] = {"dispatch_misses.toml", "dispatch_misses.prev.toml", "dispatch_misses.VXM.toml",
                                      "floor_coverage.toml"};
  std::vector<std::string> pieces = vxm_fuzz::split(data, size, 4);
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::string& text = pieces[i];
    for (size_t at; (at = text.find("@BUILD@")) != std::string::npos;) text.replace(at, 7, build_id);
    vxm_fuzz::put(NAMES[i], text);
  }
  const vxm_fuzz::Files before = vxm_fuzz::snapshot();
  const std::vector<std::vector<uint32_t>> first = open_run();
  const vxm_fuzz::Files after = vxm_fuzz::snapshot();

  auto was = [&](const std::string& name) {
    auto it = before.find(name);
    return it == before.end() ? nullptr : &it->second;
  };
  for (const auto& [name, bytes] : after) {
    if (ends_with(name, ".tmp")) vxm_fuzz::fail("a temporary file stayed");
    const std::string* old = was(name);
    if (old && *old == bytes) continue;
    bool allowed = false;
    for (const char* base : BASES) {
      const std::string main = std::string(base) + ".toml";
      if (name == main) {
        allowed = true;
      } else if (starts_with(name, std::string(base) + ".") && ends_with(name, ".toml")) {
        // The previous generation or a parked file: a set file moved whole.
        const std::string* from_main = was(main);
        const std::string* from_parked = was(std::string(base) + ".VXM.toml");
        allowed = (from_main && *from_main == bytes) || (from_parked && *from_parked == bytes);
      }
      if (allowed) break;
    }
    if (!allowed) vxm_fuzz::fail("a file was written that opening the sets may not write");
  }
  for (const auto& [name, bytes] : before) {
    if (after.count(name)) continue;
    bool parked_own = false;
    for (const char* base : BASES) parked_own = parked_own || name == std::string(base) + ".VXM.toml";
    if (!parked_own) vxm_fuzz::fail("a file disappeared");
  }
  if (open_run() != first) vxm_fuzz::fail("the written sets open to other entries");
  evidence_reset_for_test();
  return 0;
}
