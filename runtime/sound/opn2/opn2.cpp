// YM2612 / YM3438 synthesis: register decoding, phase and envelope
// generators, operators, algorithms and the output stage. Integer only,
// table driven; generate() never allocates.
#include "opn2.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace opn2 {

namespace {

// Envelope generator states, also used as the index into Op::rate.
constexpr uint8_t EG_ATTACK = 0;
constexpr uint8_t EG_DECAY = 1;
constexpr uint8_t EG_SUSTAIN = 2;
constexpr uint8_t EG_RELEASE = 3;

// 10-bit attenuation: 0 is full level and 0x3FF is silence. SSG_CENTER is where SSG-EG turns
// around and the level about which inversion mirrors.
constexpr uint16_t ENV_MAX = 0x3FF;
constexpr uint16_t SSG_CENTER = 0x200;
// Raw attenuation above which an operator is inaudible.
constexpr uint16_t ENV_QUIET = 0x380;
// phase >> 10 is the 10-bit wave index.
constexpr uint32_t PHASE_MASK = 0xFFFFF;  // 20-bit accumulator
// The busy period reported to the host on every accepted data write.
constexpr uint32_t BUSY_CLOCKS = 32 * 6;
// A real PM key is at most 15, so this value never matches one and forces inc_pm to be rebuilt on
// the next PM sample.
constexpr uint8_t PM_STALE = 0xFF;

// Register slot order within a channel: +0 OP1, +4 OP3, +8 OP2, +C OP4.
constexpr uint8_t SLOT_TO_OP[4] = {0, 2, 1, 3};
// CH3 special-mode frequency register index ($A8 + i) for OP1..OP3.
constexpr uint8_t CH3_SUPP_INDEX[3] = {1, 2, 0};

// Samples per LFO step for each $22 rate.
constexpr uint8_t LFO_PERIOD[8] = {108, 77, 71, 67, 62, 44, 8, 5};
// Sub-counter value held while the LFO is off: the first step after it is
// switched on comes two samples later than a full period.
constexpr int8_t LFO_SUB_HELD = -2;
// AM attenuation shift by AMS (AMS 0 adds nothing).
constexpr uint8_t AM_SHIFT[4] = {0, 3, 1, 0};

// Detune by key code and DT magnitude.
constexpr uint8_t DETUNE[32][4] = {
    {0, 0, 1, 2},  {0, 0, 1, 2},  {0, 0, 1, 2},  {0, 0, 1, 2},  {0, 1, 2, 2},  {0, 1, 2, 3},
    {0, 1, 2, 3},  {0, 1, 2, 3},  {0, 1, 2, 4},  {0, 1, 3, 4},  {0, 1, 3, 4},  {0, 1, 3, 5},
    {0, 2, 4, 5},  {0, 2, 4, 6},  {0, 2, 4, 6},  {0, 2, 5, 7},  {0, 2, 5, 8},  {0, 3, 6, 8},
    {0, 3, 6, 9},  {0, 3, 7, 10}, {0, 4, 8, 11}, {0, 4, 8, 12}, {0, 4, 9, 13}, {0, 5, 10, 14},
    {0, 5, 11, 16}, {0, 6, 12, 17}, {0, 6, 13, 19}, {0, 7, 14, 20}, {0, 8, 16, 22}, {0, 8, 16, 22},
    {0, 8, 16, 22}, {0, 8, 16, 22},
};

// LFO PM: the two right shifts of the F-number's bits 10-4 per PMS and
// magnitude index; 7 contributes nothing. PMS 6 and 7 reuse row 5.
constexpr uint8_t PM_SHIFTS[6][8][2] = {
    {{7, 7}, {7, 7}, {7, 7}, {7, 7}, {7, 7}, {7, 7}, {7, 7}, {7, 7}},
    {{7, 7}, {7, 7}, {7, 7}, {7, 7}, {2, 7}, {2, 7}, {2, 7}, {2, 7}},
    {{7, 7}, {7, 7}, {7, 7}, {2, 7}, {2, 7}, {2, 7}, {1, 7}, {1, 7}},
    {{7, 7}, {7, 7}, {2, 7}, {2, 7}, {1, 7}, {1, 7}, {1, 2}, {1, 2}},
    {{7, 7}, {7, 7}, {2, 7}, {1, 7}, {1, 7}, {1, 7}, {1, 2}, {0, 7}},
    {{7, 7}, {7, 7}, {1, 7}, {1, 2}, {0, 7}, {0, 7}, {0, 2}, {0, 1}},
};

// Modulation sources per algorithm, as bit masks of OP1..OP3 (bit 0 = OP1),
// and the carrier mask over OP1..OP4.
struct AlgorithmRoute {
    // Each into_* mask selects outputs that are summed, halved and used as that operator's phase
    // modulation; every carrier mask includes OP4.
    uint8_t into_op2, into_op3, into_op4, carriers;
};
// Example: algorithm 4 feeds OP1 into OP2 and OP3 into OP4, and outputs OP2 plus OP4 (0xA).
constexpr AlgorithmRoute ALGORITHMS[8] = {
    {0x1, 0x2, 0x4, 0x8}, {0x0, 0x3, 0x4, 0x8}, {0x0, 0x2, 0x5, 0x8}, {0x1, 0x0, 0x6, 0x8},
    {0x1, 0x0, 0x4, 0xA}, {0x1, 0x1, 0x1, 0xE}, {0x1, 0x0, 0x0, 0xE}, {0x0, 0x0, 0x0, 0xF},
};

// Built once by tables(). log_sin and exp together turn a phase plus an attenuation into a linear
// amplitude, and eg_inc gives each rate an eight-step increment pattern.
struct Tables {
    uint16_t log_sin[256];  // quarter wave, 4.8 fixed point attenuation
    uint16_t wave_log[1024];  // full wave: log_sin by 10-bit phase, bit 15 = negative half
    uint16_t exp[256];      // 13-bit magnitude for the fractional part of an attenuation
    uint8_t eg_inc[64][8];
    uint8_t pm[8][8][128];  // PM adjustment in 12-bit F units: [pms][index][F-number >> 4]

