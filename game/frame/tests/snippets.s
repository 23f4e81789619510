| Small 68000 stand-ins for routines that have no translation in these
| tests: the interpreter floor runs them from the fixture ROM.
| Word-sized absolute addresses are written as the 32-bit values the 68000
| sign-extends them to: (0xFFFFB000).w is work RAM at $FFB000.
    .text
| The same algorithms as 68000 code at the routines' own addresses, for the
| translated-against-interpreted comparison.
    .org 0x000BAC
    move.w (0xFFFFB000).w,d0
    add.w (0xFFFFB05E).w,d0
    ror.w #1,d0
    ror.w #1,d0
    eori.w #0xAE6B,d0
    move.w d0,d1
    rol.w #8,d0
    sub.w d1,d0
    moveq #0,d2
    move.w d0,d2
    andi.w #1,d2
2:  move.w d0,d1
    andi.w #3,d1
    rol.w d1,d0
    eori.w #0xB9E9,d0
    dbra d2,2b
    move.w d0,(0xFFFFB05E).w
    rts

    .org 0x000E7A
    move.w d7,d6
    btst #6,d7
    beq.s 3f
    not.w d7
3:  andi.l #0x3F,d7
    add.w d7,d7
    move.b sine_table(pc,d7.w),d7
    btst #7,d6
    beq.s 4f
    neg.l d7
4:  rts
sine_table:                 | the test fills the table at $000E9A

    .org 0x001068
    movem.l d0-d2,-(sp)
    moveq #0,d0
    move.w (0xFFFFB178).w,d0
    swap d0
    asr.l #2,d0
    moveq #0,d1
    move.w (0xFFFFFB16).w,d2
    andi.w #3,d2
    add.w d2,d2
    move.w factor_table(pc,d2.w),d2
5:  add.l d0,d1
    dbra d2,5b
    swap d1
    move.w d1,(0xFFFFB178).w
    movem.l (sp)+,d0-d2
    rts
factor_table:               | the test fills the table at $001098

    .org 0x001260
    lea (0xFFFFB070).w,a5
    lea (0xA10003).l,a6
    move.b #0,(a6)
    nop
    move.b (a6),d7
    lsl.b #2,d7
    move.b #0x40,(a6)
    andi.w #0xC0,d7
    move.b (a6),d6
    andi.w #0x3F,d6
    or.b d6,d7
    not.b d7
    move.w d7,d5
    andi.w #0x8F,d7
    lea (0xFFFFB07B).w,a4
    btst #6,d5
    beq.s 6f
    or.b (a4),d7
6:  btst #4,d5
    beq.s 7f
    or.b 1(a4),d7
7:  btst #5,d5
    beq.s 8f
    or.b 2(a4),d7
8:  move.b (a5),d6
    eor.b d7,d6
    move.b d7,(a5)+
    and.b d7,d6
    move.b d6,(a5)+
    clr.b (a5)
    clr.b 1(a5)
    rts

    .org 0x001394
| pal_screen_seq_step: the sequence asks to end on its third frame
    addq.w #1,(0xFFFF00).l
    cmpi.w #3,(0xFFFF00).l
    bne.s 1f
    move.w #1,(0xFFB006).l
1:  rts

