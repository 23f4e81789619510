// fm_render: replays a text list of timed chip writes into the FM core and
// writes the raw stereo output.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "opn2.h"

struct FmRenderWrite {
    uint64_t sample;  // applied before this sample is generated
    uint8_t port;     // 0-3
    uint8_t data;
};

struct FmRenderScript {
    bool has_samples = false;
    uint64_t samples = 0;  // as given on the "samples N" line
    std::vector<FmRenderWrite> writes;
};

// Most samples one run may produce (about 5 hours of output).
constexpr uint64_t FM_RENDER_MAX_SAMPLES = 1000000000;
constexpr uint64_t FM_RENDER_TAIL = 53267;  // one second after the last write

// Parses the script; on failure returns false with a message naming the line.
bool fm_render_parse(std::istream& in, FmRenderScript& script, std::string& error);
// Samples to render: N when given, else the last write's sample + one second.
uint64_t fm_render_length(const FmRenderScript& script);
// Renders the script, appending little-endian int32 left/right pairs to out
// in chunks through the sink; returns false when the sink fails.
bool fm_render_run(const FmRenderScript& script, opn2::Variant variant, std::ostream& out);
// The command line: 0 success, 1 write failure, 2 bad usage, unusable paths or bad input.
int fm_render_main(int argc, char** argv, std::ostream& err);
