// The console hardware block: VDP, bus I/O object and Z80 in one record.
//
// The block's byte image is written raw into native save states and rewind
// snapshots, so the layout below is a file format: host byte order, fixed
// offsets, eight-byte slots for host links (zero in every stored image).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "runtime/hardware/z80/z80.h"

struct VdpState;
struct BusIo;

// 68000 memory read used by VDP DMA; `user` stays null.
using VdpDmaReadFn = uint16_t (*)(void* user, uint32_t address);
// Called for every CRAM store with the entry index and the stored colour.
using VdpCramChangedFn = void (*)(void* user, uint32_t index, uint16_t colour);

struct VdpState {
  uint8_t vram[65536];
  uint16_t cram[64];   // each stored as value & $0EEE
  uint16_t vsram[40];  // each stored as value & $03FF
  uint8_t regs[24];
  uint8_t cmd_pending;  // first command word latched
  uint8_t code;         // CD5-CD0 in bits 0-5
  uint16_t addr;
  uint8_t reserved;  // always 0
  uint8_t vblank;
  uint8_t hblank_toggle;  // toggled by status reads
  uint8_t dma_busy;
  uint8_t sprite_overflow;
  uint8_t sprite_collision;
  uint8_t vint_pending;  // the status register's F flag
  uint8_t pad0;
  uint16_t hint_counter;
  uint16_t vcounter;
  uint8_t fill_pending;  // a DMA fill waits for its data word
  uint8_t pad1[7];
  VdpDmaReadFn dma_read;
  void* dma_read_user;
  VdpCramChangedFn cram_changed;
  void* cram_changed_user;
};

struct BusIo {
  VdpState* vdp;  // the VdpState of the same block
  uint8_t z80_ram[8192];
  uint32_t z80_bank;  // 9 bits used
  uint8_t pad0[4];
  uint8_t z80_busreq;          // 1 while the 68000 holds the Z80 bus
  uint8_t z80_reset_released;  // 1 while the Z80's reset line is released
  uint8_t z80_reset_pulse;     // set when the reset line goes from released to held
  uint8_t ym_addr_latch[2];    // last YM2612 address written to part I, part II
  uint8_t ym_timer_b_value;    // last value of register $26
  uint8_t ym_reg27;            // last value of register $27
  uint8_t ym_status;           // the status byte the 68000 and Z80 read
  uint8_t ym_timer_b_running;
  uint8_t pad1[7];
  uint64_t ym_timer_b_next;    // master clock of the next overflow
  uint64_t ym_timer_b_period;  // master clocks per overflow
  uint16_t pad_buttons[2];     // ports 1 and 2, bit set = pressed
  uint8_t pad_six_button[2];
  uint8_t pad_six_count[2];
  uint8_t pad_th[2];  // TH level last written ($40 or 0)
  uint8_t pad_data[2];
  uint8_t port3_data;
  uint8_t port_ctrl[3];
  uint8_t version;  // $80
  uint8_t sram[16384];
  uint8_t pad2[3];
  uint32_t sram_start;  // 68000 address
  uint32_t sram_end;    // 68000 address, inclusive
  uint32_t sram_size;
  uint8_t sram_present;
  uint8_t sram_enabled;
  uint8_t pad3[6];
};

struct ChipBlock {
  VdpState vdp;
  BusIo bus;
  Z80State z80;
};

static_assert(sizeof(void*) == 8, "host links occupy eight-byte slots");
static_assert(sizeof(VdpState) == 65824);
static_assert(offsetof(VdpState, cram) == 65536);
static_assert(offsetof(VdpState, vsram) == 65664);
static_assert(offsetof(VdpState, regs) == 65744);
static_assert(offsetof(VdpState, cmd_pending) == 65768);
static_assert(offsetof(VdpState, code) == 65769);
static_assert(offsetof(VdpState, addr) == 65770);
static_assert(offsetof(VdpState, reserved) == 65772);
static_assert(offsetof(VdpState, vblank) == 65773);
static_assert(offsetof(VdpState, hblank_toggle) == 65774);
static_assert(offsetof(VdpState, dma_busy) == 65775);
static_assert(offsetof(VdpState, sprite_overflow) == 65776);
static_assert(offsetof(VdpState, sprite_collision) == 65777);
static_assert(offsetof(VdpState, vint_pending) == 65778);
static_assert(offsetof(VdpState, hint_counter) == 65780);
static_assert(offsetof(VdpState, vcounter) == 65782);
static_assert(offsetof(VdpState, fill_pending) == 65784);
static_assert(offsetof(VdpState, dma_read) == 65792);
static_assert(offsetof(VdpState, dma_read_user) == 65800);
static_assert(offsetof(VdpState, cram_changed) == 65808);
static_assert(offsetof(VdpState, cram_changed_user) == 65816);

