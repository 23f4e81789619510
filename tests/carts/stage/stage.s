| A stage cartridge: the skeleton cartridge's frame tables, and a stage to
| play: 16 solid-colour tiles, a 64 x 8-block layout whose column c shows
| block 1 + (c mod 15) (one colour per block), scroll geometry 2 (the planes
| stream sideways), the follow camera, and scroll mode 4, the line ripple of
| plane A. The player's state handler walks it 2 pixels right per frame,
| hidden, so the camera follows a scripted position.

    .include "cart_head.inc"
    .ascii "STAGE CARTRIDGE FOR THE CAMERA AND PLANES       "
    .ascii "STAGE CARTRIDGE FOR THE CAMERA AND PLANES       "
    .include "frame_stand_ins.inc"
    .org 0x002F3E
| plane A rows by block row n: VRAM write of $C000 + 512 n, by DMA
    .irp n, 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15
    dc.l 0x40000083 + ((\n * 512) << 16)
    .endr
| plane A cell columns 4 m to 4 m + 3 by block column m
    .irp m, 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15
    .irp k, 0,1,2,3
    dc.l 0x40000083 + ((\m * 8 + \k * 2) << 16)
    .endr
    .endr
    .org 0x00307E
| scroll geometries: 0 and 1 the zero record, 2-8 the stage's
    dc.w 0x0040, 0x0040, 0x0022, 0x0022, 0x0022, 0x0022, 0x0022, 0x0022, 0x0022
    .org 0x0030A0
| 64 x 8 blocks (2048 x 256 pixels), a row every 64 bytes (add.w d1,d1; rts)
    dc.w 0x07FF, 0x00E0, 1728, 32, 64, 0, 0, 0, 0x003F, 0x01C0
    dc.w 0xD241, 0x4E75
    .org 0x0030BE
    .rept 12
    dc.w 0
    .endr
    .org 0x003244
| DMA sources of the four cell columns of the column buffer at $FFB480
    dc.l 0x96DA9540
    dc.w 0x977F
    dc.l 0x96DA9580
    dc.w 0x977F
    dc.l 0x96DA95C0
    dc.w 0x977F
    dc.l 0x96DB9500
    dc.w 0x977F
    .org 0x003298
| the eight block rows of a full redraw
    dc.w 224, 192, 160, 128, 96, 64, 32, 0
    .org 0x003BBE
| cam_run_mode (translated; the program never runs this copy)
    rts
    .org 0x003C34
| the camera behaviour of modes 0-3: none, follow, none, none
    dc.l 0x003C44, 0x003D76, 0x003C44, 0x003C44
    .org 0x003D34
| cam_set_follow_player
    rts
    .org 0x004B54
| tile-map destinations: 4 is plane A at row 32, column 32
    dc.l 0x40000003, 0x40000003, 0x40000003, 0x40000003, 0x50400003, 0x40000003, 0x40000003, 0x40000003
    .org 0x004B94
| cam_reset
    rts
    .org 0x004BBE
| scroll_upload_tables
    rts
    .org 0x004C06
| scroll upload variants: every mode sends 240 line pairs
    .rept 22
    dc.w 0x4CFA-0x4C06
    .endr
    .org 0x005328
| in-game step table
    dc.l 0x00005348, 0x000053A8, 0x0000541C, 0x00005480, 0x000054FC, 0x0000550A, 0x00005594, 0x000055C8
    .org 0x0053D2
| stage text pages: none
    dc.b 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
    dc.b 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
    dc.b 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
    dc.b 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
    .org 0x005472
| block area descriptor
    dc.w 0xC000
    dc.b 0, 0
    .org 0x005758
| demo input streams 0-4: nothing for a frame, then Start, which ends the demo
    dc.l 0x00005780, 0x00005780, 0x00005780, 0x00005780, 0x00005780
    .org 0x005780
    dc.b 0x00, 0x00, 0x80, 0x00
    .org 0x005B80
