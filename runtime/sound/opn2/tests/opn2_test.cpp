// Behaviour of the FM core against the chip's documented numbers.
#include "opn2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {
namespace VXM_TEST_FILE {

using opn2::Chip;
using opn2::EnvelopeState;
using opn2::Variant;

constexpr double SAMPLE_RATE = 53267.0;

// Logical operator (OP1..OP4) to register slot offset.
constexpr uint8_t OP_SLOT[4] = {0x0, 0x8, 0x4, 0xC};

// Independent operator wave from the published log-sine / exponent formulas.
int32_t ref_wave(uint32_t phase10, uint32_t att) {
    auto ls = [](int i) {
        return static_cast<int>(std::lround(-std::log2(std::sin((i + 0.5) * std::numbers::pi / 512)) * 256));
    };
    auto ex = [](int i) { return static_cast<int>(std::lround((std::pow(2.0, i / 256.0) - 1) * 1024)); };
    phase10 &= 0x3FF;
    int idx = phase10 & 0xFF;
    if (phase10 & 0x100) idx = 255 - idx;
    int a = ls(idx) + 4 * static_cast<int>(att);
    int mag = ((ex(255 - (a & 255)) + 1024) * 4) >> (a >> 8);
    return (phase10 & 0x200) ? -mag : mag;
}

struct Rig {
    opn2::Interface intf;
    Chip chip;
    explicit Rig(Variant v = Variant::YM3438) : chip(intf, v) {}

    void reg(int part, uint8_t r, uint8_t d) {
        chip.write(part * 2, r);
        chip.write(part * 2 + 1, d);
    }
    void op(int ch, int op, uint8_t base, uint8_t d) {
        reg(ch / 3, static_cast<uint8_t>(base + OP_SLOT[op] + ch % 3), d);
    }
    void chan(int ch, uint8_t base, uint8_t d) { reg(ch / 3, static_cast<uint8_t>(base + ch % 3), d); }
    void freq(int ch, uint16_t fnum, uint8_t block) {
        chan(ch, 0xA4, static_cast<uint8_t>((block << 3) | (fnum >> 8)));
        chan(ch, 0xA0, static_cast<uint8_t>(fnum & 0xFF));
    }
    void mul1(int ch) {
        for (int o = 0; o < 4; ++o) op(ch, o, 0x30, 0x01);
    }
    void key(int ch, uint8_t ops) {
        reg(0, 0x28, static_cast<uint8_t>((ops << 4) | (ch < 3 ? ch : ch + 1)));
    }
    // A plain voice: every operator instant attack, no decay, fast release,
    // MUL 1; TL per operator (127 = silent).
    void voice(int ch, int alg, int fb, const int (&tl)[4], const int (&mul)[4] = {1, 1, 1, 1}) {
        chan(ch, 0xB0, static_cast<uint8_t>((fb << 3) | alg));
        for (int o = 0; o < 4; ++o) {
            op(ch, o, 0x30, static_cast<uint8_t>(mul[o]));
            op(ch, o, 0x40, static_cast<uint8_t>(tl[o]));
            op(ch, o, 0x50, 0x1F);
            op(ch, o, 0x60, 0x00);
            op(ch, o, 0x70, 0x00);
            op(ch, o, 0x80, 0x0F);
        }
    }
    std::pair<int32_t, int32_t> gen() {
        int32_t l = 0, r = 0;
        chip.generate(&l, &r);
        return {l, r};
    }
    std::vector<int32_t> left(size_t n) {
        std::vector<int32_t> v(n);
        for (auto& s : v) s = gen().first;
        return v;
    }
    std::vector<int16_t> op_out(int ch, int o, size_t n) {
        std::vector<int16_t> v(n);
        for (auto& s : v) {
            gen();
            s = chip.operator_output(ch, o);
        }
        return v;
    }
};

// Frequency from rising zero crossings, interpolated between samples.
double measure_frequency(const std::vector<int32_t>& s) {
    double first = -1, last = -1;
    int count = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            double t = (i - 1) + static_cast<double>(-s[i - 1]) / (s[i] - s[i - 1]);
            if (first < 0) first = t;
            last = t;
            ++count;
        }
    }
    if (count < 2) return 0;
    return (count - 1) / (last - first) * SAMPLE_RATE;
}

// ---------------------------------------------------------------------------
// Output stage

TEST(Opn2Output, DacValuesAtBothVariants) {
    struct Case {
        uint8_t dac, test_bit;
        int32_t ym3438, ym2612;
    };
    // YM2612: negative channel values sit 7 steps further out (ladder gap).
    const Case cases[] = {
        {0x00, 0, -5461, -5524}, {0x01, 0, -5418, -5482}, {0x40, 0, -2730, -2835},
        {0x7F, 0, -42, -189},    {0x80, 0, 0, 0},         {0x81, 0, 42, 42},
        {0xC0, 0, 2730, 2688},   {0xFE, 0, 5376, 5293},   {0xFF, 0, 5418, 5335},
        {0x80, 8, 21, 21},       {0x7F, 8, -21, -168},
    };
    for (Variant v : {Variant::YM3438, Variant::YM2612}) {
        for (const Case& c : cases) {
            Rig rig(v);
            rig.reg(0, 0x2B, 0x80);
            rig.reg(0, 0x2C, c.test_bit);
            rig.reg(0, 0x2A, c.dac);
            auto [l, r] = rig.gen();
            int32_t want = v == Variant::YM3438 ? c.ym3438 : c.ym2612;
            EXPECT_EQ(l, want) << "dac " << int(c.dac) << " variant " << int(v);
            EXPECT_EQ(r, want) << "dac " << int(c.dac) << " variant " << int(v);
        }
    }
}

TEST(Opn2Output, DacDataStartsAtItsCentre) {
    // Enabling the DAC before any sample write is silent after power-on,
    // after reset() and after restoring a power-on snapshot alike.
    for (Variant v : {Variant::YM3438, Variant::YM2612}) {
        SCOPED_TRACE("variant " + std::to_string(int(v)));
        const int32_t full_negative = v == Variant::YM3438 ? -5461 : -5524;
        const auto silent = std::make_pair(0, 0);
        Rig fresh(v);
        std::vector<uint8_t> power_on;
        fresh.chip.save_state(power_on);
        EXPECT_EQ(fresh.chip.register_value(0x2A), 0x80);
        fresh.reg(0, 0x2B, 0x80);
        EXPECT_EQ(fresh.gen(), silent);

        Rig rig(v);
        rig.reg(0, 0x2B, 0x80);
        rig.reg(0, 0x2A, 0x00);
        ASSERT_EQ(rig.gen().first, full_negative);
        rig.chip.reset();
        EXPECT_EQ(rig.chip.register_value(0x2A), 0x80);
        rig.reg(0, 0x2B, 0x80);
        EXPECT_EQ(rig.gen(), silent);

        rig.reg(0, 0x2A, 0x00);
        ASSERT_EQ(rig.gen().first, full_negative);
        ASSERT_TRUE(rig.chip.restore_state(power_on.data(), power_on.size()));
        rig.reg(0, 0x2B, 0x80);
        EXPECT_EQ(rig.gen(), silent);
    }
}

