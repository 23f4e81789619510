| Small 68000 stand-ins for routines that have no translation in these
| tests: the interpreter floor runs them from the fixture ROM.
    .text
| The same algorithms as 68000 code at the routines' own addresses, for the
| translated-against-interpreted comparison.
    .org 0x000BAC
    move.w (0xFFB000).w,d0
    add.w (0xFFB05E).w,d0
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
    move.w d0,(0xFFB05E).w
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

    .org 0x001394
| pal_screen_seq_step: the sequence asks to end on its third frame
    addq.w #1,(0xFFFF00).l
    cmpi.w #3,(0xFFFF00).l
    bne.s 1f
    move.w #1,(0xFFB006).l
1:  rts

