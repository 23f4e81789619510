// Scroll effects.
#include "game/camera/tests/camera_fixture.h"
