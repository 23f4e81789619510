#include "walkers_fixture.h"
