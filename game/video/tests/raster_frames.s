| The raster handlers in the image form the game copies to work RAM, and
| the two mode tables, for whole frames of the real frame driver.
    .text
    .org 0x02254C
| set-up routines of modes 0-4
    dc.l 0, 0x000225C0, 0x00022588, 0x00022616, 0x00022600, 0, 0, 0, 0
    .org 0x022640
| handlers of modes 0-4
    dc.l 0, 0x00022664, 0x000226A0, 0x00022760, 0x00022760, 0, 0, 0, 0
    .org 0x022664
| raster_hint_data
    subq.w #1,(0xFFE004-0x1000000).w
    bpl.s 1f
    move.w #0x8004,(0xC00004).l
    move.l #0x40020010,(0xC00004).l
    rte
1:  move.w #0x8A00,(0xC00004).l
    move.l #0x40020010,(0xC00004).l
    move.w (0xFFE100-0x1000000).w,(0xC00000).l
    addq.w #2,(0xFFE03E-0x1000000).w
    rte
    dc.w 0xFFFF
| raster_hint_palette
    tst.w (0xFFE000-0x1000000).w
    bne.s 1f
    rte
1:  clr.w (0xFFE000-0x1000000).w
    movem.l a0-a1,-(sp)
    lea (0xC00000).l,a1
    lea (0xFFF700-0x1000000).w,a0
    move.l #0xC0000000,4(a1)
    .rept 32
    move.l (a0)+,(a1)
    .endr
    move.w #0x8ADF,4(a1)
    movem.l (sp)+,a0-a1
    rte
    dc.w 0xFFFF
    .org 0x022760
| raster_hint_vscroll
    cmpi.b #220,(0xC00008).l
    bcs.s 1f
    move.w #0x8AFF,(0xC00004).l
    rte
1:  move.l #0x40000010,(0xC00004).l
    move.w (0xFFE100-0x1000000).w,(0xC00000).l
    addi.w #2,(0xFFE030-0x1000000).w
    rte
    dc.w 0xFFFF
    .org 0x0227F0
    rts
