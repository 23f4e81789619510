| A DMA queue flush and request in 68000 code at their entries, for the interpreter
| to run while the translated flush is not in the program's table: each
| queued VRAM transfer as one DMA, then the entry cleared.
    .text
    .org 0x001944
    lea (0xFFF000-0x1000000).w,a6
    lea (0xC00004).l,a5
1:  move.w (a6),d0
    beq.w 9f
    move.w #0x8F02,(a5)
    cmpi.w #1,d0
    bne.s 2f
    move.w #0x8F80,(a5)
2:  move.w 10(a6),d6
    move.w d6,d1
    lsr.w #8,d1
    ori.w #0x9400,d1
    move.w d1,(a5)
    move.w d6,d1
    andi.w #0xFF,d1
    ori.w #0x9300,d1
    move.w d1,(a5)
    move.l 2(a6),d4
    lsr.l #1,d4
    move.w d4,d1
    andi.w #0xFF,d1
    ori.w #0x9500,d1
    move.w d1,(a5)
    lsr.l #8,d4
    move.w d4,d1
    andi.w #0xFF,d1
    ori.w #0x9600,d1
    move.w d1,(a5)
    lsr.l #8,d4
    move.w d4,d1
    andi.w #0x7F,d1
    ori.w #0x9700,d1
    move.w d1,(a5)
    move.l 6(a6),d5
    move.w d5,d1
    andi.w #0x3FFF,d1
    ori.w #0x4000,d1
    move.w d1,(a5)
    rol.w #2,d5
    andi.w #3,d5
    ori.w #0x80,d5
    move.w d5,(a5)
    move.w #0x8F02,(a5)
    clr.l (a6)
    clr.l 4(a6)
    clr.w 8(a6)
    lea 12(a6),a6
    cmpa.w #0xF0C0,a6
    bcs.w 1b
9:  rts
| The queue's request in 68000 code at its entry, for the same reason.
    .org 0x001ACE
    lea (0xFFF000-0x1000000).w,a0
    moveq #15,d0
1:  tst.w (a0)
    bne.s 2f
    move.w d6,(a0)+
    move.l a5,(a0)+
    move.l a6,(a0)+
    move.w d7,(a0)+
    rts
2:  lea 12(a0),a0
    dbf d0,1b
    rts
