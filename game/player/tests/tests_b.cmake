# Tests of the flight, carried, death, water and climb handlers, joined to
# the player tests by game/player/tests/CMakeLists.txt.
set(GAME_PLAYER_TESTS_B
  player_b_fixture.cpp
  flight_test.cpp
  carried_death_test.cpp
  water_line_test.cpp
  water_bottom_test.cpp
  climb_test.cpp
  water_round_test.cpp
)