TEST(Opn2Output, SilenceIsZeroAndPanMutesEachSide) {
    for (Variant v : {Variant::YM3438, Variant::YM2612}) {
        Rig rig(v);
        for (int i = 0; i < 100; ++i) {
            auto [l, r] = rig.gen();
            ASSERT_EQ(l, 0);
            ASSERT_EQ(r, 0);
        }
        // DAC enabled but at its centre, and DAC disabled with data: still silent.
        rig.reg(0, 0x2B, 0x80);
        rig.reg(0, 0x2A, 0x80);
        EXPECT_EQ(rig.gen(), std::make_pair(0, 0));
        rig.reg(0, 0x2B, 0x00);
        rig.reg(0, 0x2A, 0x00);
        EXPECT_EQ(rig.gen(), std::make_pair(0, 0));

        rig.reg(0, 0x2B, 0x80);
        rig.chan(5, 0xB4, 0x80);  // left only
        EXPECT_NE(rig.gen().first, 0);
        EXPECT_EQ(rig.gen().second, 0);
        rig.chan(5, 0xB4, 0x40);  // right only
        EXPECT_EQ(rig.gen().first, 0);
        EXPECT_NE(rig.gen().second, 0);
    }
}

TEST(Opn2Output, DacReplacesChannelSixWhileItsFmRuns) {
    Rig rig;
    rig.voice(5, 7, 0, {127, 127, 127, 0});
    rig.freq(5, 1024, 1);
    rig.key(5, 0x8);
    rig.reg(0, 0x2A, 0xC0);
    for (int n = 1; n <= 100; ++n) rig.gen();
    rig.reg(0, 0x2B, 0x80);
    for (int n = 101; n <= 300; ++n) ASSERT_EQ(rig.gen().first, 2730) << n;
    rig.reg(0, 0x2B, 0x00);
    // FM comes back where its phase has got to meanwhile.
    EXPECT_EQ(rig.gen().first, (ref_wave(301, 0) >> 5) * 128 / 6);
}

TEST(Opn2Output, FullScaleCarrierAndLadderGap) {
    // One carrier at full level sweeping every phase value (increment 1024).
    for (Variant v : {Variant::YM3438, Variant::YM2612}) {
        Rig rig(v);
        rig.voice(0, 7, 0, {127, 127, 127, 0});
        rig.freq(0, 1024, 1);
        rig.key(0, 0x8);
        auto s = rig.left(1024);
        auto [lo, hi] = std::minmax_element(s.begin(), s.end());
        if (v == Variant::YM3438) {
            EXPECT_EQ(*hi, 5440);
            EXPECT_EQ(*lo, -5461);
        } else {
            EXPECT_EQ(*hi, 255 * 8192 / 390);
            EXPECT_EQ(*lo, -263 * 8192 / 390);
        }
    }
}

TEST(Opn2Output, TinyNegativeCarrierShowsLadderOnlyOnYm2612) {
    // At TL 64 the carrier swings only +-31, i.e. 0 / -1 at 9 bits.
    for (Variant v : {Variant::YM3438, Variant::YM2612}) {
        Rig rig(v);
        rig.voice(0, 7, 0, {127, 127, 127, 64});
        rig.freq(0, 1024, 1);
        rig.key(0, 0x8);
        std::set<int32_t> seen;
        for (int32_t x : rig.left(1024)) seen.insert(x);
        if (v == Variant::YM3438) {
            EXPECT_EQ(seen, (std::set<int32_t>{-21, 0}));
        } else {
            EXPECT_EQ(seen, (std::set<int32_t>{-8 * 8192 / 390, 0}));
        }
    }
}

// ---------------------------------------------------------------------------
// Phase generator

TEST(Opn2Phase, IncrementFromFnumBlockDetuneMultiple) {
    struct Case {
        uint16_t fnum;
        uint8_t block, dt, mul;
        uint32_t inc;
    };
    const Case cases[] = {
        {1084, 4, 0, 1, 8672},  {644, 4, 0, 1, 5152},  {2047, 7, 0, 1, 131008}, {1, 0, 0, 1, 0},
        {1084, 4, 1, 1, 8675},  {1084, 4, 5, 1, 8669}, {1084, 4, 0, 0, 4336},   {1084, 4, 1, 0, 4337},
        {1084, 4, 0, 2, 17344}, {0, 0, 6, 1, 131071},  {1084, 4, 3, 15, (8672 + 9) * 15},
        {1084, 4, 4, 1, 8672},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.op(0, 0, 0x30, static_cast<uint8_t>((c.dt << 4) | c.mul));
        rig.freq(0, c.fnum, c.block);
        EXPECT_EQ(rig.chip.phase_increment(0, 0), c.inc)
            << "fnum " << c.fnum << " block " << int(c.block) << " dt " << int(c.dt) << " mul " << int(c.mul);
    }
}

TEST(Opn2Phase, OutputPitchMatchesFnumAndBlock) {
    struct Case {
        uint16_t fnum;
        uint8_t block, mul;
    };
    const Case cases[] = {{1084, 4, 1}, {644, 4, 1}, {644, 2, 1}, {1200, 5, 3}, {700, 3, 0}};
    for (const Case& c : cases) {
        Rig rig;
        rig.voice(0, 7, 0, {127, 127, 127, 0}, {1, 1, 1, c.mul});
        rig.freq(0, c.fnum, c.block);
        rig.key(0, 0x8);
        double expected = c.fnum * std::ldexp(1.0, c.block) * SAMPLE_RATE / std::ldexp(1.0, 21) *
                          (c.mul ? c.mul : 0.5);
        double got = measure_frequency(rig.left(53267));
        EXPECT_NEAR(got, expected, expected * 0.001) << "fnum " << c.fnum << " block " << int(c.block);
    }
}

TEST(Opn2Phase, OperatorWaveAtKnownPhases) {
    // Increment 1024 walks the 10-bit phase by one per sample.
    Rig rig;
    rig.voice(0, 7, 0, {127, 127, 127, 0});
    rig.freq(0, 1024, 1);
    rig.key(0, 0x8);
    auto out = rig.op_out(0, 3, 1024);
    const std::pair<int, int> known[] = {{1, 75},    {64, 3150}, {128, 5792},  {255, 8168}, {256, 8168},
                                         {384, 5760}, {511, 25},  {512, -25},   {768, -8168}};
    for (auto [phase, value] : known) EXPECT_EQ(out[phase - 1], value) << "phase " << phase;
    for (int p = 1; p <= 1023; ++p) ASSERT_EQ(out[p - 1], ref_wave(p, 0)) << "phase " << p;
}

TEST(Opn2Phase, FrequencyLatchIsSharedAndCommittedByLowByte) {
    Rig rig;
    rig.mul1(0);
    rig.mul1(1);
    // The high byte written "for" channel 1 lands on channel 2 at its low write.
    rig.reg(0, 0xA4, (4 << 3) | 4);
    rig.reg(0, 0xA1, 0x3C);
    EXPECT_EQ(rig.chip.phase_increment(1, 0), 8672u);
    EXPECT_EQ(rig.chip.phase_increment(0, 0), 0u);
    // A high write alone changes nothing until a low byte follows.
    rig.reg(0, 0xA5, (5 << 3) | 4);
    EXPECT_EQ(rig.chip.phase_increment(1, 0), 8672u);
    rig.reg(0, 0xA1, 0x3C);
    EXPECT_EQ(rig.chip.phase_increment(1, 0), 2 * 8672u);
}

