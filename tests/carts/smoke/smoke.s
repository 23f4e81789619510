| Smoke cartridge: a small Genesis program of our own that exercises the whole
| console once per frame. Reset at $000208 sets up the VDP, tiles, palette,
| both planes, sprites, the Z80 sound program and a horizontal-blank handler in
| work RAM, then idles at $0003D0. The vertical-blank routine at $0003D4
| scrolls plane B, moves a sprite, reads pad 1, asks the Z80 for a sound every
| 64 frames and on A/B/C, and counts Start presses in battery SRAM.

        .equ VDP_DATA,    0xC00000
        .equ VDP_CTRL,    0xC00004
        .equ Z80_RAM,     0xA00000
        .equ Z80_MAILBOX, 0xA01F00
        .equ Z80_BUSREQ,  0xA11100
        .equ Z80_RESET,   0xA11200
        .equ PAD1_DATA,   0xA10003
        .equ PAD1_CTRL,   0xA10009
        .equ SRAM_CTRL,   0xA130F1
        .equ SRAM_BYTE,   0x200001

        .equ frame_counter,  0xFFB000
        .equ game_mode,      0xFFB002
        .equ pad_held,       0xFFB070
        .equ pad_pressed,    0xFFB071
        .equ sound_requests, 0xFFB080
        .equ start_presses,  0xFFB082
        .equ hblank_count,   0xFFE100
        .equ hblank_ram,     0xFFE010

        .text
        .org 0x000000
        dc.l 0x00FFFE00, reset              | initial SSP, PC
        .rept 26
        dc.l idle_exception
        .endr
        dc.l hblank_ram                      | $70: level 4
        dc.l idle_exception                  | $74: level 5
        dc.l vblank                          | $78: level 6
        .rept 33
        dc.l idle_exception
        .endr

        .org 0x000100
        .ascii "SEGA GENESIS    "
        .ascii "(C)VXM 2026.DEC "
        .ascii "SMOKE TEST CARTRIDGE                            "
        .ascii "SMOKE TEST CARTRIDGE                            "
        .ascii "GM 00000000-00"
        dc.w 0                               | checksum (not checked)
        .ascii "J               "
        dc.l 0x000000, 0x00FFFF              | ROM range
        dc.l 0xFF0000, 0xFFFFFF              | RAM range
        .ascii "RA"
        dc.b 0xF8, 0x20
        dc.l 0x200001, 0x2007FF              | battery SRAM on odd bytes
        .org 0x0001F0
        .ascii "JUE             "

        .org 0x000200
idle_exception:
        rte
        .org 0x000208
reset:
        move.w  #0x2700,sr
        | Z80: hold it in reset with the bus taken, upload its program, start it.
        move.w  #0x0100,(Z80_BUSREQ).l
        move.w  #0x0100,(Z80_RESET).l
1:      btst    #0,(Z80_BUSREQ).l
        bne.s   1b
        lea     z80_program(pc),a0
        lea     (Z80_RAM).l,a1
        move.w  #z80_program_end-z80_program-1,d0
2:      move.b  (a0)+,(a1)+
        dbra    d0,2b
        move.w  #0x0000,(Z80_RESET).l
        move.w  #0x0000,(Z80_BUSREQ).l
        move.w  #0x0100,(Z80_RESET).l

        | VDP registers.
        lea     vdp_registers(pc),a0
        moveq   #vdp_registers_end-vdp_registers-1,d0
        lsr.w   #1,d0
3:      move.w  (a0)+,(VDP_CTRL).l
        dbra    d0,3b

        | Tiles 1-4 at VRAM $0020.
        move.l  #0x40200000,(VDP_CTRL).l
        lea     tiles(pc),a0
        move.w  #(tiles_end-tiles)/4-1,d0
4:      move.l  (a0)+,(VDP_DATA).l
        dbra    d0,4b

        | Palette line 0.
        move.l  #0xC0000000,(VDP_CTRL).l
        lea     palette(pc),a0
        moveq   #15,d0
5:      move.w  (a0)+,(VDP_DATA).l
        dbra    d0,5b

        | Plane B ($E000): checker tiles everywhere.
        move.l  #0x60000003,(VDP_CTRL).l
        move.w  #64*32-1,d0
6:      move.w  #0x0002,(VDP_DATA).l
        dbra    d0,6b

        | Plane A ($C000): a red box (columns 8-15, rows 4-9) with priority,
        | a striped row 20, transparent elsewhere.
        move.l  #0x40000003,(VDP_CTRL).l
        moveq   #0,d1                        | row
7:      moveq   #0,d2                        | column
8:      moveq   #0,d3
        cmp.w   #20,d1
        bne.s   9f
        move.w  #0x0003,d3
9:      cmp.w   #4,d1
        blt.s   10f
        cmp.w   #9,d1
        bgt.s   10f
        cmp.w   #8,d2
        blt.s   10f
        cmp.w   #15,d2
        bgt.s   10f
        move.w  #0x8001,d3
