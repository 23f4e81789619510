// Cheats: flags set from the mod settings, applied by nudging the 68000
// state at fixed addresses so the game's unchanged code does the rest.
#include "runtime/adapter/cheats.h"

#include <cstring>

#include "runtime/adapter/widescreen.h"
#include "runtime/adapter/widescreen_ram.h"
#include "runtime/exec/machine.h"

// The third field is the ini key written by cheats_write_ini and matched by cheats_parse_ini_line;
// row indices are the indices of cheat_flags.
const CheatRow CHEAT_TABLE[4] = {
    {"start-stage", "Start Stage", "start_stage_enabled",
     "A new game begins at the chosen stage. Later stages, Continue and Game Over follow normally."},
    {"infinite-lives", "Infinite Lives", "infinite_lives", "Losing a life never reduces the count."},
    {"infinite-health", "Infinite Health", "infinite_health", "Hits never reduce health."},
    {"invincible", "Invincible", "invincible", "Quillon ignores damage on foot and while flying."},
};

// Indexed by start stage 1..7; entry 0 is never read, because the new-game hook applies only
// stages above 1.
const uint8_t START_STAGE_IDS[8] = {0x00, 0x2C, 0x04, 0x28, 0x2D, 0x30, 0x31, 0x2F};

// One flag per table row; every setter stores any nonzero value as 1.
int32_t cheat_flags[4] = {0, 0, 0, 0};
// The default of stage 1 is left untouched by the new-game hook.
int32_t cheat_start_stage = 1;

namespace {
constexpr uint32_t HOOK_NEW_GAME = 0x000A94;
constexpr uint32_t HOOK_HURT_TEST_A = 0x00F45E;
constexpr uint32_t HOOK_HURT_TEST_B = 0x00F46A;
constexpr uint32_t HOOK_DAMAGE = 0x00F54A;
constexpr uint32_t HOOK_REMOVE_LIFE = 0x01189E;

// The unsigned cast makes negative indices fail the same test as 4 and above.
bool valid(int index) { return static_cast<unsigned>(index) < 4; }
}  // namespace

int cheat_count() { return 4; }
const char* cheat_id(int index) { return valid(index) ? CHEAT_TABLE[index].id : nullptr; }
const char* cheat_label(int index) { return valid(index) ? CHEAT_TABLE[index].label : ""; }
const char* cheat_description(int index) { return valid(index) ? CHEAT_TABLE[index].description : ""; }

int cheat_index(const char* id) {
  if (!id) return -1;
  for (int i = 0; i < 4; ++i)
    if (!std::strcmp(id, CHEAT_TABLE[i].id)) return i;
  return -1;
}

int cheat_enabled(int index) { return valid(index) ? cheat_flags[index] : 0; }

void cheat_set_enabled(int index, int flag) {
  if (valid(index)) cheat_flags[index] = flag ? 1 : 0;
}

int cheat_get_start_stage() { return cheat_start_stage; }

int cheat_parse_start_stage(const char* text) {
  // Accepts exactly one digit from 1 to 7; anything else returns 0 and leaves the stage unchanged.
  if (!text || text[0] < '1' || text[0] > '7' || text[1] != '\0') return 0;
  cheat_start_stage = text[0] - '0';
  return 1;
}

// Only the flags are cleared; the chosen start stage is kept.
void cheats_clear() {
  for (int32_t& f : cheat_flags) f = 0;
}