// ---------------------------------------------------------------------------
// Levels and envelopes

TEST(Opn2Envelope, TotalLevelSteps) {
    const std::pair<int, int> peaks[] = {{0, 8168}, {1, 7492}, {2, 6868}, {4, 5776}, {8, 4084},
                                         {16, 2042}, {24, 1021}, {32, 510}, {64, 31}, {127, 0}};
    for (auto [tl, peak] : peaks) {
        Rig rig;
        rig.voice(0, 7, 0, {127, 127, 127, tl});
        rig.freq(0, 1024, 1);
        rig.key(0, 0x8);
        auto out = rig.op_out(0, 3, 1024);
        EXPECT_EQ(*std::max_element(out.begin(), out.end()), peak) << "TL " << tl;
        EXPECT_EQ(*std::min_element(out.begin(), out.end()), -peak) << "TL " << tl;
    }
}

TEST(Opn2Envelope, LevelChangesApplyOnTheNextSample) {
    // Whatever the envelope clock's phase, a level register takes effect on
    // the first sample generated after the write.
    struct Change {
        int part_reg;  // 0x40: TL, 0x60: AM bit, 0xB4: AMS
        uint8_t data;
        int att;       // resulting total attenuation
    };
    const Change changes[] = {{0x40, 0x10, 128}, {0x60, 0x80, 0}, {0xB4, 0xF0, 0}};
    for (const Change& ch : changes)
        for (int offset = 0; offset < 3; ++offset) {
            Rig rig;
            rig.voice(0, 7, 0, {127, 127, 127, 0});
            if (ch.part_reg == 0x60) rig.chan(0, 0xB4, 0xF0);       // AMS 3 waits for the AM bit
            if (ch.part_reg == 0xB4) rig.op(0, 3, 0x60, 0x80);      // AM bit waits for AMS
            rig.freq(0, 1024, 1);
            rig.key(0, 0x8);
            int n = 0;
            for (; n < 30 + offset; ++n) rig.gen();
            if (ch.part_reg == 0xB4) rig.chan(0, 0xB4, ch.data);
            else rig.op(0, 3, static_cast<uint8_t>(ch.part_reg), ch.data);
            rig.gen();
            ++n;
            int att = ch.part_reg == 0x40 ? ch.att : 126;  // LFO off: AM at its maximum
            EXPECT_EQ(rig.chip.operator_output(0, 3), ref_wave(static_cast<uint32_t>(n), static_cast<uint32_t>(att)))
                << "reg " << ch.part_reg << " offset " << offset;
        }
}

// Samples from key-on until the envelope reaches its end, starting right
// after reset (block 0, so key scaling adds nothing).
int samples_until(Rig& rig, uint16_t env_target, int limit) {
    for (int n = 1; n <= limit; ++n) {
        rig.gen();
        if (rig.chip.envelope_attenuation(0, 3) == env_target) return n;
    }
    return -1;
}

TEST(Opn2Envelope, AttackTimes) {
    const std::pair<int, int> cases[] = {{60, 30},   {56, 63},   {52, 120},  {48, 219},
                                         {44, 435},  {40, 870},  {32, 3480}, {16, 55680}};
    for (auto [rate, samples] : cases) {
        Rig rig;
        rig.voice(0, 7, 0, {127, 127, 127, 0});
        rig.op(0, 3, 0x50, static_cast<uint8_t>(rate / 2));
        rig.freq(0, 100, 0);
        rig.key(0, 0x8);
        EXPECT_EQ(samples_until(rig, 0, 70000), samples) << "rate " << rate;
    }
    Rig rig;  // AR 31: full level at key-on
    rig.voice(0, 7, 0, {127, 127, 127, 0});
    rig.key(0, 0x8);
    EXPECT_EQ(rig.chip.envelope_attenuation(0, 3), 0);
}

TEST(Opn2Envelope, DecayAndReleaseTimes) {
    const std::pair<int, int> cases[] = {{60, 384},  {56, 768},    {52, 1536}, {48, 3069},
                                         {44, 6135}, {40, 12270}, {32, 49080}};
    for (auto [rate, samples] : cases) {
        Rig rig;  // decay straight through SL 15 into an equal sustain rate
        rig.voice(0, 7, 0, {127, 127, 127, 0});
        rig.op(0, 3, 0x60, static_cast<uint8_t>(rate / 2));
        rig.op(0, 3, 0x70, static_cast<uint8_t>(rate / 2));
        rig.op(0, 3, 0x80, 0xFF);
        rig.freq(0, 100, 0);
        rig.key(0, 0x8);
        EXPECT_EQ(samples_until(rig, 0x3FF, 60000), samples) << "rate " << rate;
    }
    Rig rig;  // RR 15 is rate 62
    rig.voice(0, 7, 0, {127, 127, 127, 0});
    rig.key(0, 0x8);
    rig.key(0, 0x0);
    EXPECT_EQ(rig.chip.envelope_state(0, 3), EnvelopeState::Release);
    EXPECT_EQ(samples_until(rig, 0x3FF, 1000), 384);
}

TEST(Opn2Envelope, AttackCurveAndSustainLevel) {
    Rig rig;
    rig.voice(0, 7, 0, {127, 127, 127, 0});
    rig.op(0, 3, 0x50, 20);    // rate 40
    rig.op(0, 3, 0x60, 10);    // decay rate 20: one step per tick group
    rig.op(0, 3, 0x80, 0x4F);  // SL 4 = 128
    rig.freq(0, 100, 0);
    rig.key(0, 0x8);
    // The attack falls in ever smaller steps (exponential approach to 0).
    std::vector<int> steps;
    int prev = 0x3FF;
    while (rig.chip.envelope_state(0, 3) == EnvelopeState::Attack) {
        rig.gen();
        int env = rig.chip.envelope_attenuation(0, 3);
        ASSERT_LE(env, prev);
        if (env != prev) steps.push_back(prev - env);
        prev = env;
    }
    ASSERT_GT(steps.size(), 10u);
    EXPECT_EQ(steps.front(), 64);  // 1023 -> 959
    EXPECT_GE(steps.front(), steps.back());
    EXPECT_TRUE(std::is_sorted(steps.rbegin(), steps.rend()));
    // Decay climbs to exactly the sustain level and holds with SR 0.
    for (int i = 0; i < 200000 && rig.chip.envelope_state(0, 3) != EnvelopeState::Sustain; ++i) rig.gen();
    ASSERT_EQ(rig.chip.envelope_state(0, 3), EnvelopeState::Sustain);
    for (int i = 0; i < 5000; ++i) rig.gen();
    EXPECT_EQ(rig.chip.envelope_attenuation(0, 3), 128);
}