    Tables() {
        for (int i = 0; i < 256; ++i) {
            // The half-sample offset keeps sin above zero, so log2 stays finite; entries are
            // -log2(sin) in 1/256 units.
            double s = std::sin((i + 0.5) * std::numbers::pi / 512.0);
            log_sin[i] = static_cast<uint16_t>(std::lround(-std::log2(s) * 256.0));
            // The index is reversed, so a larger fractional attenuation gives a smaller value:
            // exp[255] = 1024 << 2 = 4096 and exp[0] = (1018 + 1024) << 2 = 8168.
            double e = (std::pow(2.0, (255 - i) / 256.0) - 1.0) * 1024.0;
            exp[i] = static_cast<uint16_t>((std::lround(e) + 1024) << 2);
        }
        for (int p = 0; p < 1024; ++p) {
            // Bit 8 mirrors the second quarter of each half and bit 9 marks the negative half.
            // Example: p = 0x100 reads log_sin[255], the peak.
            int idx = (p & 0x100) ? (p & 0xFF) ^ 0xFF : (p & 0xFF);
            wave_log[p] = static_cast<uint16_t>(log_sin[idx] | ((p & 0x200) ? 0x8000 : 0));
        }
        static constexpr uint8_t PATTERNS[][8] = {
            {0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 1, 0, 1, 0, 1}, {0, 1, 0, 1, 1, 1, 0, 1},
            {0, 1, 1, 1, 0, 1, 1, 1}, {0, 1, 1, 1, 1, 1, 1, 1},
        };
        for (int r = 0; r < 64; ++r) {
            const uint8_t* row;
            // Rates 0-1 never move, 2-5 use 0,1,0,1, 6-7 use pattern 3, and 8-47 cycle through
            // patterns 1-4 by the rate's low two bits.
            if (r < 2) row = PATTERNS[0];
            else if (r < 6) row = PATTERNS[1];
            else if (r < 8) row = PATTERNS[3];
            else if (r < 48) row = PATTERNS[1 + (r & 3)];
            else row = nullptr;
            if (row) {
                std::memcpy(eg_inc[r], row, 8);
                continue;
            }
            // Rates 48-59: the four patterns 1,1112,1212,1222 scaled by 1, 2, 4;
            // 60-63 are flat 8.
            static constexpr uint8_t HIGH[4][8] = {
                {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 2, 1, 1, 1, 2},
                {1, 2, 1, 2, 1, 2, 1, 2}, {1, 2, 2, 2, 1, 2, 2, 2},
            };
            // Example: rate 53 uses HIGH[1] scaled by 1 << 1 = 2.
            int scale = r >= 60 ? 8 : 1 << ((r - 48) >> 2);
            for (int i = 0; i < 8; ++i)
                eg_inc[r][i] = static_cast<uint8_t>(r >= 60 ? 8 : HIGH[r & 3][i] * scale);
        }
        for (int pms = 0; pms < 8; ++pms)
            for (int idx = 0; idx < 8; ++idx)
                for (int f7 = 0; f7 < 128; ++f7) {
                    // PMS 6 and 7 take row 5 and double or quadruple it. Example: PMS 5, index 7,
                    // f7 = 64 gives (64 + 32) >> 2 = 24.
                    const uint8_t* sh = PM_SHIFTS[pms > 5 ? 5 : pms][idx];
                    int v = (f7 >> sh[0]) + (f7 >> sh[1]);
                    if (pms > 5) v <<= (pms - 5);
                    pm[pms][idx][f7] = static_cast<uint8_t>(v >> 2);
                }
    }
};

// A function-local static, built on the first call, which the Chip constructor makes.
const Tables& tables() {
    static const Tables t;
    return t;
}

// block × 4 plus two bits derived from the F-number's top four bits, giving 0..31 for blocks 0-7.
// Example: fnum 0x7FF at block 3 gives f11 = 1, n3 = 1 and a key code of 15.
int keycode_of(uint16_t fnum, uint8_t block) {
    int f11 = (fnum >> 10) & 1, f10 = (fnum >> 9) & 1, f9 = (fnum >> 8) & 1, f8 = (fnum >> 7) & 1;
    int n3 = (f11 & (f10 | f9 | f8)) | ((f11 ^ 1) & f10 & f9 & f8);
    return block * 4 + f11 * 2 + n3;
}

}  // namespace

// Only regs and the running fields are serialised; every decoded or derived field is rebuilt from
// regs by decode_all.
struct Chip::Core {
    struct Op {
        // Running state.
        uint32_t phase;
        uint16_t env;
        uint8_t eg_state;
        uint8_t key;
        // ssg_inv: the output level is mirrored about SSG_CENTER; it may only be set while SSG-EG
        // is on.
        uint8_t ssg_inv;
        // Decoded registers.
        uint8_t dt, mul, tl, ks, ar, am, dr, sr, sl, rr, ssg;
        // Derived on register change.
        uint8_t keycode;
        uint8_t rate[4];  // by EG state
        uint16_t sustain;
        uint16_t tl_att;
        uint16_t fnum;  // the frequency this operator runs at (CH3 special aware)
        uint8_t block;
        uint32_t inc;     // phase increment without PM
        uint32_t inc_pm;  // with PM at the channel's cached LFO position
        uint32_t am_mask;  // all ones when the AM bit is set
        uint32_t att4;     // total attenuation x 4, valid unless the channel is marked stale
    };
    struct Channel {
        Op op[4];
        uint16_t fnum;
        uint8_t block;
        uint8_t fb, alg, pan_l, pan_r, ams, pms;
        // fb_hist holds OP1's outputs from the two previous samples, whose sum drives feedback;
        // fb_in is this sample's OP1 output, shifted in by the next generate.
        int16_t fb_hist[2];
        int16_t fb_in;
        int16_t out[4];  // last sample's operator outputs, for inspection only
        uint8_t pm_key;  // LFO PM position inc_pm was computed for; PM_STALE forces a refresh
        uint8_t any_ssg;    // some operator has SSG-EG on (its level may move every sample)
        uint8_t att_stale;  // operator levels changed since att4 was computed
        uint8_t audible;    // cached with att4
        uint16_t att_am;    // the AM value att4 was computed with
    };

