// The frame driver: steps the console through one NTSC frame, line by line.
#include "runtime/hardware/frame_driver.h"

#include "runtime/hardware/bus.h"
#include "runtime/hardware/chip_block.h"
#include "runtime/exec/glue.h"
#include "runtime/hardware/vdp.h"

uint32_t machine_line_start = 0;
uint32_t machine_z80_clock = 0;

namespace {
uint8_t g_index_line[VDP_MAX_LINE_WIDTH];
uint32_t g_argb_line[VDP_MAX_LINE_WIDTH];

// While a line's z80_run is going: the carry it started from and the
// starting `cycles` of the instruction running, so that the callbacks see
// the same clock as when the driver stepped one instruction at a time.
bool g_z80_running = false;
uint32_t g_z80_line_carry = 0;
uint64_t g_z80_step_start = 0;

void run_z80_line(ChipBlock* chip) {
  BusIo* bus = &chip->bus;
  Z80State* z = &chip->z80;
  if (bus->z80_reset_pulse) {
    bus->z80_reset_pulse = 0;
    z80_reset(z);
  }
  const uint32_t carry = z->z80_cycle_carry;
  z->cycles = 0;
  if (carry < LINE_Z80_CYCLES) {
    // RAM straight from the page only while the console's own callbacks are
    // installed, the ones it mirrors.
    const Z80FastMem ram = z80_ram_page(bus);
    const bool own = z->read_byte == z80_mem_read_cb && z->write_byte == z80_mem_write_cb && z->user == bus;
    g_z80_line_carry = carry;
    g_z80_running = true;
    z80_run(z, own ? &ram : nullptr, LINE_Z80_CYCLES - carry, &g_z80_step_start);
    g_z80_running = false;
    machine_z80_clock = (carry + uint32_t(g_z80_step_start)) * Z80_MASTER_DIVIDER;
  }
  z->z80_cycle_carry = carry + uint32_t(z->cycles) - LINE_Z80_CYCLES;
}

void output_line(VdpState* vdp, uint32_t line, LineConsumer consumer, void* user) {
  if (!consumer) {
    vdp_render_sprites_only(vdp, line);
    return;
  }
  const int w = render_plane_line(vdp, line, g_index_line);
  for (int i = 0; i < w; ++i) g_argb_line[i] = palette_cache[g_index_line[i]];
  consumer(user, line, g_argb_line, w > 0 ? w : 0);
}
}  // namespace

uint32_t machine_frame_clock() {
  if (g_z80_running) return machine_line_start + (g_z80_line_carry + uint32_t(g_z80_step_start)) * Z80_MASTER_DIVIDER;
  return machine_line_start + machine_z80_clock;
}

void machine_run_frame(LineConsumer consumer, void* user) {
  ChipBlock* chip = &g_chip;
  VdpState* vdp = &chip->vdp;
  const uint32_t visible = vdp_visible_lines(vdp);
  for (uint32_t line = 0; line < FRAME_LINES; ++line) {
    const uint32_t bits = vdp_begin_line(vdp, line);
    chip_scanline = line;
    machine_line_start = line * LINE_MASTER_CLOCKS;
    machine_z80_clock = 0;
    glue_run_slice(LINE_68K_CYCLES);
    glue_deliver_pending_vblank(chip);
    if (chip->bus.z80_reset_released && !chip->bus.z80_busreq) run_z80_line(chip);
    if (bits & VDP_LINE_HINT) glue_raise_irq(4, chip);
    if (bits & VDP_LINE_VINT) {
      chip->z80.irq_flags |= Z80_IRQ_PENDING;
      glue_raise_irq(6, chip);
    }
    if (line < visible) {
      const uint32_t n = vdp_interlace_double(vdp);
      for (uint32_t k = 0; k <= n; ++k) output_line(vdp, (line << n) + k, consumer, user);
    }
    chip->z80.z80_line_clock += LINE_MASTER_CLOCKS;
  }
  chip_frame_count++;
}

void io_set_pad_buttons(int port, uint16_t buttons) {
  if (port < 0 || port > 1) return;
  BusIo* bus = &g_chip.bus;
  bus->pad_buttons[port] = buttons;
  bus->pad_six_count[port] = 0;
  bus->pad_th[port] = bus->pad_data[port] & 0x40;
}

void io_set_pad_type(int port, int six_button) {
  if (port < 0 || port > 1) return;
  g_chip.bus.pad_six_button[port] = six_button ? 1 : 0;
}
