/*
 * Boots the smoke cartridge once in this process, keeps a blob of the machine after boot, and
 * checks that loading arbitrary bytes (as a native save file or as a state blob) either succeeds
 * or leaves the machine exactly as it was. Sameness is judged by the machine state hash together
 * with the digest total, both taken just before the load. A successful load is undone by reloading
 * the cold blob, so every check starts from the same state. Recipes build their bytes from the
 * machine's own save or blob before loading them.
 */
#include "state_load_check.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "runtime/adapter/game_descriptor.h"
#include "runtime/exec/evidence.h"
#include "runtime/exec/glue.h"
#include "runtime/hardware/bus.h"
#include "runtime/hardware/chip_block.h"
#include "runtime/session/presentation.h"
#include "runtime/session/session_paths.h"
#include "runtime/session/session_state.h"
#include "runtime/session/state_blob.h"
#include "runtime/session/tick.h"
#include "runtime/sound/mixer.h"

namespace {
namespace VXM_TEST_FILE {

std::vector<uint8_t> g_rom, g_cold;
std::string g_dir;

// A refused load passes only if both the machine state hash and the digest total still equal the
// values taken before it.
bool same_machine(uint64_t hash, const RbDigest& digest) {
  RbDigest now;
  rb_digest(&now);
  return machine_state_hash(nullptr) == hash && now.total == digest.total;
}

void back_to_cold() { rb_state(g_cold.data(), g_cold.size()); }

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

bool state_check_boot(const char* cart_path, const std::string& dir) {
  // A non-empty cold blob means boot already ran, so later calls return true at once and ignore
  // their arguments.
  if (!g_cold.empty()) return true;
  std::ifstream in(cart_path, std::ios::binary);
  g_rom.assign(std::istreambuf_iterator<char>(in), {});
  if (g_rom.empty()) return false;
  g_dir = dir;
  session_set_exe_dir(dir.c_str());
  exec_set_exe_dir(dir.c_str());  // evidence files too
  setenv("GENESIS_FORCE_INTERP", "1", 1);
  exec_set_game_descriptor(&GAME_DESCRIPTOR);
  presentation_reset();
  machine_init();
  if (!glue_init(g_rom.data(), g_rom.size())) return false;
  mixer_init_chips();
  bus_sram_from_header(&g_chip.bus);
  TickInput input{};
  // The cold blob is taken after twelve ticks with empty input, and every reset returns to that
  // point.
  for (int i = 0; i < 12; ++i) session_tick(&input, nullptr, nullptr);
  // The blob is first sized to its capacity, then cut to the bytes actually written; if nothing is
  // written, boot reports failure.
  g_cold.resize(rb_blob_size());
  g_cold.resize(rb_blob_save(g_cold.data(), g_cold.size()));
  return !g_cold.empty();
}

const std::vector<uint8_t>& state_check_cold_blob() { return g_cold; }

std::vector<uint8_t> state_check_native_save() {
  const std::string path = g_dir + "check_base.bin";
  if (!native_state_save(path.c_str())) return {};
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool state_check_native(const uint8_t* data, size_t size) {
  const std::string path = g_dir + "check_input.bin";
  FILE* f = fopen(path.c_str(), "wb");
  // If the input file cannot be created, the check passes without loading anything.
  if (!f) return true;
  if (size) fwrite(data, 1, size, f);
  fclose(f);
  const uint64_t hash = machine_state_hash(nullptr);
  RbDigest digest;
  rb_digest(&digest);
  if (native_state_load(path.c_str())) {
    back_to_cold();
    return true;
  }
  return same_machine(hash, digest);
}

bool state_check_blob(const uint8_t* data, size_t size) {
  const uint64_t hash = machine_state_hash(nullptr);
  RbDigest digest;
  rb_digest(&digest);
  if (rb_state(data, size)) {
    back_to_cold();
    return true;
  }
  return same_machine(hash, digest);
}

bool state_check_recipe(const uint8_t* data, size_t size) {
  if (size == 0) return true;
  // The native save is taken once, at the first recipe, and reused as the base of every later
  // native recipe.
  static const std::vector<uint8_t> native = state_check_native_save();
  const bool blob = data[0] & 1;
  std::vector<uint8_t> bytes = blob ? g_cold : native;
  size_t pos = 1;
  // Byte 1 is read only when present; for example, data[0] = 0x06 and data[1] = 10 add ten 0xA5
  // bytes, while 0x02 cuts ten bytes (to empty if the base is shorter).
  if ((data[0] & 2) && size > 1) {
    const size_t n = data[1];
    if (data[0] & 4)
      bytes.resize(bytes.size() + n, 0xA5);
    else
      bytes.resize(bytes.size() > n ? bytes.size() - n : 0);
    pos = 2;
  }
  // A trailing partial record is ignored, and an empty buffer skips the xors, so the modulo never
  // divides by zero.
  for (; pos + 5 <= size && !bytes.empty(); pos += 5) {
    // The position is little-endian; for example, bytes 05 01 00 00 give 261, which on a 200-byte
    // buffer xors index 61.
    const uint32_t at = uint32_t(data[pos]) | uint32_t(data[pos + 1]) << 8 | uint32_t(data[pos + 2]) << 16 |
                        uint32_t(data[pos + 3]) << 24;
    bytes[at % bytes.size()] ^= data[pos + 4];
  }
  return blob ? state_check_blob(bytes.data(), bytes.size()) : state_check_native(bytes.data(), bytes.size());
}
