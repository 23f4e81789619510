// Fixture for the generator test: a second routine claiming $001000.
VXM_ROUTINE(0x1000, second_routine) {}
