// Helpers shared inside the sound module, and the resets its tests use to
// start from a fresh run (the module otherwise reads switches once per run).
#pragma once
#include <cstdint>

// Registers, once, an exit handler that closes every developer dump file.
void sound_register_exit_close();
// Closes every open developer dump file (write dump, applied dump, pre-mix dumps).
void sound_dumps_close();

void evq_test_reset_run_state();
void mixer_test_reset_run_state();
void audio_test_reset_run_state();
void audio_predrc_test_reset();