// Only the low 24 bits of the address are compared, the 68000's address width; the result is
// always 0.
int cheat_hook(uint32_t address) {
  CpuBlock& cpu = g_machine.cpu;
  uint8_t* ram = g_machine.m68k_ram;
  switch (address & 0xFFFFFF) {
    case HOOK_NEW_GAME:
      if (cheat_flags[CHEAT_START_STAGE] && cheat_start_stage > 1 && cheat_start_stage <= 7) {
        // The stage id is written as a word: high byte 0, low byte the mapped id.
        ram_set_byte(ram, ::ram::stage_id, 0x00);
        ram_set_byte(ram, ::ram::stage_id + 1, START_STAGE_IDS[cheat_start_stage]);
      }
      break;
    case HOOK_HURT_TEST_A:
    case HOOK_HURT_TEST_B:
      // Take the branch of a blinking player, who cannot be hurt.
      if (cheat_flags[CHEAT_INVINCIBLE]) cpu.sr &= static_cast<uint16_t>(~SR_Z);
      break;
    case HOOK_DAMAGE:
      // Pre-add the damage the routine is about to subtract from the hit points.
      if (cheat_flags[CHEAT_INFINITE_HEALTH]) {
        // hp is the word 64 bytes past A1; adding D1 first means the routine's subtraction leaves
        // it unchanged, e.g. 30 with 5 damage becomes 35, then 30 again.
        uint32_t hp = cpu.a[1] + 64;
        ram_set_word(ram, hp, static_cast<uint16_t>(ram_word(ram, hp) + cpu.d[1]));
      }
      break;
    case HOOK_REMOVE_LIFE:
      // One BCD life added here is taken away again by the game's subtraction.
      if (cheat_flags[CHEAT_INFINITE_LIVES]) {
        uint8_t lives = ram_byte(ram, ::ram::lives + 1);
        // Lives are one BCD byte; 0x99 is left alone so the increment cannot roll over, e.g. 0x09
        // becomes 0x10 and 0x12 becomes 0x13.
        if (lives <= 0x98) {
          uint8_t next = (lives & 15) >= 9 ? static_cast<uint8_t>((lives & 0xF0) + 0x10) : static_cast<uint8_t>(lives + 1);
          ram_set_byte(ram, ::ram::lives + 1, next);
        }
      }
      break;
    default:
      break;
  }
  return 0;
}

int adapter_address_hook(uint32_t address) {
  cheat_hook(address);
  // The cheat hook runs first; the caller gets only the widescreen hook's result.
  return widescreen_address_hook(address);
}

void cheats_write_ini(FILE* stream) {
  for (int i = 0; i < 4; ++i) std::fprintf(stream, "%s=%d\n", CHEAT_TABLE[i].ini_key, cheat_flags[i] ? 1 : 0);
  std::fprintf(stream, "start_stage=%d\n", cheat_start_stage);
}

void cheats_parse_ini_line(const char* line) {
  if (!line) return;
  char key[32];
  int value = 0;
  // The key is read up to 31 characters before '='; a line without an integer value is ignored.
  if (std::sscanf(line, "%31[^=]=%d", key, &value) < 2) return;
  if (!std::strcmp(key, "start_stage")) {
    // An out-of-range stage is ignored and the current one is kept.
    if (value >= 1 && value <= 7) cheat_start_stage = value;
    return;
  }
  // An unknown key changes nothing; a matching key stores any nonzero value as 1.
  for (int i = 0; i < 4; ++i)
    if (!std::strcmp(key, CHEAT_TABLE[i].ini_key)) cheat_flags[i] = value ? 1 : 0;
}

void cheats_write_sync(char* buffer, size_t capacity) {
  if (!buffer || capacity == 0) return;
  // The first field carries the stage only while start-stage is on, so 0 means off; e.g. stage 4
  // with invincibility gives "cheats=4,0,0,1".
  std::snprintf(buffer, capacity, "cheats=%d,%d,%d,%d", cheat_flags[CHEAT_START_STAGE] ? cheat_start_stage : 0,
                cheat_flags[CHEAT_INFINITE_LIVES] ? 1 : 0, cheat_flags[CHEAT_INFINITE_HEALTH] ? 1 : 0,
                cheat_flags[CHEAT_INVINCIBLE] ? 1 : 0);
}

int cheats_parse_sync(const char* text) {
  if (!text) return 0;
  int n[4];
  if (std::sscanf(text, "cheats=%d,%d,%d,%d", &n[0], &n[1], &n[2], &n[3]) < 4) return 0;
  // The unsigned cast rejects negatives, and 8 and above are also rejected; a rejected text leaves
  // every flag untouched.
  if (static_cast<unsigned>(n[0]) >= 8) return 0;
  if (n[0] != 0) {
    cheat_flags[CHEAT_START_STAGE] = 1;
    cheat_start_stage = n[0];
  } else {
    cheat_flags[CHEAT_START_STAGE] = 0;
  }
  // Fields 1 to 3 are stored in cheat_flags[1..3] by position.
  for (int i = 1; i < 4; ++i) cheat_flags[i] = n[i] ? 1 : 0;
  return 1;
}