10:     move.w  d3,(VDP_DATA).l
        addq.w  #1,d2
        cmp.w   #64,d2
        bne.s   8b
        addq.w  #1,d1
        cmp.w   #32,d1
        bne.s   7b

        | Sprites at $BC00.
        move.l  #0x7C000002,(VDP_CTRL).l
        lea     sprites(pc),a0
        moveq   #(sprites_end-sprites)/2-1,d0
11:     move.w  (a0)+,(VDP_DATA).l
        dbra    d0,11b

        | Horizontal-blank handler into work RAM.
        lea     hblank_src(pc),a0
        lea     (hblank_ram).l,a1
        moveq   #(hblank_src_end-hblank_src)/2-1,d0
12:     move.w  (a0)+,(a1)+
        dbra    d0,12b

        move.b  #0x40,(PAD1_CTRL).l           | TH as output
        move.b  #0x01,(SRAM_CTRL).l           | battery SRAM on
        move.b  (SRAM_BYTE).l,d0
        move.b  d0,(start_presses+1).l
        move.w  #1,(game_mode).l
        move.w  #0x2000,sr
        .org 0x0003D0
idle:
        bra.s   idle
        nop

        .org 0x0003D4
vblank:
        movem.l d0-d3/a0,-(sp)
        addq.w  #1,(frame_counter).l
        move.w  (frame_counter).l,d0

        | Plane B scrolls left one pixel per frame.
        move.l  #0x78020002,(VDP_CTRL).l
        move.w  d0,d1
        neg.w   d1
        move.w  d1,(VDP_DATA).l

        | Sprite 0 walks right.
        move.l  #0x7C060002,(VDP_CTRL).l
        move.w  d0,d1
        and.w   #0x00FF,d1
        add.w   #128,d1
        move.w  d1,(VDP_DATA).l

        | Pad 1, three-button protocol: U D L R B C A Start in bits 0-7.
        move.b  #0x40,(PAD1_DATA).l
        nop
        nop
        move.b  (PAD1_DATA).l,d1
        move.b  #0x00,(PAD1_DATA).l
        nop
        nop
        move.b  (PAD1_DATA).l,d2
        and.b   #0x3F,d1
        and.b   #0x30,d2
        lsl.b   #2,d2
        or.b    d2,d1
        not.b   d1
        move.b  (pad_held).l,d2
        not.b   d2
        and.b   d1,d2
        move.b  d1,(pad_held).l
        move.b  d2,(pad_pressed).l

        | A sound every 64 frames and on a new A, B or C press.
        move.b  d2,d3
        and.b   #0x70,d3
        bne.s   20f
        move.w  d0,d3
        and.w   #0x3F,d3
        bne.s   21f
20:     move.w  #0x0100,(Z80_BUSREQ).l
22:     btst    #0,(Z80_BUSREQ).l
        bne.s   22b
        move.b  #0x01,(Z80_MAILBOX).l
        move.w  #0x0000,(Z80_BUSREQ).l
        addq.w  #1,(sound_requests).l
21:
        | Start counts presses in battery SRAM.
        btst    #7,d2
        beq.s   23f
        move.b  (SRAM_BYTE).l,d1
        addq.b  #1,d1
        move.b  d1,(SRAM_BYTE).l
        move.b  d1,(start_presses+1).l
23:
        movem.l (sp)+,d0-d3/a0
        rte

        .even
hblank_src:
        addq.w  #1,(hblank_count).l
        rte
hblank_src_end:

vdp_registers:
        dc.w 0x8014, 0x8174, 0x8230, 0x8334, 0x8407, 0x855E, 0x8600, 0x8700
        dc.w 0x8800, 0x8900, 0x8A3F, 0x8B00, 0x8C81, 0x8D2E, 0x8E00, 0x8F02
        dc.w 0x9001, 0x9100, 0x9200
vdp_registers_end:

palette:
        dc.w 0x0000, 0x000E, 0x00E0, 0x0E00, 0x0EEE, 0x0888, 0x00EE, 0x0000
        dc.w 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000

tiles:
        .rept 8                              | 1: solid red
        dc.l 0x11111111
        .endr
        .rept 4                              | 2: green/blue checker
        dc.l 0x22223333
        .endr
        .rept 4
        dc.l 0x33332222
        .endr
        .rept 4                              | 3: white/grey stripes
        dc.l 0x44444444, 0x55555555
        .endr
        dc.l 0x00066000, 0x00666600, 0x06666660, 0x66666666   | 4: yellow diamond
        dc.l 0x66666666, 0x06666660, 0x00666600, 0x00066000
tiles_end:

sprites:                                     | y, size/link, attribute, x
        dc.w 128+100, 0x0001, 0x0004, 128+0
        dc.w 128+50,  0x0000, 0x0004, 128+40
sprites_end:

        .even
z80_program:
        .incbin "smoke_z80.bin"
z80_program_end:
        .even
        .org 0x001000
