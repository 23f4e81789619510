// Shared set-up for the execution core's tests: a clean machine, a test game
// descriptor, a test dispatch table and recording interpreter stand-ins.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/adapter/game_descriptor.h"
#include "runtime/exec/dispatch.h"
#include "runtime/exec/exec_state.h"
#include "runtime/exec/glue.h"
#include "runtime/exec/interp_seam.h"
#include "runtime/exec/machine.h"
#include "test_bus.h"

// A descriptor with every optional slot empty, short name "TST".
GameDescriptor test_descriptor();

// What the interpreter stand-ins were asked to do, and what they answer.
struct InterpScript {
  std::vector<std::pair<char, uint32_t>> calls;  // 'c' run_call, 'r' run_ram, 'i' run_irq, 's' step
  int status = 0;
  uint32_t exit = 0;        // run_call's return address
  uint32_t bad_pc = 0;
  uint16_t bad_opcode = 0;
  std::vector<uint32_t> targets;
  // Optional effect on the machine while "running".
  void (*effect)(uint32_t address) = nullptr;
};
InterpScript& interp_script();
void install_interp_stand_ins();

// Stores big-endian words/longs straight into work RAM or the ROM image.
void put_ram16(uint32_t address, uint16_t v);
void put_ram32(uint32_t address, uint32_t v);
uint16_t ram16(uint32_t address);
uint32_t ram32(uint32_t address);
void put_rom16(uint32_t address, uint16_t v);
void put_rom32(uint32_t address, uint32_t v);

// Base fixture: resets the machine and the core's blocks, the bus double,
// installs the test descriptor and an empty table and the interpreter
// stand-ins; tears them down after.
class ExecTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  GameDescriptor descriptor_{};
};

#include <functional>

#include "runtime/exec/fiber.h"

// Runs a body on a real game fiber driven by glue_run_slice. After the body
// ends the fiber parks (yields with reason 7 for ever).
class FiberHarness {
 public:
  explicit FiberHarness(std::function<void()> body);
  ~FiberHarness();
  bool finished() const { return finished_; }

 private:
  static void entry(void* self);
  std::function<void()> body_;
  bool finished_ = false;
};
