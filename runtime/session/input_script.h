// Input scripts: drive the game without a player (tests, reproductions).
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int INPUT_SCRIPT_MAX_DIRECTIVES = 4096;
// Far above the directives' worth of lines and their comments: a larger
// file is not read.
constexpr size_t INPUT_SCRIPT_MAX_BYTES = 16u << 20;

enum InputScriptKind : uint32_t {
  ISK_WAIT = 0, ISK_HOLD, ISK_RELEASE, ISK_PRESS,
  ISK_ASSERT_RAM8, ISK_WAIT_RAM8, ISK_ASSERT_RAM16, ISK_WAIT_RAM16,
  ISK_WRITE_RAM8, ISK_WRITE_RAM16, ISK_WRITE_RAM32,
  ISK_SCREENSHOT, ISK_SAVE_STATE, ISK_LOAD_STATE, ISK_DUMP_RAM, ISK_DUMP_VRAM,
  ISK_EXIT,
};

struct InputScriptDirective {
  uint32_t kind;
  uint32_t arg;
  uint32_t arg2;
  uint8_t buttons;
  uint32_t line;
  char path[260];
};

using ScriptPeek8 = uint8_t (*)(uint32_t);
using ScriptPeek16 = uint16_t (*)(uint32_t);
using ScriptPoke = void (*)(uint32_t, uint32_t);

// Called when an ASSERT fails, with the message; must not return. The default
// prints the message and ends the process with status 3; the program installs
// one that writes a crash report first.
using ScriptAssertFailure = void (*)(const char* message, uint32_t address, uint64_t frame);
void input_script_set_assert_failure(ScriptAssertFailure fn);

int input_script_load(const char* path);
void input_script_run_frame(uint64_t frame, ScriptPeek8 peek8, ScriptPeek16 peek16,
                            ScriptPoke poke8, ScriptPoke poke16, ScriptPoke poke32);
int input_script_loaded();
uint8_t input_script_held(uint32_t player);
int input_script_names_player(uint32_t player);
int input_script_take_save_state(char* buffer, size_t size);
int input_script_take_screenshot(char* buffer, size_t size);
int input_script_take_load_state(char* buffer, size_t size);
int input_script_take_dump_ram(char* buffer, size_t size);
int input_script_take_dump_vram(char* buffer, size_t size);
int input_script_exit_requested();
int input_script_exit_code();
int input_script_mutates();
int input_script_count();
