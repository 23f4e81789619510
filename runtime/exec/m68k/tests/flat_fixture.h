// A flat 16 MB machine for interpreter tests: registers, memory and helpers
// to place code.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>

#include "m68k_flat.h"

class FlatMachine : public ::testing::Test {
 protected:
  static constexpr uint32_t MEMORY_SIZE = 0x1000000;

  static void SetUpTestSuite() { memory_.reset(new uint8_t[MEMORY_SIZE]); }
  static void TearDownTestSuite() { memory_.reset(); }

  void SetUp() override {
    std::memset(memory_.get(), 0, MEMORY_SIZE);
    cpu = CpuBlock{};
    cpu.sr = 0x2700;
    cpu.a[7] = 0xFF8000;
    env = InterpFlatEnv{};
    env.regs = &cpu;
    env.memory = memory_.get();
    interp_targets_clear();
    interp_bad_pc = 0;
    interp_bad_opcode = 0;
    interp_an_dest_written = false;
  }

  // Writes big-endian words from `address` on; returns the address after them.
  uint32_t put(uint32_t address, std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) {
      env.write16(address, w);
      address += 2;
    }
    return address;
  }

  InterpInsn decode(uint32_t address) {
    InterpInsn in{};
    interp_decode_with([this](uint32_t a) { return env.fetch16(a); }, address, &in);
    return in;
  }

  // Decodes and executes the instruction at cpu.pc; returns the executor's result.
  int execute_at_pc() {
    InterpInsn in = decode(cpu.pc);
    uint32_t next = 0;
    interp_an_dest_written = false;
    const int r = interp_execute_on(env, in, &next);
    if (r == 0) cpu.pc = next & 0xFFFFFF;
    return r;
  }

  uint8_t* memory() { return memory_.get(); }

  CpuBlock cpu{};
  InterpFlatEnv env{};

 private:
  static inline std::unique_ptr<uint8_t[]> memory_;
};
