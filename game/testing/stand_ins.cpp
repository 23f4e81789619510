// The service stand-ins: each effect does what its routine's contract says
// about registers, flags and RAM, with the answers the test configured.
#include "game/testing/stand_ins.h"

#include <cmath>

#include "game/common/game_common.h"
#include "game/testing/game_fixture.h"

namespace {

CpuBlock& cpu() { return g_machine.cpu; }
uint32_t& d(int n) { return g_machine.cpu.d[n]; }
uint32_t& a(int n) { return g_machine.cpu.a[n]; }
void set_w(uint32_t& r, uint32_t v) { r = (r & 0xFFFF0000u) | (v & 0xFFFFu); }
void set_b(uint32_t& r, uint32_t v) { r = (r & 0xFFFFFF00u) | (v & 0xFFu); }
void clobber_w(uint32_t& r) { set_w(r, CLOBBER); }
// The condition codes X N Z V C as given, the system byte kept.
void ccr(uint16_t bits) { cpu().sr = static_cast<uint16_t>((cpu().sr & 0xFF00) | bits); }
bool x_flag() { return cpu().sr & SR_X; }
// What a MOVE, AND, CLR or TST of the value leaves: N and Z from it at the
// given width, V and C clear, X as it was.
void ccr_moved(uint32_t v, int bits) {
  uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
  v &= mask;
  ccr(static_cast<uint16_t>((x_flag() ? SR_X : 0) | ((v >> (bits - 1)) & 1 ? SR_N : 0) | (v == 0 ? SR_Z : 0)));
}
// What a CMPA.L of `source` with `an` leaves: N, Z, V and C of an - source, X kept.
void ccr_compared(uint32_t an, uint32_t source) {
  uint32_t r = an - source;
  bool v = ((an ^ source) & (an ^ r)) >> 31;
  ccr(static_cast<uint16_t>((x_flag() ? SR_X : 0) | (r >> 31 ? SR_N : 0) | (r == 0 ? SR_Z : 0) | (v ? SR_V : 0) |
                            (source > an ? SR_C : 0)));
}
// Slot addresses travel sign-extended, as (xxx).w puts them in a register.
uint32_t sx(uint32_t address) { return 0xFF000000u | (address & 0xFFFFFFu); }
int32_t s32(uint32_t v) { return static_cast<int32_t>(v); }
bool slot_free(uint32_t address) { return ram16(address & 0xFFFFFF) == 0; }

void clear_slot(ServiceLog& log, uint32_t address) {
  address &= 0xFFFFFF;
  log.cleared_slots.push_back(address);
  for (uint32_t i = 0; i < slot::BYTES; ++i) ram_w8(address + i, 0);
  ccr_moved(0, 32);  // the last CLR.L
}

// The configured answer of a free-slot search, if one is left.
std::optional<int> next_answer(ServiceLog& log) {
  if (log.free_slots.empty()) return std::nullopt;
  int n = log.free_slots.front();
  log.free_slots.pop_front();
  return n;
}

// ---- Maths ----------------------------------------------------------------------
int32_t sine_of(ServiceLog& log, uint32_t angle) {
  angle &= 0xFF;
  if (log.sine) return log.sine(static_cast<uint8_t>(angle));
  return static_cast<int32_t>(std::lround(255.0 * std::sin(angle * 2.0 * M_PI / 256.0)));
}

void math_sin_effect(ServiceLog& log) {
  set_w(d(6), d(7));
  d(7) = static_cast<uint32_t>(sine_of(log, d(7)));
  if (d(6) & 0x80) {
    // The second half turn ends on NEG.L of the table byte.
    ccr(d(7) == 0 ? static_cast<uint16_t>(SR_Z) : static_cast<uint16_t>(SR_X | SR_C | (d(7) >> 31 ? SR_N : 0)));
  } else {
    // MOVE.B of the table byte, then BTST #7 of the angle found it clear;
    // the index's doubling left X clear.
    ccr(static_cast<uint16_t>(SR_Z | (d(7) & 0x80 ? SR_N : 0)));
  }
}

void math_direction_effect(ServiceLog& log) {
  // Differences as the routine takes them: 16-bit, negated on an unsigned borrow.
  uint16_t tx = static_cast<uint16_t>(d(4)), ty = static_cast<uint16_t>(d(5));
  uint16_t ox = static_cast<uint16_t>(d(6)), oy = static_cast<uint16_t>(d(7));
  bool left = tx < ox, up = ty < oy;
  uint16_t adx = static_cast<uint16_t>(left ? ox - tx : tx - ox);
  uint16_t ady = static_cast<uint16_t>(up ? oy - ty : ty - oy);
  int32_t dx = left ? -static_cast<int32_t>(adx) : adx;
  int32_t dy = up ? -static_cast<int32_t>(ady) : ady;
  uint8_t dir;
  if (log.direction) {
    dir = log.direction(dx, dy);
  } else {
    double t = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
    dir = static_cast<uint8_t>(static_cast<int>(std::lround(t * 64.0 / (2.0 * M_PI))) & 63);
  }
  d(4) = dir;
  // ANDI.L #$FF: N and V, C clear, Z of the direction. X is the carry of the
  // quadrant base's addition, which needs the table: left as it was.
  ccr_moved(dir, 32);
  set_w(d(6), adx);
  set_w(d(7), ady);
  clobber_w(d(2));
  set_w(d(3), (left ? 1u : 0u) | (up ? 2u : 0u));
  clobber_w(d(5));
  a(0) = 0x000D18;
  a(6) = 0x000D14;
}

void math_velocity_effect(ServiceLog& log) {
  uint32_t angle = (d(4) & 0x3F) << 2;
  int32_t speed = static_cast<int32_t>(d(5) & 0xFF);
  int32_t c = static_cast<int16_t>(sine_of(log, angle + 0x40)) * speed;
  int32_t sine = sine_of(log, angle);
  int32_t s = static_cast<int16_t>(sine) * speed;
  d(3) = d(4) = static_cast<uint32_t>(c);
  d(5) = d(7) = static_cast<uint32_t>(s);
  set_w(d(6), angle);
  // MOVE.L D3,D4 last; X from the sine's NEG.L (second half turn) or its
  // index doubling (clear).
  ccr_moved(d(4), 32);
  if ((angle & 0x80) && sine != 0) cpu().sr |= SR_X;
  else cpu().sr &= static_cast<uint16_t>(~SR_X);
}

void math_bin_to_bcd_effect() {
  uint32_t v = d(6);
  uint32_t bcd = 0;
  int digits = 0;
  uint32_t remainder = 0;
  if (v > 99999999u) {
    // The top digit counts to ten: one digit counted, ten times its place
    // value taken from D6, and the all-nines answer.
    bcd = 0x99999999u;
    digits = 1;
    remainder = v - 100000000u;
  } else {
    for (int k = 0; k < 8; ++k) {
      bcd |= (v % 10) << (4 * k);
      v /= 10;
    }
    for (int k = 7; k >= 0; --k) {
      if ((bcd >> (4 * k)) & 0xF) {
        digits = k + 1;
        break;
      }
    }
    if (digits == 0) digits = 1;
  }
  d(7) = bcd;
  set_b(d(4), static_cast<uint32_t>(digits));
  // D3 and D5 are set whole by MOVEQ.
  d(1) = d(2) = d(3) = d(5) = CLOBBER;
  d(6) = remainder;
  a(0) = 0x000E56;
  // OR.B or ORI.B into D7 last; every addition before it left X clear.
  ccr(static_cast<uint16_t>((bcd & 0x80 ? SR_N : 0) | ((bcd & 0xFF) == 0 ? SR_Z : 0)));
}

// ---- Free-slot searches -------------------------------------------------------------
void found(uint32_t slot_address) {
  a(2) = sx(slot_address);
  ccr(SR_Z);  // C and X clear, Z set by the type test
}

}  // namespace

