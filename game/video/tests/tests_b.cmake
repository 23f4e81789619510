# Tests of the plane, screen and raster routines on synthetic fixtures.
set(GAME_VIDEO_TESTS_B
  ${CMAKE_CURRENT_LIST_DIR}/plane_streaming_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plane_transfers_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/block_areas_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/animated_tiles_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_sequence_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raster_test.cpp
)
