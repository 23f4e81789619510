// The translated routines of this library, for tests that install them by hand.
#pragma once
#include "runtime/exec/dispatch.h"

// Each declaration's trailing number is the address that CAMERA_ROUTINES pairs with the same
// function, so the comment and the table entry give one address.
void scroll_set_geometry();  // 0x002B68
// The move tests expect it to add each 16.16 step to its position and write plane A's negated
// pixel and plane B's pixel to the scroll words. It should also record the move against the
// previous position and call plane streaming. At geometry 0 the camera stays and nothing is
// streamed.
void cam_update();  // 0x002BDC
// Runs both shake channels. The tests expect a channel to clear on a frame whose counter is
// divisible by 4, and a started channel to take its next amplitude at full size.
void cam_shake();  // 0x002C06
// The tests expect these two to rewrite only their own plane's scroll words, each adding its own
// channel's shake offset to the vertical value.
void cam_scroll_plane_a();  // 0x002CA8
void cam_scroll_plane_b();  // 0x002CC2
// On a geometry change the tests expect the record to be copied, with values above 8 taking record
// 1. They also expect 0x9011 written once to the control address and the plane stream flag
// cleared. An already-applied value does nothing.
void cam_integrate();  // 0x002CD8
// Calls the camera_mode entry of CAMERA_MODE_TABLE, then limits both steps to ±32 pixels unless
// the mode is 0.
void cam_run_mode();  // 0x003BBE
void cam_mode_none();  // 0x003C44
void cam_mode_pan();  // 0x003C46
void cam_pan_x();  // 0x003C50
void cam_pan_y();  // 0x003CC2
// Leaves the mode alone at geometries 0 and 1. Otherwise it sets mode 1, centres both window edges
// on 128 and records the player's position.
void cam_set_follow_player();  // 0x003D34
void cam_mode_follow();  // 0x003D76
// Clears the shake amplitudes only and leaves the started flags and offsets. cam_reset_positions
// clears the camera position instead and keeps the amplitudes.
void cam_reset();  // 0x004B94
void scroll_upload_tables();  // 0x004BBE
void scroll_upload_done();  // 0x004BF6
void scroll_upload_by_mode();  // 0x004BF8
void scroll_upload_jump();  // 0x004C02
void scroll_upload_cell_rows();  // 0x004C34
void scroll_upload_lines();  // 0x004CFA
void scroll_upload_lines_swapped();  // 0x004DC0
void scroll_upload_lines_window();  // 0x004E86
void scroll_upload_line_pairs();  // 0x004F4A
void scroll_upload_columns();  // 0x004FBA
void scroll_upload_line_pairs_short();  // 0x00503A
void scroll_upload_cell_rows_swapped();  // 0x0050B2
void scroll_upload_cell_rows_swapped_a();  // 0x0050FE
void scroll_upload_cell_rows_swapped_b();  // 0x00514C
void cam_reset_positions();  // 0x00632A
void scroll_reset_mode();  // 0x00688E
// Jumps through SCROLL_EFFECT_OFFSETS by scroll_mode, with D0.w = 4 × mode and A2 set to the
// mode's SCROLL_EFFECT_PARAMS long. Modes from 22 upward run nothing.
void scroll_run_effect();  // 0x0068A6
void scroll_effect_jump();  // 0x0068B6
// These entries lie inside the offset table and run one instruction each before returning to the
// caller.
void scroll_effect_table_0068bc();  // 0x0068BC
void scroll_effect_table_0068be();  // 0x0068BE
void scroll_effect_table_0068fa();  // 0x0068FA
void scroll_fx_bands15();  // 0x00693E
// An entry inside scroll_fx_bands15's load of its speed table. It keeps the caller's A2-A4 and
// runs on into the frame.
void scroll_fx_bands15_inside_lea();  // 0x00697A
void scroll_fx_bands_advance();  // 0x006980
void scroll_fx_bands_row();  // 0x0069B0
// Writes the current row from D4 and D6, then runs the rows left in D0's low word through the
// shared row loop.
void scroll_fx_bands_row_end();  // 0x0069BE
void scroll_fx_bands15_far();  // 0x006A46
void scroll_fx_bands32();  // 0x006B5A
void scroll_fx_line_wave();  // 0x006CA6
void scroll_fx_line_wave_rts();  // 0x006CC2
void scroll_fx_line_wave_on();  // 0x006CC4
void scroll_deform_shear_wave();  // 0x006CE2
void scroll_fx_line_lists();  // 0x006D30
void scroll_deform_clear();  // 0x006D3C
void scroll_fx_line_lists_a();  // 0x006D74
void scroll_fx_line_lists_b();  // 0x006D9A
void scroll_deform_bands();  // 0x006DBA
void scroll_fx_line_window();  // 0x006F30
void scroll_fx_line_wrap();  // 0x007192
void scroll_deform_bands_wrap();  // 0x007238
void scroll_fx_line_ripple();  // 0x007774
void scroll_deform_wave_a();  // 0x0077AA
void scroll_fx_bands_drift();  // 0x007876
void scroll_fx_bands_record();  // 0x0078EA
void scroll_fx_plane_a_bands();  // 0x007974
void scroll_fx_plane_a_fill();  // 0x0079A0
void scroll_fx_plane_a_main();  // 0x0079AC
void scroll_fx_plane_a_advance();  // 0x0079B6
void scroll_fx_plane_b_flat();  // 0x0079D0
void scroll_fx_plane_a_end();  // 0x0079D8
void scroll_fx_colwave();  // 0x007CAC
void scroll_fx_colwave_setup();  // 0x007CC2
void scroll_fx_colwave_delay();  // 0x007D0E
void scroll_fx_colwave_offset();  // 0x007D1C
void scroll_fx_colwave_update();  // 0x007D36
void scroll_fx_colwave_update_b();  // 0x007D7E
void scroll_colwave_columns();  // 0x007DBC
void scroll_fx_lines_on();  // 0x007E3E
void scroll_fx_lines_on_jump();  // 0x007E48
void scroll_fx_lines_on_first();  // 0x007E50
void scroll_fx_lines_on_idle();  // 0x007E68
void scroll_fx_cells_on();  // 0x007E6A
void scroll_fx_plane_b_half();  // 0x007E88
void scroll_fx_plane_b_half_d0();  // 0x007E8C
void scroll_fx_plane_b_half_y();  // 0x007EA0
void scroll_fx_line_ripple_b();  // 0x007EAC
void scroll_deform_wave_b();  // 0x007EE2
void scroll_line_ripple_b_fill();  // 0x007EFA
void scroll_fx_bands15_far_b();  // 0x007FAE