TEST(Opn2Envelope, KeyScalingShortensTimes) {
    // Same attack register, higher key code and KS 3: faster.
    auto attack = [](uint8_t ks, uint8_t block) {
        Rig rig;
        rig.voice(0, 7, 0, {127, 127, 127, 0});
        rig.op(0, 3, 0x50, static_cast<uint8_t>((ks << 6) | 16));
        rig.freq(0, 1084, block);
        rig.key(0, 0x8);
        return samples_until(rig, 0, 10000);
    };
    EXPECT_EQ(attack(0, 0), 3480);
    EXPECT_LT(attack(3, 7), attack(0, 7));
    EXPECT_LT(attack(3, 7), attack(3, 2));
}

// ---------------------------------------------------------------------------
// Algorithms and feedback

TEST(Opn2Algorithm, CarriersOfEveryAlgorithm) {
    const uint8_t carriers[8] = {0x8, 0x8, 0x8, 0x8, 0xA, 0xE, 0xE, 0xF};
    for (int alg = 0; alg < 8; ++alg)
        for (int o = 0; o < 4; ++o) {
            Rig rig;
            int tl[4] = {127, 127, 127, 127};
            tl[o] = 0;
            rig.voice(0, alg, 0, tl);
            rig.freq(0, 1024, 1);
            rig.key(0, 0xF);
            auto s = rig.left(1024);
            bool audible = *std::max_element(s.begin(), s.end()) > 0;
            EXPECT_EQ(audible, ((carriers[alg] >> o) & 1) != 0) << "alg " << alg << " op " << o + 1;
        }
}

TEST(Opn2Algorithm, ModulationRoutesOfEveryAlgorithm) {
    // [alg][dst]: which of OP1..OP3 phase-modulate operator dst.
    const uint8_t routes[8][4] = {
        {0, 0x1, 0x2, 0x4}, {0, 0, 0x3, 0x4}, {0, 0, 0x2, 0x5}, {0, 0x1, 0, 0x6},
        {0, 0x1, 0, 0x4},   {0, 0x1, 0x1, 0x1}, {0, 0x1, 0, 0}, {0, 0, 0, 0},
    };
    for (int alg = 0; alg < 8; ++alg)
        for (int dst = 1; dst < 4; ++dst) {
            Rig solo;
            int tl_solo[4] = {127, 127, 127, 127};
            tl_solo[dst] = 0;
            solo.voice(0, alg, 0, tl_solo, {3, 1, 1, 1});
            solo.freq(0, 600, 3);
            solo.key(0, 0xF);
            auto alone = solo.op_out(0, dst, 600);
            for (int src = 0; src < dst; ++src) {
                Rig pair;
                int tl[4] = {127, 127, 127, 127};
                tl[dst] = 0;
                tl[src] = 0;
                pair.voice(0, alg, 0, tl, {3, 1, 1, 1});
                pair.freq(0, 600, 3);
                pair.key(0, 0xF);
                bool modulated = pair.op_out(0, dst, 600) != alone;
                EXPECT_EQ(modulated, ((routes[alg][dst] >> src) & 1) != 0)
                    << "alg " << alg << " OP" << src + 1 << " -> OP" << dst + 1;
            }
        }
}

TEST(Opn2Algorithm, ModulatorShiftsCarrierPhaseByHalfItsOutput) {
    // Algorithm 0's last link: OP3 -> OP4, both with increment 1024.
    Rig rig;
    rig.voice(0, 0, 0, {127, 127, 0, 0});
    rig.freq(0, 1024, 1);
    rig.key(0, 0xF);
    for (int n = 1; n < 300; ++n) {
        rig.gen();
        int32_t m = rig.chip.operator_output(0, 2);
        ASSERT_EQ(m, ref_wave(n, 0));
        ASSERT_EQ(rig.chip.operator_output(0, 3), ref_wave(static_cast<uint32_t>(n + (m >> 1)), 0)) << n;
    }
}

TEST(Opn2Algorithm, FeedbackFollowsTheTwoPreviousOutputs) {
    for (int fb = 0; fb < 8; ++fb) {
        Rig rig;
        rig.voice(0, 7, fb, {0, 127, 127, 127});
        rig.freq(0, 1024, 1);
        rig.key(0, 0x1);
        int32_t o1 = 0, o2 = 0;
        for (int n = 1; n < 600; ++n) {
            rig.gen();
            int32_t mod = fb ? (o1 + o2) >> (10 - fb) : 0;
            int32_t want = ref_wave(static_cast<uint32_t>(n + mod), 0);
            ASSERT_EQ(rig.chip.operator_output(0, 0), want) << "fb " << fb << " sample " << n;
            o2 = o1;
            o1 = want;
        }
    }
}

TEST(Opn2Algorithm, CarrierSumSaturatesAtNineBits) {
    // Four full-scale carriers in phase reach both limits of the sum.
    Rig rig;
    rig.voice(0, 7, 0, {0, 0, 0, 0});
    rig.freq(0, 1024, 1);
    rig.key(0, 0xF);
    auto s = rig.left(1024);
    EXPECT_EQ(*std::max_element(s.begin(), s.end()), 256 * 128 / 6);
    EXPECT_EQ(*std::min_element(s.begin(), s.end()), -257 * 128 / 6);
}

TEST(Opn2Algorithm, CarrierSumClampsAfterEachAddition) {
    // Algorithm 7 with every operator frozen at a peak of its wave: MUL 1
    // stops at phase 256 (positive peak), MUL 3 at phase 768 (negative).
    // The sum starts from OP4 and adds OP1, OP2, OP3, clamping to -257..+256
    // after each addition.
    struct Case {
        const char* what;
        int tl[4];        // OP1..OP4
        bool negative[4];
        int nine_bit[4];  // each carrier's output >> 5
        int sum;
        int32_t ym3438, ym2612;
    };
    const Case cases[] = {
        {"+256 is reached", {56, 127, 127, 0}, {}, {1, 0, 0, 255}, 256, 5461, 5377},
        {"-257 is reached", {64, 127, 127, 0}, {true, false, false, true}, {-1, 0, 0, -256}, -257, -5482, -5545},
        {"clamped to +256 before a negative carrier",
         {0, 0, 127, 0}, {false, true, false, false}, {255, -256, 0, 255}, 0, 0, 0},
        {"clamped to -257 before a positive carrier",
         {0, 0, 127, 0}, {true, false, false, true}, {-256, 255, 0, -256}, -2, -42, -189},
        {"four positive", {0, 0, 0, 0}, {}, {255, 255, 255, 255}, 256, 5461, 5377},
        {"four negative", {0, 0, 0, 0}, {true, true, true, true}, {-256, -256, -256, -256}, -257, -5482, -5545},
    };
    for (const Case& c : cases)
        for (Variant v : {Variant::YM3438, Variant::YM2612}) {
            SCOPED_TRACE(std::string(c.what) + ", variant " + std::to_string(int(v)));
            Rig rig(v);
            int mul[4];
            for (int o = 0; o < 4; ++o) mul[o] = c.negative[o] ? 3 : 1;
            rig.voice(0, 7, 0, c.tl, mul);
            rig.freq(0, 1024, 1);  // 1024 x MUL per sample
            rig.key(0, 0xF);
            for (int n = 0; n < 256; ++n) rig.gen();
            rig.freq(0, 0, 0);  // increment 0: phases stay where they are
            auto [l, r] = rig.gen();
            for (int o = 0; o < 4; ++o) ASSERT_EQ(rig.chip.operator_output(0, o) >> 5, c.nine_bit[o]) << "OP" << o + 1;
            EXPECT_EQ(l, v == Variant::YM3438 ? c.ym3438 : c.ym2612);
            EXPECT_EQ(r, l);
            if (v == Variant::YM3438) {
                EXPECT_EQ(l, c.sum * 128 / 6);
            }
        }
}

