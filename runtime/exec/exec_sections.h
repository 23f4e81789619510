// The execution core's state sections: "exec" (the game fiber's stack and
// its dispatch frames), "cpu" (the register file) and "sched" (slice, yield
// and interrupt bookkeeping). Host byte order; only this process reads them
// back: the exec section holds native stack addresses and must never be
// written to a file or sent anywhere.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t EXEC_SECTION_HEADER = 12;
constexpr size_t CPU_SECTION_SIZE = 76;
constexpr size_t SCHED_SECTION_SIZE = 168;
constexpr size_t NATIVE_CPU_PART_SIZE = 93;

// save: a null buffer asks the size; 0 is a refusal. load: 1 on success.
size_t exec_section_save(uint8_t* buffer, size_t capacity);
int exec_section_load(const uint8_t* buffer, size_t size);
uint64_t glue_exec_hash(uint64_t hash);

size_t cpu_section_save(uint8_t* buffer, size_t capacity);
int cpu_section_load(const uint8_t* buffer, size_t size);

size_t sched_section_save(uint8_t* buffer, size_t capacity);
int sched_section_load(const uint8_t* buffer, size_t size);
