; Sound program of the smoke cartridge. The 68000 writes a sound id into the
; mailbox at $1F00; this program answers with one FM note on channel 1 and one
; PSG tone, then silences both and counts the requests it served at $1F01.
        org 0
        di
        ld sp,0x1E00
        im 1
        ld a,0x9F               ; PSG: all four channels silent
        ld (0x7F11),a
        ld a,0xBF
        ld (0x7F11),a
        ld a,0xDF
        ld (0x7F11),a
        ld a,0xFF
        ld (0x7F11),a
        call fm_setup
main:
        ld a,(0x1F00)
        or a
        jr z,main
        xor a
        ld (0x1F00),a
        ld hl,0x1F01
        inc (hl)
        ld a,0x28               ; key on, all operators of channel 1
        ld c,0xF0
        call fm_write
        ld a,0x8E               ; PSG channel 0 tone, period 0x0FE
        ld (0x7F11),a
        ld a,0x0F
        ld (0x7F11),a
        ld a,0x90               ; channel 0 at full volume
        ld (0x7F11),a
        ld bc,0x0800
delay:
        dec bc
        ld a,b
        or c
        jr nz,delay
        ld a,0x28               ; key off
        ld c,0x00
        call fm_write
        ld a,0x9F
        ld (0x7F11),a
        jr main

; a = register, c = value, part I
fm_write:
        ld (0x4000),a
        ld a,c
        ld (0x4001),a
        ret

fm_setup:
        ld hl,fm_table
fm_setup_loop:
        ld a,(hl)
        or a
        ret z
        inc hl
        ld c,(hl)
        inc hl
        call fm_write
        jr fm_setup_loop

; register, value pairs for channel 1 (algorithm 7, only operator 4 audible)
fm_table:
        db 0x22,0x00, 0x27,0x00, 0x28,0x00
        db 0x30,0x01, 0x34,0x01, 0x38,0x01, 0x3C,0x01
        db 0x40,0x7F, 0x44,0x7F, 0x48,0x7F, 0x4C,0x10
        db 0x50,0x1F, 0x54,0x1F, 0x58,0x1F, 0x5C,0x1F
        db 0x60,0x00, 0x64,0x00, 0x68,0x00, 0x6C,0x00
        db 0x70,0x00, 0x74,0x00, 0x78,0x00, 0x7C,0x00
        db 0x80,0x0F, 0x84,0x0F, 0x88,0x0F, 0x8C,0x0F
        db 0xB0,0x07, 0xB4,0xC0
        db 0xA4,0x22, 0xA0,0x69
        db 0x00
