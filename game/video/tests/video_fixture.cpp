/*
 * The VDP model replays logged port accesses. A control word either sets a register, or, as the
 * first of two halves, picks a target and an address. Data writes then land in VRAM, CRAM or
 * VSRAM, and the address advances by register 15. A completed pair with the DMA flag set copies
 * words from the bus through write, or arms a fill that the next data write carries out.
 * VideoTest::SetUp fills the image with illegal instructions, records sound requests, writes the
 * DMA kind and palette opcode tables, and installs the library's routines.
 */
#include "game/video/tests/video_fixture.h"

#include <algorithm>
#include <cstring>

#include "runtime/hardware/bus.h"

// The table generated from the library's registrations.
extern const DispatchEntry video_dispatch_table[];
extern const size_t video_dispatch_count;

VdpModel::VdpModel() {
  std::memset(vram, 0xA5, sizeof vram);
  for (uint16_t& c : cram) c = 0x0EEE;
  for (uint16_t& v : vsram) v = 0x0155;
  std::memset(reg, 0, sizeof reg);
  reg[15] = 2;  // as the reset's register table leaves it
}

void VdpModel::write(uint16_t v) {
  // The low four code bits pick the target (1 VRAM, 3 CRAM, 5 VSRAM). Any other code stores
  // nothing but still advances the address.
  switch (code_ & 0xF) {
    case 1:
      vram[addr_ & 0xFFFE] = static_cast<uint8_t>(v >> 8);
      vram[(addr_ & 0xFFFE) + 1] = static_cast<uint8_t>(v);
      break;
    case 3: cram[(addr_ >> 1) & 63] = v; break;
    // The word index runs 0 to 63 and is folded into the 40 entries, so address $52 gives index 41
    // and is stored at entry 1.
    case 5: vsram[((addr_ >> 1) & 63) % 40] = v; break;
    default: break;
  }
  addr_ = (addr_ + reg[15]) & 0xFFFF;
}

void VdpModel::control(uint16_t v) {
  // Top bits 10 with no half pending make a register write, so $8F02 sets register 15 to 2.
  if (!pending_ && (v & 0xC000) == 0x8000) {
    reg[(v >> 8) & 0x1F] = static_cast<uint8_t>(v);
    return;
  }
  if (!pending_) {
    pending_ = true;
    code_ = v >> 14;
    addr_ = v & 0x3FFF;
    return;
  }
  pending_ = false;
  // The second half adds address bits 14-15 from its low two bits, and code bits 2-5 from its bits
  // 4-7.
  addr_ |= (v & 3u) << 14;
  code_ |= (v >> 2) & 0x3C;
  // Code bit $20 marks DMA, and it only acts while register 1 bit $10 is set.
  if (!(code_ & 0x20) || !(reg[1] & 0x10)) return;
  if ((reg[23] & 0xC0) == 0x80) {
    fill_armed_ = true;
    return;
  }
  if (reg[23] & 0x80) return;
  // Registers 21-23 hold the source in words, hence the shift by one. A length of zero means 65536
  // words.
  uint32_t src = ((reg[23] & 0x7Fu) << 17) | (reg[22] << 9) | (reg[21] << 1);
  uint32_t len = reg[19] | (reg[20] << 8);
  if (len == 0) len = 0x10000;
  for (uint32_t i = 0; i < len; ++i, src += 2) write(bus_peek16(nullptr, src & 0xFFFFFF));
  dma_transfers += 1;
}

void VdpModel::apply(const std::vector<DevAccess>& log) {
  for (const DevAccess& a : log_words(log)) {
    // Masking bit 1 lets the second half of a long access at +2 match the same port.
    if (a.op == 'W' && (a.address & ~2u) == 0xC00004) {
      control(static_cast<uint16_t>(a.value));
    } else if ((a.op == 'W' || a.op == 'B') && (a.address & ~2u) == 0xC00000) {
      pending_ = false;
      // A byte write is seen in both halves, so $12 becomes $1212.
      uint16_t v = a.op == 'B' ? static_cast<uint16_t>(a.value * 0x101) : static_cast<uint16_t>(a.value);
      if (fill_armed_) {
        fill_armed_ = false;
        uint32_t len = reg[19] | (reg[20] << 8);
        // A fill writes len + 1 bytes of the value's high byte, stepping by register 15.
        for (uint32_t i = 0; i <= len; ++i) {
          vram[addr_ & 0xFFFF] = static_cast<uint8_t>(v >> 8);
          addr_ = (addr_ + reg[15]) & 0xFFFF;
        }
      } else {
        write(v);
      }
    } else if (a.op == 'r' && (a.address & ~2u) == 0xC00000) {
      pending_ = false;
      addr_ = (addr_ + reg[15]) & 0xFFFF;
    }
  }
}

void VideoTest::SetUp() {
  GameTest::SetUp();
  // Everything the routines may read of the image is an illegal instruction
  // unless a test places a table there.
  for (uint32_t a = 0; a < 0x060000; a += 2) rom_w16(a, 0x4AFC);
  stub(at::snd_request, [this] { sound_requests.push_back(cpu().d[7] & 0xFFFF); });
  // The DMA kind table and the palette opcode table in their natural order.
  rom_w32(rom::DMA_KIND_TABLE + 0, at::dma_kind_column);
  rom_w32(rom::DMA_KIND_TABLE + 4, at::dma_kind_row);
  rom_w32(rom::DMA_KIND_TABLE + 8, at::dma_kind_stride4);
  rom_w32(rom::DMA_KIND_TABLE + 12, at::dma_kind_fill);
  const uint32_t handlers[] = {at::pal_op_set, at::pal_op_cycle, at::pal_op_cycle_long,
                               at::pal_op_fade_in, at::pal_op_fade_out, at::pal_op_blend};
  // Opcode k + 1 maps to handlers[k]; entry 0 is not written here.
  for (uint32_t k = 0; k < 6; ++k) rom_w32(rom::PALETTE_OPCODE_TABLE + 4 * (k + 1), handlers[k]);
  install_over(video_dispatch_table, video_dispatch_count);
  ram_w16(ram::vdp_mode2_shadow, TEST_MODE2);
  cpu().sr = 0x2300;
}

std::vector<DevAccess> VideoTest::log_at(uint32_t address) {
  std::vector<DevAccess> out;
  for (const DevAccess& a : log_words(log()))
    if ((a.address & ~2u) == address) out.push_back(a);
  return out;
}

VdpModel VideoTest::vdp() {
  VdpModel m;
  m.apply(log());
  return m;
}

void VideoTest::replace(uint32_t address, std::function<void()> effect) {
  // Every entry at the address is dropped from the table, so only the stub answers there.
  table_.erase(std::remove_if(table_.begin(), table_.end(), [address](const DispatchEntry& e) { return e.address == address; }),
               table_.end());
  stub(address, std::move(effect));
}