| options item handlers
    dc.l 0x00005B8C, 0x00005C3C, 0x00005CD0
    .org 0x005C24
| difficulty, lives and continues by option
    dc.w 0, 1, 2, 3
    dc.w 5, 4, 3, 2
    dc.w 3, 2, 1, 0
    .org 0x005E48
| options cursor y
    dc.w 0x0080, 0x0090, 0x00A0, 0x00B0
    .org 0x005E6A
| button layouts
    dc.b 0x10, 0x20, 0x40, 0x20, 0x40, 0x10, 0x40, 0x10, 0x20
    .org 0x005F12
| sound service offsets
    dc.w 0x0008, 0x001C, 0x0030, 0x004C
    .org 0x00688E
| scroll_reset_mode
    rts
    .org 0x0068A6
| scroll_run_effect (translated; the program never runs this copy)
    rts
| no scroll effect: every mode's offset leads to this rts
    rts
    .org 0x0068BA
| mode 4 is the line ripple of plane A
    .rept 4
    dc.w 0x0068A8-0x0068BA
    .endr
    dc.w 0x007774-0x0068BA
    .rept 17
    dc.w 0x0068A8-0x0068BA
    .endr
    .org 0x0080C2
| pal_clear_buffer
    rts
    .org 0x0080D4
| stage_load
    rts
    .org 0x0082CA
| stage_load_terrain_kinds
    rts
| one stage for every stage_id
    .org 0x008362
    .rept 64
    dc.l stage_record
    .endr
    .org 0x008462
    .rept 64
    dc.l player_start
    .endr
    .org 0x008562
    .rept 64
    dc.l terrain_kinds
    .endr
    .org 0x008662
| no objects in the layout: every cell's range is empty
    .rept 64
    dc.l empty_cells
    .endr
    .org 0x008800
stage_record:
    dc.l art, 0, 0, 0, 0, 0
    dc.l palette, 0, 0, 0
    dc.l empty_block, empty_block
    dc.l blocks, blocks
    dc.l layout, layout
    dc.l empty_block
| geometry 2; camera at (0, 0) within x 0-1728, y 0-0; no music; set-up
    dc.w 2, 0, 0, 0, 0, 1728, 0, 0
    dc.l stage_setup
player_start:
| at (160, 80): high enough that the camera does not follow vertically
    dc.w 160, 80
    dc.l 0
    dc.b 0, 0
    dc.w 0, 0, 0, 2047
terrain_kinds:
    dc.b 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120, 128
    dc.b 136, 144, 152, 160, 168, 176, 184, 192, 200, 208, 216, 224, 232, 240, 248, 250
| the set-up: the ripple on, and the stage's colours shown at once
stage_setup:
    move.w #4,(0xFFFFB3B8).w
    clr.w (0xFFFFB3BA).w
    lea (0xFFFFF2C0).w,a0
    lea (0xFFFFF680).w,a1
    moveq #7,d0
1:  move.l (a0)+,(a1)+
    dbf d0,1b
    bset #0,(0xFFFFB075).w
    rts
    .even
| one decoded zero word
empty_block:
    dc.w 2, 3
    dc.b 0x03, 0x00, 0x00
    .even
palette:
    dc.w 0x0222, 0x000E, 0x00E0, 0x0E00, 0x00EE, 0x0E0E, 0x0EE0, 0x0EEE
    dc.w 0x0008, 0x0080, 0x0800, 0x0088, 0x0808, 0x0880, 0x0888, 0x008E
| block b: 4 x 4 cells of tile b, palette line 0
blocks:
    .irp b, 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15
    .rept 16
    dc.w \b
    .endr
    .endr
| eight block rows; column c holds block 1 + (c mod 15)
layout:
    .rept 8
    dc.b 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
    dc.b 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
    dc.b 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
    dc.b 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
    dc.b 1, 2, 3, 4
    .endr