// ---------------------------------------------------------------------------
// LFO

TEST(Opn2Lfo, AmplitudeModulationDepthBySensitivity) {
    // With the LFO held off the AM value is at its maximum (63).
    const std::pair<int, int> depth[] = {{0, 0}, {1, 15}, {2, 63}, {3, 126}};
    for (auto [ams, att] : depth) {
        Rig rig;
        rig.voice(0, 7, 0, {127, 127, 127, 0});
        rig.op(0, 3, 0x60, 0x80);
        rig.chan(0, 0xB4, static_cast<uint8_t>(0xC0 | (ams << 4)));
        rig.freq(0, 1024, 1);
        rig.key(0, 0x8);
        auto out = rig.op_out(0, 3, 1024);
        EXPECT_EQ(*std::max_element(out.begin(), out.end()), ref_wave(255, att)) << "AMS " << ams;
    }
    // Without the operator's AM bit nothing is added.
    Rig rig;
    rig.voice(0, 7, 0, {127, 127, 127, 0});
    rig.chan(0, 0xB4, 0xF0);
    rig.freq(0, 1024, 1);
    rig.key(0, 0x8);
    auto out = rig.op_out(0, 3, 1024);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 8168);
}

TEST(Opn2Lfo, AmplitudeModulationSweepsItsTriangle) {
    Rig rig;
    rig.voice(0, 7, 0, {127, 127, 127, 0});
    rig.op(0, 3, 0x60, 0x80);
    rig.chan(0, 0xB4, 0xF0);  // AMS 3
    rig.reg(0, 0x22, 0x08);   // LFO on, rate 0: 108 samples per step
    rig.freq(0, 1024, 1);      // one wave period per 1024 samples
    rig.key(0, 0x8);
    // Peak of each wave period over two LFO cycles: both extremes are reached.
    int32_t lo = 1 << 20, hi = 0;
    for (int period = 0; period < 2 * 128 * 108 / 1024; ++period) {
        auto out = rig.op_out(0, 3, 1024);
        int32_t peak = *std::max_element(out.begin(), out.end());
        lo = std::min(lo, peak);
        hi = std::max(hi, peak);
    }
    EXPECT_GE(hi, ref_wave(255, 4));
    EXPECT_LE(lo, ref_wave(255, 122));
}

TEST(Opn2Lfo, PhaseModulationDeviationTable) {
    // F-number with only bit 9 set (F7 = 32): deviation per sensitivity at
    // the LFO's peak index, in 12-bit F units; block 2 turns it into
    // increments of the same value.
    const int peak_adj[8] = {0, 2, 4, 6, 8, 12, 24, 48};
    for (int pms = 0; pms < 8; ++pms) {
        Rig rig;
        rig.voice(0, 7, 0, {127, 127, 127, 0});
        rig.chan(0, 0xB4, static_cast<uint8_t>(0xC0 | pms));
        rig.reg(0, 0x22, 0x0F);  // fastest LFO: 5 samples per step
        rig.freq(0, 0x200, 2);
        rig.key(0, 0x8);
        std::set<int> deltas;
        uint32_t prev = rig.chip.phase(0, 3);
        for (int i = 0; i < 128 * 5 * 2; ++i) {
            rig.gen();
            uint32_t p = rig.chip.phase(0, 3);
            deltas.insert(static_cast<int>((p - prev) & 0xFFFFF));
            prev = p;
        }
        const int base = 0x200 * 2;  // (2F << 2) >> 2
        EXPECT_EQ(*deltas.rbegin(), base + peak_adj[pms]) << "PMS " << pms;
        EXPECT_EQ(*deltas.begin(), base - peak_adj[pms]) << "PMS " << pms;
    }
}

TEST(Opn2Lfo, FirstStepAfterSwitchOnIsTwoSamplesLonger) {
    // A carrier frozen at its positive peak with AMS 3 and its AM bit: every
    // LFO step lowers the attenuation by 2 (126 at step 0), so each step
    // shows as a change of the output.
    const int period[8] = {108, 77, 71, 67, 62, 44, 8, 5};
    for (int rate = 0; rate < 8; ++rate) {
        Rig rig;
        rig.voice(0, 7, 0, {127, 127, 127, 0});
        rig.op(0, 3, 0x60, 0x80);
        rig.chan(0, 0xB4, 0xF0);
        rig.freq(0, 1024, 1);  // phase advances by one 10-bit unit per sample
        rig.key(0, 0x8);
        for (int n = 0; n < 256; ++n) rig.gen();
        rig.freq(0, 0, 0);  // increment 0: the phase stays at 256
        ASSERT_EQ(rig.chip.phase(0, 3) >> 10, 256u);
        const int n_period = period[rate];
        // Switching the LFO off and on again restarts the count the same way.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE("rate " + std::to_string(rate) + " round " + std::to_string(round));
            rig.reg(0, 0x22, static_cast<uint8_t>(0x08 | rate));
            std::vector<int> steps;
            int32_t prev = ref_wave(256, 126);
            for (int n = 1; n <= 3 * n_period + 2; ++n) {
                rig.gen();
                int32_t out = rig.chip.operator_output(0, 3);
                if (out == prev) continue;
                steps.push_back(n);
                ASSERT_EQ(out, ref_wave(256, static_cast<uint32_t>(126 - 2 * steps.size()))) << "sample " << n;
                prev = out;
            }
            EXPECT_EQ(steps, (std::vector<int>{n_period + 2, 2 * n_period + 2, 3 * n_period + 2}));
            rig.reg(0, 0x22, 0x00);
            rig.gen();
            ASSERT_EQ(rig.chip.operator_output(0, 3), ref_wave(256, 126));
        }
    }
}

TEST(Opn2Lfo, StepPeriodByRate) {
    // PM first moves the increment at LFO step 8 (index 2); with the LFO
    // switched on at time 0 that is 8 periods plus the first step's two
    // extra samples.
    const int period[8] = {108, 77, 71, 67, 62, 44, 8, 5};
    for (int rate = 0; rate < 8; ++rate) {
        Rig rig;
        rig.voice(0, 7, 0, {127, 127, 127, 0});
        rig.chan(0, 0xB4, 0xC7);
        rig.freq(0, 0x7F0, 2);
        rig.key(0, 0x8);
        rig.reg(0, 0x22, static_cast<uint8_t>(0x08 | rate));
        const uint32_t base = rig.chip.phase_increment(0, 3);
        uint32_t prev = rig.chip.phase(0, 3);
        int first_change = -1;
        for (int n = 1; n <= 8 * 108 + 10 && first_change < 0; ++n) {
            rig.gen();
            uint32_t p = rig.chip.phase(0, 3);
            if (((p - prev) & 0xFFFFF) != base) first_change = n;
            prev = p;
        }
        EXPECT_EQ(first_change, 8 * period[rate] + 2) << "rate " << rate;
    }
}

