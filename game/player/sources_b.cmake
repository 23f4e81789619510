# The player's second half of state handlers (flight, carried, death, water,
# climb), joined to game_player by game/player/CMakeLists.txt.
set(GAME_PLAYER_SOURCES_B
  player_b_shared.cpp
  free_motion.cpp
  flight.cpp
  carried_and_death.cpp
  water_line.cpp
  water_bottom.cpp
  climb.cpp
)