| tiles 0-15, tile t filled with colour t; LZSS of literals only: a flag
| byte of eight literal bits before every eight bytes
    .macro literals8 v
    dc.b 0xFF, \v, \v, \v, \v, \v, \v, \v, \v
    .endm
art:
    dc.w 16 * 32, 16 * 36
    .irp v, 0x00,0x11,0x22,0x33,0x44,0x55,0x66,0x77,0x88,0x99,0xAA,0xBB,0xCC,0xDD,0xEE,0xFF
    .rept 4
    literals8 \v
    .endr
    .endr
    .org 0x009800
empty_cells:
    .rept 64
    dc.w 0
    .endr
    .org 0x00C6AC
| player_update
    rts
        .org 0x00C74C
| the player state table: every state runs the walk below
    .rept 44
    dc.w 0x00C7B0-0x00C74C
    .endr
    .org 0x00C7B0
| the scripted walk: 2 pixels right per frame, the sprite hidden
    addq.w #2,(0xFFFFC006).w
    move.b #1,(0xFFFFC01C).w
    rts
    .org 0x0116C2
| object layout cells of 256 x 256 pixels, eight to a row, in every geometry
    .rept 9
    dc.w 5
    .endr
    .org 0x01173A
| hud_draw_health_bar
    rts
    .org 0x011858
| hud_update_digits
    rts
    .org 0x011A00
| hud_write_digits
    rts
    .org 0x0132E8
| actor_run_attack_object
    rts
    .org 0x0224EA
| raster_off
    rts
    .org 0x022504
| raster_reset
    rts
    .org 0x02251A
| raster_frame_setup
    rts
    .org 0x02F38A
| the opening scene's state table (the sequencer is translated): its one
| state ends the scene at once
    dc.w 0x0002
    move.w #1,(0xFFB16E).l
    rts
    .org 0x052E8C
| palettes 0-5: 0-3 the picture's final colours, 4 its first (lines 0-2), 5 line 3
    dc.w 0x0000, 0x000E, 0x00E0, 0x0E00, 0, 0, 0x0222, 0x0444, 0x0666, 0x0888, 0x0AAA, 0x0CCC, 0x0EEE, 0x000A, 0x00A0, 0x0A00
    dc.w 0x0000, 0x00EE, 0x0E0E, 0x0EE0, 0, 0, 0x0024, 0x0046, 0x0068, 0x008A, 0x00AC, 0x00CE, 0x00EE, 0x0020, 0x0040, 0x0060
    dc.w 0x0000, 0x0888, 0x0E8A, 0x08AE, 0, 0, 0x0420, 0x0640, 0x0860, 0x0A80, 0x0CA0, 0x0EC0, 0x0EE0, 0x0200, 0x0400, 0x0600
    dc.w 0x0000, 0x0222, 0x0444, 0x0666, 0x000E, 0x00E0, 0x0E00, 0x0EEE, 0, 0x00EE, 0x0E00, 0, 0, 0, 0, 0
    dc.w 0x0000, 0x0444, 0x0666, 0x0888, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
    dc.w 0x0000, 0x0222, 0x0444, 0x0666, 0x000E, 0x00E0, 0x0E00, 0x0EEE, 0, 0x00EE, 0x0E00, 0, 0, 0, 0, 0
    .org 0x052F8C