TEST(Opn2Lfo, PhaseModulationKeepsAverageFrequency) {
    Rig rig;
    rig.voice(0, 7, 0, {127, 127, 127, 0});
    rig.chan(0, 0xB4, 0xC7);
    rig.reg(0, 0x22, 0x0E);  // rate 6: 8 samples per step, 1024 per cycle
    rig.freq(0, 1084, 4);
    rig.key(0, 0x8);
    double f = measure_frequency(rig.left(1024 * 40 + 1));
    EXPECT_NEAR(f, 440.53, 440.53 * 0.005);
}

// ---------------------------------------------------------------------------
// CH3 special mode

TEST(Opn2Channel3, SpecialModeGivesEachOperatorItsFrequency) {
    Rig rig;
    rig.mul1(1);
    rig.mul1(2);
    rig.freq(2, 1084, 4);                      // OP4 and normal mode
    rig.reg(0, 0xAD, (3 << 3) | 2);            // OP1
    rig.reg(0, 0xA9, 0x00);
    rig.reg(0, 0xAE, (5 << 3) | 1);            // OP2
    rig.reg(0, 0xAA, 0x00);
    rig.reg(0, 0xAC, (2 << 3) | 7);            // OP3
    rig.reg(0, 0xA8, 0xFF);
    for (int o = 0; o < 4; ++o) EXPECT_EQ(rig.chip.phase_increment(2, o), 8672u) << "normal, op " << o;
    rig.reg(0, 0x27, 0x40);
    EXPECT_EQ(rig.chip.phase_increment(2, 0), (0x200u << 3) >> 1);
    EXPECT_EQ(rig.chip.phase_increment(2, 1), (0x100u << 5) >> 1);
    EXPECT_EQ(rig.chip.phase_increment(2, 2), (0x7FFu << 2) >> 1);
    EXPECT_EQ(rig.chip.phase_increment(2, 3), 8672u);
    // Other channels are untouched; leaving the mode restores the channel's.
    rig.freq(1, 644, 4);
    EXPECT_EQ(rig.chip.phase_increment(1, 0), 5152u);
    rig.reg(0, 0x27, 0x00);
    for (int o = 0; o < 4; ++o) EXPECT_EQ(rig.chip.phase_increment(2, o), 8672u);
    // Part II has no special registers.
    rig.reg(0, 0x27, 0x40);
    rig.reg(1, 0xAD, 0);
    rig.reg(1, 0xA9, 0);
    EXPECT_EQ(rig.chip.phase_increment(2, 0), (0x200u << 3) >> 1);
}

TEST(Opn2Channel3, SpecialModeDetuneUsesOperatorKeyCode) {
    Rig rig;
    rig.op(2, 0, 0x30, 0x31);  // DT 3
    rig.freq(2, 100, 0);       // key code 0
    rig.reg(0, 0xAD, (4 << 3) | 4);
    rig.reg(0, 0xA9, 0x3C);    // 1084 block 4: key code 18
    rig.reg(0, 0x27, 0x40);
    EXPECT_EQ(rig.chip.phase_increment(2, 0), 8672u + 9u);
}

// ---------------------------------------------------------------------------
// SSG-EG

struct SsgRun {
    std::vector<uint16_t> env;  // effective attenuation (inversion applied)
    int attack_restarts = 0;
    int phase_resets = 0;
};

SsgRun run_ssg(uint8_t shape, int samples) {
    Rig rig;
    rig.voice(0, 7, 0, {127, 127, 127, 0});
    rig.op(0, 3, 0x60, 0x1C);  // decay rate 56: $200 reached after ~100 samples at 4x speed
    rig.op(0, 3, 0x80, 0xFF);
    rig.op(0, 3, 0x70, 0x1C);
    rig.op(0, 3, 0x90, static_cast<uint8_t>(0x08 | shape));
    rig.freq(0, 1, 0);  // no phase advance, so a zero phase means a reset
    rig.op(0, 3, 0x30, 0x31);  // ... apart from DT 3's increment of 2
    rig.key(0, 0x8);
    SsgRun run;
    EnvelopeState prev_state = rig.chip.envelope_state(0, 3);
    uint32_t prev_phase = 0;
    for (int i = 0; i < samples; ++i) {
        rig.gen();
        uint16_t raw = rig.chip.envelope_attenuation(0, 3);
        bool inv = rig.chip.ssg_inverted(0, 3);
        run.env.push_back(inv ? ((0x200 - raw) & 0x3FF) : raw);
        EnvelopeState s = rig.chip.envelope_state(0, 3);
        if (s == EnvelopeState::Attack && prev_state != EnvelopeState::Attack) ++run.attack_restarts;
        uint32_t p = rig.chip.phase(0, 3);
        if (p < prev_phase) ++run.phase_resets;
        prev_state = s;
        prev_phase = p;
    }
    return run;
}

TEST(Opn2Ssg, EveryShape) {
    struct Case {
        uint8_t shape;
        bool repeats;      // attack restarts keep coming
        bool resets_phase;
        int end_level;     // -1: not held; else the held effective attenuation
        bool starts_loud;  // first sample after key-on
    };
    const Case cases[] = {
        {0, true, true, -1, true},    {1, false, false, 0x3FF, true}, {2, true, false, -1, true},
        {3, false, false, 0, true},   {4, true, true, -1, false},     {5, false, false, 0, false},
        {6, true, false, -1, false},  {7, false, false, 0x3FF, false},
    };
    for (const Case& c : cases) {
        SsgRun run = run_ssg(c.shape, 3000);
        SCOPED_TRACE("shape " + std::to_string(c.shape));
        EXPECT_EQ(run.attack_restarts > 5, c.repeats);
        EXPECT_EQ(run.phase_resets > 5, c.resets_phase);
        if (c.end_level >= 0) {
            for (size_t i = 2000; i < run.env.size(); ++i) ASSERT_EQ(run.env[i], c.end_level) << i;
        } else {
            // A repeating shape keeps sweeping between loud and -48 dB.
            auto [lo, hi] = std::minmax_element(run.env.begin() + 2000, run.env.end());
            EXPECT_LT(*lo, 0x20);
            EXPECT_GE(*hi, 0x1E0);
        }
        EXPECT_EQ(run.env[0] < 0x100, c.starts_loud);
    }
}

TEST(Opn2Ssg, KeyOffBakesInversionAndReleaseStaysSilent) {
    Rig rig;
    rig.voice(0, 7, 0, {127, 127, 127, 0});
    rig.op(0, 3, 0x60, 0x1C);
    rig.op(0, 3, 0x90, 0x0B);  // shape 3: one fall, then held loud (inverted at $200)
    rig.op(0, 3, 0x80, 0xF0);  // RR 0: slowest release
    rig.key(0, 0x8);
    for (int i = 0; i < 2000; ++i) rig.gen();
    ASSERT_TRUE(rig.chip.ssg_inverted(0, 3));
    ASSERT_EQ(rig.chip.envelope_attenuation(0, 3), 0x200);
    rig.key(0, 0x0);
    EXPECT_FALSE(rig.chip.ssg_inverted(0, 3));
    EXPECT_EQ(rig.chip.envelope_attenuation(0, 3), 0);  // loud level carried into release
    rig.op(0, 3, 0x80, 0xFF);
    for (int i = 0; i < 400; ++i) rig.gen();
    EXPECT_EQ(rig.chip.envelope_attenuation(0, 3), 0x3FF);
    for (int i = 0; i < 400; ++i) rig.gen();
    EXPECT_EQ(rig.chip.envelope_attenuation(0, 3), 0x3FF);
}

