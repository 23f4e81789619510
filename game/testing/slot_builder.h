// Object slots by field name. A builder writes each field into work RAM as
// it is named, at the field's width (byte, word or long from
// slot_fields.def):
//
//   SlotBuilder(3).type(12).state(2).pos(160, 100).x_vel(0x18000).field(obj::timer, 30);
//   EXPECT_EQ(slot_get(3, obj::state), 4u);
//   EXPECT_EQ(slot_x(3), 162);
//
// Positions are given in whole pixels (the 16.16 long's high word, fraction
// 0); velocities and the _fx forms take the 16.16 long itself.
#pragma once
#include <cstdint>

#include "game/common/slots.h"

// A field of slot n: its value zero-extended, or sign-extended from its width.
uint32_t slot_get(int slot, SlotField f);
int32_t slot_get_signed(int slot, SlotField f);
void slot_put(int slot, SlotField f, uint32_t value);
// A whole-pixel value as a 16.16 long (fraction 0).
constexpr uint32_t fx(int32_t pixels) { return static_cast<uint32_t>(pixels) << 16; }

// Pixel part of the 16.16 position.
int32_t slot_x(int slot);
int32_t slot_y(int slot);

// The type word of every effect-pool slot: 0 empties the pool, any other
// type fills it, so that an effect-slot search finds none. The slots' other
// bytes stay (a test's own object may sit in the pool).
void fill_effect_pool(uint32_t type);

class SlotBuilder {
 public:
  enum Keep { keep };
  // A fresh slot: all 128 bytes cleared first.
  explicit SlotBuilder(int slot);
  // The slot as it stands, for changing a few fields.
  SlotBuilder(int slot, Keep);

  SlotBuilder& field(SlotField f, uint32_t value);
  SlotBuilder& type(uint32_t v) { return field(obj::type, v); }
  SlotBuilder& state(uint32_t v) { return field(obj::state, v); }
  SlotBuilder& substate(uint32_t v) { return field(obj::substate, v); }
  SlotBuilder& x(int32_t pixels) { return field(obj::x, static_cast<uint32_t>(pixels) << 16); }
  SlotBuilder& y(int32_t pixels) { return field(obj::y, static_cast<uint32_t>(pixels) << 16); }
  SlotBuilder& pos(int32_t x_pixels, int32_t y_pixels) { return x(x_pixels).y(y_pixels); }
  SlotBuilder& x_fx(uint32_t fixed) { return field(obj::x, fixed); }
  SlotBuilder& y_fx(uint32_t fixed) { return field(obj::y, fixed); }
  SlotBuilder& x_vel(int32_t fixed) { return field(obj::x_vel, static_cast<uint32_t>(fixed)); }
  SlotBuilder& y_vel(int32_t fixed) { return field(obj::y_vel, static_cast<uint32_t>(fixed)); }
  SlotBuilder& vel(int32_t x_fixed, int32_t y_fixed) { return x_vel(x_fixed).y_vel(y_fixed); }
  SlotBuilder& frame(uint32_t v) { return field(obj::frame, v); }
  SlotBuilder& flags(uint32_t v) { return field(obj::flags, v); }
  SlotBuilder& facing(uint32_t v) { return field(obj::facing, v); }
  SlotBuilder& hp(int32_t v) { return field(obj::hp, static_cast<uint32_t>(v)); }
  SlotBuilder& timer(uint32_t v) { return field(obj::timer, v); }
  SlotBuilder& box(uint32_t half_w, uint32_t half_h) { return field(obj::box_w, half_w).field(obj::box_h, half_h); }
  SlotBuilder& anim_script(uint32_t address) { return field(obj::anim_script, address); }

  int index() const { return slot_; }
  // The slot's address as a short absolute address puts it in a register:
  // sign-extended ($FFFFC180), the form handlers and searches compare.
  uint32_t reg() const { return 0xFF000000u | slot::address(slot_); }
  uint32_t address() const { return slot::address(slot_); }
  uint32_t get(SlotField f) const { return slot_get(slot_, f); }

 private:
  int slot_;
};
