// Crash reports, the 68000 symbol table they name addresses from, and the
// execution trail.
#pragma once
#include <cstdint>
#include <cstdio>

struct CpuBlock;

int crash_report_load_symbols(const char* path);
const char* crash_report_symbol_at(uint32_t address);
// "$%06X name", "$%06X name+off" or "$%06X" into a 128-byte buffer.
void crash_report_format_address(char* buffer, uint32_t address);
void rdb_on_block(uint32_t address);
uint32_t crash_report_copy_trail(uint32_t* out, uint32_t capacity, uint32_t* total);
// A path replaces last_error.log; null switches appending off.
void crash_report_set_log_path(const char* path);
void crash_report_write(const char* reason, const CpuBlock* cpu, uint32_t address, int is_write, uint64_t frame);
// The report body alone, to any stream.
void crash_report_print(FILE* out, const char* reason, const CpuBlock* cpu, uint32_t address, int is_write,
                        uint64_t frame);
void crash_report_clear_symbols();

// Every fatal trap of the execution core ends the process here: the hook
// (the session's battery-save flush) runs once, then the process exits with
// the status. Null (the default) removes the hook.
using FatalExitHook = void (*)();
void glue_set_fatal_exit_hook(FatalExitHook hook);
[[noreturn]] void glue_fatal_exit(int status);
// Runs the fatal-exit hook once (the battery save) without ending the process,
// for a run that ends by abort instead of exit.
void glue_run_fatal_exit_hook();

// A watch on the bus and instruction watchdogs for test fixtures: runs with
// the watchdog's reason before its crash report and exit, and may leave by
// throwing so that one test fails instead of the whole run. Null (the
// default) removes it.
using WatchdogHook = void (*)(const char* reason);
void glue_set_watchdog_hook(WatchdogHook hook);
