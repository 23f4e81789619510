// A memory for interpreter tests that records every operand access, shared
// by the fast-form agreement test and the per-kind handlers it compares with
// (instantiated in a file of their own to keep each file quick to compile).
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "m68k_core.h"

// Memory that records every operand access. Bytes never written read a
// pattern of their address, so each operand has a distinct value.
struct RecordingEnv {
  struct Access {
    char kind;  // 'r' or 'w'
    int bytes;
    uint32_t address;
    uint32_t value;
    bool operator==(const Access&) const = default;
  };
  CpuBlock* regs = nullptr;
  std::map<uint32_t, uint8_t> memory;
  std::vector<Access> log;

  static uint8_t pattern(uint32_t a) { return static_cast<uint8_t>((a * 37) ^ (a >> 8) ^ 0x5A); }
  uint8_t byte(uint32_t a) const {
    a &= 0xFFFFFF;
    const auto it = memory.find(a);
    return it != memory.end() ? it->second : pattern(a);
  }
  uint32_t get(uint32_t a, int bytes) const {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | byte(a + static_cast<uint32_t>(i));
    return v;
  }
  void set(uint32_t a, int bytes, uint32_t v) {
    for (int i = bytes - 1; i >= 0; --i, v >>= 8) memory[(a + static_cast<uint32_t>(i)) & 0xFFFFFF] = static_cast<uint8_t>(v);
  }
  uint32_t read(uint32_t a, int bytes) {
    const uint32_t v = get(a, bytes);
    log.push_back({'r', bytes, a & 0xFFFFFF, v});
    return v;
  }
  void write(uint32_t a, int bytes, uint32_t v) {
    log.push_back({'w', bytes, a & 0xFFFFFF, v});
    set(a, bytes, v);
  }

  // Out of line, so that the many handler instances here stay small and this
  // file compiles quickly.
  CpuBlock& cpu() { return *regs; }
  [[gnu::noinline]] uint32_t read8(uint32_t a) { return read(a, 1); }
  [[gnu::noinline]] uint32_t read16(uint32_t a) { return read(a, 2); }
  [[gnu::noinline]] uint32_t read32(uint32_t a) { return read(a, 4); }
  [[gnu::noinline]] void write8(uint32_t a, uint32_t v) { write(a, 1, v); }
  [[gnu::noinline]] void write16(uint32_t a, uint32_t v) { write(a, 2, v); }
  [[gnu::noinline]] void write32(uint32_t a, uint32_t v) { write(a, 4, v); }
  [[gnu::noinline]] uint16_t fetch16(uint32_t a) { return static_cast<uint16_t>(get(a, 2)); }
};

// The per-kind handler for the kinds that have fast forms (others: refused,
// with a test failure).
int recording_generic(RecordingEnv& env, const InterpInsn& in, uint32_t* next);
