# Plane streaming and transfers, block areas, animated tiles, the front-end
# screen sequence and the raster framework, set-ups, handlers and effects.
set(GAME_VIDEO_SOURCES_B
  ${CMAKE_CURRENT_LIST_DIR}/screen_sequence.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plane_streaming.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plane_transfers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/block_areas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/animated_tiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raster_framework.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raster_handlers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raster_effects.cpp
)