    uint8_t regs[512];
    Channel ch[6];
    // CH3 special-mode frequencies used by OP1-OP3 of ch[2].
    uint16_t supp_fnum[3];  // CH3 special frequencies written at $A8-$AA
    uint8_t supp_block[3];
    uint16_t addr;
    uint8_t fnum_latch;  // one latch for $A4-$A6
    uint8_t supp_latch;  // one latch for $AC-$AE
    // eg_counter advances once every three samples, with eg_sub counting 0..2.
    uint32_t eg_counter;
    uint8_t eg_sub;
    uint8_t lfo_step;
    int8_t lfo_sub;  // samples into the current step; LFO_SUB_HELD while off
    uint8_t status;
    uint8_t irq;
    // Decoded globals.
    uint8_t lfo_enable, lfo_rate;
    uint8_t ch3_special;
    uint8_t dac_enable;
    int16_t dac_value;
};

namespace {

using Core = Chip::Core;

// Shifts the 12-bit F-number by the block and drops two bits, adds the signed detune, wraps to 17
// bits, then applies MUL, where MUL 0 means half. Example: fnum 0x200, block 4, DT 0: f12 = 0x400
// and base = 0x4000 >> 2 = 4,096; MUL 1 gives 4,096 and MUL 0 gives 2,048.
uint32_t compute_increment(uint32_t f12, uint8_t block, const Core::Op& op) {
    int32_t base = static_cast<int32_t>((f12 << block) >> 2);
    int32_t d = DETUNE[op.keycode][op.dt & 3];
    if (op.dt & 4) d = -d;
    uint32_t inc17 = static_cast<uint32_t>(base + d) & 0x1FFFF;
    return op.mul ? inc17 * op.mul : inc17 >> 1;
}

void refresh_op(Core& c, int chn, int o) {
    Core::Channel& ch = c.ch[chn];
    Core::Op& op = ch.op[o];
    // OP4, and every operator outside special mode, uses the channel frequency.
    if (chn == 2 && c.ch3_special && o < 3) {
        op.fnum = c.supp_fnum[CH3_SUPP_INDEX[o]];
        op.block = c.supp_block[CH3_SUPP_INDEX[o]];
    } else {
        op.fnum = ch.fnum;
        op.block = ch.block;
    }
    op.keycode = static_cast<uint8_t>(keycode_of(op.fnum, op.block));
    op.inc = compute_increment(static_cast<uint32_t>(op.fnum) << 1, op.block, op);
    // KS 0..3 shifts the key code right by 3..0. Example: key code 20, KS 0, AR 31 gives ksr 2 and
    // rate min(63, 62 + 2) = 63; an AR, DR or SR of zero stays 0.
    int ksr = op.keycode >> (3 - op.ks);
    auto rate5 = [ksr](int r) { return r ? std::min(63, 2 * r + ksr) : 0; };
    op.rate[EG_ATTACK] = static_cast<uint8_t>(rate5(op.ar));
    op.rate[EG_DECAY] = static_cast<uint8_t>(rate5(op.dr));
    op.rate[EG_SUSTAIN] = static_cast<uint8_t>(rate5(op.sr));
    // Release has no zero case: RR 0 still gives rate 2 plus key scaling.
    op.rate[EG_RELEASE] = static_cast<uint8_t>(std::min(63, 4 * op.rr + 2 + ksr));
    op.sustain = static_cast<uint16_t>(op.sl == 15 ? 31 * 32 : op.sl * 32);
    // TL 0..127 in 10-bit attenuation steps: 127 << 3 = 1016.
    op.tl_att = static_cast<uint16_t>(op.tl << 3);
    op.am_mask = op.am ? ~0u : 0u;
    // Any operator change invalidates the channel's PM increments and cached levels; any_ssg is
    // recomputed over all four operators.
    ch.pm_key = PM_STALE;
    ch.att_stale = 1;
    ch.any_ssg = 0;
    for (const auto& other : ch.op) ch.any_ssg |= (other.ssg >> 3) & 1;
}

void refresh_channel(Core& c, int chn) {
    for (int o = 0; o < 4; ++o) refresh_op(c, chn, o);
}

// Decodes an operator register ($30-$9F) into its fields; no side effects
// on the running state except that disabling SSG-EG drops the inversion.
void decode_op_reg(Core::Op& op, uint8_t base, uint8_t data) {
    // base is the register with its low nibble cleared; the caller has already used the low bits
    // to pick channel and slot.
    switch (base) {
    case 0x30: op.dt = (data >> 4) & 7; op.mul = data & 15; break;
    case 0x40: op.tl = data & 0x7F; break;
    case 0x50: op.ks = data >> 6; op.ar = data & 31; break;
    case 0x60: op.am = data >> 7; op.dr = data & 31; break;
    case 0x70: op.sr = data & 31; break;
    case 0x80: op.sl = data >> 4; op.rr = data & 15; break;
    case 0x90:
        op.ssg = data & 15;
        // Turning SSG-EG off also drops a pending inversion, an invariant that restore_state
        // checks.
        if (!(op.ssg & 8)) op.ssg_inv = 0;
        break;
    default: break;
    }
}

void decode_channel_reg(Core::Channel& ch, uint8_t base, uint8_t data) {
    if (base == 0xB0) {
        ch.fb = (data >> 3) & 7;
        ch.alg = data & 7;
    } else if (base == 0xB4) {
        // PMS may have changed, so inc_pm is rebuilt.
        ch.pm_key = PM_STALE;
        ch.pan_l = (data >> 7) & 1;
        ch.pan_r = (data >> 6) & 1;
        ch.ams = (data >> 4) & 3;
        ch.pms = data & 7;
    }
}

void decode_global(Core& c, uint8_t reg, uint8_t data) {
    switch (reg) {
    case 0x22:
        c.lfo_enable = (data >> 3) & 1;
        c.lfo_rate = data & 7;
        break;
    case 0x27: {
        // Special mode is on when either top bit is set; channel 3's operators are refreshed only
        // on a real change.
        uint8_t special = (data >> 6) != 0;
        if (special != c.ch3_special) {
            c.ch3_special = special;
            refresh_channel(c, 2);
        }
        break;
    }
    case 0x2A:
    case 0x2C: {
        // Reads both registers from regs, so the write must already be stored. $2A = 0x80 gives 0;
        // results span -256..255, with bit 3 of $2C as the low bit.
        int v = (static_cast<int>(c.regs[0x2A]) - 128) * 2 + ((c.regs[0x2C] >> 3) & 1);
        c.dac_value = static_cast<int16_t>(v);
        break;
    }
    case 0x2B: c.dac_enable = data >> 7; break;
    default: break;
    }
}

// Rebuilds every decoded field from the register file (after a restore).
void decode_all(Core& c) {
    // ch3_special is also assigned directly because decode_global refreshes only on a change;
    // every channel is refreshed below in any case.
    for (uint8_t r : {0x22, 0x27, 0x2A, 0x2B}) decode_global(c, r, c.regs[r]);
    c.ch3_special = (c.regs[0x27] >> 6) != 0;
    for (int chn = 0; chn < 6; ++chn) {
        // Channels 0-2 use bank 0, and channels 3-5 use the same offsets plus 256.
        int bank = chn / 3, sub = chn % 3;
        Core::Channel& ch = c.ch[chn];
        for (int slot = 0; slot < 4; ++slot) {
            Core::Op& op = ch.op[SLOT_TO_OP[slot]];
            // decode_op_reg clears ssg_inv when SSG-EG is off, but running state must survive a
            // full decode, so the value is put back; restore_state validates it afterwards.
            uint8_t keep_inv = op.ssg_inv;
            for (int base = 0x30; base <= 0x90; base += 0x10)
                decode_op_reg(op, static_cast<uint8_t>(base),
                              c.regs[bank * 256 + base + slot * 4 + sub]);
            op.ssg_inv = keep_inv;
        }
        decode_channel_reg(ch, 0xB0, c.regs[bank * 256 + 0xB0 + sub]);
        decode_channel_reg(ch, 0xB4, c.regs[bank * 256 + 0xB4 + sub]);
        refresh_channel(c, chn);
    }
}

void key_on(Core::Op& op) {
    op.eg_state = EG_ATTACK;
    op.phase = 0;
    // Rates 62 and 63 jump straight to full level; slower attacks start from the current env.
    if (op.rate[EG_ATTACK] >= 62) op.env = 0;
    // SSG-EG starts inverted when shape bit 2 is set.
    op.ssg_inv = (op.ssg & 8) ? (op.ssg >> 2) & 1 : 0;
}

void key_off(Core::Op& op) {
    if (op.ssg_inv) {
        // Converts to the level actually heard, so release starts from it instead of jumping.
        // Example: env 0x080 while inverted becomes 0x180.
        op.env = (SSG_CENTER - op.env) & ENV_MAX;
        op.ssg_inv = 0;
    }
    op.eg_state = EG_RELEASE;
}

void write_key(Core& c, uint8_t data) {
    // Bits 0-1 choose the channel within a bank (3 is ignored), bit 2 selects bank 1, and bits 4-7
    // key OP1-OP4.
    int sub = data & 3;
    if (sub == 3) return;
    int chn = sub + ((data & 4) ? 3 : 0);
    c.ch[chn].att_stale = 1;
    for (int o = 0; o < 4; ++o) {
        Core::Op& op = c.ch[chn].op[o];
        uint8_t on = (data >> (4 + o)) & 1;
        // Only transitions act, so rewriting the same key state does not restart an envelope.
        if (on == op.key) continue;
        op.key = on;
        if (on) key_on(op);
        else key_off(op);
    }
}

// Per-sample SSG-EG check, run before the envelope step.
inline void ssg_clock(Core::Op& op) {
    // Acts only while SSG-EG is on and the envelope has reached SSG_CENTER.
    if (!(op.ssg & 8) || op.env < SSG_CENTER) return;
    if (op.eg_state == EG_RELEASE) {
        // Once released, an SSG operator never comes back.
        op.env = ENV_MAX;
        return;
    }
    uint8_t shape = op.ssg & 7;
    // With shape bit 0 set, the inversion is fixed to bit 2 XOR bit 1 and the level is parked at
    // SSG_CENTER or ENV_MAX unless attacking. Otherwise bit 1 flips the inversion each cycle,
    // decay or sustain restarts the attack, and without bit 1 the phase restarts.
    if (shape & 1) {
        op.ssg_inv = ((shape >> 2) ^ (shape >> 1)) & 1;
        if (op.eg_state != EG_ATTACK) op.env = op.ssg_inv ? SSG_CENTER : ENV_MAX;
    } else {
        if (shape & 2) op.ssg_inv ^= 1;
        if (op.eg_state == EG_DECAY || op.eg_state == EG_SUSTAIN) {
            op.eg_state = EG_ATTACK;
            if (op.rate[EG_ATTACK] >= 62) op.env = 0;
        }
        if (!(shape & 2)) op.phase = 0;
    }
}

inline void eg_clock(Core::Op& op, uint32_t counter, const Tables& t) {
    // State changes are checked on every call, even between update ticks.
    if (op.eg_state == EG_ATTACK && op.env == 0) op.eg_state = EG_DECAY;
    if (op.eg_state == EG_DECAY && op.env >= op.sustain) op.eg_state = EG_SUSTAIN;
    unsigned rate = op.rate[op.eg_state];
    unsigned s = rate >> 2;
    // The envelope moves every 2^(11 − rate/4) counter ticks, and on every tick from rate 44.
    // Example: rate 40 updates on even counters and steps through eg_inc[40] at (counter >> 1) &
    // 7.
    unsigned shift = s < 11 ? 11 - s : 0;
    if (counter & ((1u << shift) - 1)) return;
    unsigned inc = t.eg_inc[rate][(counter >> shift) & 7];
    if (!inc) return;
    int env = op.env;
    if (op.eg_state == EG_ATTACK) {
        // Attack moves by a fraction of the distance to 0: env 1023 with increment 1 drops by
        // (1024 + 15) >> 4 = 64, to 959. Rates 62-63 were already set to 0 at key on.
        if (rate < 62) env -= static_cast<int>(((env + 1) * inc + 15) >> 4);
        if (env < 0) env = 0;
    } else if (op.ssg & 8) {
        // SSG decay steps four times faster and adds only while below SSG_CENTER; ssg_clock
        // handles the turn-around.
        if (env < SSG_CENTER) env += 4 * inc;
    } else {
        env += inc;
    }
    op.env = static_cast<uint16_t>(std::min<int>(env, ENV_MAX));
}

// Saturation of the running carrier sum: a limit of 256 on the magnitude,
// which leaves one more step on the negative side.
inline int clamp_sum(int v) { return v < -257 ? -257 : (v > 256 ? 256 : v); }

// One operator sample: att4 is the 10-bit total attenuation times 4 (4.8 units).
inline int32_t op_output(uint32_t phase, uint32_t modulation, uint32_t att4, const Tables& t) {
    // Adds the modulation to the 10-bit phase index, looks up the log-sine, adds the attenuation,
    // then exp[low 8 bits] >> high bits converts back to linear. The unattenuated peak is exp[0] =
    // 8168, the bound that state_in_range applies to feedback values.
    uint32_t w = t.wave_log[((phase >> 10) + modulation) & 0x3FF];
    uint32_t a = (w & 0x7FFF) + att4;
    int32_t mag = static_cast<int32_t>(t.exp[a & 0xFF] >> (a >> 8));
    // Bit 15 of wave_log gives -1 or 0; XOR followed by subtract negates the magnitude for the
    // negative half.
    int32_t neg = -static_cast<int32_t>(w >> 15);
    return (mag ^ neg) - neg;
}

// The four operators of a channel wired as algorithm ALG; returns the
// channel value. Modulators feed half their output into the phase.
template <int ALG>
inline int channel_output(Core::Channel& ch, const uint32_t (&att4)[4], uint32_t fb, const Tables& t) {
    constexpr AlgorithmRoute route = ALGORITHMS[ALG];
    int32_t o[4];
    // OP1 takes the feedback term as its modulation.
    o[0] = op_output(ch.op[0].phase, fb, att4[0], t);
    auto mod_of = [&o](uint8_t mask) {
        int32_t m = 0;
        if (mask & 1) m += o[0];
        if (mask & 2) m += o[1];
        if (mask & 4) m += o[2];
        return static_cast<uint32_t>(m >> 1);
    };
    o[1] = op_output(ch.op[1].phase, mod_of(route.into_op2), att4[1], t);
    o[2] = op_output(ch.op[2].phase, mod_of(route.into_op3), att4[2], t);
    o[3] = op_output(ch.op[3].phase, mod_of(route.into_op4), att4[3], t);
    for (int k = 0; k < 4; ++k) ch.out[k] = static_cast<int16_t>(o[k]);
    // OP1's output becomes the next sample's feedback history.
    ch.fb_in = static_cast<int16_t>(o[0]);
    // Each carrier loses 5 bits (±8168 becomes ±255) and is accumulated, with saturation after
    // every addition.
    int v = o[3] >> 5;
    if (route.carriers & 1) v = clamp_sum(v + (o[0] >> 5));
    if (route.carriers & 2) v = clamp_sum(v + (o[1] >> 5));
    if (route.carriers & 4) v = clamp_sum(v + (o[2] >> 5));
    return v;
}

// Serialisation: one field list for writing, reading and sizing.
struct Writer {
    // Appends values little-endian.
    std::vector<uint8_t>& out;
    void u8(const uint8_t& v) { out.push_back(v); }
    void i8(const int8_t& v) { out.push_back(static_cast<uint8_t>(v)); }
    void u16(const uint16_t& v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    void i16(const int16_t& v) { u16(static_cast<uint16_t>(v)); }
    void u32(const uint32_t& v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void bytes(const uint8_t* p, size_t n) { out.insert(out.end(), p, p + n); }
};

struct Reader {
    const uint8_t* p;
    size_t left;
    bool ok = true;
    bool take(size_t n) {
        // A failed take leaves ok false for good, and later reads no longer advance p.
        if (!ok || left < n) return ok = false;
        left -= n;
        return true;
    }
    void u8(uint8_t& v) {
        if (take(1)) v = *p++;
    }
    void i8(int8_t& v) {
        if (take(1)) v = static_cast<int8_t>(*p++);
    }
    void u16(uint16_t& v) {
        if (take(2)) {
            v = static_cast<uint16_t>(p[0] | (p[1] << 8));
            p += 2;
        }
    }
    void i16(int16_t& v) {
        uint16_t u = 0;
        u16(u);
        v = static_cast<int16_t>(u);
    }
    void u32(uint32_t& v) {
        if (take(4)) {
            v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
            p += 4;
        }
    }
    void bytes(uint8_t* d, size_t n) {
        if (take(n)) {
            std::memcpy(d, p, n);
            p += n;
        }
    }
};

// Counts the bytes visit_state would write, for state_size.
struct Counter {
    size_t n = 0;
    void u8(const uint8_t&) { n += 1; }
    void i8(const int8_t&) { n += 1; }
    void u16(const uint16_t&) { n += 2; }
    void i16(const int16_t&) { n += 2; }
    void u32(const uint32_t&) { n += 4; }
    void bytes(const uint8_t*, size_t k) { n += k; }
};

constexpr uint8_t MAGIC[4] = {'O', 'P', 'N', '2'};

// One field order is shared by Writer, Reader and Counter, so format, reader and size match. Only
// raw registers and running state are included.
template <class IO, class C>
void visit_state(IO& io, C& c) {
    io.bytes(c.regs, sizeof c.regs);
    io.u16(c.addr);
    io.u8(c.fnum_latch);
    io.u8(c.supp_latch);
    io.u32(c.eg_counter);
    io.u8(c.eg_sub);
    io.u8(c.lfo_step);
    io.i8(c.lfo_sub);
    io.u8(c.status);
    io.u8(c.irq);
    for (int i = 0; i < 3; ++i) {
        io.u16(c.supp_fnum[i]);
        io.u8(c.supp_block[i]);
    }
    for (auto& ch : c.ch) {
        io.u16(ch.fnum);
        io.u8(ch.block);
        io.i16(ch.fb_hist[0]);
        io.i16(ch.fb_hist[1]);
        io.i16(ch.fb_in);
        for (auto& op : ch.op) {
            io.u32(op.phase);
            io.u16(op.env);
            io.u8(op.eg_state);
            io.u8(op.key);
            io.u8(op.ssg_inv);
        }
    }
}

// Bounds every restored field to values the running chip can produce: eg_sub below 3, lfo_sub from
// LFO_SUB_HELD up to below the longest period of 108, and feedback within the operator peak of
// ±8168.
bool state_in_range(const Core& c) {
    auto fb_ok = [](int16_t v) { return v >= -8168 && v <= 8168; };
    if (c.addr > 0x1FF || c.fnum_latch > 0x3F || c.supp_latch > 0x3F || c.eg_sub > 2 ||
        c.lfo_step > 127 || c.lfo_sub < LFO_SUB_HELD || c.lfo_sub >= 108 || c.status > 3 || c.irq > 1)
        return false;
    for (int i = 0; i < 3; ++i)
        if (c.supp_fnum[i] > 0x7FF || c.supp_block[i] > 7) return false;
    for (const auto& ch : c.ch) {
        if (ch.fnum > 0x7FF || ch.block > 7) return false;
        if (!fb_ok(ch.fb_hist[0]) || !fb_ok(ch.fb_hist[1]) || !fb_ok(ch.fb_in)) return false;
        for (const auto& op : ch.op)
            if (op.phase > PHASE_MASK || op.env > ENV_MAX || op.eg_state > EG_RELEASE || op.key > 1 ||
                op.ssg_inv > 1)
                return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Interface base behaviour

// The interface must outlive every chip constructed on it.
Interface::~Interface() = default;
// Mode writes and interrupt checks reach a chip only while engine_ is set; the other hooks do
// nothing by default.
void Interface::sync_mode_write(uint8_t data) {
    if (engine_) engine_->engine_mode_write(data);
}
void Interface::sync_check_interrupts() {
    if (engine_) engine_->engine_check_interrupts();
}
void Interface::set_timer(uint32_t, int32_t) {}
void Interface::set_busy_end(uint32_t) {}
bool Interface::is_busy() { return false; }
void Interface::update_irq(bool) {}
uint8_t Interface::external_read(uint32_t, uint32_t) { return 0; }
void Interface::external_write(uint32_t, uint32_t, uint8_t) {}

// ---------------------------------------------------------------------------
// Chip

Chip::Chip(Interface& intf, Variant variant) : intf_(intf), variant_(variant), core_(new Core) {
    // Builds the shared tables up front, so generate never does.
    tables();
    intf_.engine_ = this;
    reset();
}

Chip::~Chip() {
    // A later chip on the same interface may have taken engine_, so it is cleared only while it
    // still points here.
    if (intf_.engine_ == this) intf_.engine_ = nullptr;
}

void Chip::reset() {
    Core& c = *core_;
    // Zeroes everything, then sets power-on values: both pan bits on ($B4 = 0xC0), DAC data
    // centred, every operator silent in release, and the LFO held; decode_all derives the rest.
    std::memset(&c, 0, sizeof c);
    for (int bank = 0; bank < 2; ++bank)
        for (int i = 0; i < 3; ++i) c.regs[bank * 256 + 0xB4 + i] = 0xC0;
    // DAC data at its centre: enabling the DAC before the first sample write
    // must not jump to full negative.
    c.regs[0x2A] = 0x80;
    for (auto& ch : c.ch)
        for (auto& op : ch.op) {
            op.env = ENV_MAX;
            op.eg_state = EG_RELEASE;
        }
    c.lfo_sub = LFO_SUB_HELD;
    decode_all(c);
}

void Chip::write(uint32_t offset, uint8_t data) {
    Core& c = *core_;
    switch (offset) {
    // Port 0 selects a bank 0 register and port 2 a bank 1 register (bit 8). The address stays
    // latched, so repeated data writes hit the same register.
    case 0: c.addr = data; return;
    case 2: c.addr = static_cast<uint16_t>(0x100 | data); return;
    case 1:
        // A data port acts only when the latched address is in its own bank.
        if (c.addr & 0x100) return;
        break;
    case 3:
        if (!(c.addr & 0x100)) return;
        break;
    default: return;
    }
    intf_.set_busy_end(BUSY_CLOCKS);
    // $27 goes through the interface, and engine_mode_write stores it and handles the timers.
    if (c.addr == 0x27) {
        // The hook carries no chip: make sure it reaches this one even when
        // several chips share an interface.
        intf_.engine_ = this;
        intf_.sync_mode_write(data);
        return;
    }
    uint16_t a = c.addr;
    // Stored before decoding, which $2A/$2C decoding depends on.
    c.regs[a] = data;
    int bank = a >> 8;
    uint8_t r = static_cast<uint8_t>(a);
    if (r < 0x30) {
        if (bank != 0) return;  // part II has no global registers
        if (r == 0x28) write_key(c, data);
        else decode_global(c, r, data);
        return;
    }
    int sub = r & 3;
    if (sub == 3) return;
    int chn = bank * 3 + sub;
    if (r < 0xA0) {
        // Example: $44 (slot bits 01) lands on op[2], OP3, of ch[bank × 3].
        int o = SLOT_TO_OP[(r >> 2) & 3];
        decode_op_reg(c.ch[chn].op[o], r & 0xF0, data);
        refresh_op(c, chn, o);
        return;
    }
    switch (r & 0xFC) {
    case 0xA0:
        // Every low-byte write commits whatever the shared latch holds.
        c.ch[chn].fnum = static_cast<uint16_t>(((c.fnum_latch & 7) << 8) | data);
        c.ch[chn].block = (c.fnum_latch >> 3) & 7;
        refresh_channel(c, chn);
        break;
    case 0xA4: c.fnum_latch = data & 0x3F; break;
    case 0xA8:
        // Only bank 0 has the CH3 special registers; $A8-$AA set indices 0-2, and channel 3 is
        // refreshed even outside special mode.
        if (bank == 0) {
            c.supp_fnum[sub] = static_cast<uint16_t>(((c.supp_latch & 7) << 8) | data);
            c.supp_block[sub] = (c.supp_latch >> 3) & 7;
            refresh_channel(c, 2);
        }
        break;
    case 0xAC:
        if (bank == 0) c.supp_latch = data & 0x3F;
        break;
    case 0xB0:
    case 0xB4: decode_channel_reg(c.ch[chn], r & 0xFC, data); break;
    default: break;
    }
}

// Only offset 0 returns the status flags.
uint8_t Chip::read(uint32_t offset) const { return offset == 0 ? core_->status : 0; }

void Chip::engine_mode_write(uint8_t data) {
    Core& c = *core_;
    uint8_t old = c.regs[0x27];
    c.regs[0x27] = data;
    decode_global(c, 0x27, data);
    // Bits 4 and 5 clear the timer A and timer B flags.
    if (data & 0x10) c.status &= ~1u;
    if (data & 0x20) c.status &= ~2u;
    // Timers only exist as requests to the host.
    if ((data ^ old) & 1) {
        uint32_t na = (static_cast<uint32_t>(c.regs[0x24]) << 2) | (c.regs[0x25] & 3);
        intf_.set_timer(0, (data & 1) ? static_cast<int32_t>((1024 - na) * CLOCKS_PER_SAMPLE) : -1);
    }
    if ((data ^ old) & 2) {
        uint32_t nb = c.regs[0x26];
        intf_.set_timer(1, (data & 2) ? static_cast<int32_t>(16 * (256 - nb) * CLOCKS_PER_SAMPLE) : -1);
    }
    intf_.sync_check_interrupts();
}

void Chip::engine_check_interrupts() {
    Core& c = *core_;
    // update_irq is called only when the line changes.
    uint8_t irq = (c.status & 3) ? 1 : 0;
    if (irq != c.irq) {
        c.irq = irq;
        intf_.update_irq(irq != 0);
    }
}

void Chip::generate(int32_t* left, int32_t* right) {
    Core& c = *core_;
    const Tables& t = tables();

    bool eg_tick = false;
    // The envelope counter advances on every third sample.
    if (++c.eg_sub == 3) {
        c.eg_sub = 0;
        ++c.eg_counter;
        eg_tick = true;
    }

    if (c.lfo_enable) {
        // After an enable, the held -2 delays the first step by two samples. Example: rate 0 steps
        // first after 110 samples, then every 108.
        if (++c.lfo_sub >= LFO_PERIOD[c.lfo_rate]) {
            c.lfo_sub = 0;
            c.lfo_step = (c.lfo_step + 1) & 127;
        }
    } else {
        c.lfo_step = 0;
        c.lfo_sub = LFO_SUB_HELD;
    }
    // AM is a triangle over 128 steps: step 0 gives 63, step 63 gives 0, step 64 gives 0 and step
    // 127 gives 63.
    const uint32_t am_raw = c.lfo_step < 64 ? (c.lfo_step ^ 63u) : (c.lfo_step & 63u);
    // PM position 0..31: the index runs up over 0-7 and down over 8-15, and positions 16-31 repeat
    // this with a negative sign.
    const uint32_t pm_pos = c.lfo_step >> 2;
    const uint32_t pm_index = (pm_pos & 8) ? (pm_pos & 7) ^ 7 : (pm_pos & 7);
    const bool pm_negative = (pm_pos & 16) != 0;

    int sum_l = 0, sum_r = 0;
    const bool ladder = variant_ == Variant::YM2612;

    for (int chn = 0; chn < 6; ++chn) {
        Core::Channel& ch = c.ch[chn];
        // OP1 history is shifted before this sample's output overwrites fb_in.
        ch.fb_hist[0] = ch.fb_hist[1];
        ch.fb_hist[1] = ch.fb_in;

        const bool pm = ch.pms && c.lfo_enable;
        if (pm) {
            // The PM position changes only every 4 LFO steps.
            const uint8_t key = static_cast<uint8_t>(pm_index | (pm_negative ? 8 : 0));
            if (key != ch.pm_key) {
                ch.pm_key = key;
                for (auto& op : ch.op) {
                    // The adjustment comes from the top seven F-number bits; it is added to or
                    // subtracted from the 12-bit F-number, wrapped to 12 bits, and then goes
                    // through the usual increment calculation.
                    uint32_t adj = t.pm[ch.pms][pm_index][op.fnum >> 4];
                    uint32_t f12 = static_cast<uint32_t>(op.fnum) << 1;
                    f12 = (pm_negative ? f12 - adj : f12 + adj) & 0xFFF;
                    op.inc_pm = compute_increment(f12, op.block, op);
                }
            }
        }
        // SSG checks run every sample, before the envelope step, for channels with any SSG
        // operator.
        if (ch.any_ssg)
            for (auto& op : ch.op) ssg_clock(op);
        if (eg_tick)
            for (auto& op : ch.op) eg_clock(op, c.eg_counter, t);
        for (auto& op : ch.op) op.phase = (op.phase + (pm ? op.inc_pm : op.inc)) & PHASE_MASK;

        // Levels move only on envelope ticks, AM steps, SSG activity and
        // register writes; otherwise last sample's stay valid.
        const uint32_t am = ch.ams ? (2 * am_raw) >> AM_SHIFT[ch.ams] : 0;
        // Example of am: AMS 2 at am_raw 63 gives 126 >> 1 = 63 attenuation units, added only to
        // operators with the AM bit set.
        if (eg_tick || ch.any_ssg || ch.att_stale || am != ch.att_am) {
            ch.att_stale = 0;
            ch.att_am = static_cast<uint16_t>(am);
            bool audible = false;
            for (auto& op : ch.op) {
                // A channel is skipped only when every operator is released and at or beyond
                // ENV_QUIET.
                audible |= op.eg_state != EG_RELEASE || op.env < ENV_QUIET;
                uint32_t env = op.ssg_inv ? ((SSG_CENTER - op.env) & ENV_MAX) : op.env;
                uint32_t total = env + op.tl_att + (am & op.am_mask);
                // The total is capped at ENV_MAX; the × 4 puts the 10-bit level into the
                // log-sine's 1/256 units.
                op.att4 = (total > ENV_MAX ? ENV_MAX : total) << 2;
            }
            ch.audible = audible;
        }

        int v = 0;
        // A silent channel outputs 0 and leaves fb_in unchanged.
        if (!ch.audible) {
            std::memset(ch.out, 0, sizeof ch.out);
        } else {
            const uint32_t att4[4] = {ch.op[0].att4, ch.op[1].att4, ch.op[2].att4, ch.op[3].att4};
            // Feedback shifts the sum of the last two OP1 outputs by 10 − FB, so FB 7 uses (a + b)
            // >> 3.
            uint32_t fb = ch.fb ? static_cast<uint32_t>((ch.fb_hist[0] + ch.fb_hist[1]) >> (10 - ch.fb)) : 0;
            switch (ch.alg) {
            case 0: v = channel_output<0>(ch, att4, fb, t); break;
            case 1: v = channel_output<1>(ch, att4, fb, t); break;
            case 2: v = channel_output<2>(ch, att4, fb, t); break;
            case 3: v = channel_output<3>(ch, att4, fb, t); break;
            case 4: v = channel_output<4>(ch, att4, fb, t); break;
            case 5: v = channel_output<5>(ch, att4, fb, t); break;
            case 6: v = channel_output<6>(ch, att4, fb, t); break;
            default: v = channel_output<7>(ch, att4, fb, t); break;
            }
        }
        // With the DAC on, channel 6's FM value is replaced by the DAC sample.
        if (chn == 5 && c.dac_enable) v = c.dac_value;
        // YM2612 only: each negative channel value is pushed 7 lower before panning.
        if (ladder && v < 0) v -= 7;
        if (ch.pan_l) sum_l += v;
        if (ch.pan_r) sum_r += v;
    }

    // Example: one channel at +256 on the left gives 256 × 8192 / 390 = 5377 with the ladder and
    // 256 × 128 / 6 = 5461 without; at -257, the ladder value of -264 gives -5545.
    if (ladder) {
        *left = sum_l * 8192 / 390;
        *right = sum_r * 8192 / 390;
    } else {
        *left = sum_l * 128 / 6;
        *right = sum_r * 128 / 6;
    }
}

// ---------------------------------------------------------------------------
// Snapshots

size_t Chip::state_size() {
    // Sized once by running the field list through Counter, plus the magic, a 4-byte version and a
    // variant byte.
    static const size_t size = [] {
        Counter n;
        Core tmp{};
        visit_state(n, tmp);
        return n.n + sizeof MAGIC + 4 + 1;
    }();
    return size;
}

void Chip::save_state(std::vector<uint8_t>& out) const {
    // Clears out first, so the buffer always holds exactly one complete snapshot.
    out.clear();
    out.reserve(state_size());
    Writer w{out};
    w.bytes(MAGIC, sizeof MAGIC);
    w.u32(STATE_VERSION);
    w.u8(static_cast<uint8_t>(variant_));
    visit_state(w, *core_);
}

bool Chip::restore_state(const uint8_t* data, size_t size) {
    // Rejects anything that is not exactly state_size bytes or has a different magic, version or
    // variant.
    if (!data || size != state_size()) return false;
    if (std::memcmp(data, MAGIC, sizeof MAGIC) != 0) return false;
    Reader r{data + sizeof MAGIC, size - sizeof MAGIC};
    uint32_t version = 0;
    uint8_t variant = 0;
    r.u32(version);
    r.u8(variant);
    if (!r.ok || version != STATE_VERSION || variant != static_cast<uint8_t>(variant_)) return false;
    // Reads into a copy so the chip stays untouched unless every check passes; the copy starts
    // from the current state, and decode_all rebuilds the fields outside the snapshot.
    auto tmp = std::make_unique<Core>();
    *tmp = *core_;
    visit_state(r, *tmp);
    if (!r.ok || r.left != 0 || !state_in_range(*tmp)) return false;
    // Decoded before the SSG check, since the SSG enable bits come from the restored registers.
    decode_all(*tmp);
    // Inversion only exists while SSG-EG is enabled.
    for (const auto& ch : tmp->ch)
        for (const auto& op : ch.op)
            if (op.ssg_inv && !(op.ssg & 8)) return false;
    *core_ = *tmp;
    return true;
}

// ---------------------------------------------------------------------------
// Read-only views

uint16_t Chip::envelope_attenuation(unsigned channel, unsigned op) const {
    // Out-of-range indices read as a silent, released operator.
    if (channel >= 6 || op >= 4) return ENV_MAX;
    return core_->ch[channel].op[op].env;
}

EnvelopeState Chip::envelope_state(unsigned channel, unsigned op) const {
    if (channel >= 6 || op >= 4) return EnvelopeState::Release;
    return static_cast<EnvelopeState>(core_->ch[channel].op[op].eg_state);
}

bool Chip::ssg_inverted(unsigned channel, unsigned op) const {
    return channel < 6 && op < 4 && core_->ch[channel].op[op].ssg_inv;
}

uint32_t Chip::phase(unsigned channel, unsigned op) const {
    return channel < 6 && op < 4 ? core_->ch[channel].op[op].phase : 0;
}

int16_t Chip::operator_output(unsigned channel, unsigned op) const {
    return channel < 6 && op < 4 ? core_->ch[channel].out[op] : 0;
}

uint32_t Chip::phase_increment(unsigned channel, unsigned op) const {
    if (channel >= 6 || op >= 4) return 0;
    return core_->ch[channel].op[op].inc;
}

// Addresses 0x100-0x1FF are bank 1.
uint8_t Chip::register_value(uint16_t address) const {
    return address < 512 ? core_->regs[address] : 0;
}

}  // namespace opn2
