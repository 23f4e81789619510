| Small 68000 stand-ins for routines that have no translation in these
| tests: the interpreter floor runs them from the fixture ROM.
    .text
    .org 0x001394
| pal_screen_seq_step: the sequence asks to end on its third frame
    addq.w #1,(0xFFFF00).l
    cmpi.w #3,(0xFFFF00).l
    bne.s 1f
    move.w #1,(0xFFB006).l
1:  rts
