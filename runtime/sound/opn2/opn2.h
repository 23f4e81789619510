// Our own YM2612 / YM3438 FM synthesis core.
//
// One Chip models the whole FM part of the console's sound: six 4-operator
// channels, LFO, CH3 special mode, SSG-EG, the DAC on channel 6 and the
// time-shared output stage. One generate() call produces one stereo sample,
// i.e. 144 chip input clocks (53,267 Hz at the console's clock).
//
// Output scale: the channel values v_c (a carrier's output >> 5; the sum of
// several carriers saturates at -257..+256 after each addition) are summed
// per side (S) and scaled as
//   YM3438: out = S * 128 / 6            (truncated toward zero)
//   YM2612: out = S' * 8192 / 390        (truncated toward zero)
// where for the YM2612 each channel contributes v for v >= 0 and v - 7 for
// v < 0: the ladder's crossover gap of 7 steps between 0 and -1 is kept, but
// the constant +4 steps that every idle or muted slot adds on the real pin is
// not. That offset is pure DC (the console's output is AC-coupled, so nobody
// hears it), and keeping it would put a constant level on a silent chip.
//
// SILENCE: with this choice a silent chip (no keyed operator, DAC off or at
// $80) outputs exactly 0 on both sides for BOTH variants. A channel whose
// carriers hover at -1 (tiny negative values, the ladder's signature) still
// gives small non-zero YM2612 output (-1 - 7 = -8 steps -> -168; the YM3438
// gives -21), as on the real chip.
//
// Timers, busy time and interrupts are kept as register state only; the host
// callbacks below are invoked where the chip would call its host, and their
// base behaviour makes them have no effect.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace opn2 {

class Chip;

// Host callbacks of the chip. Derive to observe them; the base behaviour is
// that mode writes and interrupt checks go straight to the chip, timers and
// busy time are ignored, the chip is never busy, and external memory reads 0.
class Interface {
public:
    Interface() = default;
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;
    virtual ~Interface();

    // A write to the mode register ($27); base: applied to the chip at once.
    virtual void sync_mode_write(uint8_t data);
    // The chip wants its interrupt state re-evaluated; base: done at once.
    virtual void sync_check_interrupts();
    // Timer tnum (0 = A, 1 = B) should fire after duration_in_clocks chip
    // input clocks; a negative duration stops it. Base: nothing.
    virtual void set_timer(uint32_t tnum, int32_t duration_in_clocks);
    // The chip is busy for the next clocks input clocks. Base: nothing.
    virtual void set_busy_end(uint32_t clocks);
    // Base: never busy.
    virtual bool is_busy();
    // The IRQ line changed. Base: nothing.
    virtual void update_irq(bool asserted);
    // External memory (unused by this chip). Base: 0 / nothing.
    virtual uint8_t external_read(uint32_t type, uint32_t address);
    virtual void external_write(uint32_t type, uint32_t address, uint8_t data);

protected:
    // The chip bound to this interface (the one most recently constructed on
    // it), or null.
    Chip* engine() const { return engine_; }

private:
    friend class Chip;
    Chip* engine_ = nullptr;
};

enum class Variant : uint8_t {
    YM2612,  // discrete chip: output with the ladder (crossover) effect
    YM3438,  // CMOS chip: clean output
};

// Envelope generator states, as returned by Chip::envelope_state.
enum class EnvelopeState : uint8_t { Attack = 0, Decay = 1, Sustain = 2, Release = 3 };

constexpr uint32_t CLOCKS_PER_SAMPLE = 144;  // chip input clocks per generate()
constexpr uint32_t STATE_VERSION = 1;

class Chip {
public:
    Chip(Interface& intf, Variant variant);
    ~Chip();
    Chip(const Chip&) = delete;
    Chip& operator=(const Chip&) = delete;

    Variant variant() const { return variant_; }

    // Power-on state: all registers 0 except pan (both sides on) and the DAC
    // data ($2A = $80, output 0); every operator released and silent.
    void reset();

    // offset 0/2: address of part I/II; 1/3: data for part I/II. One address
    // latch is shared: a data write whose part does not match the latched
    // address is ignored; data writes leave the address latched.
    void write(uint32_t offset, uint8_t data);
    // Status byte at offset 0 (bit 1 timer B, bit 0 timer A flags); 0 elsewhere.
    uint8_t read(uint32_t offset) const;

    // One stereo sample (= CLOCKS_PER_SAMPLE input clocks).
    void generate(int32_t* left, int32_t* right);

    // Deterministic, versioned, fixed-size snapshot of the complete chip.
    void save_state(std::vector<uint8_t>& out) const;
    // false and nothing changed when the data is malformed (wrong magic,
    // version, variant or size; out-of-range fields).
    bool restore_state(const uint8_t* data, size_t size);
    static size_t state_size();

    // Read-only views of the chip for diagnostics and tests.
    // channel 0-5; op 0-3 in logical order OP1..OP4.
    uint16_t envelope_attenuation(unsigned channel, unsigned op) const;  // raw EG, 0-$3FF
    EnvelopeState envelope_state(unsigned channel, unsigned op) const;
    bool ssg_inverted(unsigned channel, unsigned op) const;
    uint32_t phase_increment(unsigned channel, unsigned op) const;  // without LFO PM
    uint32_t phase(unsigned channel, unsigned op) const;            // 20-bit accumulator
    // The operator's 14-bit output in the last generated sample (0 for a
    // channel skipped as silent).
    int16_t operator_output(unsigned channel, unsigned op) const;
    uint8_t register_value(uint16_t address) const;                 // 0-$1FF as written

    // Called by Interface's base hooks (or by a derived interface later).
    void engine_mode_write(uint8_t data);
    void engine_check_interrupts();

    struct Core;  // internal state, defined in the implementation

private:
    Interface& intf_;
    Variant variant_;
    std::unique_ptr<Core> core_;  // allocated once in the constructor
};

}  // namespace opn2
