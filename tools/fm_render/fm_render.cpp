/*
 * Turns a text script of timed chip writes into raw stereo samples. fm_render_parse checks each
 * line and builds an ordered FmRenderScript, and fm_render_length decides how many samples to
 * produce. fm_render_run then steps an opn2::Chip one sample at a time, applies each write at its
 * sample and streams little-endian int32 pairs. fm_render_main ties these together for the command
 * line. It parses all of the input before it opens the output, so rejected input never creates or
 * truncates the output file, and it deletes the output when a write fails.
 */
#include "fm_render.h"

#include <cstdio>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

namespace {

// Accepts only plain digits, with no sign or spaces, so "-3" fails on the '-'. The 19-digit cap
// keeps the value at most 9999999999999999999, which is below the uint64_t maximum of about
// 1.8e19, so the loop cannot overflow.
bool parse_decimal(const std::string& s, uint64_t& v) {
    if (s.empty() || s.size() > 19) return false;
    v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
}

// Takes one or two hex digits, optionally after "0x"/"0X" or "$". For example "0x80" becomes "80"
// and "$ff" becomes "ff". Three digits such as "123" fail the size check, so the result always
// fits a byte. A bare "0x" is not stripped and fails on the 'x'.
bool parse_hex_byte(std::string s, uint8_t& v) {
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s = s.substr(2);
    else if (!s.empty() && s[0] == '$') s = s.substr(1);
    if (s.empty() || s.size() > 2) return false;
    unsigned r = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        r = r * 16 + static_cast<unsigned>(d);
    }
    v = static_cast<uint8_t>(r);
    return true;
}

std::string line_error(size_t line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

}  // namespace

// Resets script first, so a reused object keeps nothing from an earlier parse. Blank and
// comment-only lines are skipped but still count toward the line number, so errors name the real
// line.
bool fm_render_parse(std::istream& in, FmRenderScript& script, std::string& error) {
    script = FmRenderScript{};
    std::string line;
    size_t number = 0;
    bool seen_content = false;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream fields(line);
        std::vector<std::string> tok;
        for (std::string t; fields >> t;) {
            if (t[0] == '#') break;  // comment to the end of the line
            tok.push_back(t);
        }
        if (tok.empty()) continue;
        // The length line must come before any write, so that each write can be checked against N
        // as it is read. A second "samples" line also fails here, because the first one set
        // seen_content.
        if (tok[0] == "samples") {
            if (seen_content) {
                error = line_error(number, "\"samples N\" must come before the first write");
                return false;
            }
            uint64_t n = 0;
            // N = 0 and N above FM_RENDER_MAX_SAMPLES are refused, e.g. "samples 2000000000".
            if (tok.size() != 2 || !parse_decimal(tok[1], n) || n == 0 || n > FM_RENDER_MAX_SAMPLES) {
                error = line_error(number, "expected \"samples N\" with N from 1 to " +
                                               std::to_string(FM_RENDER_MAX_SAMPLES));
                return false;
            }
            script.has_samples = true;
            script.samples = n;
            seen_content = true;
            continue;
        }
        // From here the line is a write, and it closes the window for a "samples" line.
        seen_content = true;
        FmRenderWrite w{};
        uint64_t port = 0;
        // Exactly three tokens are needed: sample index, port and data byte. "0 0" and "0 0 2A 1"
        // both fail here.
        if (tok.size() != 3) {
            error = line_error(number, "expected \"SAMPLE PORT DATA\" (decimal, 0-3, hexadecimal byte)");
            return false;
        }
        if (!parse_decimal(tok[0], w.sample) || w.sample >= FM_RENDER_MAX_SAMPLES) {
            error = line_error(number, "bad sample index \"" + tok[0] + "\"");
            return false;
        }
        // The port is parsed as unsigned decimal, so "-1" fails on its sign and "4" fails the
        // range check.
        if (!parse_decimal(tok[1], port) || port > 3) {
            error = line_error(number, "bad port \"" + tok[1] + "\" (0-3)");
            return false;
        }
        if (!parse_hex_byte(tok[2], w.data)) {
            error = line_error(number, "bad data byte \"" + tok[2] + "\" (hexadecimal 00-FF)");
            return false;
        }
        w.port = static_cast<uint8_t>(port);
        // Sample indices must not decrease. Equal indices are allowed and keep file order.
        // fm_render_run relies on this order, walking the list with a single cursor.
        if (!script.writes.empty() && w.sample < script.writes.back().sample) {
            error = line_error(number, "sample index " + std::to_string(w.sample) +
                                           " is before the previous write's");
            return false;
        }
        // A write at index N or above would never be applied within N samples, so it is refused:
        // "samples 10" followed by "10 0 2A" fails.
        if (script.has_samples && w.sample >= script.samples) {
            error = line_error(number, "write at sample " + std::to_string(w.sample) +
                                           " lies beyond the " + std::to_string(script.samples) +
                                           " samples rendered");
            return false;
        }
        script.writes.push_back(w);
    }
    // getline stops at end of file as normal, and only bad() marks a real stream failure. Empty
    // input gives an empty script and success.
    if (in.bad()) {
        error = "read error";
        return false;
    }
    return true;
}

