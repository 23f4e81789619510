// The eight-frame attacks on the ground, on a sensor-4 surface and in the
// air: power 4, one attack box per frame, terrain contact kept, the end
// state after the eighth box.
#include "game/player/player_common.h"

using namespace player;

VXM_ROUTINE(0x00CE5C, player_ground_attack) {
  PLAYER_STEP(solid_contact(0x00CE5C));                                     // 00CE5C solid test and stop
  PLAYER_STEP(update_charge(0x00CE68));                                     // 00CE68 jsr player_update_charge
  PLAYER_STEP(attack_box(0x00CE6E, rom::PLAYER_ATTACK_BOXES_GROUND));       // 00CE6E power, box, step
  PLAYER_STEP(terrain_step_full(0x00CE8A));                                 // 00CE8A terrain step, tile action
  PLAYER_STEP(attack_end(0x00CE96, at::player_ground_attack_end));          // 00CE96 end after the eighth frame
  PLAYER_STEP(terrain_table(0x00CEA2, rom::PLAYER_GROUND_ATTACK_TERRAIN_TABLE, ram::terrain_result));  // 00CEA2 terrain table
  PLAYER_STEP(overcharge_28(0x00CEB2));                                     // 00CEB2 overcharge
  PLAYER_STEP(hurt_knockback(0x00CEC0));                                    // 00CEC0 hurt test, knock-back
  TR_RTS();                                                                 // 00CECE rts
}

VXM_ROUTINE(0x00CED0, player_ground_attack_end) {
  TR_JSR_L(0x00CED0, at::player_set_state_0);                               // 00CED0 jsr player_set_state_0
  TR_RTS();                                                                 // 00CED6 rts
}

VXM_ROUTINE(0x00CEE6, player_ground_attack_terrain_state_3) {
  TR_JSR_L(0x00CEE6, at::player_set_state_3);                               // 00CEE6 jsr player_set_state_3
  TR_RTS();                                                                 // 00CEEC rts
}

VXM_ROUTINE(0x00CEEE, player_ground_attack_terrain_none_1) {
  TR_RTS();                                                                 // 00CEEE rts
}

VXM_ROUTINE(0x00CEF0, player_ground_attack_terrain_state_13) {
  TR_JSR_L(0x00CEF0, at::player_set_state_13);                              // 00CEF0 jsr player_set_state_13
  TR_RTS();                                                                 // 00CEF6 rts
}

VXM_ROUTINE(0x00CEF8, player_ground_attack_terrain_none_2) {
  TR_RTS();                                                                 // 00CEF8 rts
}

VXM_ROUTINE(0x00CEFA, player_ground_attack_terrain_none_3) {
  TR_RTS();                                                                 // 00CEFA rts
}

VXM_ROUTINE(0x00CEFC, player_ground_attack_terrain_none_4) {
  TR_RTS();                                                                 // 00CEFC rts
}

VXM_ROUTINE(0x00CEFE, player_ground_attack_terrain_none_5) {
  TR_RTS();                                                                 // 00CEFE rts
}

VXM_ROUTINE(0x00D032, player_sensor4_attack) {
  PLAYER_STEP(solid_contact(0x00D032));                                     // 00D032 solid test and stop
  PLAYER_STEP(update_charge(0x00D03E));                                     // 00D03E jsr player_update_charge
  PLAYER_STEP(attack_box(0x00D044, rom::PLAYER_ATTACK_BOXES_SENSOR4));      // 00D044 power, box, step
  PLAYER_STEP(sensor4_step(0x00D060));                                      // 00D060 sensor 4 probe, resolve, tile action
  PLAYER_STEP(attack_end(0x00D072, at::player_sensor4_attack_end));         // 00D072 end after the eighth frame
  PLAYER_STEP(terrain_table_abs(0x00D07E, rom::PLAYER_SENSOR4_TABLE, ram::sensor4_result));  // 00D07E sensor-4 table
  PLAYER_STEP(overcharge_29(0x00D094));                                     // 00D094 overcharge
  PLAYER_STEP(hurt_knockback(0x00D0A2));                                    // 00D0A2 hurt test, knock-back
  TR_RTS();                                                                 // 00D0B0 rts
}

VXM_ROUTINE(0x00D0B2, player_sensor4_attack_end) {
  TR_JSR_L(0x00D0B2, at::player_set_state_13);                              // 00D0B2 jsr player_set_state_13
  TR_RTS();                                                                 // 00D0B8 rts
}

VXM_ROUTINE(0x00D1B0, player_air_attack) {
  PLAYER_STEP(solid_contact(0x00D1B0));                                     // 00D1B0 solid test and stop
  PLAYER_STEP(update_charge(0x00D1BC));                                     // 00D1BC jsr player_update_charge
  PLAYER_STEP(attack_box(0x00D1C2, rom::PLAYER_ATTACK_BOXES_GROUND));       // 00D1C2 power, box, step
  PLAYER_STEP(terrain_step_full(0x00D1DE));                                 // 00D1DE terrain step, tile action
  TR_JSR_L(0x00D1EA, at::player_apply_gravity);                             // 00D1EA jsr player_apply_gravity
  PLAYER_STEP(attack_end(0x00D1F0, at::player_air_attack_end));             // 00D1F0 end after the eighth frame
  PLAYER_STEP(terrain_table_abs(0x00D1FC, rom::PLAYER_AIR_TERRAIN_TABLE, ram::terrain_result));  // 00D1FC air terrain table
  PLAYER_STEP(overcharge_28(0x00D212));                                     // 00D212 overcharge
  PLAYER_STEP(hurt_knockback(0x00D220));                                    // 00D220 hurt test, knock-back
  TR_RTS();                                                                 // 00D22E rts
}

VXM_ROUTINE(0x00D230, player_air_attack_end) {
  TR_JSR_L(0x00D230, at::player_set_state_3);                               // 00D230 jsr player_set_state_3
  TR_RTS();                                                                 // 00D236 rts
}