| the picture's tile map: diagonal bands of tiles 1-3, palette lines 0-2 by rows
    dc.b 0x07, 0x01, 0x07, 0x02, 0x07, 0x03, 0x0F, 0x01, 0x07, 0x02, 0x07, 0x03, 0x0F, 0x01, 0x07, 0x02
    dc.b 0x07, 0x03, 0x0F, 0x01, 0x07, 0x02, 0x07, 0x03, 0x07, 0x01, 0x07, 0x02, 0x07, 0x03, 0x07, 0x01
    dc.b 0x0F, 0x02, 0x07, 0x03, 0x07, 0x01, 0x0F, 0x02, 0x07, 0x03, 0x07, 0x01, 0x0F, 0x02, 0x07, 0x03
    dc.b 0x07, 0x01, 0x07, 0x02, 0x07, 0x03, 0x07, 0x01, 0x07, 0x02, 0x0F, 0x03, 0x07, 0x01, 0x07, 0x02
    dc.b 0x0F, 0x03, 0x07, 0x01, 0x07, 0x02, 0x0F, 0x03, 0x07, 0x01, 0x07, 0x02, 0x07, 0x03, 0x07, 0x01
    dc.b 0x07, 0x02, 0x07, 0x03, 0x0F, 0x01, 0x07, 0x02, 0x07, 0x03, 0x0F, 0x01, 0x07, 0x02, 0x07, 0x03
    dc.b 0x0F, 0x01, 0x07, 0x02, 0x07, 0x03, 0x07, 0x01, 0x07, 0x02, 0x07, 0x03, 0x07, 0x01, 0x0F, 0x02
    dc.b 0x07, 0x03, 0x07, 0x01, 0x0F, 0x02, 0x07, 0x03, 0x07, 0x01, 0x0F, 0x02, 0x07, 0x03, 0x07, 0x01
    dc.b 0x07, 0x02, 0x07, 0x03, 0x07, 0x01, 0x07, 0x02, 0x0F, 0x03, 0x07, 0x01, 0x07, 0x02, 0x0F, 0x03
    dc.b 0x07, 0x01, 0x07, 0x02, 0x0F, 0x03, 0x07, 0x01, 0x07, 0x02, 0x07, 0x03, 0x07, 0x01, 0x07, 0x02
    dc.b 0x07, 0x03, 0x0F, 0x01, 0x07, 0x02, 0x07, 0x03, 0x0F, 0x01, 0x07, 0x02, 0x07, 0x03, 0x0F, 0x01
    dc.b 0x07, 0x02, 0x07, 0x03, 0x07, 0x01, 0x07, 0x02, 0x07, 0x03, 0x07, 0x01, 0x0F, 0x02, 0x07, 0x03
    dc.b 0x07, 0x01, 0x0F, 0x02, 0x07, 0x03, 0x07, 0x01, 0x0F, 0x02, 0x07, 0x03, 0x07, 0x01, 0x07, 0x02
    dc.b 0xFF, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F
    dc.b 0x3F, 0xFF, 0x3E, 0x3E, 0x3E, 0x3E, 0x3E, 0x24, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x64, 0xBE, 0xBE
    dc.b 0xBE, 0xBE, 0xBE, 0x84, 0xFF, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F
    dc.b 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xFF
    .org 0x0530E8
| the picture's tiles: 0 blank, 1-7 solid colours 1-7, $10 a check of colours 9 and 10 (LZSS)
    dc.b 0x02, 0x20, 0x00, 0x2D, 0xAA, 0x7F, 0xC0, 0x11, 0x7B, 0xE0, 0x22, 0x78, 0x00, 0x33, 0x78, 0x20
    dc.b 0x44, 0x2A, 0x78, 0x40, 0x55, 0x78, 0x60, 0x66, 0x78, 0x80, 0x77, 0x78, 0xA0, 0x7F, 0xC0, 0x50
    dc.b 0xFC, 0xC0, 0xFC, 0xC0, 0xFC, 0xC0, 0x7C, 0xC0, 0x9A, 0x09, 0xC0, 0xA9, 0x09, 0xC4, 0x00, 0x5D
    dc.b 0xC0
    .org 0x0F8000
| sound priorities
    dc.b 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1
    dc.b 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1
    dc.b 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1
    dc.b 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1
    dc.b 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1
    dc.b 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1
    dc.b 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1
    dc.b 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1
    dc.b 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1
    dc.b 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1
    dc.b 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1
    dc.b 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1
    dc.b 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1
    dc.b 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1
    dc.b 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1
    dc.b 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1
    .org 0x0F8100
| Z80 sound driver: jr $, then zeros
    dc.b 0x18, 0xFE
    .org 0x0F9BFF
    dc.b 0x00
