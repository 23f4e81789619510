/*
 * Entry point: runs fm_render_main with messages sent to standard error.
 */
#include <iostream>

#include "fm_render.h"

int main(int argc, char** argv) { return fm_render_main(argc, argv, std::cerr); }
