// The player's five terrain sensors: each walks its list of points through
// the terrain probe and keeps the answer of the highest priority in its
// record. The feet sensor first asks whether the player stands on a solid
// object, which then answers for the terrain.
#include "game/common/game_common.h"
#include "support_common.h"

namespace {
using support::sensor_record;
constexpr uint32_t record(int sensor) { return sensor_record(sensor); }
constexpr uint32_t CLASS_FIELD = 4;   // TerrainProbe.class; the kind word follows
constexpr uint32_t WALK_START = 7;    // the class no probe returns
constexpr uint32_t CLASS_SECOND = 2;  // kept by sensor 4 only
constexpr uint32_t RIDING = 0;        // obj.ride_flags: standing on a solid object

// The probe routines' common start: the point list from the sensor table,
// the record, the count and the priority table (26 bytes).
void start_walk(int sensor, uint32_t priorities) {
  op_movea_l(Fld(1, obj::sensor_table), 3);                       // +00 movea.l 122(a1),a3
  op_movea_l(Disp(3, static_cast<int16_t>(4 * sensor)), 3);       // +04 movea.l 4*sensor(a3),a3
  op_lea(AbsL(record(sensor)), 6);                                // +08 lea record(sensor).l,a6
  op_move_w(PostInc(3), Dn(3));                                   // +0E move.w (a3)+,d3: points - 1
  op_move_l(Imm(priorities), AbsL(ram::sensor_priority_table));   // +10 move.l #priorities,($FF38F0).l
}

// Whether the point just probed beats the record's choice: the walk's
// priority compare (22 bytes from the swap).
bool point_wins() {
  op_swap(2);                                                     // +00 swap d2: the class low
  op_movea_l(AbsL(ram::sensor_priority_table), 0);                // +02 movea.l ($FF38F0).l,a0
  op_move_w(Disp(6, CLASS_FIELD), Dn(0));                         // +08 move.w 4(a6),d0
  op_move_b(Idx(0, tr_ext(0, false, 0)), Dn(0));                  // +0C move.b 0(a0,d0.w),d0
  op_cmp_b(Idx(0, tr_ext(2, false, 0)), Dn(0));                   // +10 cmp.b 0(a0,d2.w),d0
  return !br(CC_GT);                                              // +14 bgt.s: ties go to the later point
}
}  // namespace

VXM_ROUTINE(0x0106A6, player_probe_all) {
  TR_JSR_L(0x0106A6, at::player_probe_0);             // 0106A6 jsr ($0108C0).l
  TR_JSR_L(0x0106AC, at::player_probe_1);             // 0106AC jsr ($01091A).l
  TR_JSR_L(0x0106B2, at::player_probe_2);             // 0106B2 jsr ($01093A).l
  TR_JMP_L(at::player_probe_3);                       // 0106B8 jmp ($010A2C).l
}

VXM_ROUTINE(0x0108C0, player_probe_0) {
  start_walk(0, rom::PROBE_PRIORITY_BODY);            // 0108C0-0108D9
  TR_JMP_L(at::player_probe_walk);                    // 0108DA jmp ($010B38).l
}

VXM_ROUTINE(0x01091A, player_probe_1) {
  start_walk(1, rom::PROBE_PRIORITY_BODY);            // 01091A-010933
  TR_JMP_L(at::player_probe_walk);                    // 010934 jmp ($010B38).l
}

VXM_ROUTINE(0x01093A, player_probe_2) {
  start_walk(2, rom::PROBE_PRIORITY_BODY);            // 01093A-010953
  TR_JMP_L(at::player_probe_walk);                    // 010954 jmp ($010B38).l
}

VXM_ROUTINE(0x0109AA, player_probe_4) {
  start_walk(4, rom::PROBE_PRIORITY_CLASS2);          // 0109AA-0109C3
  TR_JSR_L(0x0109C4, at::player_probe_walk_full);     // 0109C4 jsr ($010B76).l
  op_cmpi_w(CLASS_SECOND, Disp(6, CLASS_FIELD));      // 0109CA cmpi.w #2,4(a6)
  if (br(CC_EQ)) TR_RTS();                            // 0109D0 beq.s $0109D6
  op_clr_l(Disp(6, CLASS_FIELD));                     // 0109D2 clr.l 4(a6): every other class erased
  TR_RTS();                                           // 0109D6 rts
}

