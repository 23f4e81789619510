# The object library's translated routines (included by CMakeLists.txt).
set(GAME_OBJECTS_SOURCES_B
  slot_search.cpp
  overlap.cpp
  motion.cpp
  sounds.cpp
  spawning.cpp
  reflected.cpp
  debris.cpp
  random_positions.cpp
  effects.cpp
  children.cpp
  surface.cpp
  shots.cpp
)