TEST(Opn2Ssg, DisablingClearsInversion) {
    Rig rig;
    rig.voice(0, 7, 0, {127, 127, 127, 0});
    rig.op(0, 3, 0x90, 0x0C);
    rig.key(0, 0x8);
    EXPECT_TRUE(rig.chip.ssg_inverted(0, 3));
    rig.op(0, 3, 0x90, 0x04);
    EXPECT_FALSE(rig.chip.ssg_inverted(0, 3));
}

// ---------------------------------------------------------------------------
// Key on / off and the bus

TEST(Opn2Key, RegisterSelectsChannelAndOperators) {
    struct Case {
        uint8_t data;
        int channel;  // -1: ignored
        uint8_t ops;
    };
    const Case cases[] = {{0x10, 0, 0x1}, {0x21, 1, 0x2}, {0x42, 2, 0x4}, {0x84, 3, 0x8},
                          {0xF5, 4, 0xF}, {0x36, 5, 0x3}, {0xF3, -1, 0}, {0xF7, -1, 0}};
    for (const Case& c : cases) {
        Rig rig;
        rig.reg(0, 0x28, c.data);
        for (int ch = 0; ch < 6; ++ch)
            for (int o = 0; o < 4; ++o) {
                bool on = ch == c.channel && ((c.ops >> o) & 1);
                EXPECT_EQ(rig.chip.envelope_state(ch, o) == EnvelopeState::Attack, on)
                    << "data " << int(c.data) << " ch " << ch << " op " << o;
            }
    }
    Rig rig;  // part II has no key register
    rig.reg(1, 0x28, 0xF0);
    EXPECT_EQ(rig.chip.envelope_state(0, 0), EnvelopeState::Release);
}

TEST(Opn2Key, OnlyEdgesAct) {
    Rig rig;
    rig.voice(0, 7, 0, {127, 127, 127, 0});
    rig.freq(0, 1084, 4);
    rig.key(0, 0x8);
    for (int i = 0; i < 10; ++i) rig.gen();
    uint32_t phase = rig.chip.phase(0, 3);
    ASSERT_EQ(phase, 10 * 8672u);
    rig.key(0, 0x8);  // already on: phase keeps running
    EXPECT_EQ(rig.chip.phase(0, 3), phase);
    rig.key(0, 0x0);
    EXPECT_EQ(rig.chip.envelope_state(0, 3), EnvelopeState::Release);
    for (int i = 0; i < 6; ++i) rig.gen();  // two envelope ticks
    EXPECT_GT(rig.chip.envelope_attenuation(0, 3), 0);
    rig.key(0, 0x8);  // new key-on: phase restarts, attack from the current level
    EXPECT_EQ(rig.chip.phase(0, 3), 0u);
    EXPECT_EQ(rig.chip.envelope_state(0, 3), EnvelopeState::Attack);
    rig.gen();
    EXPECT_EQ(rig.chip.phase(0, 3), 8672u);
}

TEST(Opn2Key, KeyOnIsHeardOnTheFirstSample) {
    for (int offset = 0; offset < 3; ++offset) {
        Rig rig;
        rig.voice(0, 7, 0, {127, 127, 127, 0});
        rig.freq(0, 1024, 1);
        for (int n = 0; n < 30 + offset; ++n) rig.gen();
        rig.key(0, 0x8);
        rig.gen();
        EXPECT_EQ(rig.chip.operator_output(0, 3), ref_wave(1, 0)) << "offset " << offset;
    }
}

TEST(Opn2Bus, AddressLatchAndParts) {
    Rig rig;
    // Data for part I while a part II address is latched is ignored, and vice versa.
    rig.chip.write(2, 0xB0);
    rig.chip.write(1, 0x07);
    EXPECT_EQ(rig.chip.register_value(0xB0), 0);
    EXPECT_EQ(rig.chip.register_value(0x1B0), 0);
    rig.chip.write(3, 0x05);
    rig.chip.write(3, 0x06);  // the address stays latched
    EXPECT_EQ(rig.chip.register_value(0x1B0), 0x06);
    rig.chip.write(0, 0xB1);
    rig.chip.write(3, 0x01);
    EXPECT_EQ(rig.chip.register_value(0x1B1), 0);
    rig.chip.write(1, 0x02);
    EXPECT_EQ(rig.chip.register_value(0xB1), 0x02);
    // Offsets beyond the four ports do nothing.
    rig.chip.write(4, 0xB2);
    rig.chip.write(5, 0x09);
    EXPECT_EQ(rig.chip.register_value(0xB1), 0x02);
    EXPECT_EQ(rig.chip.register_value(0xB2), 0);
    // Pan comes up on both sides.
    EXPECT_EQ(rig.chip.register_value(0xB4), 0xC0);
    EXPECT_EQ(rig.chip.register_value(0x1B6), 0xC0);
}

struct RecordingInterface : opn2::Interface {
    std::vector<std::pair<uint32_t, int32_t>> timers;
    std::vector<uint8_t> mode_writes;
    int busy = 0;
    void sync_mode_write(uint8_t data) override {
        mode_writes.push_back(data);
        Interface::sync_mode_write(data);
    }
    void set_timer(uint32_t t, int32_t d) override { timers.emplace_back(t, d); }
    void set_busy_end(uint32_t) override { ++busy; }
};

TEST(Opn2Bus, HostHooks) {
    RecordingInterface intf;
    Chip chip(intf, Variant::YM2612);
    auto reg = [&](uint8_t r, uint8_t d) {
        chip.write(0, r);
        chip.write(1, d);
    };
    reg(0x24, 0xFF);
    reg(0x25, 0x03);
    reg(0x26, 0xFE);
    reg(0x27, 0x43);  // CH3 special, both timers loaded
    EXPECT_EQ(intf.busy, 4);
    EXPECT_EQ(intf.mode_writes, std::vector<uint8_t>{0x43});
    EXPECT_EQ(chip.register_value(0x27), 0x43);
    ASSERT_EQ(intf.timers.size(), 2u);
    EXPECT_EQ(intf.timers[0], std::make_pair(0u, 144));
    EXPECT_EQ(intf.timers[1], std::make_pair(1u, 16 * 2 * 144));
    reg(0x27, 0x40);
    EXPECT_EQ(intf.timers.back(), std::make_pair(1u, -1));
    EXPECT_EQ(chip.read(0), 0);  // timers never fire on their own
}

