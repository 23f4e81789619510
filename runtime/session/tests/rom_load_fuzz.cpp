// libFuzzer entry on the cartridge image as the program loads it: the file
// read and identity check, the copy into the machine, the battery-save window
// the header declares, and 68000 accesses across that window.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "launcher/core/hashes.h"
#include "runtime/exec/machine.h"
#include "runtime/hardware/bus.h"
#include "runtime/hardware/chip_block.h"
#include "runtime/session/rom_load.h"
#include "tests/support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxm_fuzz::clear();
  vxm_fuzz::put("game.bin", std::string(reinterpret_cast<const char*>(data), size));
  const std::string path = vxm_fuzz::path("game.bin");
  const uint32_t crc = crc32(data, static_cast<uint32_t>(size));

  RomFile rom{};
  // A pinned identity refuses any other image.
  if (rom_load_checked(path.c_str(), "Vexmarrow", static_cast<uint32_t>(size) + 1, 0, &rom) == 0 ||
      rom_load_checked(path.c_str(), "Vexmarrow", 0, crc ^ 1, &rom) == 0)
    vxm_fuzz::fail("an image of another identity was accepted");
  if (rom.data) vxm_fuzz::fail("a refused image left a buffer");
  const bool ok = rom_load_checked(path.c_str(), nullptr, static_cast<uint32_t>(size), crc, &rom) == 0;
  if (ok != (size > 0 && size <= ROM_FILE_MAX)) vxm_fuzz::fail("the image size bounds are wrong");
  if (!ok) return 0;
  if (rom.size != size || memcmp(rom.data, data, size) != 0) vxm_fuzz::fail("the image read differs from the file");

  const std::string symbols = rom_symbol_table_path(path.c_str());

  // The machine takes what fits of the image; a shorter one leaves the rest zero.
  static size_t last = 0;
  memset(g_machine.rom_image, 0, std::max(last, std::min<size_t>(size, ROM_IMAGE_SIZE)));
  memcpy(g_machine.rom_image, rom.data, std::min<size_t>(rom.size, ROM_IMAGE_SIZE));
  last = std::min<size_t>(size, ROM_IMAGE_SIZE);
  rom_file_free(&rom);
  machine_init();
  BusIo* bus = &g_chip.bus;
  bus_sram_from_header(bus);
  const uint32_t sram = bus_sram_size(bus);
  if (sram > SRAM_CAPACITY) vxm_fuzz::fail("the header's battery-save window is larger than the cartridge RAM");
  if (sram == 0) return 0;
  // Switch the window on and touch both of its ends and the bytes around them.
  bus_write8(bus, 0xA130F1, 1);
  const uint32_t start = bus->sram_start, end = bus->sram_end;
  for (uint32_t a : {start - 2, start, start + 1, end - 1, end, end + 1}) {
    a &= 0xFFFFFF;
    bus_write8(bus, a, 0x5A);
    bus_write16(bus, a & ~1u, 0x1234);
    bus_peek8(bus, a);
    bus_peek16(bus, a & ~1u);
  }
  return 0;
}
