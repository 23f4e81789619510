// The four cheats, their hooks in the game code, and the descriptor's
// address hook that runs them before the widescreen hooks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

enum CheatIndex : int { CHEAT_START_STAGE = 0, CHEAT_INFINITE_LIVES = 1, CHEAT_INFINITE_HEALTH = 2, CHEAT_INVINCIBLE = 3 };

struct CheatRow {
  const char* id;
  const char* label;
  const char* ini_key;
  const char* description;
};
extern const CheatRow CHEAT_TABLE[4];
extern const uint8_t START_STAGE_IDS[8];

extern int32_t cheat_flags[4];
extern int32_t cheat_start_stage;

int cheat_count();
const char* cheat_id(int index);
const char* cheat_label(int index);
const char* cheat_description(int index);
int cheat_index(const char* id);
int cheat_enabled(int index);
void cheat_set_enabled(int index, int flag);
int cheat_get_start_stage();
int cheat_parse_start_stage(const char* text);
void cheats_clear();

int cheat_hook(uint32_t address);
int adapter_address_hook(uint32_t address);

// The cheats' part of vxm-video.ini and of the netplay sync string.
void cheats_write_ini(FILE* stream);
void cheats_parse_ini_line(const char* line);
void cheats_write_sync(char* buffer, size_t capacity);
int cheats_parse_sync(const char* text);