TEST(Opn2Bus, ModeWriteReachesTheWritingChipWhenInterfacesAreShared) {
    opn2::Interface intf;
    Chip a(intf, Variant::YM2612), b(intf, Variant::YM2612);
    a.write(0, 0x27);
    a.write(1, 0x40);
    EXPECT_EQ(a.register_value(0x27), 0x40);
    EXPECT_EQ(b.register_value(0x27), 0x00);
}

// ---------------------------------------------------------------------------
// Snapshots

// A busy chip: every channel keyed with its own voice, LFO, SSG, DAC.
void load_busy_song(Rig& rig) {
    rig.reg(0, 0x22, 0x0B);
    for (int ch = 0; ch < 6; ++ch) {
        rig.voice(ch, (ch * 3) % 8, ch + 1, {20, 30 + ch, 10, 5}, {ch + 1, 2, 3, 1});
        rig.chan(ch, 0xB4, static_cast<uint8_t>(0xC0 | ((ch & 3) << 4) | ch));
        rig.op(ch, 1, 0x60, 0x85);
        rig.op(ch, 2, 0x90, static_cast<uint8_t>(0x08 | ch));
        rig.op(ch, 3, 0x80, 0x37);
        rig.freq(ch, static_cast<uint16_t>(600 + 97 * ch), static_cast<uint8_t>(2 + ch % 4));
        rig.key(ch, 0xF);
    }
    rig.reg(0, 0x27, 0x40);
    rig.reg(0, 0xAD, 0x22);
    rig.reg(0, 0xA9, 0x55);
}

TEST(Opn2State, SaveRunRestoreRunIsIdentical) {
    for (Variant v : {Variant::YM2612, Variant::YM3438}) {
        Rig rig(v);
        load_busy_song(rig);
        for (int i = 0; i < 5000; ++i) rig.gen();
        std::vector<uint8_t> snap;
        rig.chip.save_state(snap);
        ASSERT_EQ(snap.size(), Chip::state_size());
        auto first = rig.left(20000);
        ASSERT_NE(*std::max_element(first.begin(), first.end()), 0);
        ASSERT_TRUE(rig.chip.restore_state(snap.data(), snap.size()));
        EXPECT_EQ(rig.left(20000), first);
        // Into a fresh chip too, and the snapshot itself round-trips.
        Rig other(v);
        ASSERT_TRUE(other.chip.restore_state(snap.data(), snap.size()));
        std::vector<uint8_t> again;
        other.chip.save_state(again);
        EXPECT_EQ(again, snap);
        EXPECT_EQ(other.left(20000), first);
    }
}

TEST(Opn2State, MalformedSnapshotsAreRefusedAndChangeNothing) {
    Rig rig;
    load_busy_song(rig);
    for (int i = 0; i < 1000; ++i) rig.gen();
    std::vector<uint8_t> good;
    rig.chip.save_state(good);

    Rig target;
    load_busy_song(target);
    std::vector<uint8_t> before;
    target.chip.save_state(before);
    auto refuse = [&](std::vector<uint8_t> bad, const char* what) {
        EXPECT_FALSE(target.chip.restore_state(bad.data(), bad.size())) << what;
        std::vector<uint8_t> now;
        target.chip.save_state(now);
        EXPECT_EQ(now, before) << what;
    };
    refuse({}, "empty");
    refuse(std::vector<uint8_t>(good.begin(), good.end() - 1), "short");
    auto longer = good;
    longer.push_back(0);
    refuse(longer, "long");
    auto magic = good;
    magic[0] ^= 1;
    refuse(magic, "magic");
    auto version = good;
    version[4] = 2;
    refuse(version, "version");
    auto variant = good;
    variant[8] = 0;  // a YM2612 state offered to a YM3438 chip
    refuse(variant, "variant");
    EXPECT_FALSE(target.chip.restore_state(nullptr, good.size()));
    {
        // An inversion flag on an operator without SSG-EG cannot arise.
        Rig plain;
        plain.voice(0, 7, 0, {127, 127, 127, 0});
        std::vector<uint8_t> snap;
        plain.chip.save_state(snap);
        const size_t op0_inv = good.size() - 6 * (2 + 1 + 6 + 4 * 9) + 2 + 1 + 6 + 8;
        ASSERT_EQ(snap[op0_inv], 0);
        snap[op0_inv] = 1;
        Rig fresh;
        std::vector<uint8_t> fresh_before;
        fresh.chip.save_state(fresh_before);
        EXPECT_FALSE(fresh.chip.restore_state(snap.data(), snap.size()));
        std::vector<uint8_t> fresh_now;
        fresh.chip.save_state(fresh_now);
        EXPECT_EQ(fresh_now, fresh_before);
    }

    // Every byte after the register file set to $FF: either refused with no
    // change, or accepted and faithfully round-tripped; never undefined.
    const size_t first_field = 9 + 512;
    int refused = 0;
    for (size_t i = first_field; i < good.size(); ++i) {
        auto bad = good;
        bad[i] = 0xFF;
        if (target.chip.restore_state(bad.data(), bad.size())) {
            std::vector<uint8_t> now;
            target.chip.save_state(now);
            ASSERT_EQ(now, bad) << "byte " << i;
            for (int k = 0; k < 8; ++k) target.gen();
            ASSERT_TRUE(target.chip.restore_state(before.data(), before.size()));
        } else {
            ++refused;
            std::vector<uint8_t> now;
            target.chip.save_state(now);
            ASSERT_EQ(now, before) << "byte " << i;
        }
    }
    EXPECT_GT(refused, 100);
}

TEST(Opn2State, RandomWritesStayDeterministicAcrossSnapshots) {
    // Any register traffic: outputs stay bounded, and a snapshot taken at any
    // point continues identically in another chip.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    Rig a(Variant::YM2612), b(Variant::YM2612);
    for (int round = 0; round < 40; ++round) {
        for (int w = 0; w < 200; ++w) {
            uint32_t r = next();
            uint8_t port = static_cast<uint8_t>(r & 3);
            uint8_t data = static_cast<uint8_t>(r >> 8);
            if ((port & 1) == 0) data = static_cast<uint8_t>(0x21 + (r >> 8) % 0xDF);
            a.chip.write(port, data);
            if (w % 8 == 0) a.reg(0, 0x28, static_cast<uint8_t>(next()));
            if (w % 16 == 0) {
                auto [l, rr] = a.gen();
                ASSERT_LE(std::abs(l), 6 * 264 * 8192 / 390);
                ASSERT_LE(std::abs(rr), 6 * 264 * 8192 / 390);
            }
        }
        std::vector<uint8_t> snap;
        a.chip.save_state(snap);
        ASSERT_TRUE(b.chip.restore_state(snap.data(), snap.size())) << "round " << round;
        for (int k = 0; k < 64; ++k) ASSERT_EQ(a.gen(), b.gen()) << "round " << round << " sample " << k;
    }
}

TEST(Opn2State, ResetReturnsToPowerOn) {
    Rig rig;
    std::vector<uint8_t> fresh;
    rig.chip.save_state(fresh);
    load_busy_song(rig);
    for (int i = 0; i < 100; ++i) rig.gen();
    rig.chip.reset();
    std::vector<uint8_t> now;
    rig.chip.save_state(now);
    EXPECT_EQ(now, fresh);
}

}  // namespace VXM_TEST_FILE
}  // namespace
