// Fixture for the generator test: one routine at $001000.
VXM_ROUTINE(0x001000, first_routine) {}