static_assert(sizeof(BusIo) == 24664);
static_assert(offsetof(BusIo, z80_ram) == 8);
static_assert(offsetof(BusIo, z80_bank) == 8200);
static_assert(offsetof(BusIo, z80_busreq) == 8208);
static_assert(offsetof(BusIo, z80_reset_released) == 8209);
static_assert(offsetof(BusIo, z80_reset_pulse) == 8210);
static_assert(offsetof(BusIo, ym_addr_latch) == 8211);
static_assert(offsetof(BusIo, ym_timer_b_value) == 8213);
static_assert(offsetof(BusIo, ym_reg27) == 8214);
static_assert(offsetof(BusIo, ym_status) == 8215);
static_assert(offsetof(BusIo, ym_timer_b_running) == 8216);
static_assert(offsetof(BusIo, ym_timer_b_next) == 8224);
static_assert(offsetof(BusIo, ym_timer_b_period) == 8232);
static_assert(offsetof(BusIo, pad_buttons) == 8240);
static_assert(offsetof(BusIo, pad_six_button) == 8244);
static_assert(offsetof(BusIo, pad_six_count) == 8246);
static_assert(offsetof(BusIo, pad_th) == 8248);
static_assert(offsetof(BusIo, pad_data) == 8250);
static_assert(offsetof(BusIo, port3_data) == 8252);
static_assert(offsetof(BusIo, port_ctrl) == 8253);
static_assert(offsetof(BusIo, version) == 8256);
static_assert(offsetof(BusIo, sram) == 8257);
static_assert(offsetof(BusIo, sram_start) == 24644);
static_assert(offsetof(BusIo, sram_end) == 24648);
static_assert(offsetof(BusIo, sram_size) == 24652);
static_assert(offsetof(BusIo, sram_present) == 24656);
static_assert(offsetof(BusIo, sram_enabled) == 24657);

static_assert(sizeof(ChipBlock) == 90576);
static_assert(offsetof(ChipBlock, bus) == 65824);
static_assert(offsetof(ChipBlock, z80) == 90488);

constexpr uint32_t CHIP_BLOCK_IMAGE_SIZE = sizeof(ChipBlock);  // 90,576
constexpr uint32_t CHIP_BLOCK_SNAPSHOT_SIZE = 90600;
constexpr uint32_t SRAM_CAPACITY = sizeof(BusIo::sram);  // 16,384

// The one block of the run.
extern ChipBlock g_chip;

// Kept beside the block.
extern uint64_t chip_frame_count;  // frames completed by the frame driver
// The line the frame driver is on; the chip-write queue also sets it to the
// line of each queued write. The storage is the queue's `chip_current_line`.
extern uint32_t& chip_scanline;
extern uint32_t chip_current_line;
extern uint32_t palette_cache[256];  // ARGB8888 meaning of the line index bytes

// Build the block from nothing (zeroes, VDP, bus, Z80 reset state, links).
void machine_init();

// Native save part: the image (host links zeroed), then chip_frame_count.
int machine_save(FILE* file);
// Reads the image and frame count into a staging copy and installs them only
// when both reads complete and the image passes chip_block_validate; on any
// failure the live block is unchanged and 0 is returned.
int machine_load(FILE* file);

// Rewind / state-section participant: 90,600 bytes (image, frame count,
// scanline, DMA stall, sprite-limit override, zero). Null buffer: size query.
uint32_t chip_block_snapshot(uint8_t* buffer, uint32_t capacity);
// Refuses (0, block untouched) a wrong size or an image that fails validation.
int chip_block_restore(const uint8_t* buffer, uint32_t size);

// Why an image was refused; null when it is acceptable.
const char* chip_block_validate(const ChipBlock* image);

// Host callbacks installed in the block.
uint16_t vdp_dma_read_cb(void* user, uint32_t address);
void cram_to_argb(void* user, uint32_t index, uint16_t colour);
uint32_t cram_colour_argb(uint16_t colour, int intensity);  // 0 normal, 1 shadow, 2 highlight
void palette_cache_rebuild();

// Dump requests that this build does not carry.
void machine_snd_trace_stub(const char* name);
void machine_z80_dump_stub(const char* name);