VXM_ROUTINE(0x010A2C, player_probe_3) {
  op_lea(AbsL(rom::PLAYER_FEET_BOX), 0);              // 010A2C lea ($00FA2C).l,a0
  TR_JSR_L(0x010A32, at::player_probe_solid_objects); // 010A32 jsr ($00F26E).l
  op_btst(Imm(RIDING), Fld(1, obj::ride_flags));      // 010A38 btst #0,102(a1)
  if (br(CC_NE)) TR_RTS();                            // 010A3E bne.s $010A6C: the object answered
  start_walk(3, rom::PROBE_PRIORITY_FEET);            // 010A40-010A59
  TR_JSR_L(0x010A5A, at::player_probe_walk_full);     // 010A5A jsr ($010B76).l
  op_cmpi_w(CLASS_SECOND, Disp(6, CLASS_FIELD));      // 010A60 cmpi.w #2,4(a6)
  if (br(CC_NE)) TR_RTS();                            // 010A66 bne.s $010A6C
  op_clr_l(Disp(6, CLASS_FIELD));                     // 010A68 clr.l 4(a6): class 2 erased
  TR_RTS();                                           // 010A6C rts
}

VXM_ROUTINE(0x010B38, player_probe_walk) {
  op_move_w(Imm(WALK_START), Disp(6, CLASS_FIELD));   // 010B38 move.w #7,4(a6)
  op_movea_l(Fld(1, obj::x), 4);                      // 010B3E movea.l 6(a1),a4
  op_movea_l(Fld(1, obj::y), 5);                      // 010B42 movea.l 10(a1),a5
  do {
    op_move_l(An(4), Dn(4));                          // 010B46 move.l a4,d4
    op_add_l(PostInc(3), Dn(4));                      // 010B48 add.l (a3)+,d4
    op_move_l(An(5), Dn(5));                          // 010B4A move.l a5,d5
    op_add_l(PostInc(3), Dn(5));                      // 010B4C add.l (a3)+,d5
    TR_JSR_L(0x010B4E, at::terrain_probe_d4d5);       // 010B4E jsr ($011CE4).l
    if (point_wins()) {                               // 010B54-010B69
      op_swap(2);                                     // 010B6A swap d2
      op_movem_store_l(0x003E, Ind(6));               // 010B6C movem.l d1-d5,(a6)
    }
  } while (op_dbf(3));                                // 010B70 dbf d3,$010B46
  TR_RTS();                                           // 010B74 rts
}

VXM_ROUTINE(0x010B76, player_probe_walk_full) {
  op_move_w(Imm(WALK_START), Disp(6, CLASS_FIELD));   // 010B76 move.w #7,4(a6)
  do {
    op_movea_l(Fld(1, obj::x), 4);                    // 010B7C movea.l 6(a1),a4
    op_movea_l(Fld(1, obj::y), 5);                    // 010B80 movea.l 10(a1),a5
    op_adda_l(PostInc(3), 4);                         // 010B84 adda.l (a3)+,a4
    op_adda_l(PostInc(3), 5);                         // 010B86 adda.l (a3)+,a5
    TR_JSR_L(0x010B88, at::terrain_probe_a4a5);       // 010B88 jsr ($011CE0).l
    if (point_wins()) {                               // 010B8E-010BA3
      op_swap(2);                                     // 010BA4 swap d2
      op_move_l(Dn(1), Ind(6));                       // 010BA6 move.l d1,(a6)
      op_move_l(Dn(2), Disp(6, 4));                   // 010BA8 move.l d2,4(a6)
      op_move_l(Dn(3), Disp(6, 8));                   // 010BAC move.l d3,8(a6)
      op_move_l(Dn(4), Disp(6, 12));                  // 010BB0 move.l d4,12(a6)
      op_move_l(Dn(5), Disp(6, 16));                  // 010BB4 move.l d5,16(a6)
      op_move_l(Dn(6), Disp(6, 20));                  // 010BB8 move.l d6,20(a6)
      op_move_l(Dn(7), Disp(6, 24));                  // 010BBC move.l d7,24(a6)
      op_move_l(An(4), Disp(6, 28));                  // 010BC0 move.l a4,28(a6): the probe point
      op_move_l(An(5), Disp(6, 32));                  // 010BC4 move.l a5,32(a6)
    }
  } while (op_dbf(3));                                // 010BC8 dbf d3,$010B7C
  TR_RTS();                                           // 010BCC rts
}