void GameTest::stand_in_services(unsigned groups) {
  note_late("stand_in_services()");
  ServiceLog& log = services_;
  if (groups & SVC_SOUND) {
    stub(at::snd_request, [&log] {
      log.sounds.push_back(static_cast<uint16_t>(d(7)));
      set_w(d(7), d(7) & 0xFF);
    });
    stub(at::snd_stop_music, [&log] {
      log.sounds.push_back(0x06FE);
      set_w(d(7), 0x00FE);
    });
  }
  if (groups & SVC_RANDOM) {
    stub(at::util_next_random, [&log] {
      uint16_t v = 0;
      if (!log.random.empty()) v = log.random[std::min(log.random_calls, log.random.size() - 1)];
      log.random_calls += 1;
      ram_w16(ram::random_value, v);
      set_w(d(0), v);
      clobber_w(d(1));
      d(2) = 0x0000FFFF;
      // The MOVE.W of the value to RAM last. X comes from a subtraction
      // inside the generator that a configured answer does not have: kept.
      ccr_moved(v, 16);
    });
  }
  if (groups & SVC_MATHS) {
    stub(at::math_sin, [&log] { math_sin_effect(log); });
    stub(at::math_cos, [&log] {
      set_w(d(7), d(7) + 0x40);
      math_sin_effect(log);
    });
    // MOVE.B of the table byte last: callers branch on its N at once.
    auto wave = [&log](uint32_t index) {
      uint8_t v = log.wave ? log.wave(static_cast<uint8_t>(index)) : 0;
      set_w(d(7), v);
      ccr_moved(v, 8);
    };
    stub(at::math_wave, [wave] { wave(d(7) & 0xFF); });
    stub(at::math_wave_cos, [wave] {
      // ADDI.W #$40 sets X from its carry; the rest does not touch X.
      bool carry = (d(7) & 0xFFFF) + 0x40 > 0xFFFF;
      ccr(carry ? SR_X : 0);
      wave((d(7) + 0x40) & 0xFF);
    });
    stub(at::math_direction, [&log] { math_direction_effect(log); });
    stub(at::math_direction_to_player, [&log] {
      set_w(d(4), ram16(slot::address(slot::PLAYER) + obj::x));
      set_w(d(5), ram16(slot::address(slot::PLAYER) + obj::y));
      set_w(d(6), glue_peek16(a(1) + obj::x));
      set_w(d(7), glue_peek16(a(1) + obj::y));
      math_direction_effect(log);
    });
    stub(at::math_velocity_from_direction, [&log] { math_velocity_effect(log); });
    stub(at::math_bin_to_bcd, [] { math_bin_to_bcd_effect(); });
  }
  if (groups & SVC_SLOT_CLEARS) {
    stub(at::obj_clear_slot_a1, [&log] { clear_slot(log, a(1)); });
    stub(at::obj_clear_slot_a2, [&log] { clear_slot(log, a(2)); });
    stub(at::util_clear_objects, [&log] {
      log.clear_objects_calls += 1;
      for (uint32_t i = slot::TABLE; i < slot::TABLE_END; ++i) ram_w8(i, 0);
      a(0) = sx(slot::TABLE_END);
      set_w(d(0), 0xFFFF);
      ccr_moved(0, 32);
    });
  }
  if (groups & SVC_FREE_SLOTS) {
    // Counted downward: A2 first, D0.w + 1 slots.
    auto down = [&log] {
      uint32_t start = sx(a(2));
      uint32_t count = (d(0) & 0xFFFF) + 1;
      std::optional<int> answer = next_answer(log);
      for (uint32_t i = 0; i < count; ++i) {
        uint32_t at_i = start - 128 * i;
        bool hit = answer ? (*answer != NO_SLOT && (at_i & 0xFFFFFF) == slot::address(*answer)) : slot_free(at_i);
        if (hit) {
          found(at_i);
          set_w(d(0), (d(0) & 0xFFFF) - i);
          return;
        }
      }
      if (answer && *answer != NO_SLOT) {
        ADD_FAILURE() << "the answer slot " << *answer << " is outside the searched range";
      }
      a(2) = start - 128 * count;
      set_w(d(0), 0xFFFF);
      // TST.W of the last type word seen, then ORI #$11.
      ccr(static_cast<uint16_t>(SR_X | SR_C | (ram16((start - 128 * (count - 1)) & 0xFFFFFF) & 0x8000 ? SR_N : 0)));
    };
    stub(at::obj_find_free_slot_top, [down] {
      a(2) = sx(slot::address(63));
      down();
    });
    stub(at::obj_find_free_slot_low, [down] {
      d(0) = 7;
      a(2) = sx(slot::address(23));
      down();
    });
    stub(at::obj_find_free_slot_high, [down] {
      d(0) = 7;
      a(2) = sx(slot::address(62));
      down();
    });
    stub(at::obj_find_free_slot_down, down);

    // Upward from A2 while below D0 (signed); the start slot always examined.
    // Answers whether a slot was found; A2 is the slot or the first address
    // at or beyond D0.
    auto in_range = [&log]() -> bool {
      std::optional<int> answer = next_answer(log);
      uint32_t p = sx(a(2));
      for (;;) {
        bool hit = answer ? (*answer != NO_SLOT && (p & 0xFFFFFF) == slot::address(*answer)) : slot_free(p);
        if (hit) {
          found(p);
          return true;
        }
        p += 128;
        if (s32(p) >= s32(d(0))) break;
      }
      if (answer && *answer != NO_SLOT) ADD_FAILURE() << "the answer slot " << *answer << " is outside the searched range";
      a(2) = p;
      // The bound's CMPA.L, then ORI #$11.
      ccr_compared(p, d(0));
      g_machine.cpu.sr |= SR_X | SR_C;
      return false;
    };
    stub(at::obj_find_free_slot_in_range, [in_range] { in_range(); });
    stub(at::obj_find_free_general_slot, [in_range] {
      a(2) = sx(slot::address(slot::POOL_FIRST));
      d(0) = sx(slot::address(slot::ATTACK));
      in_range();
    });
    stub(at::obj_find_free_effect_slot, [in_range] {
      a(2) = sx(slot::address(slot::EFFECT_POOL_FIRST));
      d(0) = sx(slot::TABLE_END);
      in_range();
    });
    stub(at::obj_collect_free_slots, [in_range] {
      for (;;) {
        if (!in_range()) return;
        glue_write32(a(4), a(2));
        a(4) += 4;
        // SUBQ.W #1,D7: a count that was 0 borrows (N, X and C set).
        bool borrow = (d(7) & 0xFFFF) == 0;
        set_w(d(7), d(7) - 1);
        ccr(static_cast<uint16_t>((d(7) & 0x8000 ? SR_N : 0) | ((d(7) & 0xFFFF) == 0 ? SR_Z : 0) |
                                  (borrow ? SR_X | SR_C : 0)));
        if (d(7) & 0x8000) return;
        a(2) += 128;
        ccr_compared(a(2), d(0));
        if (s32(a(2)) >= s32(d(0))) return;
      }
    });

    // Downward from A2 - 128 to D0 inclusive; D1.w counts the slots left.
    auto down_to = [&log] {
      std::optional<int> answer = next_answer(log);
      uint32_t top = sx(a(2));
      int32_t n = (s32(top) - s32(sx(d(0)))) >> 7;
      // D1 is the whole slot count (MOVE.L, SUB.L, ASR.L); the walk counts
      // down its low word.
      d(1) = static_cast<uint32_t>((s32(a(2)) - s32(d(0))) >> 7);
      for (int32_t i = 0; i < n; ++i) {
        uint32_t p = top - 128 * static_cast<uint32_t>(i + 1);
        bool hit = answer ? (*answer != NO_SLOT && (p & 0xFFFFFF) == slot::address(*answer)) : slot_free(p);
        if (hit) {
          set_w(d(1), static_cast<uint32_t>(n - 1 - i));
          found(p);
          return;
        }
      }
      if (answer && *answer != NO_SLOT) ADD_FAILURE() << "the answer slot " << *answer << " is outside the searched range";
      a(2) = sx(d(0));
      set_w(d(1), 0xFFFF);
      // ORI #$11 after the TST.W of the lowest slot's type word; an empty
      // range after the count's SUBQ.W, which went below zero.
      bool last_negative = n > 0 ? (ram16(d(0) & 0xFFFFFF) & 0x8000) != 0 : true;
      ccr(static_cast<uint16_t>(SR_X | SR_C | (last_negative ? SR_N : 0)));
    };
    stub(at::obj_find_free_slot_down_to, down_to);
    stub(at::obj_find_free_effect_slot_down, [down_to] {
      a(2) = sx(slot::TABLE_END);
      d(0) = sx(slot::address(slot::EFFECT_POOL_FIRST));
      down_to();
    });

    // Slots 2-31, then 33-63 (the attack slot skipped); all flags clear when found.
    stub(at::obj_find_free_slot_up, [&log] {
      std::optional<int> answer = next_answer(log);
      for (int n = slot::POOL_FIRST; n <= slot::LAST; ++n) {
        if (n == slot::ATTACK) continue;
        bool hit = answer ? *answer == n : slot_free(slot::address(n));
        if (hit) {
          a(2) = sx(slot::address(n));
          ccr(0);
          return;
        }
      }
      if (answer && *answer != NO_SLOT) ADD_FAILURE() << "the answer slot " << *answer << " is outside the searched range";
      a(2) = sx(slot::TABLE_END);
      ccr(SR_X | SR_C);
    });
  }
  if (groups & SVC_POINTS) {
    // The chain ends in hud_add_score, which keeps D0-D6 and A2-A6; the
    // conversion before it leaves D0 = the points and uses D1-D7 and A0.
    auto award = [&log](uint16_t type) {
      log.awards.push_back(type);
      uint32_t points = log.points ? log.points(type) : 0;
      log.scores.push_back(points);
      d(0) = points;
      d(1) = d(2) = d(3) = d(4) = d(5) = d(6) = d(7) = CLOBBER;
      // The conversion's LEA comes after the table's.
      a(0) = 0x000E56;
    };
    auto keeping = [](uint32_t mask, const std::function<void()>& body) {
      CpuBlock before = g_machine.cpu;
      body();
      for (int r = 0; r < 8; ++r)
        if (mask & (1u << r)) d(r) = before.d[r];
      for (int r = 0; r < 8; ++r)
        if (mask & (1u << (8 + r))) a(r) = before.a[r];
    };
    constexpr uint32_t A1_A3 = (1u << 9) | (1u << 10) | (1u << 11);
    stub(at::hud_award_points_for_object, [award, keeping] {
      keeping((1u << 7) | A1_A3, [&] { award(glue_peek16(a(1))); });
    });
    stub(at::hud_points_for_object_type, [award] { award(glue_peek16(a(1))); });
    stub(at::hud_points_by_category, [award] { award(static_cast<uint16_t>(d(6))); });
    stub(at::hud_award_points, [award, keeping] {
      keeping((1u << 6) | (1u << 7) | A1_A3, [&] { award(static_cast<uint16_t>(d(6))); });
    });
    stub(at::hud_add_score, [&log] { log.scores.push_back(d(0)); });
    stub(at::hud_add_score_now, [&log] { log.scores.push_back(d(0)); });
  }
  if (groups & SVC_TERRAIN) {
    // Every entry changes D0; a probe leaves the answer in D2 and D1, and A0
    // (the layout byte's address).
    auto probe = [&log](uint32_t entry) {
      log.probes.push_back({entry, d(4), d(5)});
      TerrainAnswer answer;
      if (!log.terrain.empty()) {
        answer = log.terrain.front();
        log.terrain.pop_front();
      }
      log.last_terrain = answer;
      d(2) = answer.d2;
      d(1) = answer.half;
      if (answer.probe_y) d(5) = *answer.probe_y;
      d(0) = CLOBBER;
      a(0) = CLOBBER;
    };
    auto object_point = [](uint32_t dy) {
      a(4) = glue_peek32(a(1) + obj::x);
      a(5) = glue_peek32(a(1) + obj::y) + dy;
    };
    auto from_a4a5 = [] {
      d(4) = a(4);
      d(5) = a(5);
    };
    stub(at::terrain_probe_object, [probe, object_point, from_a4a5] {
      object_point(0);
      from_a4a5();
      probe(at::terrain_probe_object);
    });
    stub(at::terrain_probe_at, [probe, from_a4a5] {
      from_a4a5();
      probe(at::terrain_probe_at);
    });
    stub(at::terrain_probe_below_object, [probe, object_point, from_a4a5] {
      object_point(0x80000);
      from_a4a5();
      probe(at::terrain_probe_below_object);
    });
    stub(at::terrain_probe_a4a5, [probe, from_a4a5] {
      from_a4a5();
      probe(at::terrain_probe_a4a5);
    });
    stub(at::terrain_probe_d4d5, [probe] { probe(at::terrain_probe_d4d5); });
    stub(at::terrain_land_object, [&log] {
      d(4) = glue_peek32(a(1) + obj::y_vel);
      if (log.last_terrain.land_y) {
        d(5) = *log.last_terrain.land_y;
        d(4) = 0;
      }
      glue_poke32(a(1) + obj::y, d(5));
      glue_poke32(a(1) + obj::y_vel, d(4));
      d(0) = CLOBBER;
      ccr_moved(d(4), 32);
    });
    stub(at::terrain_slope_object, [&log] {
      const TerrainAnswer& t = log.last_terrain;
      ram_w32(ram::scratch_words, static_cast<uint32_t>(t.slope_x_vel));  // the slope's x velocity
      ram_w32(ram::scratch_words + 4, static_cast<uint32_t>(t.slope_y_vel));
      if (t.slope_y) d(5) = *t.slope_y;
      glue_poke32(a(1) + obj::y, d(5));
      glue_poke32(a(1) + obj::y_vel, static_cast<uint32_t>(t.slope_y_vel));
      d(0) = static_cast<uint32_t>(t.slope_x_vel);
      glue_poke32(a(1) + obj::x_vel, glue_peek32(a(1) + obj::x_vel) + d(0));
    });
    auto wall = [&log] {
      d(6) = glue_peek32(a(1) + obj::x_vel);
      if (log.last_terrain.wall_x) {
        d(4) = *log.last_terrain.wall_x;
        d(6) = 0;
      }
      glue_poke32(a(1) + obj::x, d(4));
      glue_poke32(a(1) + obj::x_vel, d(6));
      d(0) = CLOBBER;
      ccr_moved(d(6), 32);
    };
    stub(at::terrain_wall_object_a, wall);
    stub(at::terrain_wall_object_b, wall);
  }
}

ServiceLog& GameTest::services() { return services_; }