// Without N, renders through the last write plus FM_RENDER_TAIL. The writes are sorted, so back()
// holds the largest index: a last write at 300 gives 300 + 53267 = 53567, and no writes give
// 53267.
uint64_t fm_render_length(const FmRenderScript& script) {
    if (script.has_samples) return script.samples;
    return (script.writes.empty() ? 0 : script.writes.back().sample) + FM_RENDER_TAIL;
}

// Builds a new chip for each call, so every render starts from the chip's initial state. Before
// generating sample s it applies every write whose index is s, in file order, so all writes
// sharing an index land before that sample.
bool fm_render_run(const FmRenderScript& script, opn2::Variant variant, std::ostream& out) {
    opn2::Interface intf;
    opn2::Chip chip(intf, variant);
    const uint64_t total = fm_render_length(script);
    // Output is buffered in blocks of 4096 sample pairs at 8 bytes each (two int32 values), i.e.
    // 32768 bytes per write to out.
    constexpr size_t CHUNK = 4096;
    std::vector<uint8_t> buf;
    buf.reserve(CHUNK * 8);
    size_t next = 0;
    for (uint64_t s = 0; s < total; ++s) {
        while (next < script.writes.size() && script.writes[next].sample == s) {
            chip.write(script.writes[next].port, script.writes[next].data);
            ++next;
        }
        int32_t lr[2];
        chip.generate(&lr[0], &lr[1]);
        // Each channel is stored as its two's-complement bits, least significant byte first; -1
        // becomes FF FF FF FF.
        for (int32_t v : lr) {
            uint32_t u = static_cast<uint32_t>(v);
            for (int i = 0; i < 4; ++i) buf.push_back(static_cast<uint8_t>(u >> (8 * i)));
        }
        // Flushes a full block, or the last partial one at the final sample. With total 0 the loop
        // never runs and nothing is written.
        if (buf.size() >= CHUNK * 8 || s + 1 == total) {
            out.write(reinterpret_cast<const char*>(buf.data()), static_cast<std::streamsize>(buf.size()));
            // Stops at the first failed write so the caller can remove the partial file.
            if (!out) return false;
            buf.clear();
        }
    }
    out.flush();
    return static_cast<bool>(out);
}

// Options and file names may come in any order, and exactly two names (input, then output) are
// required. A lone "-" has size 1, so it counts as a file name rather than an option.
int fm_render_main(int argc, char** argv, std::ostream& err) {
    const char* usage = "usage: fm_render IN OUT [--ym3438]\n";
    std::vector<std::string> files;
    opn2::Variant variant = opn2::Variant::YM2612;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--ym3438") {
            variant = opn2::Variant::YM3438;
        } else if (a.size() > 1 && a[0] == '-') {
            err << "fm_render: unknown option \"" << a << "\"\n" << usage;
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) {
        err << usage;
        return 2;
    }
    std::ifstream in(files[0]);
    if (!in) {
        err << "fm_render: cannot open \"" << files[0] << "\" for reading\n";
        return 2;
    }
    FmRenderScript script;
    std::string error;
    if (!fm_render_parse(in, script, error)) {
        err << "fm_render: " << files[0] << ": " << error << "\n";
        return 2;
    }
    // Opened only after a successful parse, so an existing output file is not truncated by a run
    // that rejects its input.
    std::ofstream out(files[1], std::ios::binary | std::ios::trunc);
    if (!out) {
        err << "fm_render: cannot open \"" << files[1] << "\" for writing\n";
        return 2;
    }
    if (!fm_render_run(script, variant, out)) {
        // Closed first so that no open stream remains on the file when it is removed.
        out.close();
        std::remove(files[1].c_str());  // no truncated output left behind
        err << "fm_render: write to \"" << files[1] << "\" failed\n";
        return 1;
    }
    return 0;
}
