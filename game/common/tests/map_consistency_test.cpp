// The .def lists are written by hand and merged from several sources: two
// names for one address, a field past the end of a slot or an entry listed
// twice would each send code to the wrong place without a build error. The
// tables are built from the lists themselves, so the checks grow with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/common/slots.h"

namespace {
namespace VXM_TEST_FILE {

struct Named {
  const char* name;
  uint32_t address;
  uint32_t bytes;
  bool alias = false;
};

const std::vector<Named>& ram_names() {
  static const std::vector<Named> list = {
#define VXM_RAM(name, address, bytes, meaning) {#name, address, bytes, false},
#define VXM_RAM_ALIAS(name, address, bytes, meaning) {#name, address, bytes, true},
#include "game/common/ram_map.def"
#undef VXM_RAM_ALIAS
#undef VXM_RAM
  };
  return list;
}

struct Field {
  const char* family;
  const char* name;
  uint32_t offset;
  uint32_t bytes;
};

const std::vector<Field>& slot_fields() {
  static const std::vector<Field> list = {
#define VXM_FIELD(family, name, offset, bytes, meaning) {#family, #name, offset, bytes},
#include "game/common/slot_fields.def"
#undef VXM_FIELD
  };
  return list;
}

const std::vector<Named>& entries() {
  static const std::vector<Named> list = {
#define VXM_ENTRY(name, address) {#name, address, 0},
#include "game/common/entries.def"
#undef VXM_ENTRY
  };
  return list;
}

// Every group of names that share one key, as "a, b" lines.
template <typename Key>
std::vector<std::string> clashes(const std::vector<std::pair<Key, std::string>>& keyed) {
  std::map<Key, std::vector<std::string>> by_key;
  for (const auto& k : keyed) by_key[k.first].push_back(k.second);
  std::vector<std::string> out;
  for (const auto& [key, names] : by_key) {
    if (names.size() < 2) continue;
    std::string line;
    for (const std::string& n : names) line += (line.empty() ? "" : ", ") + n;
    out.push_back(line);
  }
  return out;
}

std::string hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "$%06X", v);
  return b;
}

TEST(RamMap, NoTwoNamesForOneAddress) {
  std::vector<std::pair<uint32_t, std::string>> keyed;
  for (const Named& n : ram_names()) keyed.push_back({n.address, std::string(n.name) + " " + hex(n.address)});
  EXPECT_EQ(clashes(keyed), std::vector<std::string>{});
}

// A variable one size too wide runs into the name after it, and code that
// clears or copies it by that size hits the other variable. Names inside an
// earlier name's bytes (a record's fields, the object table's slots, work
// bytes shared between subsystems) are marked as aliases and must lie wholly
// inside that name; everything else starts past the end of every earlier name.
TEST(RamMap, OnlyAliasesLieInsideAnotherNamesBytes) {
  const auto& list = ram_names();
  std::vector<std::string> overlaps, stray_aliases;
  for (size_t i = 0; i < list.size(); ++i) {
    const Named& n = list[i];
    const Named* holder = nullptr;
    bool starts_inside = false;
    for (size_t j = 0; j < i; ++j) {
      const Named& before = list[j];
      if (n.address < before.address || n.address >= before.address + before.bytes) continue;
      starts_inside = true;
      if (n.address + n.bytes <= before.address + before.bytes) holder = &before;
      if (!n.alias) overlaps.push_back(std::string(before.name) + " " + hex(before.address) + "+" + std::to_string(before.bytes) + " overlaps " + n.name + " " + hex(n.address));
    }
    if (n.alias && !holder)
      stray_aliases.push_back(std::string(n.name) + " " + hex(n.address) + (starts_inside ? " runs past the name it lies in" : " lies in no other name's bytes"));
  }
  EXPECT_EQ(overlaps, std::vector<std::string>{});
  EXPECT_EQ(stray_aliases, std::vector<std::string>{});
}

TEST(RamMap, ListedInAddressOrder) {
  const auto& list = ram_names();
  for (size_t i = 1; i < list.size(); ++i)
    EXPECT_LT(list[i - 1].address, list[i].address) << list[i - 1].name << " before " << list[i].name;
}

// A size of 0 stands for an area of no fixed length.
TEST(RamMap, EveryVariableLiesInWorkRam) {
  for (const Named& n : ram_names()) {
    EXPECT_GE(n.address, 0xFF0000u) << n.name;
    EXPECT_LE(uint64_t{n.address} + n.bytes, 0x1000000u) << n.name;
  }
}

TEST(SlotFields, EveryFieldLiesInsideTheSlot) {
  for (const Field& f : slot_fields()) {
    EXPECT_GT(f.bytes, 0u) << f.family << "::" << f.name;
    EXPECT_LE(f.offset + f.bytes, slot::BYTES) << f.family << "::" << f.name;
  }
}

// The common fields of every slot (obj, up to the handlers' timer at +80) never
// share an offset; the per-type area is shared by design, since each type
// family uses it its own way.
TEST(SlotFields, NoTwoCommonFieldsStartAtOneOffset) {
  std::vector<std::pair<std::string, std::string>> keyed;
  for (const Field& f : slot_fields())
    if (std::string(f.family) == "obj" && f.offset < 80) keyed.push_back({std::string(f.family) + "+" + std::to_string(f.offset), std::string(f.family) + "::" + f.name});
  EXPECT_EQ(clashes(keyed), std::vector<std::string>{});
}

// A RAM name that is also a routine's name elsewhere sends a reader (and
// code that picks the wrong namespace) to the other address. Code in RAM
// entered at its own address ($FFE010) is one thing under one name.
TEST(RamMap, NoVariableIsNamedAfterARoutineElsewhere) {
  std::map<std::string, uint32_t> ram;
  for (const Named& n : ram_names()) ram[n.name] = n.address;
  std::vector<std::string> clash;
  for (const Named& e : entries()) {
    auto it = ram.find(e.name);
    if (it != ram.end() && it->second != e.address) clash.push_back(std::string(e.name) + " " + hex(it->second) + " " + hex(e.address));
  }
  EXPECT_EQ(clash, std::vector<std::string>{});
}

TEST(Entries, EveryNameAndEveryAddressIsUnique) {
  std::vector<std::pair<uint32_t, std::string>> by_address;
  std::vector<std::pair<std::string, std::string>> by_name;
  for (const Named& e : entries()) {
    by_address.push_back({e.address, std::string(e.name) + " " + hex(e.address)});
    by_name.push_back({e.name, std::string(e.name) + " " + hex(e.address)});
    EXPECT_LT(e.address, 0x1000000u) << e.name << " fits in 24 bits";
  }
  EXPECT_EQ(clashes(by_address), std::vector<std::string>{});
  EXPECT_EQ(clashes(by_name), std::vector<std::string>{});
}

TEST(Entries, ListedInAddressOrder) {
  const auto& list = entries();
  for (size_t i = 1; i < list.size(); ++i)
    EXPECT_LT(list[i - 1].address, list[i].address) << list[i - 1].name << " before " << list[i].name;
}

}  // namespace VXM_TEST_FILE
}  // namespace