// CameraTest::SetUp copies every entry into table_ before install(). The entries are listed in
// ascending address order.
inline constexpr DispatchEntry CAMERA_ROUTINES[] = {
    {0x002B68, scroll_set_geometry},
    {0x002BDC, cam_update},
    {0x002C06, cam_shake},
    {0x002CA8, cam_scroll_plane_a},
    {0x002CC2, cam_scroll_plane_b},
    {0x002CD8, cam_integrate},
    {0x003BBE, cam_run_mode},
    {0x003C44, cam_mode_none},
    {0x003C46, cam_mode_pan},
    {0x003C50, cam_pan_x},
    {0x003CC2, cam_pan_y},
    {0x003D34, cam_set_follow_player},
    {0x003D76, cam_mode_follow},
    {0x004B94, cam_reset},
    {0x004BBE, scroll_upload_tables},
    {0x004BF6, scroll_upload_done},
    {0x004BF8, scroll_upload_by_mode},
    {0x004C02, scroll_upload_jump},
    {0x004C34, scroll_upload_cell_rows},
    {0x004CFA, scroll_upload_lines},
    {0x004DC0, scroll_upload_lines_swapped},
    {0x004E86, scroll_upload_lines_window},
    {0x004F4A, scroll_upload_line_pairs},
    {0x004FBA, scroll_upload_columns},
    {0x00503A, scroll_upload_line_pairs_short},
    {0x0050B2, scroll_upload_cell_rows_swapped},
    {0x0050FE, scroll_upload_cell_rows_swapped_a},
    {0x00514C, scroll_upload_cell_rows_swapped_b},
    {0x00632A, cam_reset_positions},
    {0x00688E, scroll_reset_mode},
    {0x0068A6, scroll_run_effect},
    {0x0068B6, scroll_effect_jump},
    {0x0068BC, scroll_effect_table_0068bc},
    {0x0068BE, scroll_effect_table_0068be},
    {0x0068FA, scroll_effect_table_0068fa},
    {0x00693E, scroll_fx_bands15},
    {0x00697A, scroll_fx_bands15_inside_lea},
    {0x006980, scroll_fx_bands_advance},
    {0x0069B0, scroll_fx_bands_row},
    {0x0069BE, scroll_fx_bands_row_end},
    {0x006A46, scroll_fx_bands15_far},
    {0x006B5A, scroll_fx_bands32},
    {0x006CA6, scroll_fx_line_wave},
    {0x006CC2, scroll_fx_line_wave_rts},
    {0x006CC4, scroll_fx_line_wave_on},
    {0x006CE2, scroll_deform_shear_wave},
    {0x006D30, scroll_fx_line_lists},
    {0x006D3C, scroll_deform_clear},
    {0x006D74, scroll_fx_line_lists_a},
    {0x006D9A, scroll_fx_line_lists_b},
    {0x006DBA, scroll_deform_bands},
    {0x006F30, scroll_fx_line_window},
    {0x007192, scroll_fx_line_wrap},
    {0x007238, scroll_deform_bands_wrap},
    {0x007774, scroll_fx_line_ripple},
    {0x0077AA, scroll_deform_wave_a},
    {0x007876, scroll_fx_bands_drift},
    {0x0078EA, scroll_fx_bands_record},
    {0x007974, scroll_fx_plane_a_bands},
    {0x0079A0, scroll_fx_plane_a_fill},
    {0x0079AC, scroll_fx_plane_a_main},
    {0x0079B6, scroll_fx_plane_a_advance},
    {0x0079D0, scroll_fx_plane_b_flat},
    {0x0079D8, scroll_fx_plane_a_end},
    {0x007CAC, scroll_fx_colwave},
    {0x007CC2, scroll_fx_colwave_setup},
    {0x007D0E, scroll_fx_colwave_delay},
    {0x007D1C, scroll_fx_colwave_offset},
    {0x007D36, scroll_fx_colwave_update},
    {0x007D7E, scroll_fx_colwave_update_b},
    {0x007DBC, scroll_colwave_columns},
    {0x007E3E, scroll_fx_lines_on},
    {0x007E48, scroll_fx_lines_on_jump},
    {0x007E50, scroll_fx_lines_on_first},
    {0x007E68, scroll_fx_lines_on_idle},
    {0x007E6A, scroll_fx_cells_on},
    {0x007E88, scroll_fx_plane_b_half},
    {0x007E8C, scroll_fx_plane_b_half_d0},
    {0x007EA0, scroll_fx_plane_b_half_y},
    {0x007EAC, scroll_fx_line_ripple_b},
    {0x007EE2, scroll_deform_wave_b},
    {0x007EFA, scroll_line_ripple_b_fill},
    {0x007FAE, scroll_fx_bands15_far_b},
};
